#pragma once
// The scene classes the client can enter, keyed by (view root, scene name). A class names its
// layout when it is registered; a subclass registered without one gets none. Popups that one
// area opens from another's screens are registered by name, so the opener needs no header of theirs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace eng {
class Node;
}

namespace felt {

class ViewBase;

struct ViewClass {
    std::string resourceFilename;  // the layout; empty: no resource node
    std::function<std::shared_ptr<ViewBase>()> make;
};

class ViewRegistry {
public:
    // The registry the client's areas fill at start.
    static ViewRegistry& shared();

    // Registers (or replaces) the class of `name` under `root`.
    void add(std::string root, std::string name, ViewClass cls);
    template <class T>
    void add(std::string root, std::string name, std::string resourceFilename = {}) {
        add(std::move(root), std::move(name),
            ViewClass{std::move(resourceFilename), [] { return std::make_shared<T>(); }});
    }

    // nullptr when no class of that name is under that root.
    const ViewClass* find(std::string_view root, std::string_view name) const;

    using PopupFactory = std::function<std::shared_ptr<eng::Node>()>;
    // Registers (or replaces) the popup of that name.
    void addPopup(std::string name, PopupFactory make);
    // A new popup of that name, not yet added anywhere; nullptr when none is registered.
    std::shared_ptr<eng::Node> createPopup(std::string_view name) const;

    void clear() {
        classes_.clear();
        popups_.clear();
    }

private:
    std::map<std::pair<std::string, std::string>, ViewClass> classes_;
    std::map<std::string, PopupFactory, std::less<>> popups_;
};

}  // namespace felt
