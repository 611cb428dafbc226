#pragma once
// The table page of one room level: a search bar over the level's tables, ordered so that tables
// with players come first, loaded page by page as the player scrolls to the end.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/games/dz/room/DZRoomLogic.h"
#include "engine/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "packages/mvc/Require.h"

namespace eng::ui {
class Button;
class ImageView;
class ListView;
class TextField;
enum class ScrollEventType;
enum class TextFieldEventType;
}  // namespace eng::ui

namespace felt {

class QuickSearchList : public eng::Node, public LayoutParts {
public:
    static constexpr const char* LAYOUT = "dz/dz_list_zhongji";
    // A reply that has not come by then is given up: the overlay goes and the player is told.
    static constexpr float REPLY_TIMEOUT = 10;
    static constexpr float FIELD_RISE = 20;

    // type: the level, 2 or 3. Throws eng::Error when the layout cannot be loaded or lacks a node.
    static std::shared_ptr<QuickSearchList> create(int64_t type, std::shared_ptr<DZRoomLogic> logic,
                                                   std::shared_ptr<DZRoomModel> model);

    int64_t type() const { return type_; }
    const std::string& matchText() const { return matchText_; }
    int64_t curPageIndex() const { return curPageIndex_; }
    int64_t pageAmount() const { return pageAmount_; }
    // A table-list request of the room list is unanswered.
    bool isQuery() const { return logic_ && logic_->outstandingAsks() > 0; }
    size_t curItemIndex() const { return curItemIndex_; }
    bool isTop() const { return isTop_; }
    bool bShowSearch() const { return bShowSearch_; }
    eng::ui::ListView& list() const { return *list_; }
    eng::ui::TextField& field() const { return *field_; }

    // The tables in list order: with players by big blind ascending, more players first; then one
    // empty table per big blind (the first met), by big blind descending.
    static std::vector<DZRoomTableInfo> orderTables(const std::vector<DZRoomTableInfo>& gathered);
    // The tables whose id, in decimal, begins with the digits.
    static std::vector<DZRoomTableInfo> matchTables(const std::vector<DZRoomTableInfo>& tables, std::string_view digits);
    static std::string digitsOf(std::string_view text);
    // The digits as a table id; empty when the number does not fit the request's field.
    static std::optional<int64_t> tableIdOf(std::string_view digits);

    void rebuildList();
    // The keyboard closed: search for the field's text (the level's list when it is empty).
    void startSearch();
    void clearSearch();
    void showSearch(bool expand);

private:
    eng::LoadedLayout layout_;
    int64_t type_ = 0;
    std::shared_ptr<DZRoomLogic> logic_;
    std::shared_ptr<DZRoomModel> model_;
    eng::ui::ListView* list_ = nullptr;
    eng::ui::ImageView* bar_ = nullptr;
    eng::ui::TextField* field_ = nullptr;
    float barHeight_ = 0;

    std::string matchText_;
    int64_t curPageIndex_ = 0;
    int64_t pageAmount_ = 0;
    size_t curItemIndex_ = 0;
    bool isTop_ = true;
    bool bShowSearch_ = true;
    bool loadingShown_ = false;
    bool fieldRaised_ = false;

    void bind();
    void onEntered();
    void onExited();
    void onRecvTableList(const RoomTableListPage& page);
    void onScroll(eng::ui::ScrollEventType event);
    void onFieldEvent(eng::ui::TextFieldEventType event);
    void atRest();
    void considerNextPage();
    void askLevelPage(int64_t pageIndex);
    void askSearch(int64_t tableId);
    void armTimeout();
    void onTimeout();
    void removeLoading();
    std::vector<DZRoomTableInfo> gatherTables() const;
};

}  // namespace felt
