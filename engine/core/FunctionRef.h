#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// A non-owning reference to a callable, for functions that call a visitor
// while they run and keep nothing: passing a lambda needs no heap, as a
// std::function holding a capture larger than two pointers would. The
// callable must outlive the call it is passed to.
template <typename Sig>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& f) noexcept  // NOLINT: converts from any callable, as std::function does
        : mObject(const_cast<void*>(static_cast<const void*>(std::addressof(f)))), mCall([](void* o, Args... a) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(o), std::forward<Args>(a)...);
          }) {}

    R operator()(Args... a) const { return mCall(mObject, std::forward<Args>(a)...); }

private:
    void* mObject;
    R (*mCall)(void*, Args...);
};

}  // namespace engine
