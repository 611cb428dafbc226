#pragma once
// The scene classes the client can enter, keyed by (view root, scene name). A class names its
// layout when it is registered; a subclass registered without one gets none.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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
    // Every class, by (root, name).
    const std::map<std::pair<std::string, std::string>, ViewClass>& all() const { return classes_; }
    void clear() { classes_.clear(); }

private:
    std::map<std::pair<std::string, std::string>, ViewClass> classes_;
};

}  // namespace felt
