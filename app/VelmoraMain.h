#pragma once

class CSystemResources;

// The whole run after the shared resources exist: guard, logger, login, main window, event loop.
// resources is released by its owner after this returns, so it outlives everything here.
int runVelmora(CSystemResources& resources, int& argc, char* argv[]);
