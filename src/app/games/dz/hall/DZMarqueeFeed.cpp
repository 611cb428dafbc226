#include "app/games/dz/hall/DZMarqueeFeed.h"

namespace felt {

std::optional<DZMarqueeNotice> DZMarqueeFeed::getOneMarquee() {
    auto service = service_.lock();
    if (!service) return std::nullopt;
    auto record = service->model().getOneMarquee();
    if (!record) return std::nullopt;
    const int64_t id = nextId_++;
    handedOut_[id] = *record;
    // The bar asks once per showing; anything older than the last few was never shown.
    while (handedOut_.size() > 8) handedOut_.erase(handedOut_.begin());
    return DZMarqueeNotice{id, record->strNotice};
}

void DZMarqueeFeed::updateOneMarquee(const DZMarqueeNotice& shown) {
    auto service = service_.lock();
    auto it = handedOut_.find(shown.id);
    if (!service || it == handedOut_.end()) return;
    service->model().updateOneMarquee(it->second);
    handedOut_.erase(it);
}

}  // namespace felt
