#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A multicast callback. Each listener has an identity: a target and a member
// function, or a token for a lambda. Remove takes out the last equal entry.
// Listeners run in the order added; a listener whose target object was
// destroyed is skipped. With a result type, the last listener's answer is
// returned (a default value — false for bool — when none ran). Listeners may
// add or remove listeners while the event runs; additions run next time.
template <typename Sig>
class Event;

template <typename R, typename... Args>
class Event<R(Args...)> {
public:
    using Token = uint64_t;

    Event() = default;
    // Copies of a component do not take its listeners.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    // A listener may destroy the object that owns this event: the running
    // invocations learn it and stop without touching the freed event.
    ~Event() {
        for (Frame* f = mFrames; f; f = f->prev) f->destroyed = true;
    }

    // A lambda or function; returns its token for Remove.
    Token Add(std::function<R(Args...)> fn) {
        Listener l;
        l.token = NextToken();
        l.fn = std::move(fn);
        mListeners.push_back(std::move(l));
        return mListeners.back().token;
    }

    template <typename T, typename M>
    void Add(T* target, M method) {
        Listener l;
        l.token = NextToken();
        l.target = target;
        StoreMethod(l, method);
        if constexpr (std::is_base_of_v<Object, T>) {
            l.alive = Ref<Object>(static_cast<Object*>(target));
            l.checksAlive = true;
        }
        l.fn = [target, method](Args... a) -> R {
            if constexpr (std::is_void_v<R>) (target->*method)(std::forward<Args>(a)...);
            else return (target->*method)(std::forward<Args>(a)...);
        };
        mListeners.push_back(std::move(l));
    }

    template <typename T, typename M>
    void Remove(T* target, M method) {
        Listener probe;
        StoreMethod(probe, method);
        for (size_t i = mListeners.size(); i-- > 0;) {
            Listener& l = mListeners[i];
            if (!l.removed && l.target == static_cast<const void*>(target) && l.methodSize == probe.methodSize &&
                std::memcmp(l.method, probe.method, probe.methodSize) == 0) {
                Erase(i);
                return;
            }
        }
    }

    void Remove(Token token) {
        for (size_t i = mListeners.size(); i-- > 0;)
            if (!mListeners[i].removed && mListeners[i].token == token) {
                Erase(i);
                return;
            }
    }

    void Clear() {
        if (mDepth > 0) {
            for (auto& l : mListeners) l.removed = true;
            mDirty = true;
        } else {
            mListeners.clear();
        }
    }

    size_t Count() const {
        return static_cast<size_t>(std::count_if(mListeners.begin(), mListeners.end(), [](const Listener& l) {
            return !l.removed && (!l.checksAlive || l.alive.Get());
        }));
    }
    bool Empty() const { return Count() == 0; }

    R Invoke(Args... args) {
        Frame frame{false, mFrames};
        mFrames = &frame;
        ++mDepth;
        const size_t n = mListeners.size();
        if constexpr (std::is_void_v<R>) {
            for (size_t i = 0; i < n; ++i) {
                if (!Callable(i)) continue;
                mListeners[i].fn(args...);  // a deque keeps elements in place while it grows
                if (frame.destroyed) return;
            }
            Leave(frame);
        } else {
            R result{};
            for (size_t i = 0; i < n; ++i) {
                if (!Callable(i)) continue;
                result = mListeners[i].fn(args...);
                if (frame.destroyed) return result;
            }
            Leave(frame);
            return result;
        }
    }
    R operator()(Args... args) { return Invoke(std::forward<Args>(args)...); }

private:
    struct Listener {
        Token token = 0;
        std::function<R(Args...)> fn;
        const void* target = nullptr;
        unsigned char method[32] = {};
        size_t methodSize = 0;
        Ref<Object> alive;
        bool checksAlive = false;
        bool removed = false;
    };

    template <typename M>
    static void StoreMethod(Listener& l, M method) {
        static_assert(sizeof(M) <= sizeof(l.method), "member function pointer too large");
        std::memcpy(l.method, &method, sizeof(M));
        l.methodSize = sizeof(M);
    }
    static Token NextToken() {
        static Token t = 0;
        return ++t;
    }
    bool Callable(size_t i) const {
        const Listener& l = mListeners[i];
        return !l.removed && (!l.checksAlive || l.alive.Get());
    }
    void Erase(size_t i) {
        if (mDepth > 0) {
            mListeners[i].removed = true;
            mDirty = true;
        } else {
            mListeners.erase(mListeners.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    struct Frame {
        bool destroyed;
        Frame* prev;
    };
    void Leave(Frame& frame) {
        mFrames = frame.prev;
        if (--mDepth == 0 && mDirty) {
            mListeners.erase(
                std::remove_if(mListeners.begin(), mListeners.end(), [](const Listener& l) { return l.removed; }),
                mListeners.end());
            mDirty = false;
        }
    }

    std::deque<Listener> mListeners;
    int mDepth = 0;
    bool mDirty = false;
    Frame* mFrames = nullptr;  // running invocations, innermost first
};

}  // namespace engine
