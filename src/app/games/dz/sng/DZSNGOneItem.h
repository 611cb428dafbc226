#pragma once
// One sit-and-go match of the SNG lobby: name, players, the whole fee and the first two prizes;
// its join button opens the join popup for the match.
#include <cstdint>
#include <memory>
#include <string>

#include "app/games/dz/sng/DZSNGModel.h"

namespace eng {
class Node;
}

namespace felt {

class DZSNGOneItem : public std::enable_shared_from_this<DZSNGOneItem> {
public:
    static constexpr const char* LAYOUT = "dz/dz_sng_list";

    // Throws eng::Error when the row layout lacks a part.
    static std::shared_ptr<DZSNGOneItem> create();

    // The prize amount of that place (0-based), or 0 when the match has none there.
    static int64_t prizeAmount(const SNGMatchInfo& info, size_t place);

    void setData(const SNGMatchInfo& info);
    const SNGMatchInfo& data() const { return data_; }
    // The match id, 0 for a record without one.
    int64_t getMatchIndex() const { return data_.matchID.value_or(0); }
    const std::shared_ptr<eng::Node>& getItem() const { return holder_; }

private:
    std::shared_ptr<eng::Node> holder_;
    eng::Node* row_ = nullptr;
    SNGMatchInfo data_;

    void init();
    void setText(const char* name, const std::string& text);
};

}  // namespace felt
