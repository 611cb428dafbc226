#pragma once
// The client side of the table protocol on the "game" connection: the seven table requests and
// the sixteen table replies. Replies go to the table model, or straight out as table events; 221
// (the whole table) also picks and enters the table scene. Keeps no state of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/common/CommandListeners.h"
#include "app/games/dz/table/model/TableModel.h"

namespace google::protobuf {
class Message;
}

class EnterGameResultServerMsg;
class UpdateSeatInfoServerMsg;
class SetBeginTexasGameServerMsg;
class PlayerBetServerMsg;
class PlayerCanOperationClientMsg;
class PlayerOperationResultServerMsg;
class DealCardServerMsg;
class PublishCardServerMsg;
class SettlementServerMsg;
class EndOfTurnServerMsg;
class BecomeViewerServerMsg;
class BecomePlayerServerMsg;
class QuitGameServerMsg;
class BuyActionItemResultServerMsg;
class GetExpInGameServerMsg;
class PlayerTalkServerMsg;

namespace felt {

class NetManager;
class NetNotifyCenter;
class MyApp;
class Registry;

// The table scene of each match type and the view root it lives under.
struct TableSceneRoute {
    int64_t matchType;
    const char* viewRoot;
    const char* sceneName;
};
// nullptr for a match type that names no table scene.
const TableSceneRoute* findTableScene(int64_t matchType);

// The session's factory: builds the table client over the registry's "NetNotifyCenter" and "App"
// and registers it as "DZGameLogic" (its model as "DZTableModel"). Without either, it logs and
// builds nothing.
void createDZGameLogic(Registry& registry);

struct OperationRequest {
    int64_t id = 0;  // 2 check, 3 call, 4 raise, 5 fold, 6 all-in
    std::optional<int64_t> bet;
};

struct EnterPlayRequest {
    int64_t seat = 0;  // server seat
    std::optional<int64_t> money;
    std::optional<int64_t> replenish;
};

struct TalkRequest {
    std::optional<int64_t> faceID;
    std::optional<std::string> strTalk;
    std::optional<std::string> voice;
};

class DZGameLogic {
public:
    // Takes the "game" connection from nets and listens to the table replies on it for the rest
    // of the run; creates the table model and registers it as "DZTableModel". Table scenes are
    // entered through app.
    DZGameLogic(NetNotifyCenter& nets, MyApp& app);
    ~DZGameLogic();
    DZGameLogic(const DZGameLogic&) = delete;
    DZGameLogic& operator=(const DZGameLogic&) = delete;

    // The one table model ("DZTableModel").
    const std::shared_ptr<TableModel>& getTableModel() const { return model_; }

    // The tournament lists asked for after entering a match table: queryMatchInfoList of the MTT
    // client and queryAllSNGMatch of the SNG client, each wired by that client's factory.
    void setQueryMatchInfoList(std::function<void()> query) { queryMatchInfoList_ = std::move(query); }
    void setQueryAllSNGMatch(std::function<void()> query) { queryAllSNGMatch_ = std::move(query); }

    // --- requests
    void requestChangeTable(int64_t type = 0);
    void requestOperation(const OperationRequest& op);
    void requestEnterStandBy();
    void requestEnterPlay(const EnterPlayRequest& req);
    void requestQuitTable(std::optional<int64_t> type = std::nullopt);
    void requestUseProp(int64_t targetUid, int64_t propId);
    void requestUseFaceOrTalk(const TalkRequest& talk);

    // --- replies
    void enterTable(const EnterGameResultServerMsg& msg);
    void updateSeat(const UpdateSeatInfoServerMsg& msg);
    void startGame(const SetBeginTexasGameServerMsg& msg);
    void updatePlayer(const PlayerBetServerMsg& msg);
    void playerTurn(const PlayerCanOperationClientMsg& msg);
    void playerPlayRep(const PlayerOperationResultServerMsg& msg);
    void dealCard(const DealCardServerMsg& msg);
    void showCard(const PublishCardServerMsg& msg);
    void settle(const SettlementServerMsg& msg);
    void roundOver(const EndOfTurnServerMsg& msg);
    void enterStandBy(const BecomeViewerServerMsg& msg);
    void enterPlay(const BecomePlayerServerMsg& msg);
    void quitTable(const QuitGameServerMsg& msg);
    void useProp(const BuyActionItemResultServerMsg& msg);
    void getExp(const GetExpInGameServerMsg& msg);
    void notifyUserTalk(const PlayerTalkServerMsg& msg);

private:
    NetNotifyCenter& nets_;
    MyApp& app_;
    CommandListeners listeners_;
    std::shared_ptr<TableModel> model_;
    std::function<void()> queryMatchInfoList_;
    std::function<void()> queryAllSNGMatch_;

    void send(const google::protobuf::Message& msg);
};

}  // namespace felt
