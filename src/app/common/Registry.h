#pragma once
// The long-lived objects of the run, reached by name ("App", "QmCfg", "GameLogic", ...).
// Registering a name again replaces the earlier object. Objects are looked up by their exact
// registered type, so a lookup under the wrong type finds nothing instead of a bad cast.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace felt {

class Registry {
public:
    // The registry of the run.
    static Registry& shared();

    template <class T>
    void set(std::string name, std::shared_ptr<T> object) {
        entries_[std::move(name)] = Entry{std::type_index(typeid(T)), std::move(object)};
    }
    // nullptr when nothing of type T is registered under name.
    template <class T>
    std::shared_ptr<T> getShared(std::string_view name) const {
        auto it = entries_.find(name);
        if (it == entries_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.object);
    }
    template <class T>
    T* get(std::string_view name) const {
        return getShared<T>(name).get();
    }

    bool has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
    void remove(std::string_view name);
    // Registered names in name order.
    std::vector<std::string> names() const;
    // Drops every object (end of a test).
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<void> object;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace felt
