#pragma once
// What every page of the settings popup does with its layout: holds it and takes its size.
#include <memory>
#include <string>

#include "engine/Node.h"

namespace felt {

// Loads layout into page and returns its root. Throws eng::Error when it cannot be loaded.
eng::Node* holdLayout(eng::Node& page, const std::string& layout);

// The about page: the layout "dz/dz_set_about" with its text in the default font.
eng::NodePtr makeSettingAboutPage();

}  // namespace felt
