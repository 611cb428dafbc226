#pragma once
// Typed custom events. An event is a name with the type of its payload, declared once per feature:
//     inline constexpr Event<RoomTableListPage> EVENT_ROOM_RECV_TABLE_LIST{"Room_RecvTableList"};
// raise() only takes that payload type and listen() only a handler of it, so a sender and a
// listener cannot disagree on what the std::any carries. A listener goes with its owner: a node's
// is bound to the node (heard while it is on stage), any other owner derives from EventOwner.
#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace felt {

template <class Payload = void>
struct Event {
    const char* name;
    using payload_type = Payload;
};

inline void raise(const Event<void>& event) {
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(event.name);
}

template <class P>
void raise(const Event<P>& event, std::type_identity_t<P> payload) {
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(event.name, std::any(std::move(payload)));
}

// What a handler gets: the payload, or nothing. Any other payload (an untyped raise by old code)
// is a programming fault and throws under the listener's guard.
template <class P>
const P& payloadOf(const eng::EventCustom& e) {
    const P* p = std::any_cast<P>(&e.data);
    if (!p) throw std::bad_any_cast();
    return *p;
}

// The listeners of an owner that is no node; they go when it does.
class EventOwner {
public:
    EventOwner() = default;
    EventOwner(const EventOwner&) = delete;
    EventOwner& operator=(const EventOwner&) = delete;
    ~EventOwner() { stopListening(); }

    void stopListening() {
        auto& events = eng::Director::getInstance().getEventDispatcher();
        for (eng::ListenerId id : listenerIds_) events.removeListener(id);
        listenerIds_.clear();
    }

    // Fixed priority 1: after the scenes' listeners, and across scene changes.
    eng::ListenerId addListener(const char* name, std::function<void(eng::EventCustom&)> fn) {
        eng::ListenerId id =
            eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(name, std::move(fn), 1);
        listenerIds_.push_back(id);
        return id;
    }

private:
    std::vector<eng::ListenerId> listenerIds_;
};

// The owner of listeners that stay for the whole run. Never destroyed: the director may go first.
inline EventOwner& runListeners() {
    static auto* owner = new EventOwner;
    return *owner;
}

namespace detail {
template <class Owner>
eng::ListenerId addOwned(const char* name, Owner* owner, std::function<void(eng::EventCustom&)> fn) {
    if constexpr (std::derived_from<Owner, eng::Node>) {
        return eng::Director::getInstance().getEventDispatcher().addCustomListener(name, std::move(fn), owner);
    } else {
        static_assert(std::derived_from<Owner, EventOwner>, "a listener's owner is a node or an EventOwner");
        return static_cast<EventOwner*>(owner)->addListener(name, std::move(fn));
    }
}
}  // namespace detail

template <class Owner, class P, class Base>
    requires std::derived_from<Owner, Base>
eng::ListenerId listen(const Event<P>& event, Owner* owner, void (Base::*handler)(const P&)) {
    return detail::addOwned(event.name, owner, [owner, handler](eng::EventCustom& e) {
        (owner->*handler)(payloadOf<P>(e));
    });
}

template <class Owner, class Base>
    requires std::derived_from<Owner, Base>
eng::ListenerId listen(const Event<void>& event, Owner* owner, void (Base::*handler)()) {
    return detail::addOwned(event.name, owner, [owner, handler](eng::EventCustom&) { (owner->*handler)(); });
}

// A callable instead of a member (a small lambda in a view). The owner still decides the lifetime.
template <class Owner, class P, class Fn>
    requires std::invocable<Fn, const P&>
eng::ListenerId listen(const Event<P>& event, Owner* owner, Fn fn) {
    return detail::addOwned(event.name, owner,
                            [fn = std::move(fn)](eng::EventCustom& e) { fn(payloadOf<P>(e)); });
}

template <class Owner, class Fn>
    requires std::invocable<Fn>
eng::ListenerId listen(const Event<void>& event, Owner* owner, Fn fn) {
    return detail::addOwned(event.name, owner, [fn = std::move(fn)](eng::EventCustom&) { fn(); });
}

}  // namespace felt
