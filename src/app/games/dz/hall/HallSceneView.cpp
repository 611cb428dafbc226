/*
 * Runs the lobby: it fills the player panel, routes taps to scenes and popups, and asks the
 * services for fresh data. onCreate sets up the widgets and listeners before sending the requests.
 * Answers come back as events, upon which the panel is read again from DZCommonModel. onViewEnter
 * starts two chains of actions on this node, the blinking and the step that offers the tutorial
 * and then preloads images. Scenes are entered through enterArea and named popups through
 * openPopup, and both fall back to the same not-ready message.
 */
#include "app/games/dz/hall/HallSceneView.h"

#include "app/MyApp.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/hall/DZCompatitiveRace.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "app/games/dz/popup/DZExitDialog.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/room/DZRoomLogic.h"
#include "app/games/dz/setting/DZSettingView.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/table/TableRoleView.h"
#include "app/games/hall/login/G_User.h"
#include "config.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/PopupRegistry.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {

namespace {

// Can be null, so callers test the result before adding a child to it.
eng::Scene* running() { return eng::Director::getInstance().getRunningScene(); }

// Looks up a service by name and logs a warning when it is missing; callers then skip that one
// action instead of failing.
template <class T>
T* registered(const char* name) {
    T* object = Registry::shared().get<T>(name);
    if (!object) eng::log::warn("HallSceneView: no {} registered", name);
    return object;
}

// The menu nodes, by index from 1.
constexpr const char* MENU_NODES[] = {"friend", "rank", "remember", "bag", "mail", "set"};

constexpr const char* TWO_EYE = "twoEye";
constexpr const char* ONE_EYE = "oneEye";

}  // namespace

const std::vector<std::string>& HallSceneView::preloadImages() {
    // The order matters only to preloadNext, which works through the list from the front.
    static const std::vector<std::string> images = {
        "dz/image/dz_guide/guide_nv1.png", "dz/image/dz_guide/guide_pai2.png", "dz/image/dz_guide/guide_pai.png",
        "dz/image/dz_desk/desk_bj.jpg",    "dz/image/dz_desk/guide_pai.jpg",   "dz/image/dz_desk/desk_xzdi.jpg",
    };
    return images;
}

void HallSceneView::onCreate() {
    // Drawn for the design area; the room around it fills screens of another shape.
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // Half the difference goes on each side: a visible width 120 larger than the design width
    // moves the node 60 to the right. A smaller visible area gives a negative offset, which keeps
    // the layout centred too.
    getResourceNode()->setPosition((visible.width - DESIGN_RESOLUTION.width) / 2,
                                   (visible.height - DESIGN_RESOLUTION.height) / 2);

    initFriendList();
    initButtons();
    if (const auto& timeline = getResourceLayout().timeline) {
        // Ranges the layout already defines under these names are kept; only missing ones are
        // added, as frames 0 to 15 and 15 to 30.
        if (!timeline->hasAnimation(TWO_EYE)) timeline->addAnimation(TWO_EYE, 0, 15);
        if (!timeline->hasAnimation(ONE_EYE)) timeline->addAnimation(ONE_EYE, 15, 30);
    }
    // Listeners come before sendRequests so that no answer can arrive unheard.
    initListeners();
    DZSound::playMusic(DZSound::musicFile("BACK_GROUND_MUSIC"), true);
    sendRequests();
}

