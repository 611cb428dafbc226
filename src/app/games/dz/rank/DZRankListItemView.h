#pragma once
// One entry of a rank board: a row of the list (made from the row layout, with the head picture;
// a tap opens the player's profile), or the panel's own entry bound in place (no head; rank 9999
// reads as not ranked). Each board's setter fills the common part and shows its value column.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/games/dz/rank/DZRankModel.h"
#include "engine/Node.h"

namespace eng {
class Label;
}
namespace eng::ui {
class GlyphLabel;
class ImageView;
class LoadingBar;
}  // namespace eng::ui

namespace felt {

class DZRankListItemView : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_rank_list";
    static constexpr const char* TEMPLATE = "Image_bg";
    static constexpr const char* HEAD_FOLDER = "dz/image/dz_common/tykj/";
    static constexpr const char* MEDAL_FOLDER = "dz/image/dz_rank/";

    // A row: the template taken out of the row layout. Throws eng::Error when the layout lacks a
    // part of the row.
    static std::shared_ptr<DZRankListItemView> create();
    // The own entry over the nodes under `panel`, a node of `layout`; the item itself stays off
    // stage. Throws eng::Error when a part is missing.
    static std::shared_ptr<DZRankListItemView> createSelf(eng::Node& panel, std::string_view layout);

    void setGeneralData(const DZRankEntry& entry);
    void setChipRankData(const DZRankEntry& entry);
    void setLevelRankData(const DZRankEntry& entry);
    void setProfitRankData(const DZRankEntry& entry);

    int64_t uid() const { return uid_; }
    bool isSelf() const { return self_; }
    // Adds the profile popup of the entry's player to the running scene.
    void openPlayerInfo() const;

private:
    enum class Column { Chip, Exp, Profit };
    void bind(eng::Node& root, std::string_view layout);
    void showColumn(Column column);

    bool self_ = false;
    int64_t uid_ = 0;
    eng::NodePtr row_;  // rows only: the template, owned here
    eng::ui::ImageView* medal_ = nullptr;
    eng::Label* rank_ = nullptr;
    eng::Label* name_ = nullptr;
    eng::ui::GlyphLabel* level_ = nullptr;
    eng::ui::ImageView* trend_ = nullptr;
    eng::ui::ImageView* head_ = nullptr;  // rows only
    eng::Node* chipBg_ = nullptr;
    eng::Label* chipNum_ = nullptr;
    eng::Node* expBg_ = nullptr;
    eng::ui::LoadingBar* exp_ = nullptr;
    eng::Node* profitBg_ = nullptr;
    eng::Label* profitNum_ = nullptr;
};

}  // namespace felt
