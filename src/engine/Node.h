#pragma once
// The retained scene graph. A parent owns its children (shared ownership); a node removed while
// the frame runs stays alive until the frame ends, so a callback may remove its own node.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Action.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

namespace eng {

class Renderer;
class Node;

namespace detail {
// Set by anything that changes what is drawn; a window skips drawing frames in which nothing did.
inline bool needsRedraw = true;
}  // namespace detail
inline void requestRedraw() { detail::needsRedraw = true; }
using NodePtr = std::shared_ptr<Node>;

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static NodePtr create() { return std::make_shared<Node>(); }

    // --- tree
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZOrder);
    void addChild(const NodePtr& child, int localZOrder, int tag);
    void addChild(const NodePtr& child, int localZOrder, const std::string& name);
    // cleanup: also stop the child's actions, timers and listeners (the usual case).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    Node* getParent() const { return parent_; }
    const std::vector<NodePtr>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    NodePtr getChildSharedByTag(int tag) const;
    // Children sorted for drawing: by z-order, equal z in order of insertion.
    void sortChildren();

    // --- identity
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return zOrder_; }
    void setLocalZOrder(int z);

    // --- geometry (design units, parent space)
    const Vec2& getPosition() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; dirty(); }
    void setPosition(float x, float y) { setPosition({x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; dirty(); }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(Size s) { size_ = s; dirty(); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; dirty(); }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty(); }
    void setScaleX(float s) { scaleX_ = s; dirty(); }
    void setScaleY(float s) { scaleY_ = s; dirty(); }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float deg) { rotation_ = deg; dirty(); }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setSkewX(float deg) { skewX_ = deg; dirty(); }
    void setSkewY(float deg) { skewY_ = deg; dirty(); }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; requestRedraw(); }

    // --- colour
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; requestRedraw(); }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; requestRedraw(); }
    // Whether this node takes its parent's opacity and tint (on by default).
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; requestRedraw(); }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; requestRedraw(); }
    // Opacity and tint as drawn, after the cascade from the ancestors.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- transforms and hit testing
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    // The content rectangle's bounding box in parent space.
    Rect getBoundingBox() const;
    // Whether a world (design-space) point falls on the node's content rectangle.
    virtual bool hitTest(Vec2 world) const;
    // Visible along the whole chain of ancestors.
    bool isVisibleInTree() const;

    // --- stage
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Called after onEnter / before onExit; used by views for their enter/exit handlers.
    void setOnEnterCallback(std::function<void()> fn) { onEnterCb_ = std::move(fn); }
    void setOnExitCallback(std::function<void()> fn) { onExitCb_ = std::move(fn); }
    // Stops actions, timers and listeners of this node and its children.
    virtual void cleanup();

    // --- actions
    Action* runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers (off stage they wait until the node enters)
    void schedule(TimerFn fn, float interval, const std::string& key);
    void schedule(TimerFn fn, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerFn fn, float delay, const std::string& key);
    void scheduleUpdate(TimerFn fn, int priority = 0);
    void unschedule(const std::string& key);
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses / resumes this node's actions, timers and event listeners.
    void pause();
    void resume();

    // --- drawing
    // Containers that clip their children override this to wrap the walk in a clip rectangle.
    virtual void visit(Renderer& r, const DrawState& parent);
    virtual void draw(Renderer& /*r*/, const DrawState& /*state*/) {}

    // Order of arrival among siblings, for stable z sorting.
    unsigned getOrderOfArrival() const { return arrival_; }

protected:
    void dirty() {
        transformDirty_ = true;
        requestRedraw();
    }

private:
    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    std::string name_;
    int tag_ = INVALID_TAG;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    bool reorderDirty_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform localTransform_;
    std::function<void()> onEnterCb_, onExitCb_;

    void detachChild(size_t index, bool cleanup);
};

}  // namespace eng
