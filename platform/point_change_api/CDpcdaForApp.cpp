/*
 * Runs at most one background worker thread per process. initGlobalThread starts it once the
 * message bus is ready, and releaseGlobalThread stops it by setting g_stop under the mutex, waking
 * the worker and joining it.
 */
#include "point_change_api/CDpcdaForApp.h"

#include "msgbus_api/MsgBus.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qov_service {

namespace {

std::mutex g_mutex;
std::condition_variable g_wake;
std::thread g_worker;
bool g_stop = false;

// Subscriptions are carried by the worker; until any exist it only waits to be stopped.
void workerLoop() {
    std::unique_lock<std::mutex> lock(g_mutex);
    // The predicate form ignores spurious wakeups and returns at once if g_stop was already set.
    g_wake.wait(lock, [] { return g_stop; });
}

}  // namespace

bool CDpcdaForApp::initGlobalThread(bool isRemote) {
    (void)isRemote;
    if (!qov_net::isMsgBusReady()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    // A second init while the worker runs starts no new thread but still reports success; after a
    // release the worker can be started again.
    if (!g_worker.joinable()) {
        g_stop = false;
        g_worker = std::thread(workerLoop);
    }
    return true;
}

bool CDpcdaForApp::releaseGlobalThread() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_worker.joinable()) {
            return false;
        }
        g_stop = true;
    }
    g_wake.notify_all();
    g_worker.join();
    return true;
}

bool CDpcdaForApp::isGlobalThreadRunning() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_worker.joinable();
}

}  // namespace qov_service
