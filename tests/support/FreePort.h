#pragma once

#include <QtGlobal>

// A TCP port on 127.0.0.1 that nothing listens on at the moment of the call.
quint16 freeTcpPort();
