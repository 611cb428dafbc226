#pragma once
// What the layout loader knows about node types: for each type name a factory and the fields a
// layout file may set on it. A type inherits the fields of its base and may replace one by
// registering the same key. New node kinds are added by registering them, e.g.
//
//   types.add<Sprite>("Sprite")
//       .field("image", [](Sprite& s, const FieldValue& v) { s.setTexture(v.string()); });
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Guard.h"
#include "engine/Node.h"

namespace eng {

// A layout that cannot be read or built. file() is the layout name, node() the path of node
// names inside that file ("Panel_players/FileNode_player3"), empty for faults of the whole file.
class LayoutError : public Error {
public:
    LayoutError(std::string file, std::string node, const std::string& message,
                std::source_location loc = std::source_location::current());
    const std::string& file() const { return file_; }
    const std::string& node() const { return node_; }

private:
    std::string file_, node_;
};

// Where a value sits, for error messages: the file, the node path and the chain of embedding files.
struct LayoutPlace {
    std::string file;
    std::string node;
    std::string via;  // " (embedded by "dz/dz_table" at Panel_players/FileNode_player1)"
};

// One field of a node as a setter sees it, with typed readers that fail with a LayoutError
// naming the file, the node and the field.
class FieldValue {
public:
    FieldValue(const nlohmann::json& value, std::string key, const LayoutPlace& place)
        : value_(&value), key_(std::move(key)), place_(&place) {}

    const nlohmann::json& json() const { return *value_; }
    const std::string& key() const { return key_; }

    bool boolean() const;
    float number() const;
    int integer() const;
    int integer(int min, int max) const;
    uint8_t byte() const;             // 0..255
    std::string string() const;
    Vec2 vec2() const;                // [x, y]
    Vec2 vec2OrNumber() const;        // n (both) or [x, y]
    Size size() const;                // [w, h], not negative
    Color3B color3() const;           // "#RRGGBB" or [r, g, b]
    Color4B color4() const;           // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a]
    // One of the given words.
    template <class E>
    E oneOf(std::initializer_list<std::pair<const char*, E>> choices) const {
        if (value_->is_string()) {
            const auto& s = value_->get_ref<const std::string&>();
            for (const auto& [word, e] : choices)
                if (s == word) return e;
        }
        std::string expected = "one of";
        for (const auto& c : choices) expected += std::string(" \"") + c.first + "\"";
        fail(expected);
    }

    // Members of an object value, e.g. the "width" of an outline.
    bool isObject() const { return value_->is_object(); }
    bool has(std::string_view member) const;
    FieldValue operator[](std::string_view member) const;
    // An element of an array value.
    FieldValue at(size_t i) const;

    [[noreturn]] void fail(const std::string& expected) const;

private:
    const nlohmann::json* value_;
    std::string key_;
    Color4B colour(bool alpha) const;
    const LayoutPlace* place_;
};

namespace detail {
class LayoutBuild;
}

// A node of a layout file as a factory sees it, before the node exists.
class NodeSpec {
public:
    NodeSpec(const nlohmann::json& node, const std::string& type, const LayoutPlace& place,
             detail::LayoutBuild* build)
        : node_(&node), type_(&type), place_(&place), build_(build) {}
    const std::string& typeName() const { return *type_; }
    bool has(std::string_view key) const;
    // Fails naming file and node when the field is missing.
    FieldValue operator[](std::string_view key) const;
    // Builds the layout of that name (its root, fields and children) to stand for this node;
    // used by FileNode. A layout that embeds itself, directly or not, is an error.
    NodePtr embed(const std::string& layoutName) const;
    [[noreturn]] void fail(const std::string& message) const;

private:
    const nlohmann::json* node_;
    const std::string* type_;
    const LayoutPlace* place_;
    detail::LayoutBuild* build_;
};

class LayoutTypes {
public:
    using Factory = std::function<NodePtr(const NodeSpec&)>;
    using Setter = std::function<void(Node&, const FieldValue&)>;
    using Adopter = std::function<void(Node& parent, const NodePtr& child)>;

    struct Type {
        std::string name;
        const Type* base = nullptr;
        Factory factory;
        Adopter adopt;  // how the layout's children join a node of this type; null: addChild
        std::vector<std::pair<std::string, Setter>> fields;  // in the order they are applied
        std::map<std::string, size_t, std::less<>> index;
        // The adopter of this type or its nearest base that has one; null for plain addChild.
        const Adopter* findAdopter() const;
        // The setter of a field on this type or its nearest base that has it; null when none.
        // `order` ranks it for applying: this type's fields first, each type's in registration order.
        const Setter* find(std::string_view key, unsigned* order = nullptr) const;
    };

    template <class T>
    class Builder {
    public:
        explicit Builder(Type& t) : t_(&t) {}
        // A field the loader hands to `set` when a node of this type (or a derived one) has it.
        Builder& field(const std::string& key, std::function<void(T&, const FieldValue&)> set) {
            std::string typeName = t_->name;
            addSetter(key, [set = std::move(set), typeName](Node& n, const FieldValue& v) {
                auto* t = dynamic_cast<T*>(&n);
                if (!t) v.fail("a node that is a " + typeName);
                set(*t, v);
            });
            return *this;
        }
        // Where the children listed in the layout go (a scroll view's inner container, a list's items).
        Builder& children(std::function<void(T&, const NodePtr&)> adopt) {
            std::string typeName = t_->name;
            t_->adopt = [adopt = std::move(adopt), typeName](Node& n, const NodePtr& child) {
                auto* t = dynamic_cast<T*>(&n);
                if (!t) throw Error("node is not a " + typeName);
                adopt(*t, child);
            };
            return *this;
        }
        // A field that is allowed but read by the factory (FileNode's "file").
        Builder& accept(const std::string& key) {
            addSetter(key, Setter([](Node&, const FieldValue&) {}));
            return *this;
        }

    private:
        Type* t_;
        void addSetter(const std::string& key, Setter s) {
            if (auto it = t_->index.find(key); it != t_->index.end()) {
                t_->fields[it->second].second = std::move(s);
                return;
            }
            t_->index.emplace(key, t_->fields.size());
            t_->fields.emplace_back(key, std::move(s));
        }
    };

    LayoutTypes() = default;
    LayoutTypes(const LayoutTypes&) = delete;
    LayoutTypes& operator=(const LayoutTypes&) = delete;

    // The registry the default loader uses, with every engine type registered.
    static LayoutTypes& defaults();

    // Registers (or extends) a type. `base` must be registered already; "" only for the root
    // type "Node". Without a factory the node is default-constructed.
    template <class T>
    Builder<T> add(const std::string& name, const std::string& base = "Node", Factory factory = {}) {
        static_assert(std::is_base_of_v<Node, T>);
        if (!factory) {
            if constexpr (std::is_default_constructible_v<T>)
                factory = [](const NodeSpec&) -> NodePtr { return std::make_shared<T>(); };
            else
                throw Error("LayoutTypes: type \"" + name + "\" needs a factory");
        }
        return Builder<T>(addType(name, base, std::move(factory)));
    }

    const Type* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, std::unique_ptr<Type>> types_;
    Type& addType(const std::string& name, const std::string& base, Factory factory);
};

// The engine's own types: Node, Widget, Sprite, Text, LayerColor, ProgressTimer, FileNode.
void registerEngineTypes(LayoutTypes& types);
// The widgets of eng::ui.
void registerWidgetTypes(LayoutTypes& types);

}  // namespace eng
