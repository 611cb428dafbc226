#pragma once
// A scroll view that stacks its items one after another (top to bottom, or left to right) with a
// margin between them, and lays them out again whenever items come, go or change size.
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng::ui {

// Where items sit across the list: LEFT/RIGHT/CENTER_HORIZONTAL for a vertical list,
// TOP/BOTTOM/CENTER_VERTICAL for a horizontal one.
enum class ListViewGravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

class ListView : public ScrollView {
public:
    ListView();
    static std::shared_ptr<ListView> create() { return std::make_shared<ListView>(); }

    void pushBackItem(const NodePtr& item);
    void insertItem(const NodePtr& item, size_t index);
    // Removed items keep their listeners and actions (paused off stage), so a kept row can come back.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<NodePtr>& getItems() const { return items_; }
    Node* getItem(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // Position of an item in the list, or -1.
    int getIndex(const Node* item) const;

    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }
    void setGravity(ListViewGravity g);
    ListViewGravity getGravity() const { return gravity_; }
    void setPadding(float left, float top, float right, float bottom);
    void setDirection(ScrollDirection d) override;
    void setContentSize(Size s) override;

    // Places every item again (call after an item changed its size); keeps the content's top.
    void doLayout();

    // The first and last items that show at least partly in the view (null when none does).
    Node* getTopmostItemInCurrentView() const { return edgeItemInView(true); }
    Node* getBottommostItemInCurrentView() const { return edgeItemInView(false); }
    Node* getLeftmostItemInCurrentView() const { return edgeItemInView(true); }
    Node* getRightmostItemInCurrentView() const { return edgeItemInView(false); }

    // Brings the item's point at `itemAnchor` (0..1 of its box) to the view's point at
    // `ratioInView` (0..1 of the view, y up), as far as the content allows.
    void jumpToItem(size_t index, Vec2 ratioInView, Vec2 itemAnchor);
    void scrollToItem(size_t index, Vec2 ratioInView, Vec2 itemAnchor, float time = 0.3f);

protected:
    std::vector<NodePtr> items_;
    Vec2 innerPositionForItem(size_t index, Vec2 ratioInView, Vec2 itemAnchor) const;

private:
    float margin_ = 0;
    ListViewGravity gravity_ = ListViewGravity::CENTER_HORIZONTAL;
    float padL_ = 0, padT_ = 0, padR_ = 0, padB_ = 0;
    bool vertical() const { return getDirection() != ScrollDirection::HORIZONTAL; }
    Node* edgeItemInView(bool first) const;
};
using ListViewPtr = std::shared_ptr<ListView>;

}  // namespace eng::ui
