#pragma once
// The strip of props on the table's player card: one item per prop of the table model, in the
// model's order; a tap throws that prop at the card's player and closes the card. The arrows
// scroll the strip in steps of a fifth.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/dz/table/DZTablePropItem.h"
#include "engine/Node.h"

namespace eng::ui {
class Button;
class ListView;
}  // namespace eng::ui

namespace felt {

class DZGameLogic;

class DZTablePropView : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_personal_sp";
    static constexpr float SCROLL_TIME = 0.3f;

    // Uses the given table client or, without one, the registry's "DZGameLogic". Throws
    // eng::Error when the layout lacks a node the strip binds.
    static std::shared_ptr<DZTablePropView> create(DZGameLogic* logic = nullptr);

    // The target; fills the strip from the table model.
    void setUid(int64_t uid);
    void onLeft();
    void onRight();
    // Sends the throw at uid and closes the card; the flight waits for the server's answer.
    void onUse(int64_t propId);

    int64_t getUid() const { return uid; }
    float getListPercent() const { return listPercent; }
    eng::ui::ListView* getListView() const { return listView; }
    eng::ui::Button* getLeftButton() const { return btn_left; }
    eng::ui::Button* getRightButton() const { return btn_right; }

private:
    void init(DZGameLogic* logic);
    void scrollList();

    DZGameLogic* logic_ = nullptr;
    eng::NodePtr root_;
    eng::ui::Button* btn_left = nullptr;
    eng::ui::Button* btn_right = nullptr;
    eng::ui::ListView* listView = nullptr;
    std::vector<std::unique_ptr<DZTablePropItem>> items_;
    int64_t uid = 0;
    float listPercent = 0;
    float delta = 20;
};

}  // namespace felt
