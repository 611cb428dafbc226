#pragma once
// The text table: every shared user-visible text, keyed by GLOBAL_DZ_ names. A few texts are
// formats whose "%s" the screen fills in order; three keys hold lists.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace felt {

class DZCommonWords {
public:
    using List = std::vector<std::string>;
    using Value = std::variant<std::string, List>;
    using Table = std::map<std::string, Value, std::less<>>;

    // The text of key. An unknown key or a list key is a programming error and throws eng::Error.
    static const std::string& get(std::string_view key);
    // The list of key; throws eng::Error for an unknown key or a text key.
    static const List& getList(std::string_view key);
    // The text of key, or nullptr when there is none.
    static const std::string* find(std::string_view key);
    static bool has(std::string_view key);

    // get(key) with its "%s" filled in order by args.
    static std::string format(std::string_view key, std::initializer_list<std::string_view> args);
    // Fills each "%s" of fmt with the next argument; too few arguments throw eng::Error, extra ones
    // are ignored. "%%" stands for "%".
    static std::string fill(std::string_view fmt, std::initializer_list<std::string_view> args);
    // How many "%s" fmt holds.
    static size_t placeholderCount(std::string_view fmt);

    static const Table& table();
};

}  // namespace felt
