#pragma once
// Pages the size of the view, side by side (or stacked); a drag past the turning threshold or a
// fling turns to the next page, a shorter drag springs back to the page it started on.
#include <functional>

#include "engine/ui/ListView.h"

namespace eng::ui {

class PageView : public ListView {
public:
    using PageTurnCallback = std::function<void(PageView*, int pageIndex)>;

    PageView();
    static std::shared_ptr<PageView> create() { return std::make_shared<PageView>(); }

    // Pages take the view's size.
    void addPage(const NodePtr& page) { insertPage(page, items_.size()); }
    void insertPage(const NodePtr& page, size_t index);
    void removePage(size_t index);
    void removeAllPages();
    const std::vector<NodePtr>& getPages() const { return items_; }
    size_t getPageCount() const { return items_.size(); }

    int getCurrentPageIndex() const { return current_; }
    // Shows a page at once.
    void setCurrentPageIndex(int index);
    // Turns to a page over `time` seconds.
    void scrollToPage(int index, float time = 0.3f);

    // Fraction of the page a drag must cover to turn it (0.5 by default).
    void setTurningThreshold(float fraction) { threshold_ = fraction; }
    float getTurningThreshold() const { return threshold_; }
    // Speed (design units a second) above which a release turns the page whatever the distance.
    void setFlingSpeed(float speed) { flingSpeed_ = speed; }

    // Called when the current page changes by a drag, a fling or scrollToPage.
    void addPageTurnListener(PageTurnCallback cb) { turnCb_ = std::move(cb); }

    void setContentSize(Size s) override;

protected:
    void onDragEnded(Vec2 velocity) override;

private:
    int current_ = 0;
    float threshold_ = 0.5f, flingSpeed_ = 600;
    PageTurnCallback turnCb_;
    void setCurrent(int index);
    int clampIndex(int index) const;
};
using PageViewPtr = std::shared_ptr<PageView>;

}  // namespace eng::ui
