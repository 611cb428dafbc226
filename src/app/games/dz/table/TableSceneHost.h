#pragma once
// What the table protocol client needs of the application shell: add a view root to the search
// list and enter a scene by name. MyApp implements it; tests put stand-in scenes behind it.
#include <string>

namespace felt {

class TableSceneHost {
public:
    virtual ~TableSceneHost() = default;
    virtual void addViewRootPath(const std::string& root) = 0;
    // Creates the named scene's view at once and shows it from the next frame; false when no
    // view root holds a scene of that name (nothing is entered then).
    virtual bool enterScene(const std::string& name) = 0;
};

}  // namespace felt
