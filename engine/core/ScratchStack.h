#pragma once
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

// Scratch lists kept between calls of a routine that may re-enter itself (a
// message handler that sends a message): each nesting level takes a list of
// its own, which keeps its room, so a call copies into it without the heap
// once the lists have grown to fit.
template <typename T>
class ScratchStack {
public:
    class Lease {
    public:
        explicit Lease(ScratchStack& owner) : mOwner(owner), mList(owner.Enter()) {}
        ~Lease() {
            mList.clear();
            --mOwner.mDepth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() const { return mList; }
        std::vector<T>* operator->() const { return &mList; }

    private:
        ScratchStack& mOwner;
        std::vector<T>& mList;
    };

    // The list of the next level, empty; given back when the lease ends.
    Lease Take() { return Lease(*this); }

private:
    std::vector<T>& Enter() {
        if (mDepth == mLists.size()) mLists.emplace_back();  // a deque keeps the outer levels in place
        return mLists[mDepth++];
    }
    std::deque<std::vector<T>> mLists;
    size_t mDepth = 0;
};

}  // namespace engine
