#pragma once
// Hands the player data model's notice queue to the marquee bar. The bar names what it showed
// by the id it was given, so a notice that changed or left the queue meanwhile is left alone.
#include <cstdint>
#include <map>
#include <memory>

#include "app/games/dz/common/DZMarqueeView.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"

namespace felt {

class DZMarqueeFeed : public DZMarqueeQueue {
public:
    // Holds the service weakly: once it has gone the feed has nothing to show.
    explicit DZMarqueeFeed(std::weak_ptr<DZCommonLogic> service) : service_(std::move(service)) {}
    std::optional<DZMarqueeNotice> getOneMarquee() override;
    void updateOneMarquee(const DZMarqueeNotice& shown) override;

private:
    std::weak_ptr<DZCommonLogic> service_;
    std::map<int64_t, DZMarqueeRecord> handedOut_;
    int64_t nextId_ = 1;
};

}  // namespace felt
