#pragma once
// The debug server picker: the internal and the external login hosts of the build. Tapping one
// stores it as the setting "ip" and ends the application, so that the next start logs in there;
// tapping anywhere else closes the picker.
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace felt {

class SelectSvrView : public eng::Node {
public:
    static constexpr const char* NAME = "SelectSvrView";
    static constexpr const char* MASK_IMAGE = "dz/image/dz_common/tykj/mengban.png";

    // The build's hosts: two internal, one external.
    static std::vector<std::string> innerHosts();
    static std::vector<std::string> outerHosts();

    static std::shared_ptr<SelectSvrView> create();

    // The tappable host items, named after their host, under the rows "Node_inner" and
    // "Node_outer".
    eng::Node* hostItem(const std::string& host) const;

private:
    void init();
    void addRow(const std::string& rowName, const std::vector<std::string>& hosts, float y);
    void choose(const std::string& host);
};

}  // namespace felt
