/*
 * Runs the table list of one level, with paging and a search by table id. Requests go out through
 * the logic; each table list event then rebuilds all rows from the model, since the event itself
 * brings only page numbers. While matchText_ is set, the rows are narrowed to ids that begin with
 * it. The search bar is the list's first item, opened by a pull at the top and collapsed away from
 * it, and coming to rest on the last row asks for the next page. A timeout armed with each request
 * gives up on the outstanding asks.
 */
#include "app/games/dz/room/QuickSearchList.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "app/common/PlatformCalls.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/room/SearchListCell.h"
#include "app/games/hall/login/SessionScreens.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"

namespace felt {

namespace {
// One key for the timeout of level pages and searches alike, so a single unschedule ends it
// whichever request armed it.
constexpr const char* TIMEOUT_KEY = "QuickSearchList_reply";
constexpr float EDGE_EPS = 0.5f;
}  // namespace

std::shared_ptr<QuickSearchList> QuickSearchList::create(int64_t type, std::shared_ptr<DZRoomLogic> logic,
                                                         std::shared_ptr<DZRoomModel> model) {
    auto page = std::make_shared<QuickSearchList>();
    page->setName("QuickSearchList");
    page->type_ = type;
    page->logic_ = std::move(logic);
    page->model_ = std::move(model);
    page->layout_ = eng::LayoutLoader::getInstance().load(LAYOUT);
    page->addChild(page->layout_.root);
    page->setContentSize(page->layout_.root->getContentSize());
    page->bindParts(page->layout_.root.get(), LAYOUT);
    page->bind();
    return page;
}

void QuickSearchList::bind() {
    list_ = &require<eng::ui::ListView>("ListView_list");
    bar_ = &require<eng::ui::ImageView>("Image_sousuo");
    field_ = &require<eng::ui::TextField>("TextField_sousuo");
    // rebuildList() keeps item 0 and removes everything after it, so with the bar anywhere else
    // the first rebuild would take it out of the list.
    if (list_->getItems().empty() || list_->getItem(0) != bar_)
        throw eng::Error(std::string("layout \"") + LAYOUT + "\": Image_sousuo is not the first item of ListView_list");
    // Read before the bar is collapsed: collapsing sets its height to 0, and reopening needs this
    // value.
    barHeight_ = bar_->getContentSize().height;
    showSearch(false);

    list_->addEventListener([this](eng::ui::ScrollView*, eng::ui::ScrollEventType e) { onScroll(e); });
    field_->addEventListener([this](eng::ui::TextField*, eng::ui::TextFieldEventType e) { onFieldEvent(e); });
    onClick("Button_4", [this] { clearSearch(); });

    // Node-bound: heard from now while the page is on stage, gone with it.
    listen(EVENT_ROOM_RECV_TABLE_LIST, this, &QuickSearchList::onRecvTableList);
    setOnEnterCallback([this] { onEntered(); });
    setOnExitCallback([this] { onExited(); });
}

void QuickSearchList::onEntered() {
    askLevelPage(0);
    loadingShown_ = true;
    raise(EVENT_SHOW_LOADING, ShowLoadingData{"", false});
}

void QuickSearchList::onExited() {
    unschedule(TIMEOUT_KEY);
    // The overlay sits on the scene, which may stay after this page has gone.
    removeLoading();
}

// Raises the event only while this page's own overlay is up, so the reply, the timeout and the
// exit can all call it and the overlay is removed once.
void QuickSearchList::removeLoading() {
    if (!loadingShown_) return;
    loadingShown_ = false;
    raise(EVENT_REMOVE_LOADING);
}

void QuickSearchList::askLevelPage(int64_t pageIndex) {
    if (!logic_) return;
    logic_->queryTableList(type_, pageIndex);
    armTimeout();
}

void QuickSearchList::askSearch(int64_t tableId) {
    if (!logic_) return;
    logic_->searchTableList(tableId);
    armTimeout();
}

void QuickSearchList::armTimeout() {
    scheduleOnce([this](float) { onTimeout(); }, REPLY_TIMEOUT, TIMEOUT_KEY);
}

void QuickSearchList::onTimeout() {
    eng::log::warn("QuickSearchList: no table list within {} s; given up", REPLY_TIMEOUT);
    // With the asks gone, a late reply that finds no newer ask leaves the paging alone, though its
    // tables are still filed and shown.
    if (logic_) logic_->forgetTableListAsks();
    removeLoading();
    DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_ROOM_LIST_TIMEOUT"));
}

void QuickSearchList::onRecvTableList(const RoomTableListPage& page) {
    const auto& ask = logic_ ? logic_->answeredAsk() : std::optional<TableListAsk>{};
    // Only a page of this level moves the paging on; a search's or another level's reply does not.
    if (ask && ask->kind == TableListAsk::Kind::Level && ask->id == type_) {
        curPageIndex_ = page.curPageIndex;
        pageAmount_ = page.pageAmount;
    }
    // The timeout stays armed as long as isQuery() still holds after this reply.
    if (!isQuery()) unschedule(TIMEOUT_KEY);
    // Done for every reply, also one that left the paging alone, because the rows come from
    // whatever the model now holds for this level.
    rebuildList();
    removeLoading();
}

std::vector<DZRoomTableInfo> QuickSearchList::gatherTables() const {
    std::vector<DZRoomTableInfo> tables;
    if (!model_) return tables;
    for (const auto& room : model_->getRoomListByType(type_))
        tables.insert(tables.end(), room.tables.begin(), room.tables.end());
    return tables;
}

void QuickSearchList::rebuildList() {
    auto tables = gatherTables();
    // Filtering has to come before ordering: orderTables() keeps one empty table per big blind, so
    // the other way round it could drop the very table searched for.
    if (!matchText_.empty()) tables = matchTables(tables, matchText_);
    tables = orderTables(tables);

    while (list_->getItems().size() > 1) list_->removeLastItem();
    for (const auto& t : tables) {
        // The row's tap handler gets its own copies and a share of the logic instead of this page,
        // so it does not depend on the page's later state.
        const int64_t id = t.id, level = type_;
        auto logic = logic_;
        list_->pushBackItem(SearchListCell::create(t, [logic, id, level] {
            if (logic) logic->requestEnterTable(id, level);
        }));
    }
    list_->doLayout();
    const size_t rows = tables.size();
    // After a further page, scrolls to about where the new rows begin. curItemIndex_ counts the
    // bar too: 20 old rows give 21, and with 40 rows now the target is 22 * 100 / 40 = 55 percent.
    // Without new rows it would be 110, hence the cap at 100.
    if (matchText_.empty() && curItemIndex_ > 0 && rows > 0) {
        const float percent = std::min(100.0f, static_cast<float>(curItemIndex_ + 1) * 100.0f / static_cast<float>(rows));
        list_->scrollToPercentVertical(percent, 0.3f, true);
    }
}

// Tables with players come first, by rising big blind and then fuller tables first; empty ones
// follow by falling big blind, only the first gathered for each blind. As blind/players, 200/3,
// 100/0, 100/5, 100/0, 400/0 becomes 100/5, 200/3, 400/0, 100/0.
std::vector<DZRoomTableInfo> QuickSearchList::orderTables(const std::vector<DZRoomTableInfo>& gathered) {
    std::vector<DZRoomTableInfo> playing, empty;
    std::map<int64_t, bool> emptyBlinds;
    for (const auto& t : gathered) {
        if (t.playerNum != 0) playing.push_back(t);
        else if (emptyBlinds.emplace(t.bigBlind, true).second) empty.push_back(t);
    }
    std::stable_sort(playing.begin(), playing.end(), [](const DZRoomTableInfo& a, const DZRoomTableInfo& b) {
        if (a.bigBlind != b.bigBlind) return a.bigBlind < b.bigBlind;
        return a.playerNum > b.playerNum;
    });
    std::stable_sort(empty.begin(), empty.end(),
                     [](const DZRoomTableInfo& a, const DZRoomTableInfo& b) { return a.bigBlind > b.bigBlind; });
    playing.insert(playing.end(), empty.begin(), empty.end());
    return playing;
}

// Compares the decimal text from its start: "20" matches 200015 but not 120000.
std::vector<DZRoomTableInfo> QuickSearchList::matchTables(const std::vector<DZRoomTableInfo>& tables,
                                                          std::string_view digits) {
    std::vector<DZRoomTableInfo> out;
    for (const auto& t : tables)
        if (std::to_string(t.id).starts_with(digits)) out.push_back(t);
    return out;
}

std::string QuickSearchList::digitsOf(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

// Gives nullopt for an empty text, for anything left over after the number, and for a value above
// 9223372036854775807.
std::optional<int64_t> QuickSearchList::tableIdOf(std::string_view digits) {
    int64_t id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return id;
}

void QuickSearchList::onFieldEvent(eng::ui::TextFieldEventType event) {
    using E = eng::ui::TextFieldEventType;
    switch (event) {
        case E::INSERT_TEXT: {
            const std::string digits = digitsOf(field_->getString());
            if (digits != field_->getString()) field_->setString(digits);
            break;
        }
        case E::ATTACH_WITH_IME:
            // The moves are relative, so a repeated event would push the field further each time;
            // the flag pairs each rise with one fall.
            if (!fieldRaised_) {
                fieldRaised_ = true;
                field_->runAction(eng::MoveBy::create(0.225f, {0, FIELD_RISE}));
            }
            break;
        case E::DETACH_WITH_IME:
            if (fieldRaised_) {
                fieldRaised_ = false;
                field_->runAction(eng::MoveBy::create(0.175f, {0, -FIELD_RISE}));
            }
            // Closing the keyboard is what starts a search; typing only cleans the text.
            startSearch();
            break;
        case E::DELETE_BACKWARD: break;
    }
}

void QuickSearchList::startSearch() {
    const std::string text = field_->getString();
    if (text.empty()) {
        matchText_.clear();
        askLevelPage(0);
    } else {
        const auto id = tableIdOf(text);
        if (!id) {
            // Sent as it is, the number would wrap into some other table's id.
            eng::log::info("QuickSearchList: {} digits do not fit a table id; not searched", text.size());
            DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_ROOM_SEARCH_INVALID"));
            // Leaves before matchText_ and curItemIndex_ are touched, so the previous list or
            // search stays in force.
            return;
        }
        matchText_ = text;
        askSearch(*id);
    }
    // Makes the rebuild on the reply skip its scroll, which is meant for further pages only.
    curItemIndex_ = 0;
}

void QuickSearchList::clearSearch() {
    // Emptied before the keyboard is let go, because the detach event runs startSearch() on
    // whatever the field holds. If that has already cleared matchText_, the rebuild below is
    // skipped and the reply to the new request brings the rows.
    field_->setString("");
    field_->detachWithIME();
    curItemIndex_ = 0;
    if (!matchText_.empty()) {
        matchText_.clear();
        rebuildList();
    }
}

void QuickSearchList::showSearch(bool expand) {
    // Opening also needs isTop_, which atRest() updates, so a pull at the top opens the bar only
    // if the list was last found at rest there. Closing has no such condition.
    const bool open = expand && isTop_;
    if (open == bShowSearch_) return;
    bShowSearch_ = open;
    // Hiding alone would leave a gap above the rows; with zero height they move up at the next
    // layout.
    bar_->setContentSize({bar_->getContentSize().width, open ? barHeight_ : 0});
    bar_->setVisible(open);
    list_->doLayout();
}

void QuickSearchList::onScroll(eng::ui::ScrollEventType event) {
    using E = eng::ui::ScrollEventType;
    switch (event) {
        // A pull past an edge counts as reaching it: a list shorter than the view never moves.
        case E::SCROLL_TO_TOP:
        case E::BOUNCE_TOP: showSearch(true); break;
        case E::SCROLL_TO_BOTTOM:
        case E::BOUNCE_BOTTOM: showSearch(false); break;
        case E::SCROLLING_ENDED: atRest(); break;
        default: break;
    }
}

void QuickSearchList::atRest() {
    // A collapsed bar has no height, so at the top it is never "in view": the top edge counts.
    const bool atTopEdge = list_->getInnerContainerPosition().y <=
                           list_->getContentSize().height - list_->getInnerContainerSize().height + EDGE_EPS;
    // The inner container's y is lowest at the top: with a view of 600 and content of 1000 it is
    // -400 there and rises to 0 at the bottom.
    isTop_ = list_->getTopmostItemInCurrentView() == bar_ || atTopEdge;
    if (!isTop_) showSearch(false);
    considerNextPage();
}

void QuickSearchList::considerNextPage() {
    // One request at a time: a second rest at the bottom before the page came would ask again.
    if (isQuery()) return;
    const auto& items = list_->getItems();
    if (items.empty() || list_->getBottommostItemInCurrentView() != items.back().get()) return;
    // Pages count from 0, so of 3 pages index 2 is the last; with a page amount of 0 nothing is
    // asked either.
    if (curPageIndex_ >= pageAmount_ - 1) return;
    // Noted before the request, while the list still has its old length; rebuildList() scrolls by
    // it once the page has come.
    curItemIndex_ = items.size();
    askLevelPage(curPageIndex_ + 1);
    list_->stopAutoScroll();
}

}  // namespace felt
