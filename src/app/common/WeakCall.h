#pragma once
// A callback that calls a member of an object only while the object still lives, so a
// connection's listeners never reach a logic object that has gone.
#include <functional>
#include <memory>

namespace felt {

template <class T>
std::function<void()> weakCall(const std::weak_ptr<T>& object, void (T::*member)()) {
    return [object, member] {
        if (auto self = object.lock()) ((*self).*member)();
    };
}

}  // namespace felt
