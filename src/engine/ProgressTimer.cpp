/*
 * Fans triangles out from the centre of the node's rectangle over the swept part and draws them
 * with the sprite's texture. The fan is rebuilt from size, percentage and direction on each draw,
 * so no mesh is kept between frames. Two actions move the percentage over time: one is given its
 * start value, the other reads it from its target on starting.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Renderer.h"

namespace eng {

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<ProgressTimer> ProgressTimer::create(SpritePtr sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->setSprite(std::move(sprite));
    return p;
}

// A null sprite leaves the content size as it was and makes draw return early.
void ProgressTimer::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

std::vector<Vec2> ProgressTimer::radialTriangles(Size size, float percentage, bool reverse) {
    std::vector<Vec2> tris;
    const float pct = std::clamp(percentage, 0.0f, 100.0f);
    if (size.width <= 0 || size.height <= 0 || pct <= 0) return tris;
    const float hw = size.width / 2, hh = size.height / 2;
    const Vec2 centre(hw, hh);
    constexpr float PI = std::numbers::pi_v<float>;
    // Angles run clockwise from 12 o'clock; the ray at angle a points along (sin a, cos a).
    auto edge = [&](float a) {
        // Scales the ray until it meets the nearer of the vertical and horizontal sides. A
        // component near zero never reaches its side, so it is left out rather than divided by.
        const float dx = std::sin(a), dy = std::cos(a);
        float s = std::numeric_limits<float>::max();
        if (std::fabs(dx) > 1e-7f) s = std::min(s, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-7f) s = std::min(s, hh / std::fabs(dy));
        return Vec2(hw + dx * s, hh + dy * s);
    };
    // atan2 takes x before y here because angles start at 12 o'clock, not at 3.
    const float corner = std::atan2(hw, hh);
    const float end = pct / 100 * 2 * PI;
    std::vector<Vec2> rim{{hw, size.height}};
    const float corners[4] = {corner, PI - corner, PI + corner, 2 * PI - corner};
    const Vec2 cornerPts[4] = {{size.width, size.height}, {size.width, 0}, {0, 0}, {0, size.height}};
    // Corners already passed join the rim, in clockwise order. For 100 x 100 at 25%, end is a
    // quarter turn and only the corner at an eighth is passed: the rim is (50,100), (100,100),
    // (100,50), giving two triangles.
    for (int i = 0; i < 4; ++i)
        if (corners[i] < end) rim.push_back(cornerPts[i]);
    // A full turn ends exactly on the starting point, free of rounding in sin and cos.
    rim.push_back(pct >= 100 ? Vec2(hw, size.height) : edge(end));
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back(centre);
        tris.push_back(rim[i]);
        tris.push_back(rim[i + 1]);
    }
    if (reverse)
        for (auto& p : tris) p.x = size.width - p.x;
    return tris;
}

void ProgressTimer::draw(Renderer& r, const DrawState& st) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Size s = getContentSize();
    std::vector<Vec2> pts = radialTriangles(s, percentage_, reverse_);
    // Empty at zero percent or for a size without area, so the divisions below have nonzero
    // divisors.
    if (pts.empty()) return;
    std::vector<Vec2> uvs;
    uvs.reserve(pts.size());
    // Texture rows run top-down while node y runs up.
    for (auto& p : pts) uvs.emplace_back(p.x / s.width, 1 - p.y / s.height);
    r.drawTexturedTriangles(sprite_->getTexture()->sdl(), pts, uvs, st.world, modulateOf(st));
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return std::make_shared<ProgressFromTo>(std::max(0.0f, duration), fromPercentage, toPercentage);
}

void ProgressFromTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float toPercentage) {
    return std::make_shared<ProgressTo>(std::max(0.0f, duration), toPercentage);
}

// Read at each start, so a reused action continues from where the timer then stands.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) from_ = p->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

ActionPtr ProgressFromTo::clone() const { return std::make_shared<ProgressFromTo>(duration_, from_, to_); }
// The start value isn't copied, since startWithTarget sets it for a ProgressTimer.
ActionPtr ProgressTo::clone() const { return std::make_shared<ProgressTo>(duration_, to_); }

}  // namespace eng
