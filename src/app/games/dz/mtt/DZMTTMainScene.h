#pragma once
// The MTT lobby: one row per tournament in batches of eight, with the top bar of the tournament
// lobbies. Sign-up, cancel and enter go through DZMTTLogic; the rows read DZMTTModel on their own
// timer. A full list that arrives while rows are shown is laid over them in its new order.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/dz/mtt/DZMatchLobby.h"

namespace felt {

class DZMTTOneItem;
class ViewRegistry;
struct DZMatchInfo;

inline constexpr const char* VIEW_ROOT_DZ_MTT = "app.games.dz.mtt";

// Registers the MTT lobby and the MTT table.
void registerDZMTTViews(ViewRegistry& views);

class DZMTTMainScene : public DZMatchLobby {
public:
    static constexpr const char* NAME = "DZMTTMainScene";
    static constexpr const char* RESOURCE_FILENAME = "dz/dz_mtt";
    static constexpr float COUNT_QUERY = 60;  // seconds between player-count queries

    // Lobby order at now: higher level first, then open, not yet open, started; then start time.
    static void sortList(std::vector<DZMatchInfo>& list, int64_t now);

    void freshList();
    void freshMatch(int64_t matchID);

    const std::vector<std::shared_ptr<DZMTTOneItem>>& rows() const { return list_; }

protected:
    void onCreate() override;
    void onViewEnter() override;

    size_t matchCount() const override;
    size_t rowCount() const override { return list_.size(); }
    void fillRow(size_t position) override;
    void removeLastRow() override;
    eng::Node* rowNode(size_t position) const override;

private:
    std::vector<std::shared_ptr<DZMTTOneItem>> list_;
    bool showOnStage_ = false;

    void initListener();
    void signIn(int64_t matchID);
    void signOut(int64_t matchID);
    void signOutResult(const DZMTTResultData& r);
    void enterMatch(int64_t matchID);
};

}  // namespace felt
