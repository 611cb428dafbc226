/*
 * Keeps the tree of nodes, carries stage enter and exit through it, and walks it to draw. A child
 * added to a running node enters at once and a running child exits before it is detached; its
 * actions, timers and listeners sit in the director's managers under the node's address and are
 * paused or resumed with it. Changes only mark state stale: the local transform is rebuilt when
 * next asked for, the child order at the next visit. Transform, tint and opacity combine downwards
 * in visit, and up the parent chain in the getters.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "engine/Log.h"

namespace eng {

namespace {
// One counter serves all parents, so a node removed and added again comes after its siblings of
// equal z.
unsigned nextArrival() {
    static unsigned n = 0;
    return ++n;
}
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // The managers are reached through the director, so once it is gone there is nothing to
    // unregister from.
    if (!directorAlive()) return;
    auto& d = Director::getInstance();
    d.getActionManager().removeAllActionsFromTarget(this);
    d.getScheduler().unscheduleAllForTarget(this);
    d.getEventDispatcher().removeListenersForNode(this);
    // Another shared owner may keep a child alive longer than this node, and its raw parent_ would
    // then dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(const NodePtr& child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(const NodePtr& child, int localZOrder) {
    if (!child || child.get() == this) return;
    if (child->parent_) {
        log::warn("Node:addChild: '{}' already has a parent", child->name_);
        return;
    }
    child->zOrder_ = localZOrder;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    children_.push_back(child);
    reorderDirty_ = true;
    requestRedraw();
    // Last, so that the enter handlers find the child linked to its parent and already in
    // children_.
    if (running_) child->onEnter();
}

void Node::addChild(const NodePtr& child, int localZOrder, int tag) {
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::detachChild(size_t index, bool cleanup) {
    // This reference keeps the child alive after its slot is erased; keepAlive then takes it over,
    // so a callback running on the child can still return into it. Exit and cleanup run while
    // parent_ is still set, so their handlers can reach the parent.
    NodePtr child = children_[index];
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    requestRedraw();
    if (directorAlive()) Director::getInstance().keepAlive(std::move(child));
}

void Node::removeChild(Node* child, bool cleanup) {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    auto p = getChildSharedByTag(tag);
    return p.get();
}

// The first match in children_ wins. Sorting reorders that vector, so with duplicate tags the
// result can change after a z-order change.
NodePtr Node::getChildSharedByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) parent_->reorderDirty_ = true;
    requestRedraw();
}

void Node::sortChildren() {
    if (!reorderDirty_) return;
    // Stability alone is not enough: if A, added before B at the same z, is raised, sorted and
    // lowered again, the vector holds B, A. Comparing arrival restores A, B.
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        return a->zOrder_ < b->zOrder_ || (a->zOrder_ == b->zOrder_ && a->arrival_ < b->arrival_);
    });
    reorderDirty_ = false;
}

// Multiplies up the chain until a node that does not cascade, whose own opacity still counts but
// whose parent's does not. Each step truncates: 128 under a parent of 128 gives 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    for (const Node* n = this; n->parent_ && n->cascadeOpacity_; n = n->parent_) o = o * n->parent_->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* n = this; n->parent_ && n->cascadeColor_; n = n->parent_) {
        r = r * n->parent_->color_.r / 255;
        g = g * n->parent_->color_.g / 255;
        b = b * n->parent_->color_.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return localTransform_;
    // parent <- translate(position) * rotate * skew * scale * translate(-anchor)
    const float rad = -rotation_ * DEG;  // clockwise degrees in a y-up space
    // A rotation of 90 gives cos 0 and sin -1, which turns the +x axis to point down.
    const float cr = std::cos(rad), sr = std::sin(rad);
    AffineTransform rot{cr, sr, -sr, cr, 0, 0};
    AffineTransform skew{1, std::tan(skewY_ * DEG), std::tan(skewX_ * DEG), 1, 0, 0};
    AffineTransform scale{scaleX_, 0, 0, scaleY_, 0, 0};
    Vec2 ap = getAnchorPointInPoints();
    // The rightmost factor acts first: the anchor moves to the origin, so scale, skew and rotation
    // pivot on it, and then it lands on position_. With size 100x50, anchor (0.5, 0.5) and
    // position (200, 100), unrotated and unscaled, the local origin ends at (150, 75).
    localTransform_ = AffineTransform::translation(position_.x, position_.y) * rot * skew * scale *
                      AffineTransform::translation(-ap.x, -ap.y);
    transformDirty_ = false;
    return localTransform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, since its transform applies after those of the nodes below
    // it. The product is not cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    // All four corners are needed because rotation or skew can make any of them the extreme. A
    // 100x50 node turned by 90 about a zero anchor yields x 0, y -100, width 50, height 100.
    Vec2 pts[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({0, size_.height}),
                   t.apply({size_.width, size_.height})};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Tests in local space, so a rotated node is matched by its true shape and not its bounding box.
// Visibility is not considered; isVisibleInTree answers that.
bool Node::hitTest(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    return Rect(0, 0, size_.width, size_.height).contains(p);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::onEnter() {
    // Set before the children are walked, so a child added by an enter handler enters through
    // addChild.
    running_ = true;
    resume();
    // Copy: an enter handler may add or remove children.
    auto kids = children_;
    // Skips copied children that a handler has since removed, or that have already entered.
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
    if (onEnterCb_) guard("Node:onEnter", onEnterCb_);
}

// Mirrors onEnter: the callback runs first, while the children are still on stage, and this node
// is paused last. Timers and actions are only paused here; cleanup is what removes them.
void Node::onExit() {
    if (onExitCb_) guard("Node:onExit", onExitCb_);
    auto kids = children_;
    for (auto& c : kids)
        if (c->running_) c->onExit();
    pause();
    running_ = false;
}

void Node::cleanup() {
    if (directorAlive()) {
        auto& d = Director::getInstance();
        d.getActionManager().removeAllActionsFromTarget(this);
        d.getScheduler().unscheduleAllForTarget(this);
        d.getEventDispatcher().removeListenersForNode(this);
    }
    for (auto& c : children_) c->cleanup();
}

Action* Node::runAction(ActionPtr action) {
    // Read before the move below, which may leave action empty.
    Action* raw = action.get();
    Director::getInstance().getActionManager().addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, const_cast<Node*>(this));
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActions(const_cast<Node*>(this));
}

// The !running_ argument, here and in the calls below, starts the timer paused when the node is
// off stage; resume in onEnter sets it going.
void Node::schedule(TimerFn fn, float interval, const std::string& key) {
    Director::getInstance().getScheduler().schedule(std::move(fn), this, interval, !running_, key);
}
void Node::schedule(TimerFn fn, float interval, unsigned repeat, float delay, const std::string& key) {
    Director::getInstance().getScheduler().schedule(std::move(fn), this, interval, repeat, delay, !running_, key);
}
void Node::scheduleOnce(TimerFn fn, float delay, const std::string& key) {
    Director::getInstance().getScheduler().scheduleOnce(std::move(fn), this, delay, !running_, key);
}
void Node::scheduleUpdate(TimerFn fn, int priority) {
    Director::getInstance().getScheduler().scheduleUpdate(std::move(fn), this, priority, !running_);
}
void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(key, this); }
void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }
void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::pause() {
    auto& d = Director::getInstance();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
    d.getEventDispatcher().pauseListenersForNode(this);
}

void Node::resume() {
    auto& d = Director::getInstance();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
    d.getEventDispatcher().resumeListenersForNode(this);
}

void Node::visit(Renderer& r, const DrawState& parent) {
    // Returning here skips the whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    DrawState s;
    s.world = parent.world * getNodeToParentTransform();
    // Without cascading the node's own value starts a new chain for its children. With it, 200
    // under a parent at 128 gives 25600 / 255, truncated to 100.
    s.opacity = cascadeOpacity_ ? static_cast<uint8_t>(unsigned(opacity_) * parent.opacity / 255) : opacity_;
    s.color = cascadeColor_ ? Color3B{static_cast<uint8_t>(unsigned(color_.r) * parent.color.r / 255),
                                      static_cast<uint8_t>(unsigned(color_.g) * parent.color.g / 255),
                                      static_cast<uint8_t>(unsigned(color_.b) * parent.color.b / 255)}
                            : color_;
    sortChildren();
    size_t i = 0;
    // Needs the sorted order: children with negative z are drawn behind this node, the others over
    // it. With z of -1, 0 and 2, the node's own draw falls between the first and second child.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(r, s);
    draw(r, s);
    for (; i < children_.size(); ++i) children_[i]->visit(r, s);
}

}  // namespace eng
