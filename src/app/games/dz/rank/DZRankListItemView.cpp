/*
 * Fills one rank entry into layout nodes, either a list row cut out of the row layout or nodes
 * that already stand in a panel. Both factories go through the same binding, which finds the nodes
 * once and keeps raw pointers to them. Each board's setter then writes the shared part first,
 * shows one of three value columns and fills it.
 */
#include "app/games/dz/rank/DZRankListItemView.h"

#include "app/common/QmConstant.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "packages/mvc/Require.h"

namespace felt {

namespace {

const char* trendImage(int64_t trend) {
    switch (trend) {
    case QmConstant::TREND_UP: return "dz/image/dz_common/tykj/dz_db1.png";
    case QmConstant::TREND_DOWN: return "dz/image/dz_common/tykj/dz_db2.png";
    case QmConstant::TREND_EQUAL: return "dz/image/dz_common/tykj/dz_db3.png";
    default: return nullptr;
    }
}

}  // namespace

std::shared_ptr<DZRankListItemView> DZRankListItemView::create() {
    auto item = std::make_shared<DZRankListItemView>();
    eng::NodePtr root = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    auto& bg = require<eng::ui::Widget>(root.get(), TEMPLATE, LAYOUT);
    // The shared pointer has to be taken before the removal: once the parent lets go of the
    // template, row_ is what keeps it alive.
    item->row_ = bg.shared_from_this();
    item->row_->removeFromParent(false);
    const eng::Size size = bg.getContentSize();
    item->setContentSize(size);
    // A centre anchor placed at half the size makes the template cover the item exactly: a 600 by
    // 80 row puts it at (300, 40).
    bg.setAnchorPoint({0.5f, 0.5f});
    bg.setPosition({size.width / 2, size.height / 2});
    item->addChild(item->row_);
    item->bind(bg, LAYOUT);
    item->head_ = &require<eng::ui::ImageView>(&bg, "Image_head", LAYOUT);
    // The handler holds a plain pointer. A shared one would make the item own a node whose handler
    // owns the item, a cycle that never frees.
    DZRankListItemView* self = item.get();
    onClick(bg, [self] { self->openPlayerInfo(); });
    return item;
}

std::shared_ptr<DZRankListItemView> DZRankListItemView::createSelf(eng::Node& panel, std::string_view layout) {
    auto item = std::make_shared<DZRankListItemView>();
    // Must be set before data arrives, since only an own entry reads rank 9999 as not ranked.
    // head_ stays null here.
    item->self_ = true;
    item->bind(panel, layout);
    return item;
}

void DZRankListItemView::bind(eng::Node& root, std::string_view layout) {
    medal_ = &require<eng::ui::ImageView>(&root, "Image_rank_top3", layout);
    rank_ = &require<eng::Label>(&root, "Text_rank", layout);
    name_ = &require<eng::Label>(&root, "Text_user_name", layout);
    level_ = &require<eng::ui::GlyphLabel>(&root, "BitmapFontLabel_level", layout);
    trend_ = &require<eng::ui::ImageView>(&root, "Image_trend", layout);
    chipBg_ = &require(&root, "Image_chipbg", layout);
    chipNum_ = &require<eng::Label>(&root, "Text_chipnum", layout);
    expBg_ = &require(&root, "Image_expbg", layout);
    exp_ = &require<eng::ui::LoadingBar>(&root, "LoadingBar_exp", layout);
    profitBg_ = &require(&root, "Image_profitbg", layout);
    profitNum_ = &require<eng::Label>(&root, "Text_profit_chipnum", layout);
    require<eng::Label>(&root, "Text_profit_prompt", layout)
        .setString(DZCommonWords::get("GLOBALE_DZ_RANK_PROFIT_PROMPT"));
}

void DZRankListItemView::setGeneralData(const DZRankEntry& entry) {
    uid_ = entry.Uid;
    // Ranks 1 to 3 show a medal, rank_ph2.png for rank 2, and hide the number; other ranks do the
    // reverse. A list row with 9999 prints it as a number, because only the own entry gets the
    // text.
    if (self_ && entry.rank == RANK_NOT_IN_RANK) {
        medal_->setVisible(false);
        rank_->setString(DZCommonWords::get("GLOBAL_DZ_RANK_NOT_IN_RANK"));
        rank_->setVisible(true);
    } else if (entry.rank >= 1 && entry.rank <= 3) {
        medal_->loadTexture(std::string(MEDAL_FOLDER) + "rank_ph" + std::to_string(entry.rank) + ".png");
        medal_->setVisible(true);
        rank_->setVisible(false);
    } else {
        medal_->setVisible(false);
        rank_->setString(std::to_string(entry.rank));
        rank_->setVisible(true);
    }
    // The own entry has no head node. Sex 0 with icon 3 loads g3.png, any other sex b3.png.
    if (head_) head_->loadTexture(std::string(HEAD_FOLDER) + (entry.sex == 0 ? "g" : "b") + std::to_string(entry.icon) + ".png");
    name_->setString(entry.name);
    name_->setVisible(true);
    level_->setString(":" + std::to_string(entry.level));
    level_->setVisible(true);
    // An unknown trend keeps the arrow drawn before.
    if (const char* image = trendImage(entry.trend)) trend_->loadTexture(image);
    trend_->setVisible(true);
}

void DZRankListItemView::setChipRankData(const DZRankEntry& entry) {
    setGeneralData(entry);
    showColumn(Column::Chip);
    chipNum_->setString(std::to_string(entry.chip));
}

void DZRankListItemView::setLevelRankData(const DZRankEntry& entry) {
    setGeneralData(entry);
    showColumn(Column::Exp);
    exp_->setPercent(static_cast<float>(rankExpPercent(entry)));
}

void DZRankListItemView::setProfitRankData(const DZRankEntry& entry) {
    setGeneralData(entry);
    showColumn(Column::Profit);
    profitNum_->setString(std::to_string(entry.profit));
}

// Sets all three columns each time, so an item reused for another board loses the column it showed
// before.
void DZRankListItemView::showColumn(Column column) {
    chipBg_->setVisible(column == Column::Chip);
    expBg_->setVisible(column == Column::Exp);
    profitBg_->setVisible(column == Column::Profit);
}

void DZRankListItemView::openPlayerInfo() const {
    // Without a running scene there is nothing to attach the profile to, so the tap does nothing.
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    auto info = DZPlayerInfoView::create();
    info->setUid(uid_);
    scene->addChild(info);
}

}  // namespace felt
