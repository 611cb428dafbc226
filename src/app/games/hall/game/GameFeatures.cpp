#include "app/games/hall/game/GameLogic.h"

#include "app/games/dz/bag/DZBagLogic.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/hall/DZMarqueeFeed.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/rank/DZRankLogic.h"
#include "app/games/dz/room/DZRoomLogic.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/sng/DZSNGLogic.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "app/games/hall/login/G_User.h"

namespace felt {

// The service's notice dialogs (time-out, bankruptcy, stood up) over whatever scene runs.
void showNoticeDialog(const DZNoticeDialogRequest& request) {
    auto* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    DZPopupParams params;
    if (request.rich.empty()) {
        params.content = request.content;
    } else {
        params.rich = true;
        for (const auto& seg : request.rich)
            params.t_RichText.push_back(eng::ui::RichSegment::makeText(seg.text, seg.color.value_or(eng::Color3B::white())));
    }
    for (const auto& b : request.btnData) params.btnData.push_back(DZPopupButton{b.name, {}, b.func});
    scene->addChild(DZPopupLayer::create(std::move(params)));
}

namespace {
// The player data service, with the own player taken from the login and its notices fed to the
// marquee bar. Both live for the rest of the run.
void createCommonLogic(Registry& registry) {
    auto logic = DZCommonLogic::create(registry);
    logic->model().setSelfIdSource([] { return G_User.id; });
    static std::unique_ptr<DZMarqueeFeed> feed;
    feed = std::make_unique<DZMarqueeFeed>(logic);
    DZCommonView::setMarqueeQueue(feed.get());
    logic->setShowMarquee([] { DZCommonView::showMarquee(); });
    // Never destroyed: it would reach for the director after it is gone.
    static auto* dialogs = new EventOwner;
    dialogs->stopListening();
    listen(EVENT_DZ_COMMON_SHOW_NOTICE_DIALOG, dialogs, showNoticeDialog);
}
}  // namespace

// Each model is registered by its logic object's constructor, just before the logic object, and
// the item catalogue comes last. A feature gets its factory here when it is built.
std::vector<GameFeature>& gameFeatures() {
    static std::vector<GameFeature> features = {
        {"DZCommonLogic", createCommonLogic},  // registers DZCommonModel
        {"DZRoomLogic", createDZRoomLogic},  // DZRoomModel
        {"DZGameLogic", createDZGameLogic},  // DZTableModel
        {"DZShopLogic", createDZShopLogic},  // DZShopModel
        {"DZMTTLogic", createDZMTTLogic},  // DZMTTModel
        {"DZRankLogic", createDZRankLogic},  // DZRankModel
        {"DZBagLogic", createDZBagLogic},  // DZBagModel
        {"DZSNGLogic", createDZSNGLogic},  // DZSNGModel
        {"DZItemModel", createDZItemModel},  // the item catalogue itself
    };
    return features;
}

}  // namespace felt
