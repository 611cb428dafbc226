/*
 * Turns numbers and amounts into display text, cuts text to a width, and runs the opening and
 * closing animations of popups. Money goes from getMoneyString through scaledText in integers,
 * while floatFormat works on the text that numberText makes from a double. The node searches pass
 * straight on to UIHelper.
 */
#include "app/common/GlobalFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "app/common/QmConstant.h"
#include "app/common/QmGlobalConfig.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/fw/common/UIHelper.h"
#include "engine/Actions.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace felt {

namespace {

// The number as the game writes numbers: whole values without a point, others with up to 14
// significant digits and no trailing zeros. Fixed notation throughout, so a tiny or huge value never
// shows as "1e-05".
std::string numberText(double x) {
    if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x > 0 ? "inf" : "-inf");
    // Large enough for any finite double in fixed notation: the largest has 309 digits, and the
    // smallest needs about 340 characters with the decimals chosen below.
    char buf[400];
    if (x == std::trunc(x)) {
        std::snprintf(buf, sizeof buf, "%.0f", x);
        std::string s = buf;
        return s == "-0" ? "0" : s;
    }
    // The decimals are chosen to give 14 significant digits. For 123.456 the exponent is 2, so 11
    // decimals follow the 3 whole digits; for 0.05 it is -2, so there are 15 decimals, the first
    // of them a zero.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    int decimals = std::max(0, 13 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string s = buf;
    // Without a point the zeros at the end belong to the whole number and must stay.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        // Rounding to 14 digits can leave only zeros after the point: 1.000000000000001 becomes
        // "1." and then "1".
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
// The bytes 0xC0, 0xC1 and those above 0xF4 never occur in valid UTF-8, so they count as no lead.
bool isLead(unsigned char c) { return c <= 0x7F || (c >= 0xC2 && c <= 0xF4); }

}  // namespace

std::string floatFormat(double number, int digits) {
    digits = std::max(digits, 0);
    std::string s = numberText(number);
    if (!std::isfinite(number)) return s;
    auto dot = s.find('.');
    // With 2 digits, 1.239 gives "1.23", 1.5 stays "1.5", and 3 takes the line below and gives
    // "3.00".
    if (dot != std::string::npos) return s.substr(0, std::min(s.size(), dot + 1 + static_cast<size_t>(digits)));
    if (digits > 0) s += "." + std::string(static_cast<size_t>(digits), '0');
    return s;
}

// Adding unit to the rest and dropping the first digit keeps the leading zeros of the decimals.
// For 10500 with unit 10000, the rest 500 becomes 10500, then "0500", then "05", so two digits
// give "1.05".
std::string scaledText(int64_t amount, int64_t unit, int digits) {
    std::string out = std::to_string(amount / unit);
    int64_t rest = amount % unit;
    if (rest == 0) return digits > 0 ? out + "." + std::string(static_cast<size_t>(digits), '0') : out;
    // The exact decimals of rest / unit (unit is a power of ten), without trailing zeros.
    std::string decimals = std::to_string(rest + unit).substr(1);
    while (decimals.back() == '0') decimals.pop_back();
    return out + "." + decimals.substr(0, static_cast<size_t>(digits));
}

std::string int64ToString(int64_t n) {
    if (n <= 0) return {};
    return std::to_string(n);
}

// The larger unit is tested first. 99999 gives 9.9 and 12345678 gives 1234.56, both in 万; negative
// amounts fall through to the plain number.
std::string getMoneyString(int64_t amount) {
    if (amount >= QmConstant::NUM_YI)
        return scaledText(amount, QmConstant::NUM_YI, 2) + DZCommonWords::get("GLOBAL_DZ_COMMON_YI");
    if (amount >= QmConstant::NUM_WAN) {
        int digits = amount / QmConstant::NUM_WAN >= QmConstant::NUM_K ? 2 : 1;
        return scaledText(amount, QmConstant::NUM_WAN, digits) + DZCommonWords::get("GLOBAL_DZ_COMMON_WAN");
    }
    return std::to_string(amount);
}

// Cutting stops at the first character that doesn't fit, even if a narrower one follows. "ab中c"
// gives "ab中" at width 4 but "ab" at width 3.
std::string cutStringUTF8(std::string_view text, int width) {
    std::string out;
    int used = 0;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (!isLead(lead)) {
            ++i;  // belongs to no character
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && isContinuation(static_cast<unsigned char>(text[end]))) ++end;
        // Multi-byte leads start at 194, so this test separates them from ASCII.
        int cost = lead > 192 ? 2 : 1;
        if (used + cost > width) break;
        used += cost;
        out.append(text.substr(i, end - i));
        i = end;
    }
    return out;
}

void setDefaultFont(eng::Node* node) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) label->setFontFamily(getQmConfig("DEFAULT_FONT_NAME", "Arial"));
}

void runPopupEnterAction(eng::Node* node) {
    if (!node) return;
    node->setScale(0);
    node->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.8f), eng::ScaleTo::create(0.1f, 1.0f)));
}

// A null node returns at once and done is not called, so a caller can't count on done without a
// node.
void runPopupExitAction(eng::Node* node, std::function<void()> done) {
    if (!node) return;
    node->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.8f), eng::ScaleTo::create(0.1f, 0.1f),
                                          eng::ScaleTo::create(0.1f, 0.0f), eng::DelayTime::create(0.1f),
                                          eng::CallFuncN::create([done = std::move(done)](eng::Node* n) {
                                              // The node leaves the tree first, so done already
                                              // sees its parent without the popup.
                                              n->removeFromParent();
                                              if (done) done();
                                          })));
}

eng::Node* getNode(eng::Node* root, std::string_view name) { return UIHelper::seekNodeByName(root, name); }

eng::Node* getWidget(eng::Node* root, std::string_view name) { return UIHelper::seekWidgetByName(root, name); }

eng::Node* seekNodeByTag(eng::Node* root, int tag) { return UIHelper::seekNodeByTag(root, tag); }

}  // namespace felt
