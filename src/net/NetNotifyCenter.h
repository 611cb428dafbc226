#pragma once
// The connections of the client by name ("login", "game"). Logic objects send through it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/NetManager.h"

namespace felt {

class NetNotifyCenter {
public:
    // Stores the connection under name; one stored there before is disconnected and replaced.
    void addObserver(const std::string& name, std::shared_ptr<NetManager> net);
    // Disconnects and forgets the connection of that name, if any.
    void removeObserver(const std::string& name);
    std::shared_ptr<NetManager> getNetByName(const std::string& name) const;
    // Sends through the named connection; logs "Can't find <name> in netMgr" when there is none.
    // Returns whether a connection was found (a frame may still be lost while it is down).
    bool sendMsgByName(const std::string& name, uint16_t id, const google::protobuf::Message& msg);
    // sendMsgByName with the id of the one command that carries the message's type.
    bool send(const std::string& name, const google::protobuf::Message& msg);

    const std::map<std::string, std::shared_ptr<NetManager>>& net_list() const { return nets_; }

private:
    std::map<std::string, std::shared_ptr<NetManager>> nets_;
};

}  // namespace felt
