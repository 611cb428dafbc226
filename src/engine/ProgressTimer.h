#pragma once
// A radial progress node: shows the part of an image swept clockwise from 12 o'clock about its
// centre, `percentage` of a full turn (anticlockwise when reversed). Drawn as textured triangles.
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    ProgressTimer();
    // Shows the sprite's image; the node takes the sprite's size (the sprite is not a child).
    static std::shared_ptr<ProgressTimer> create(SpritePtr sprite);

    void setSprite(SpritePtr sprite);
    const SpritePtr& getSprite() const { return sprite_; }
    // 0..100; values outside are clamped.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void draw(Renderer& r, const DrawState& st) override;

    // The swept area of a size x size rectangle as triangles (3 points each) in node space.
    static std::vector<Vec2> radialTriangles(Size size, float percentage, bool reverse);

private:
    SpritePtr sprite_;
    float percentage_ = 0;
    bool reverse_ = false;
};
using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

// Runs a ProgressTimer's percentage from one value to another; on other nodes it only takes its time.
class ProgressFromTo : public ActionInterval {
public:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}
    static std::shared_ptr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
    ActionPtr clone() const override;
    void update(float t) override;

private:
    float from_, to_;
};

// From the current percentage.
class ProgressTo : public ActionInterval {
public:
    ProgressTo(float duration, float to) : ActionInterval(duration), to_(to) {}
    static std::shared_ptr<ProgressTo> create(float duration, float toPercentage);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, to_;
};

}  // namespace eng
