#pragma once
// The marquee bar near the top edge: server notices run through it from right to left, one after
// another, for as long as the queue has one due; then it folds away.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"

namespace felt {

// One notice as the bar shows it; `id` lets the queue find its own record again.
struct DZMarqueeNotice {
    int64_t id = 0;
    std::string strNotice;
};

// The notice queue the bar pulls from (the player data model holds it).
class DZMarqueeQueue {
public:
    virtual ~DZMarqueeQueue() = default;
    // The next notice whose play time has come, if any.
    virtual std::optional<DZMarqueeNotice> getOneMarquee() = 0;
    // The bar has started showing it: schedule its next showing or drop it.
    virtual void updateOneMarquee(const DZMarqueeNotice& shown) = 0;
};

class DZMarqueeView : public eng::Node {
public:
    static constexpr float CLIP_WIDTH = 900;
    static constexpr float CLIP_HEIGHT = 40;
    static constexpr float SPEED = 100;  // design units per second
    static constexpr float FOLD_TIME = 0.5f;

    // The bar asks `queue` for the queue at each pull, so a queue that goes while the bar runs is
    // never touched; without one the bar opens, finds nothing and closes.
    static std::shared_ptr<DZMarqueeView> create(std::function<DZMarqueeQueue*()> queue);

    bool isClose() const { return isClose_; }
    const std::optional<DZMarqueeNotice>& curMarquee() const { return curMarquee_; }
    eng::Label* getLabel() const { return label_.get(); }

    // Folds the bar away and removes it.
    void close();

private:
    std::function<DZMarqueeQueue*()> queue_;
    eng::LabelPtr label_;
    std::optional<DZMarqueeNotice> curMarquee_;
    bool isClose_ = false;

    void init();
    void showNext();
};

}  // namespace felt
