/*
 * Builds a full-screen picker in code: a white ground, a mask that catches touches, two captions
 * and two rows of hosts. init lays these out, addRow makes and centres each row, and a tap on a
 * host goes to choose. Each item's node name is the host string itself, which is what hostItem
 * searches by.
 */
#include "app/games/hall/login/SelectSvrView.h"

#include "app/common/ClientFiles.h"
#include "app/common/GlobalFunctions.h"
#include "app/games/hall/login/SessionScreens.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Layout.h"
#include "packages/mvc/Require.h"

#ifndef FELT_SVR_INNER_HOST_1
// The build can define any of the three hosts itself; the values here apply only where it does
// not.
#define FELT_SVR_INNER_HOST_1 "127.0.0.1"
#endif
#ifndef FELT_SVR_INNER_HOST_2
#define FELT_SVR_INNER_HOST_2 "192.168.1.100"
#endif
#ifndef FELT_SVR_OUTER_HOST
#define FELT_SVR_OUTER_HOST "login.felt.example"
#endif

namespace felt {

namespace {

constexpr float CAPTION_SIZE = 30;
constexpr float HOST_SIZE = 26;
constexpr float ROW_SPACING = 100;

// The centre anchor means a position names the middle of the text, which both init and addRow
// count on.
std::shared_ptr<eng::Label> caption(const std::string& text, float size, eng::Color4B color) {
    auto label = eng::Label::create(text, size);
    setDefaultFont(label.get());
    label->setTextColor(color);
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

}  // namespace

std::vector<std::string> SelectSvrView::innerHosts() { return {FELT_SVR_INNER_HOST_1, FELT_SVR_INNER_HOST_2}; }

std::vector<std::string> SelectSvrView::outerHosts() { return {FELT_SVR_OUTER_HOST}; }

std::shared_ptr<SelectSvrView> SelectSvrView::create() {
    auto view = std::make_shared<SelectSvrView>();
    view->init();
    return view;
}

void SelectSvrView::init() {
    setName(NAME);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    addChild(eng::LayerColor::create({255, 255, 255, 255}, win));

    // The stretched mask takes every touch the host items leave: a tap on it closes the picker.
    auto mask = eng::ui::Layout::create();
    mask->setName("Image_mask");
    mask->setBackGroundImage(MASK_IMAGE);
    mask->setContentSize(win);
    mask->setTouchEnabled(true);
    // Taking the view off its parent may release it, so the callback touches nothing of the view
    // afterwards.
    onClick(*mask, [this] {
        eng::log::info("SelectSvrView: closed");
        removeFromParent();
    });
    // Added before the captions and rows, so that the host items lie above the mask.
    addChild(mask);

    // In a window 640 high, cy is 320: the inner caption sits at 520 with its row at 420, the
    // outer caption at 320 with its row at 220.
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    auto inner = caption("Inner", CAPTION_SIZE, {255, 246, 220, 255});
    inner->setPosition({cx, cy + 200});
    addChild(inner);
    auto outer = caption("Outer", CAPTION_SIZE, {255, 246, 220, 255});
    outer->setPosition({cx, cy});
    addChild(outer);
    addRow("Node_inner", innerHosts(), cy + 100);
    addRow("Node_outer", outerHosts(), cy - 100);
}

void SelectSvrView::addRow(const std::string& rowName, const std::vector<std::string>& hosts, float y) {
    // Side by side, 100 apart, the row centred on the screen.
    auto row = eng::Node::create();
    row->setName(rowName);
    float width = 0;
    std::vector<std::shared_ptr<eng::ui::Layout>> items;
    for (const auto& host : hosts) {
        auto label = caption(host, HOST_SIZE, {242, 201, 76, 255});
        auto item = eng::ui::Layout::create();
        item->setName(host);
        item->setContentSize(label->getContentSize());
        item->setTouchEnabled(true);
        label->setPosition({label->getContentSize().width / 2, label->getContentSize().height / 2});
        item->addChild(label);
        onClick(*item, [this, host] { choose(host); });
        // The gap is added only between items. Hosts 120 and 180 wide go to x 0 and 220 and make
        // the row 400 wide, so in a window 1136 wide it starts at 368.
        if (!items.empty()) width += ROW_SPACING;
        item->setPosition({width, 0});
        width += label->getContentSize().width;
        items.push_back(item);
        row->addChild(item);
    }
    // The first item's height stands for the whole row, and half of it is taken off so that y
    // marks the row's middle. With no hosts the height is 0 and an empty row is still added.
    const float h = items.empty() ? 0 : items.front()->getContentSize().height;
    row->setPosition({(getContentSize().width - width) / 2, y - h / 2});
    addChild(row);
}

// Searches the inner row first, so a host listed in both rows yields the inner item; an unknown
// host yields nullptr.
eng::Node* SelectSvrView::hostItem(const std::string& host) const {
    for (const char* row : {"Node_inner", "Node_outer"})
        if (auto* r = getChildByName(row))
            if (auto* item = r->getChildByName(host)) return item;
    return nullptr;
}

void SelectSvrView::choose(const std::string& host) {
    eng::log::info("SelectSvrView: login host {}", host);
    // The setting has to be written before quitGame, which ends the run.
    userSettings().setString("ip", host);
    sessionScreens().quitGame();
}

}  // namespace felt
