#pragma once
// A popup with tabs: a frame that opens and closes with the popup actions, a dimmed backdrop, a
// close button, a page holder, and one button per tab with a highlight and a selected caption
// that show only while that tab is selected. The selected tab's page is made anew at every
// selection. The backdrop, the close button and the back key close it; callers add it to the
// running scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "packages/mvc/Popup.h"

namespace felt {

class DZTabPopup : public Popup {
public:
    struct Tab {
        std::string button, light, caption;
        std::function<eng::NodePtr()> makePage;
    };

    // 1-based. The selected tab does nothing; any other rebuilds the page.
    void selectTab(int index);
    int selectIndex() const { return selectIndex_; }
    // The page on show (null while none).
    eng::Node* page() const;

protected:
    // Loads the layout, binds the frame, backdrop, close button, page holder and tabs, opens on
    // tab 1 and starts the opening action. Throws eng::Error when the layout lacks a part.
    void initPopup(const std::string& viewName, const std::string& layout, std::vector<Tab> tabs);
    eng::Node* pageHolder() const { return holder_; }

private:
    eng::Node* holder_ = nullptr;
    std::vector<Tab> tabs_;
    int selectIndex_ = 0;

    void showPage(int index);
};

}  // namespace felt
