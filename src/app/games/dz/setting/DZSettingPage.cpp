/*
 * Loads a layout, gives the page the layout root's size and adds the root as a child; the about
 * page is built the same way.
 */
#include "app/games/dz/setting/DZSettingPage.h"

#include "app/common/GlobalFunctions.h"
#include "engine/layout/LayoutLoader.h"

namespace felt {

eng::Node* holdLayout(eng::Node& page, const std::string& layout) {
    eng::NodePtr root = eng::LayoutLoader::getInstance().load(layout).root;
    page.setContentSize(root->getContentSize());
    page.addChild(root);
    // The page now owns the root, so the plain pointer lasts as long as the root stays its child.
    return root.get();
}

eng::NodePtr makeSettingAboutPage() {
    auto page = std::make_shared<eng::Node>();
    page->setName("DZSettingAboutView");
    eng::Node* root = holdLayout(*page, "dz/dz_set_about");
    if (eng::Node* text = getNode(root, "Text_1")) setDefaultFont(text);
    return page;
}

}  // namespace felt
