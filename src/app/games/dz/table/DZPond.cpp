/*
 * Shows an amount of chips as a small pile of chip pictures with a number beside it. setData
 * drives the display: it writes the shortened amount, has pileUp break it into denominations and
 * puts the resulting pictures on a fixed set of sprites. A pond shows the whole pile, any other
 * instance just its first chip. The sprites are bound once in the constructor and afterwards only
 * retextured, shown or hidden.
 */
#include "app/games/dz/table/DZPond.h"

#include <algorithm>

#include "app/common/GlobalFunctions.h"
#include "app/common/QmConstant.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"

namespace felt {

namespace {

// Room left and right of the text on its backing.
constexpr float NUMBER_PAD = 12;

// A missing node and one of the wrong type end the same way, since dynamic_cast gives null for
// both: an exception if required, otherwise nullptr. The result shares ownership of the node.
template <class T>
std::shared_ptr<T> bindNode(eng::Node* root, const std::string& name, bool required = true) {
    eng::Node* n = getNode(root, name);
    auto* typed = dynamic_cast<T*>(n);
    if (!typed) {
        if (required) throw eng::Error("DZPond: layout has no " + name);
        return nullptr;
    }
    return std::static_pointer_cast<T>(typed->shared_from_this());
}

}  // namespace

DZPond::PileUp DZPond::pileUp(int64_t amount, int level, int limit) {
    PileUp pile;
    if (amount < 0) eng::log::warn("DZPond:pileUpChips: amount {} below 0, no chips", amount);
    if (level < 1 || level > static_cast<int>(DENOMINATIONS.size())) {
        eng::log::warn("DZPond:pileUpChips: level {} is no denomination, walking from 1", level);
        level = 1;
    }
    if (limit < 1) eng::log::warn("DZPond:pileUpChips: limit {} below 1", limit);
    if (amount < 1) return pile;

    int64_t remaining = amount;
    // Takes as many chips as fit of one denomination, then carries the remainder to the next,
    // until the pile is full or the denominations run out.
    for (size_t i = static_cast<size_t>(level - 1); i < DENOMINATIONS.size() && pile.count < MAX_CHIPS; ++i) {
        const Denomination& d = DENOMINATIONS[i];
        const int64_t n = remaining / d.value;
        if (n >= MAX_CHIPS) {
            // resize keeps the chips already placed and fills only the free places with this
            // picture. Leaving here also keeps n below MAX_CHIPS for the cast to int further down.
            pile.solution.resize(MAX_CHIPS, d.picture);
            pile.count = MAX_CHIPS;
            break;
        }
        const auto room = static_cast<int64_t>(MAX_CHIPS) - static_cast<int64_t>(pile.solution.size());
        // Inserts no more than the free places, so solution never outgrows the sprites that
        // setData indexes with it.
        pile.solution.insert(pile.solution.end(), static_cast<size_t>(std::min(n, room)), d.picture);
        pile.count += static_cast<int>(n);
        remaining -= n * d.value;
    }
    return pile;
}

std::vector<std::string> DZPond::pileUpChipsWhenSettle(int64_t amount, int leastCount) {
    std::vector<std::string> chips = pileUp(amount).solution;
    // Pads with the last picture: two chips with leastCount 5 become five, the last three copies
    // of the second. An empty pile stays empty, as back() needs an element.
    if (!chips.empty() && static_cast<int>(chips.size()) < leastCount)
        chips.resize(static_cast<size_t>(leastCount), chips.back());
    return chips;
}

std::string DZPond::amountText(int64_t amount) {
    // The larger unit is tested first, because such an amount would pass the smaller test too.
    if (amount >= QmConstant::NUM_YI)
        return scaledText(amount, QmConstant::NUM_YI, 2) + DZCommonWords::get("GLOBAL_DZ_COMMON_YI");
    if (amount >= QmConstant::NUM_WAN)
        return scaledText(amount, QmConstant::NUM_WAN, 2) + DZCommonWords::get("GLOBAL_DZ_COMMON_WAN");
    return int64ToString(amount);
}

DZPond::DZPond(eng::NodePtr node, bool isPond, bool left) : root_(std::move(node)), isPond_(isPond) {
    // left matters only here, when no node was passed in and a layout has to be loaded.
    if (!root_) root_ = eng::LayoutLoader::getInstance().load(left ? LAYOUT_LEFT : LAYOUT_RIGHT).root;
    number_ = bindNode<eng::Label>(root_.get(), "Text_chipnum");
    numberBg_ = bindNode<eng::ui::ImageView>(root_.get(), "Image_chipbg", false);
    for (int i = 0; i < MAX_CHIPS; ++i) {
        auto& chip = t_chips_[static_cast<size_t>(i)];
        chip = bindNode<eng::Sprite>(root_.get(), "Sprite_chouma_" + std::to_string(i + 1));
        chip->setVisible(false);
    }
    fitNumberBg();
}

void DZPond::setData(int64_t amount) {
    if (amount < 0) {
        // A bad amount from the server: show it as no chips rather than a pile of nothing.
        eng::log::warn("DZPond:setData: amount {} below 0, shown as 0", amount);
        amount = 0;
    }
    value_ = amount;
    if (amount >= 1) {
        number_->setString(amountText(amount));
        fitNumberBg();
    }
    if (!isPond_) {
        if (amount > 0) {
            pileUpChips(amount, 1, 1);
            // front() needs a non-empty pile, so this relies on every amount from 1 up yielding at
            // least one chip.
            t_chips_[0]->setTexture(pileUp_.solution.front());
            t_chips_[0]->setVisible(true);
        }
    } else {
        pileUpChips(amount, 1, 1);
        // Hide all first: going from six chips to two would otherwise leave four old ones showing.
        for (auto& chip : t_chips_) chip->setVisible(false);
        for (size_t i = 0; i < pileUp_.solution.size(); ++i) {
            t_chips_[i]->setTexture(pileUp_.solution[i]);
            t_chips_[i]->setVisible(true);
        }
    }
    // Overrides any earlier setVisible. At 0 the old text stays in the label but is hidden with
    // the root.
    root_->setVisible(value_ != 0);
}

eng::Vec2 DZPond::getMoneyPos() const {
    // The centre is taken in the label's own coordinates, and the conversion then applies its
    // place on screen.
    eng::Size s = number_->getContentSize();
    return number_->convertToWorldSpace({s.width / 2, s.height / 2});
}

void DZPond::setVisible(bool shown) { root_->setVisible(shown); }

void DZPond::pileUpChips(int64_t amount, int level, int limit) { pileUp_ = pileUp(amount, level, limit); }

// The backing follows the text's width, on the side the text grows to.
void DZPond::fitNumberBg() {
    if (!numberBg_) return;
    const float width = number_->getContentSize().width * number_->getScaleX() + 2 * NUMBER_PAD;
    const eng::Size bg = numberBg_->getContentSize();
    // Never narrower than it is high: with height 30, a 50 wide text at scale 0.8 gives 40 + 24 =
    // 64, while an empty text gives 24 and is raised to 30.
    numberBg_->setContentSize({std::max(width, bg.height), bg.height});
}

}  // namespace felt
