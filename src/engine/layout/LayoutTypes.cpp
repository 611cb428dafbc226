/*
 * Holds the checked access to layout JSON and the registry of node types. A FieldValue pairs a
 * JSON value with its key and place, and its getters either return a converted value or throw a
 * LayoutError saying what was expected and what was found. A NodeSpec gives a factory the same
 * access to a whole node. The registry links each type to its base, and lookups of setters and
 * adopters climb that chain from the derived type upward, so bases must be registered first.
 */
#include "engine/layout/LayoutTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// With file "a", node "b/c" and message "m" this gives: layout "a": node b/c: m. The node part is
// left out when empty.
std::string describe(const std::string& file, const std::string& node, const std::string& message) {
    std::string s = "layout \"" + file + "\"";
    if (!node.empty()) s += ": node " + node;
    return s + ": " + message;
}

std::string shortDump(const nlohmann::json& j) {
    std::string s = j.dump();
    // 57 characters plus the three dots make 60, so a shortened dump is as long as the longest one
    // shown whole.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" into rgba; false when malformed.
bool parseHex(const std::string& s, Color4B& out) {
    // The length test guarantees whole pairs of digits. Each step reads the two after s[i]:
    // "#FF8000" gives 255, 128 and 0, and alpha keeps its preset 255. `out` is written just on
    // success.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    uint8_t ch[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool isByte(const nlohmann::json& j) {
    // A value written 255.0 is a float in JSON and is refused. An unsigned value too large for
    // long long turns negative in the conversion and fails the first bound.
    return j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 255;
}

}  // namespace

LayoutError::LayoutError(std::string file, std::string node, const std::string& message, std::source_location loc)
    : Error(describe(file, node, message), loc), file_(std::move(file)), node_(std::move(node)) {}

// --- FieldValue

void FieldValue::fail(const std::string& expected) const {
    // Getters rely on this throw: the code after their checks assumes the value has the right
    // shape.
    throw LayoutError(place_->file, place_->node,
                      "field \"" + key_ + "\": expected " + expected + ", got " + shortDump(*value_) + place_->via);
}

bool FieldValue::boolean() const {
    if (!value_->is_boolean()) fail("true or false");
    return value_->get<bool>();
}

float FieldValue::number() const {
    if (!value_->is_number()) fail("a number");
    double d = value_->get<double>();
    // NaN compares false with everything and would slip past the size test, so finiteness is
    // tested separately. Exactly 1e7 still passes.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) fail("a number of sensible size");
    return static_cast<float>(d);
}

int FieldValue::integer() const {
    return integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int FieldValue::integer(int min, int max) const {
    if (!value_->is_number_integer()) fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    long long v = value_->get<long long>();
    // Unsigned values are compared before trusting v: 18446744073709551615 becomes -1 as long long
    // and would otherwise pass when min is negative.
    if (value_->is_number_unsigned() && value_->get<unsigned long long>() > static_cast<unsigned long long>(max))
        fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    if (v < min || v > max) fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(v);
}

uint8_t FieldValue::byte() const { return static_cast<uint8_t>(integer(0, 255)); }

std::string FieldValue::string() const {
    if (!value_->is_string()) fail("a string");
    return value_->get<std::string>();
}

Vec2 FieldValue::vec2() const {
    const auto& j = *value_;
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) fail("[x, y]");
    // Each part becomes a FieldValue under the same key, so the limits of number() apply to it.
    return {FieldValue(j[0], key_, *place_).number(), FieldValue(j[1], key_, *place_).number()};
}

Vec2 FieldValue::vec2OrNumber() const {
    if (value_->is_number()) {
        float n = number();
        // A single number stands for both axes: 2 gives (2, 2).
        return {n, n};
    }
    if (!value_->is_array()) fail("a number or [x, y]");
    return vec2();
}

Size FieldValue::size() const {
    const auto& j = *value_;
    // The shape is tested here although vec2 tests it again, so that the message asks for [width,
    // height] and not [x, y].
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) fail("[width, height]");
    Vec2 v = vec2();
    if (v.x < 0 || v.y < 0) fail("[width, height] not below 0");
    return {v.x, v.y};
}

Color4B FieldValue::color4() const { return colour(true); }

Color3B FieldValue::color3() const {
    Color4B c = colour(false);
    return {c.r, c.g, c.b};
}