void HallSceneView::initFriendList() {
    auto& list = require<eng::ui::ListView>("ListView_list");
    const float width = list.getContentSize().width;
    for (const std::string& text : {std::string(), DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET_FRIENDS")}) {
        auto row = eng::Label::create(text, 20);
        setDefaultFont(row.get());
        row->setTextColor({0x9F, 0xB0, 0xC2, 0xFF});
        // Each row is given the width of the list, so that centred text is centred in the list and
        // not just in its own box.
        row->setDimensions(width, 0);
        row->setAlignment(eng::TextHAlign::Center);
        list.pushBackItem(row);
    }
}

void HallSceneView::initButtons() {
    onClick("Button_ms1", [this] { onQuickStart(); });
    onClick("Button_ms2", [this] { enterArea(VIEW_ROOT_ROOM, ROOM_LIST_VIEW); });
    onClick("Button_ms3", [] {
        if (auto* scene = running()) scene->addChild(DZCompatitiveRace::create());
    });
    onClick("Button_wjtxdi", [this] { openPlayerInfo(); });
    onClick("Button_shop", [this] { openPopup(SHOP_VIEW); });
    menus_.reserve(std::size(MENU_NODES));
    // Counting starts at 1 because the index travels with the menu event to onMenuCall and also
    // picks the icon file: "friend" is 1, "bag" is 4 and "set" is 6.
    int64_t index = 1;
    for (const char* name : MENU_NODES)
        menus_.emplace_back(index++, require(std::string("FileNode_") + name), layoutName());
}

void HallSceneView::initListeners() {
    listen(EVENT_DZ_GUIDE_START_GUIDE, this, [this] { enterArea(VIEW_ROOT_GUIDE, GUIDE_TABLE_VIEW); });
    listen(EVENT_ROOM_ENTER_TABLE_ERR, this, &HallSceneView::onEnterTableErr);
    listen(EVENT_HALL_MAIN_MENU_CALL, this, &HallSceneView::onMenuCall);
    // These four events carry no data; the panel is simply read again from the model, so their
    // order does not matter.
    for (const Event<>& e : {EVENT_DZ_COMMON_RECV_PLAYER_BASE_INFO, EVENT_DZ_COMMON_RECV_PLAYER_GAME_INFO,
                             EVENT_DZ_COMMON_UPDATE_MONEY, EVENT_DZ_COMMON_UPDATE_TOKEN_MONEY})
        listen(e, this, &HallSceneView::refreshPlayerPanel);
    // The id that comes with this event is dropped, since the panel shows only the signed-in
    // player.
    listen(EVENT_DZ_COMMON_UPDATE_USER_INFO, this, [this](int64_t) { refreshPlayerPanel(); });
    listen(EVENT_BAG_ITEM_GOTO_MTT, this, [this] { enterArea(VIEW_ROOT_MTT, MTT_MAIN_SCENE); });
    listen(EVENT_DZ_COMMON_GOTO_SNG, this, [this] { enterArea(VIEW_ROOT_SNG, SNG_MAIN_SCENE); });
    // Heard from now on, before the scene is on stage.
    eng::Director::getInstance().getEventDispatcher().resumeListenersForNode(this);
}

void HallSceneView::sendRequests() {
    // Each service is looked up separately, so a missing one skips its own requests and the others
    // still go out.
    auto* common = registered<DZCommonLogic>("DZCommonLogic");
    if (common) common->querySvrTime();
    if (auto* room = registered<DZRoomLogic>("DZRoomLogic")) room->queryRoomInfo();
    if (common) common->queryPlayerInfo(0, G_User.id);
    if (auto* shop = registered<DZShopLogic>("DZShopLogic")) shop->requestShopItemList();
    if (auto* mtt = registered<DZMTTLogic>("DZMTTLogic")) mtt->queryMatchInfoList();
}

void HallSceneView::onViewEnter() {
    // Player data may already be in the model from before this entry, in which case no new event
    // would announce it.
    refreshPlayerPanel();
    addBackKeyEntry({NAME, this, [] { showExitDialog(); }});
    scheduleBlink();
    // One step after the entry: the scene is on screen when the offer opens over it.
    runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::CallFunc::create([this] { afterEntry(); })));
}

// The entry is removed by the same owner pointer that onViewEnter registered it with, so the two
// calls must stay paired.
void HallSceneView::onViewExit() { removeBackKeyEntry(this); }

void HallSceneView::refreshPlayerPanel() {
    // Fetched without the warning helper, since this runs on every update.
    auto* model = Registry::shared().get<DZCommonModel>("DZCommonModel");
    const DZPlayerInfo* info = model ? model->getPlayerInfo(G_User.id) : nullptr;
    if (!info) return;
    // The parts arrive in separate messages, so each is shown on its own and the labels of an
    // absent part keep their present text.
    if (const auto& base = info->baseInfo) {
        require<eng::Label>("Text_zj").setString(cutStringUTF8(base->strNickName, NICKNAME_WIDTH));
        require<eng::Label>("Text_diamond").setString(std::to_string(base->tokenmoney));
        require<eng::Sprite>("Image_head").setTexture(TableRoleView::headPicture(base->sex, base->icon));
    }
    if (const auto& game = info->gameInfo) require<eng::Label>("Text_cm").setString(std::to_string(game->money));
}

void HallSceneView::onQuickStart() {
    // The server picks the table; a seat comes as 221 to the table client, a refusal as 206.
    if (auto* room = registered<DZRoomLogic>("DZRoomLogic")) room->requestEnterTable(0, 0);
}

