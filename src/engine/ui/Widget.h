#pragma once
// Base of every UI widget: enabled state, touch handling with the usual phases, click callbacks,
// and a hook that lets scrolling containers see the touches of the widgets inside them.
#include <functional>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace eng::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget*, TouchEventType)>;
    using ClickCallback = std::function<void(Widget*)>;

    Widget();
    ~Widget() override;

    static std::shared_ptr<Widget> create() { return std::make_shared<Widget>(); }

    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A touch the widget takes reaches nothing below it (the default).
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // Containers pass touches on to their scrolling ancestors (the default for widgets).
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }

    void addTouchEventListener(TouchCallback cb) { touchCb_ = std::move(cb); }
    void addClickEventListener(ClickCallback cb) { clickCb_ = std::move(cb); }

    // Pressed, with the touch still over the widget.
    bool isHighlighted() const { return highlighted_; }
    Vec2 getTouchBeganPosition() const { return beganPos_; }
    Vec2 getTouchMovePosition() const { return movePos_; }
    Vec2 getTouchEndPosition() const { return endPos_; }

    // Whether a world point is on the widget and not cut away by a clipping ancestor.
    bool hitTestVisible(Vec2 world) const;

    // Ends the current press without a click (a scrolling parent took the touch over).
    void cancelTouch();

    // Is this widget clipping its children (panels, scroll views)?
    virtual bool isClippingEnabled() const { return false; }

protected:
    virtual bool onTouchBegan(Touch& t);
    virtual void onTouchMoved(Touch& t);
    virtual void onTouchEnded(Touch& t);
    virtual void onTouchCancelled(Touch& t);
    // The pressed look changed (buttons swap images here).
    virtual void onPressStateChanged() {}
    // A scrolling container sees touches of the widgets inside it here.
    virtual void interceptTouchEvent(TouchEventType /*type*/, Widget* /*sender*/, Touch& /*t*/) {}
    void propagateToParents(TouchEventType type, Touch& t);
    void setHighlighted(bool on);
    void fireTouch(TouchEventType type);
    // The current touch may still end in a click (false again after cancelTouch).
    bool isPressing() const { return pressing_; }

private:
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool highlighted_ = false;
    bool pressing_ = false;  // the press may still end in a click
    bool tracking_ = false;  // the touch is ours until it ends
    ListenerId listener_ = 0;
    TouchCallback touchCb_;
    ClickCallback clickCb_;
    Vec2 beganPos_, movePos_, endPos_;

    void registerListener();
};
using WidgetPtr = std::shared_ptr<Widget>;

}  // namespace eng::ui
