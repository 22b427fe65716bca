#pragma once

#include <zmq.hpp>

#include <string>

namespace qov_net {

// Internal to the platform layer: what endpoints made on the bus need.
struct MsgBusContext {
    zmq::context_t* context = nullptr;
    std::string subscribeEndpoint;
    std::string publishEndpoint;
    std::string appName;
    std::string processName;
};

// Null unless initMsgBus succeeded.
MsgBusContext* msgBusContext();

}  // namespace qov_net
