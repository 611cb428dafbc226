/*
 * Keeps connections in a map by name and routes outgoing messages to them: both send calls end in
 * sendMsgByName(), which looks the name up and returns false when it finds no connection.
 */
#include "net/NetNotifyCenter.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "engine/Log.h"
#include "proto/Commands.h"

namespace felt {

void NetNotifyCenter::addObserver(const std::string& name, std::shared_ptr<NetManager> net) {
    auto it = nets_.find(name);
    if (it != nets_.end()) {
        // The new connection is stored before the old one is disconnected, so code that runs
        // during disconnect() already finds the new one. Adding the same object again must not end
        // it, hence the pointer comparison.
        auto old = std::move(it->second);
        it->second = std::move(net);
        if (old && old != it->second) old->disconnect();
        return;
    }
    nets_.emplace(name, std::move(net));
}

void NetNotifyCenter::removeObserver(const std::string& name) {
    auto it = nets_.find(name);
    if (it == nets_.end()) return;
    // Erased before disconnecting, so a lookup made meanwhile finds nothing.
    auto old = std::move(it->second);
    nets_.erase(it);
    if (old) old->disconnect();
}

std::shared_ptr<NetManager> NetNotifyCenter::getNetByName(const std::string& name) const {
    auto it = nets_.find(name);
    return it == nets_.end() ? nullptr : it->second;
}

bool NetNotifyCenter::sendMsgByName(const std::string& name, uint16_t id, const google::protobuf::Message& msg) {
    eng::log::debug("NetNotifyCenter:sendMsgByName {} {}", name, id);
    auto net = getNetByName(name);
    if (!net) {
        eng::log::warn("Can't find {} in netMgr", name);
        return false;
    }
    net->sendMsg(id, msg);
    return true;
}

bool NetNotifyCenter::send(const std::string& name, const google::protobuf::Message& msg) {
    return sendMsgByName(name, commandIdOf(msg.GetDescriptor()->name()), msg);
}

}  // namespace felt
