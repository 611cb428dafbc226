#pragma once
// What the MTT and SNG lobbies share: the top bar (back, clock, chips, add chips), the list shown
// in batches of eight that grows when a glide ends on its last row, a whole list laid over the rows
// already shown, the sign-up answer, and the way back to the lobby.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "packages/mvc/ViewBase.h"

namespace eng::ui {
class ListView;
}

namespace felt {

struct DZMTTResultData;

class DZMatchLobby : public ViewBase {
public:
    static constexpr size_t BATCH = 8;

    // The node `name` of `layout`, taken out of it and put in a holder of its size for a list.
    static std::pair<std::shared_ptr<eng::Node>, eng::Node*> takeRow(const char* layout, const char* name);
    // A new shop popup on the running scene, or the "not ready" tip without one.
    static void openShop();

    void addNextBatch();
    // The whole list again: the rows shown take it in its order, as many batches as before (one at
    // least); rows beyond its end go.
    void showWholeList();
    void freshMoney();
    void onBack();

    size_t batchIndex() const { return batchIndex_; }
    eng::ui::ListView* listView() const { return listView_; }

protected:
    // Binds the bar and the list; call first in onCreate.
    void initLobby(const char* background, const char* list);
    void freshClock(int64_t serverNow);
    // The toast or dialog of a sign-up answer; true for a success.
    static bool showSignInResult(const DZMTTResultData& r);

    // The rows, by position from 0.
    virtual size_t matchCount() const = 0;
    virtual size_t rowCount() const = 0;
    // Fills the row at that position with the match there, making the row when it is the next.
    virtual void fillRow(size_t position) = 0;
    virtual void removeLastRow() = 0;
    virtual eng::Node* rowNode(size_t position) const = 0;

    void onViewEnter() override;
    void onViewExit() override;

private:
    eng::ui::ListView* listView_ = nullptr;
    size_t batchIndex_ = 0;

    void fitToScreen(const char* background);
};

}  // namespace felt
