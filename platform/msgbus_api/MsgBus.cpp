/*
 * Keeps one process-wide MsgBusContext behind a mutex. initMsgBus reads the two endpoints from the
 * configuration, creates a ZeroMQ context and probes each endpoint with a throwaway subscriber
 * socket before storing the context. releaseMsgBus deletes the context, and isMsgBusReady and
 * msgBusContext report the current state.
 */
#include "msgbus_api/MsgBus.h"

#include "config/CPlatformConfig.h"
#include "msgbus_api/MsgBusContext.h"

#include <memory>
#include <mutex>

namespace qov_net {

namespace {

std::mutex g_mutex;
std::unique_ptr<MsgBusContext> g_bus;

bool endpointUsable(zmq::context_t& context, const std::string& endpoint) {
    try {
        zmq::socket_t probe(context, zmq::socket_type::sub);
        // Linger 0 keeps the probe's close, and later the context's teardown, from waiting on it.
        probe.set(zmq::sockopt::linger, 0);
        probe.connect(endpoint);
        return true;
    } catch (const zmq::error_t&) {
        return false;
    }
}

std::string endpoint(const char* key, const char* fallback) {
    // Whitespace around a configured endpoint is trimmed; an absent key falls back to the local
    // default.
    return qov_public::CPlatformConfig::value(key, fallback).toString().trimmed().toStdString();
}

}  // namespace

bool initMsgBus(const char* appName, const char* processName, bool isMainThread) {
    (void)isMainThread;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Repeat calls keep the first context and names; later arguments are ignored.
    if (g_bus) {
        return true;
    }
    std::unique_ptr<MsgBusContext> bus(new MsgBusContext);
    bus->subscribeEndpoint = endpoint("bus/subscribe", "tcp://127.0.0.1:18100");
    bus->publishEndpoint = endpoint("bus/publish", "tcp://127.0.0.1:18101");
    bus->appName = appName ? appName : "";
    bus->processName = processName ? processName : "";
    bus->context = new zmq::context_t(1);
    if (!endpointUsable(*bus->context, bus->subscribeEndpoint) ||
        !endpointUsable(*bus->context, bus->publishEndpoint)) {
        // The context is held by a raw pointer, so it is deleted here before bus is dropped.
        delete bus->context;
        return false;
    }
    g_bus = std::move(bus);
    return true;
}

bool releaseMsgBus() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_bus) {
        return false;
    }
    // MsgBusContext does not free its context pointer, so it is deleted before the object is
    // reset.
    delete g_bus->context;
    g_bus.reset();
    return true;
}

bool isMsgBusReady() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_bus != nullptr;
}

MsgBusContext* msgBusContext() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The lock covers only the read; the pointer stays valid only until releaseMsgBus.
    return g_bus.get();
}

}  // namespace qov_net