Color4B FieldValue::colour(bool alpha) const {
    const auto& j = *value_;
    const char* expected = alpha ? "a colour \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a] of 0-255"
                                 : "a colour \"#RRGGBB\" or [r, g, b] of 0-255";
    Color4B c;
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // Without alpha the length test rejects "#RRGGBBAA" before parseHex, which would accept
        // it.
        if ((!alpha && s.size() != 7) || !parseHex(s, c)) fail(expected);
        return c;
    }
    const bool sized = j.is_array() && (j.size() == 3 || (alpha && j.size() == 4));
    if (!sized || !std::all_of(j.begin(), j.end(), isByte)) fail(expected);
    c = {j[0].get<uint8_t>(), j[1].get<uint8_t>(), j[2].get<uint8_t>(), 255};
    // Four elements get this far just when alpha is allowed; with three, alpha stays 255.
    if (j.size() == 4) c.a = j[3].get<uint8_t>();
    return c;
}

bool FieldValue::has(std::string_view member) const {
    return value_->is_object() && value_->find(member) != value_->end();
}

FieldValue FieldValue::operator[](std::string_view member) const {
    if (!value_->is_object()) fail("an object");
    auto it = value_->find(member);
    if (it == value_->end()) fail(std::string("an object with \"") + std::string(member) + "\"");
    // The key grows into a dotted path for messages, as in "events.frame".
    return FieldValue(*it, key_ + "." + std::string(member), *place_);
}

FieldValue FieldValue::at(size_t i) const {
    // The message asks for the smallest length that would do: at(1) on a one-element array expects
    // "an array of 2 or more".
    if (!value_->is_array() || i >= value_->size()) fail("an array of " + std::to_string(i + 1) + " or more");
    return FieldValue((*value_)[i], key_, *place_);
}

// --- NodeSpec

bool NodeSpec::has(std::string_view key) const { return node_->find(key) != node_->end(); }

FieldValue NodeSpec::operator[](std::string_view key) const {
    auto it = node_->find(key);
    if (it == node_->end()) fail("a " + *type_ + " needs the field \"" + std::string(key) + "\"");
    return FieldValue(*it, std::string(key), *place_);
}

void NodeSpec::fail(const std::string& message) const {
    throw LayoutError(place_->file, place_->node, message + place_->via);
}

// --- LayoutTypes

const LayoutTypes::Setter* LayoutTypes::Type::find(std::string_view key, unsigned* order) const {
    unsigned depth = 0;
    for (const Type* t = this; t; t = t->base, ++depth) {
        auto it = t->index.find(key);
        if (it != t->index.end()) {
            // Levels above the starting type go in the high bits and the field index in the low
            // 16. Field 3 of the type itself gets 3, and field 0 of its direct base gets 65536, so
            // the type's own fields sort first.
            if (order) *order = depth << 16 | static_cast<unsigned>(it->second);
            return &t->fields[it->second].second;
        }
    }
    return nullptr;
}

// An adopter set on a derived type replaces the inherited one; the two are not combined.
const LayoutTypes::Adopter* LayoutTypes::Type::findAdopter() const {
    for (const Type* t = this; t; t = t->base)
        if (t->adopt) return &t->adopt;
    return nullptr;
}

LayoutTypes::Type& LayoutTypes::addType(const std::string& name, const std::string& base, Factory factory) {
    const Type* b = nullptr;
    if (!base.empty()) {
        b = find(base);
        // Thrown before the slot is created, so a failed registration leaves no entry behind.
        if (!b) throw Error("LayoutTypes: base \"" + base + "\" of \"" + name + "\" is not registered");
    }
    auto& slot = types_[name];
    // Registering a name again reuses its Type object. Derived types that point to it stay valid,
    // and the fields it already has are kept while base and factory are replaced.
    if (!slot) slot = std::make_unique<Type>();
    slot->name = name;
    slot->base = b;
    slot->factory = std::move(factory);
    return *slot;
}

const LayoutTypes::Type* LayoutTypes::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> LayoutTypes::names() const {
    std::vector<std::string> out;
    for (const auto& [n, t] : types_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

LayoutTypes& LayoutTypes::defaults() {
    // The lambda runs once, on the first call. Engine types go in before widget types, so a widget
    // type can name an engine type as its base.
    static LayoutTypes& types = []() -> LayoutTypes& {
        static LayoutTypes t;
        registerEngineTypes(t);
        registerWidgetTypes(t);
        return t;
    }();
    return types;
}

}  // namespace eng
