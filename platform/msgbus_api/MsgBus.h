#pragma once

namespace qov_net {

// Brings up this process's use of the message bus: one ZeroMQ context and the endpoints from
// the configuration ("bus/subscribe", "bus/publish"). Connecting is asynchronous, so a bus
// that is not running yet neither blocks nor fails this; a malformed endpoint does.
bool initMsgBus(const char* appName, const char* processName, bool isMainThread);
bool releaseMsgBus();
bool isMsgBusReady();

}  // namespace qov_net