void HallSceneView::onMenuCall(const int64_t& index) {
    // Indexes follow MENU_NODES counted from 1, so reordering that list means changing these cases
    // as well.
    switch (index) {
        case 2:
            openPopup(RANK_VIEW);
            break;
        case 4:
            openPopup(BAG_VIEW);
            break;
        case 6:
            if (auto* scene = running()) scene->addChild(DZSettingView::create());
            break;
        default:  // friends, remember, mail
            showNotReady();
            break;
    }
}

void HallSceneView::onEnterTableErr() {
    auto* scene = running();
    if (!scene) return;
    // Whatever the server's reason, the player is offered chips.
    DZPopupParams p;
    p.content = DZCommonWords::get("GLOBAL_DZ_TV_NOT_ENOUGH_MONEY");
    // The button leads to the shop through openPopup, which looks up the running scene again when
    // it is pressed.
    p.btnData = {DZPopupButton{DZCommonWords::get("GLOBAL_DZ_BUY_CHIPS"), {}, [this] { openPopup(SHOP_VIEW); }}};
    scene->addChild(DZPopupLayer::create(std::move(p)));
}

void HallSceneView::openPlayerInfo() {
    auto* scene = running();
    if (!scene) return;
    auto view = DZPlayerInfoView::create();
    // The user id is set before the view joins the scene.
    view->setUid(G_User.id);
    scene->addChild(view);
}

// The view root is added first so that the scene name can be found under it. If entering throws,
// the reason goes to the log and the player sees only the not-ready message.
void HallSceneView::enterArea(const char* root, const char* scene) {
    getApp()->addViewRootPath(root);
    try {
        getApp()->enterScene(scene);
    } catch (const std::exception& e) {
        eng::log::warn("HallSceneView: {} cannot be entered: {}", scene, e.what());
        showNotReady();
    }
}

// Creates a popup by its registered name, which spares this scene from depending on the popup's
// class. Without a running scene nothing happens, not even the message.
void HallSceneView::openPopup(const char* name) {
    auto* scene = running();
    if (!scene) return;
    if (auto popup = PopupRegistry::shared().create(name)) {
        scene->addChild(popup);
        return;
    }
    eng::log::warn("HallSceneView: no popup {} registered", name);
    showNotReady();
}

void HallSceneView::showNotReady() {
    DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET"));
}

// Plays one blink after a random wait and then calls itself, so each wait is drawn afresh. Both
// bounds of the distribution are included.
void HallSceneView::scheduleBlink() {
    std::uniform_int_distribution<int> seconds(BLINK_MIN_SECONDS, BLINK_MAX_SECONDS);
    const auto wait = static_cast<float>(seconds(random_));
    runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::CallFunc::create([this] {
        // Without a timeline nothing is played, but the chain goes on. Otherwise both animations
        // are equally likely, and each plays once without looping.
        if (const auto& timeline = getResourceLayout().timeline)
            timeline->play(std::bernoulli_distribution(0.5)(random_) ? TWO_EYE : ONE_EYE, false);
        scheduleBlink();
    })));
}

void HallSceneView::afterEntry() {
    // An unknown guide state is not the same as 0: the tutorial is offered only when the state is
    // known and is 0.
    if (guideState_ && *guideState_ == 0) {
        auto* scene = running();
        // A missing scene and an unregistered popup both give null here and end in the log line;
        // preloading follows in every case.
        if (auto offer = scene ? PopupRegistry::shared().create(GUIDE_START_VIEW) : nullptr)
            scene->addChild(offer);
        else
            eng::log::info("HallSceneView: no tutorial offer registered");
    }
    preloadNext();
}

// Handles one image per step and queues the next, which spreads the loading over several steps
// instead of holding up one. With six names the seventh call finds the list used up and ends the
// chain.
void HallSceneView::preloadNext() {
    const auto& images = preloadImages();
    if (preloaded_ >= images.size()) return;
    // The position advances before the loading, so a name that cannot be resolved is passed over
    // and not tried again.
    const std::string& name = images[preloaded_++];
    auto& textures = eng::TextureCache::getInstance();
    // The tutorial's art may not be there; the cache only warms what exists.
    if (!textures.resolve(name).empty()) textures.get(name);
    runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::CallFunc::create([this] { preloadNext(); })));
}

}  // namespace felt
