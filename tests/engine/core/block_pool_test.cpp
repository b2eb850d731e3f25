#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "fixtures/EngineTest.h"

using namespace engine;

// Blocks of mixed sizes (kept and too large to keep) taken, filled, given back
// in a shuffled order and taken again: no two live blocks ever overlap, and
// each keeps what was written into it.
TEST(BlockPoolTest, LiveBlocksNeverOverlapAcrossReuse) {
    std::mt19937 random(7);
    struct Live {
        unsigned char* p;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    const std::array<size_t, 7> sizes{1, 16, 17, 100, 1024, 1025, 4000};
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i) {
            const size_t size = sizes[random() % sizes.size()];
            auto* p = static_cast<unsigned char*>(BlockPool::Allocate(size));
            const auto fill = static_cast<unsigned char>(random());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        }
        std::shuffle(live.begin(), live.end(), random);
        for (const Live& l : live)
            for (size_t b = 0; b < l.size; ++b) ASSERT_EQ(l.p[b], l.fill) << "a block was overwritten";
        while (live.size() > 20) {
            BlockPool::Deallocate(live.back().p, live.back().size);
            live.pop_back();
        }
    }
    for (const Live& l : live) BlockPool::Deallocate(l.p, l.size);
    BlockPool::Deallocate(nullptr, 8);  // nothing to give back
}

TEST(BlockPoolTest, AllocatorServesSharedObjectsAndContainers) {
    std::map<int, std::array<double, 5>, std::less<int>, PoolAllocator<std::pair<const int, std::array<double, 5>>>> m;
    for (int i = 0; i < 100; ++i) m[i].fill(i);
    for (int i = 0; i < 100; i += 2) m.erase(i);
    EXPECT_EQ(m.size(), 50u);
    EXPECT_DOUBLE_EQ(m.at(51)[4], 51.0);
    auto shared = std::allocate_shared<std::vector<int>>(PoolAllocator<std::vector<int>>{}, 3, 9);
    std::weak_ptr<std::vector<int>> weak = shared;
    EXPECT_EQ((*shared)[2], 9);
    shared.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(FunctionRefTest, CallsTheCallableItRefersToWithItsState) {
    std::array<int, 8> big{};  // a capture too large for a std::function to keep inline
    int calls = 0;
    auto count = [big, &calls](int add) mutable {
        big[0] += add;
        ++calls;
        return big[0];
    };
    FunctionRef<int(int)> ref = count;
    EXPECT_EQ(ref(2), 2);
    EXPECT_EQ(ref(3), 5);  // the same object, not a copy
    EXPECT_EQ(calls, 2);
    auto walk = [](FunctionRef<bool(int)> visit) {
        int n = 0;
        for (int i = 0; i < 5 && visit(i); ++i) ++n;
        return n;
    };
    EXPECT_EQ(walk([](int i) { return i < 3; }), 3);
}

namespace {
// A component aligned beyond the heap's default still gets a block that fits it.
class alignas(64) WideComponent : public engine::Script {
    ENGINE_TYPE(WideComponent, engine::Script)
public:
    float lane[16] = {};
};
ENGINE_IMPLEMENT_TYPE_EMPTY(WideComponent)
class BlockPoolComponentTest : public EngineTest {};
}  // namespace

TEST_F(BlockPoolComponentTest, OverAlignedComponentsKeepTheirAlignment) {
    engine::GameObject* go = engine::GameObject::Create("wide");
    for (int i = 0; i < 8; ++i) {
        auto* c = go->AddComponent<WideComponent>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % 64, 0u);
        c->lane[15] = static_cast<float>(i);
    }
    engine::Object::DestroyImmediate(go);
}
