#pragma once
// Global helpers every screen uses: number and money texts, cutting a nickname to a display width,
// the popup animations and the search of a loaded layout tree.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>


namespace eng {
class Node;
}

namespace felt {

// The number's text cut after `digits` decimals (never rounded); a whole number gets "." and
// `digits` zeros, shorter decimals are not padded. Numbers are written whole without a point and
// otherwise with up to 14 significant digits, never in exponent form.
std::string floatFormat(double number, int digits);

// floatFormat(amount / unit, digits) without leaving integers, so no amount shows larger than it
// is; for an amount of at least 1, a unit that is a power of ten from 10 up, digits from 0.
std::string scaledText(int64_t amount, int64_t unit, int digits);

// The decimal digits of a positive number; 0 and negative numbers give the empty text.
std::string int64ToString(int64_t n);

// An amount as the player sees it: below 10000 the plain number; then in 万 with one decimal (two
// from 1000万 on); from 100000000 in 亿 with two decimals. Decimals are cut, with integer
// arithmetic, so no amount is ever shown larger than it is.
std::string getMoneyString(int64_t amount);

// The longest leading part of text within `width`, a multi-byte character counting 2 and any
// other 1. Bytes that cannot start a character are dropped; a multi-byte character is never split.
std::string cutStringUTF8(std::string_view text, int width);

// Gives a text node the configured default font ("Arial" when none is configured); nodes that
// take no font name are left alone.
void setDefaultFont(eng::Node* node);

// Every popup's panel opens by scaling from 0 to 0.8 and then 1, 0.1 s each.
void runPopupEnterAction(eng::Node* node);
// Closes by scaling to 0.8, 0.1 and 0 (0.1 s each), waits 0.1 s, removes the node from its parent,
// then calls done: 0.4 s in all.
void runPopupExitAction(eng::Node* node, std::function<void()> done = {});

// Depth first, the root first: the first node named `name` under root (root included).
eng::Node* getNode(eng::Node* root, std::string_view name);
// The same walk, matching widgets (eng::ui::Widget) only.
eng::Node* getWidget(eng::Node* root, std::string_view name);
// The same walk as getNode comparing tags.
eng::Node* seekNodeByTag(eng::Node* root, int tag);

}  // namespace felt
