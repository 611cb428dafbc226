#pragma once
// The game-server session: the connection "game", the logic objects of every feature, the game
// login 201 on every connect and reconnect, the reconnect overlay and retry dialog while the
// connection is down, and "login_game_response" on an accepted 202.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/CommandListeners.h"

class LoginGameResultServerMsg;

namespace felt {

class NetManager;
class Registry;

struct GameLogicConfig {
    std::string name = "game";
    std::string host;
    int port = 0;
};

// One feature of the session: its registered name and how to build it. A feature's constructor
// takes the "game" connection from the registry, adds its command listeners and registers its
// model, then the factory registers the logic object under `name`.
struct GameFeature {
    std::string name;
    std::function<void(Registry&)> create;  // empty: not built in this client yet
};

// The features in the order they are created; the one place that order is kept.
std::vector<GameFeature>& gameFeatures();

struct DZNoticeDialogRequest;
// Opens a notice dialog of the player data service on the running scene.
void showNoticeDialog(const DZNoticeDialogRequest& request);

class GameLogic : public std::enable_shared_from_this<GameLogic> {
public:
    // Creates the connection (connecting at once, retrying for good), registers it as "game" and
    // creates the features, so every listener is in place before the first game packet.
    static std::shared_ptr<GameLogic> create(GameLogicConfig config);
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    bool isConnect() const;
    // 201 with the token of 105 and the user id of 101.
    void requestLoginGame();

    // The connection's call-backs.
    void connectCallback();      // every connect, first or repeated
    void beginReconnect();       // each scheduled attempt
    void retryReconnectPopup();  // each failed attempt
    void removeOfflineLoading();
    void removeRetryPopup();

    void recvLoginGame(const LoginGameResultServerMsg& msg);  // 202

    // A new address and token after a refused game login: connect there and log in again.
    void relogin(const std::string& host, int port);

    std::shared_ptr<NetManager> net() const { return net_; }

private:
    explicit GameLogic(GameLogicConfig config) : config_(std::move(config)) {}
    void install();
    void showOfflineLoading();

    GameLogicConfig config_;
    std::shared_ptr<NetManager> net_;
    CommandListeners listeners_;  // after net_: taken off before it goes
};

}  // namespace felt
