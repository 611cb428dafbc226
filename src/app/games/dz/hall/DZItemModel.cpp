/*
 * Turns the item configuration into typed records once, at construction, and then answers lookups
 * from that list. The JSON text is parsed and its "Item" rows go through transItemData, which
 * converts them one by one with transRow. A value that cannot be read is reported by throwing
 * BadValue, and the loop over the rows catches it, so a bad row costs only itself.
 */
#include "app/games/dz/hall/DZItemModel.h"

#include <charconv>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/common/Registry.h"
#include "app/games/dz/config/ItemConfig.h"
#include "engine/Log.h"

namespace felt {

namespace {

using nlohmann::json;

// Thrown by the readers below to give up the current row; its text names the key and the offending
// value for the log.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Numbers are written as texts; a plain number is taken too. Missing is 0.
int64_t number(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be a number: "12" gives 12, while "12a", " 12", an empty text and a
        // value too large for int64 all end in the throw below.
        if (ec == std::errc() && end == s.data() + s.size()) return v;
    }
    throw BadValue(std::string(key) + " = " + it->dump());
}

// More lenient than number: a missing or non-text value becomes an empty string, so a row is never
// lost over its name or description.
std::string text(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One record or a list of records; a missing entry is an empty list.
std::vector<json> entries(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null()) return {};
    if (it->is_array()) return std::vector<json>(it->begin(), it->end());
    // A single object is wrapped in a list of one, so callers can loop either way.
    if (it->is_object()) return {*it};
    throw BadValue(std::string(key) + " = " + it->dump());
}

DZItemInfo transRow(const json& row) {
    if (!row.is_object()) throw BadValue("row " + row.dump());
    DZItemInfo info;
    info.id = number(row, "id");
    info.name = text(row, "name");
    info.desc = text(row, "notice");
    info.icon = number(row, "icon");
    info.type = number(row, "type");
    info.level = number(row, "priorityLevel");
    info.liveTime = number(row, "liveTime");
    // Contents are read only for the type that uses them, so a malformed "match" in a gift row
    // does no harm.
    if (info.type == item_type::Gift)
        for (const auto& e : entries(row, "giftItem")) info.giftItem.push_back({number(e, "configid"), number(e, "amount")});
    if (info.type == item_type::Ticket)
        for (const auto& e : entries(row, "match")) info.matchs.push_back({number(e, "id")});
    if (info.type == item_type::Pieces)
        for (const auto& e : entries(row, "piece")) info.pieces.push_back({number(e, "configid"), number(e, "amount")});
    return info;
}

}  // namespace

void createDZItemModel(Registry& registry) { registry.set("DZItemModel", std::make_shared<DZItemModel>()); }

DZItemModel::DZItemModel() {
    // Exceptions are switched off for the parse; malformed text gives a discarded value, which
    // fails the is_object test below and leaves the catalogue empty.
    json config = json::parse(itemConfigJson(), nullptr, false);
    if (!config.is_object() || !config.contains("Item")) {
        eng::log::error("DZItemModel:DZItemModel the item configuration cannot be read");
        return;
    }
    items_ = transItemData(config["Item"]);
    eng::log::info("DZItemModel:DZItemModel {} items", items_.size());
}

std::vector<DZItemInfo> DZItemModel::transItemData(const json& rows) {
    std::vector<DZItemInfo> out;
    if (!rows.is_array()) return out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        // The try sits inside the loop so that the rows after a bad one are still converted.
        try {
            out.push_back(transRow(row));
        } catch (const std::exception& e) {
            eng::log::error("DZItemModel:transItemData row left out: {}", e.what());
        }
    }
    return out;
}

// A linear search in row order, so the first of two rows with the same id wins. The pointer refers
// into items_, which is not changed after construction, and is good for as long as the model
// lives.
const DZItemInfo* DZItemModel::getItemInfo(int64_t configId) const {
    for (const auto& item : items_)
        if (item.id == configId) return &item;
    return nullptr;
}

}  // namespace felt
