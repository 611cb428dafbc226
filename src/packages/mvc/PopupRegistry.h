#pragma once
// The popups of the client by name, each with a factory that builds one on sample data: every
// registered popup can be built against its layout, in every fitting mode, from the day it is
// registered.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Node.h"

namespace felt {

class PopupRegistry {
public:
    using Factory = std::function<eng::NodePtr()>;

    // The registry the client's areas fill at start.
    static PopupRegistry& shared();

    // Registers (or replaces) the popup `name`.
    void add(std::string name, Factory make);
    // A popup whose create() needs no arguments.
    template <class T>
    void add(std::string name) {
        add(std::move(name), [] { return eng::NodePtr(T::create()); });
    }

    // nullptr when no popup has that name.
    const Factory* find(std::string_view name) const;
    // A new popup of that name, not yet added anywhere; nullptr when none is registered. Lets one
    // area open another's popup without its header.
    eng::NodePtr create(std::string_view name) const {
        const Factory* f = find(name);
        return f && *f ? (*f)() : nullptr;
    }
    const std::map<std::string, Factory, std::less<>>& all() const { return popups_; }
    void clear() { popups_.clear(); }

private:
    std::map<std::string, Factory, std::less<>> popups_;
};

}  // namespace felt
