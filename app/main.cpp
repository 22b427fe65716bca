#include "CSystemResources.h"
#include "VelmoraMain.h"

int main(int argc, char* argv[]) {
    // Made first and destroyed last: every page may keep a pointer to it.
    CSystemResources resources;
    return runVelmora(resources, argc, argv);
}
