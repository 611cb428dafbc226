#pragma once
// What the four tabs of the tournament popup share: the match id, the tab's layout, the tournament
// client and model from the registry, and list rows copied from a row layout.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "packages/mvc/Require.h"

namespace eng::ui {
class ListView;
}

namespace felt {

class DZMTTLogic;
class DZMTTModel;
struct DZMatchInfo;

class DZMTTMatchInfoTab : public eng::Node, public LayoutParts {
public:
    static constexpr const char* EVEN_ROW_IMAGE = "dz/image/dz_common/tykj/dz_lbtiao2.png";

    int64_t matchID() const { return matchID_; }
    virtual void refreshData() = 0;

protected:
    // Loads the layout as this tab's content. Throws eng::Error when it cannot be loaded.
    void initTab(int64_t matchID, const std::string& name, const std::string& layout);
    eng::Node* root() const { return root_.get(); }
    // The named text of root set to text; a missing or non-text node is logged.
    void setText(eng::Node* root, const std::string& name, const std::string& text) const;

    // Null (logged once per call) when the registry holds no tournament client.
    static DZMTTLogic* logic();
    static DZMTTModel* model();
    // The record of this tab's match, or nullptr.
    const DZMatchInfo* match() const;

    // A copy of Image_bg of rowLayout, ready for a list; position is 1-based and even positions
    // take the second row background.
    static eng::NodePtr makeRow(const std::string& rowLayout, size_t position);

private:
    int64_t matchID_ = 0;
    eng::NodePtr root_;
};

}  // namespace felt
