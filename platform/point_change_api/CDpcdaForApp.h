#pragma once

namespace qov_service {

// Point value and status change subscription. The process-wide worker must run before any
// subscription is made; it needs the message bus.
class CDpcdaForApp {
public:
    static bool initGlobalThread(bool isRemote);
    static bool releaseGlobalThread();
    static bool isGlobalThreadRunning();
};

}  // namespace qov_service
