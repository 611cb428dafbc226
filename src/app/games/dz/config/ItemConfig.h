#pragma once
// The built-in description of every item kind, as the game's configuration writes it: one list
// "Item" of rows whose values are texts (numbers included, except name and notice).
#include <string_view>

namespace felt {

std::string_view itemConfigJson();

}  // namespace felt
