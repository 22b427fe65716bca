/*
 * Builds the QApplication, then lets the private part claim the instance before the constructor
 * returns. Primary and Secondary let construction finish normally. Any other outcome deletes the
 * private part and ends the process from inside the constructor, with EXIT_SUCCESS after handing
 * over to a running primary, or EXIT_FAILURE when the shared block is unusable.
 */
#include "SingleApplication.h"

#include "SingleApplicationPrivate.h"

#include <cstdlib>

SingleApplication::SingleApplication(int& argc, char* argv[], bool allowSecondary, Options options,
                                     int timeout)
    : QApplication(argc, argv), d(new SingleApplicationPrivate(this, options)) {
    int exitCode = 0;
    switch (d->claim(allowSecondary, timeout)) {
        case SingleApplicationPrivate::Outcome::Primary:
        case SingleApplicationPrivate::Outcome::Secondary:
            return;
        case SingleApplicationPrivate::Outcome::LeaveToPrimary:
            exitCode = EXIT_SUCCESS;
            break;
        case SingleApplicationPrivate::Outcome::NoBlock:
            exitCode = EXIT_FAILURE;
            break;
    }
    // ::exit does not run this object's destructor, so the private part is deleted here to close
    // its socket and detach from the shared memory.
    delete d;
    d = nullptr;
    ::exit(exitCode);
}

SingleApplication::~SingleApplication() {
    delete d;
}
