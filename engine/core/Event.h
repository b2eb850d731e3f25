#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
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
        return Push(std::move(l));
    }

    // A member function: kept as its target and method, so adding one needs
    // no heap beyond the list's own room.
    template <typename T, typename M>
    void Add(T* target, M method) {
        Listener l;
        l.token = NextToken();
        l.target = const_cast<void*>(static_cast<const void*>(target));
        StoreMethod(l, method);
        l.call = &CallMember<T, M>;
        if constexpr (std::is_base_of_v<Object, T>) {
            l.alive = Ref<Object>(static_cast<Object*>(target));
            l.checksAlive = true;
        }
        Push(std::move(l));
    }

    template <typename T, typename M>
    void Remove(T* target, M method) {
        Listener probe;
        StoreMethod(probe, method);
        const void* t = static_cast<const void*>(target);
        auto same = [&](const Listener& l) {
            return !l.removed && l.target == t && l.methodSize == probe.methodSize &&
                   std::memcmp(l.method, probe.method, probe.methodSize) == 0;
        };
        RemoveLast(same);
    }

    void Remove(Token token) {
        RemoveLast([token](const Listener& l) { return !l.removed && l.token == token; });
    }

    void Clear() {
        mAdded.clear();
        if (mDepth > 0) {
            for (auto& l : mListeners) l.removed = true;
            mDirty = true;
        } else {
            mListeners.clear();
        }
    }

    size_t Count() const {
        auto live = [](const Listener& l) { return !l.removed && (!l.checksAlive || l.alive.Get()); };
        return static_cast<size_t>(std::count_if(mListeners.begin(), mListeners.end(), live) +
                                   std::count_if(mAdded.begin(), mAdded.end(), live));
    }
    bool Empty() const { return Count() == 0; }

    R Invoke(Args... args) {
        Frame frame{false, mFrames};
        mFrames = &frame;
        ++mDepth;
        // The list does not grow or shrink while an invocation runs (additions
        // wait in mAdded), so the listener being called stays in place.
        const size_t n = mListeners.size();
        if constexpr (std::is_void_v<R>) {
            for (size_t i = 0; i < n; ++i) {
                if (!Callable(i)) continue;
                Call(mListeners[i], args...);
                if (frame.destroyed) return;
            }
            Leave(frame);
        } else {
            R result{};
            for (size_t i = 0; i < n; ++i) {
                if (!Callable(i)) continue;
                result = Call(mListeners[i], args...);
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
        std::function<R(Args...)> fn;                   // a lambda or function
        R (*call)(const Listener&, Args...) = nullptr;  // a member function of target
        void* target = nullptr;
        alignas(void*) unsigned char method[32] = {};
        size_t methodSize = 0;
        Ref<Object> alive;
        bool checksAlive = false;
        bool removed = false;
    };

    template <typename T, typename M>
    static R CallMember(const Listener& l, Args... a) {
        M method;
        std::memcpy(&method, l.method, sizeof(M));
        T* target = static_cast<T*>(l.target);
        if constexpr (std::is_void_v<R>) (target->*method)(std::forward<Args>(a)...);
        else return (target->*method)(std::forward<Args>(a)...);
    }
    static R Call(const Listener& l, Args&... a) {
        if (l.call) return l.call(l, a...);
        return l.fn(a...);
    }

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
    Token Push(Listener&& l) {
        const Token token = l.token;
        if (mDepth > 0) mAdded.push_back(std::move(l));
        else mListeners.push_back(std::move(l));
        return token;
    }
    bool Callable(size_t i) const {
        const Listener& l = mListeners[i];
        return !l.removed && (!l.checksAlive || l.alive.Get());
    }
    // Takes out the last listener that matches; those added while an
    // invocation runs come after every listener in the list.
    template <typename Match>
    void RemoveLast(const Match& match) {
        for (size_t i = mAdded.size(); i-- > 0;)
            if (match(mAdded[i])) {
                mAdded.erase(mAdded.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        for (size_t i = mListeners.size(); i-- > 0;)
            if (match(mListeners[i])) {
                if (mDepth > 0) {
                    mListeners[i].removed = true;
                    mDirty = true;
                } else {
                    mListeners.erase(mListeners.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
    }
    struct Frame {
        bool destroyed;
        Frame* prev;
    };
    void Leave(Frame& frame) {
        mFrames = frame.prev;
        if (--mDepth > 0) return;
        if (mDirty) {
            mListeners.erase(
                std::remove_if(mListeners.begin(), mListeners.end(), [](const Listener& l) { return l.removed; }),
                mListeners.end());
            mDirty = false;
        }
        if (!mAdded.empty()) {
            for (Listener& l : mAdded) mListeners.push_back(std::move(l));
            mAdded.clear();
        }
    }

    // Neither list takes heap until a listener is added.
    std::vector<Listener> mListeners;
    std::vector<Listener> mAdded;  // added while an invocation ran; joins the list when it ends
    int mDepth = 0;
    bool mDirty = false;
    Frame* mFrames = nullptr;  // running invocations, innermost first
};

}  // namespace engine
