#pragma once
// The player data service on the game connection: heartbeat and server clock (200), player
// records (210-219), the server's personal notices (220) and the marquee notices (306).
// Lives for the run; its model is "DZCommonModel".
//
// Events it raises (payload in brackets): DZCommon_UpdateTime, DZCommon_RecvPlayerBaseInfo,
// DZCommon_RecvPlayerGameInfo, DZCommon_RecvPlayerMatchInfo, DZCommon_updateMoney,
// DZCommon_updateTokenMoney (none: re-read the model), DZCommon_updateExp (DZExpLevel),
// DZCommon_updateUserInfo (int64_t result of 219), NOTICE_DIALOG_EVENT (DZNoticeDialogRequest)
// and OPEN_SHOP_EVENT (none).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/CommandListeners.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "engine/Types.h"
#include "packages/mvc/Event.h"

namespace google::protobuf {
class Message;
}

namespace felt {

class NetManager;
class Registry;

// The own diamonds changed (217); re-read the model.
inline constexpr Event<> EVENT_DZCOMMON_UPDATE_TOKEN_MONEY{"DZCommon_updateTokenMoney"};

// A dialog the service asks for; the popup layer listens to DZCommonLogic::NOTICE_DIALOG_EVENT
// (payload: this record) and shows it with DZPopupLayer.
struct DZNoticeDialogRequest {
    struct Segment {
        std::string text;
        std::optional<eng::Color3B> color;  // absent: the dialog's default colour
    };
    struct Button {
        std::string name;
        std::function<void()> func;  // empty: the button only closes
    };
    int64_t noticeId = 0;
    std::string content;        // plain text, or
    std::vector<Segment> rich;  // rich text when not empty
    std::vector<Button> btnData;
};

// Without payload: re-read the model.
inline constexpr Event<> EVENT_DZ_COMMON_RECV_PLAYER_BASE_INFO{"DZCommon_RecvPlayerBaseInfo"};
inline constexpr Event<> EVENT_DZ_COMMON_RECV_PLAYER_GAME_INFO{"DZCommon_RecvPlayerGameInfo"};
inline constexpr Event<> EVENT_DZ_COMMON_UPDATE_MONEY{"DZCommon_updateMoney"};
inline constexpr Event<> EVENT_DZ_COMMON_UPDATE_TOKEN_MONEY{"DZCommon_updateTokenMoney"};
inline constexpr Event<int64_t> EVENT_DZ_COMMON_UPDATE_USER_INFO{"DZCommon_updateUserInfo"};  // result of 219

class DZCommonLogic {
public:
    static constexpr float HEARTBEAT_INTERVAL = 60.0f;
    static constexpr const char* NOTICE_DIALOG_EVENT = "DZCommon_showNoticeDialog";
    // Raised by the bankruptcy dialog's shop button; the shop opens DZShopView on it.
    static constexpr const char* OPEN_SHOP_EVENT = "DZCommon_openShopView";

    using Sender = std::function<void(uint16_t id, const google::protobuf::Message& msg)>;

    // Builds the service on the registry's "game" connection and registers it and its model.
    static std::shared_ptr<DZCommonLogic> create(Registry& registry);

    // Listens on game (when given) and sends through send; an empty send goes through the
    // registry's NetNotifyCenter to "game".
    explicit DZCommonLogic(std::shared_ptr<NetManager> game, Sender send = {});
    ~DZCommonLogic();
    DZCommonLogic(const DZCommonLogic&) = delete;
    DZCommonLogic& operator=(const DZCommonLogic&) = delete;

    DZCommonModel& model() { return *model_; }
    const std::shared_ptr<DZCommonModel>& modelShared() const { return model_; }

    // Requests.
    void querySvrTime();
    void queryPlayerInfo(int64_t type, int64_t uid);
    struct ModifyInfo {
        std::optional<int64_t> icon;
        std::optional<int64_t> sex;
        std::optional<std::string> name;
    };
    void requestModifyInfo(const ModifyInfo& info);

    // The marquee bar's opener; called each frame while a notice is due and after every 306.
    void setShowMarquee(std::function<void()> fn) { showMarquee_ = std::move(fn); }

private:
    void install();
    void send(uint16_t id, const google::protobuf::Message& msg);
    void showMarquee();
    void recvNotice(int64_t noticeId, int64_t money);

    std::shared_ptr<NetManager> game_;
    CommandListeners listeners_;
    Sender send_;
    std::shared_ptr<DZCommonModel> model_;
    std::function<void()> showMarquee_;
};

}  // namespace felt
