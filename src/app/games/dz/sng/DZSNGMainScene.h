#pragma once
// The SNG lobby: one row per sit-and-go match in batches of eight, with the top bar of the
// tournament lobbies. A row's join button opens the join popup; the lobby reports the sign-up's
// answer. A whole list that arrives while rows are shown is laid over them.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/dz/mtt/DZMatchLobby.h"

namespace felt {

class DZSNGOneItem;
class ViewRegistry;

inline constexpr const char* VIEW_ROOT_DZ_SNG = "app.games.dz.sng";

// Registers the SNG lobby and the SNG table.
void registerDZSNGViews(ViewRegistry& views);

class DZSNGMainScene : public DZMatchLobby {
public:
    static constexpr const char* NAME = "DZSNGMainScene";
    static constexpr const char* RESOURCE_FILENAME = "dz/dz_sng";

    void refreshOne(int64_t matchID);

    const std::vector<std::shared_ptr<DZSNGOneItem>>& rows() const { return list_; }

protected:
    void onCreate() override;

    size_t matchCount() const override;
    size_t rowCount() const override { return list_.size(); }
    void fillRow(size_t position) override;
    void removeLastRow() override;
    eng::Node* rowNode(size_t position) const override;

private:
    std::vector<std::shared_ptr<DZSNGOneItem>> list_;
};

}  // namespace felt
