#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Seedable pseudo-random source (PCG32, XSH-RR output), identical on every platform.
//
// All values derive from two virtual draws so a subclass can script exact outcomes:
//   NextUInt()    raw 32-bit value.
//   NextFloat01() float in [0, 1] inclusive; default (NextUInt() >> 8) / 16777215.
// Derived values:
//   Range(int a, int b)     = a + NextUInt() % (b - a)   for b > a (computed without overflow);
//                             returns a without drawing when b <= a. Result in [a, b).
//   Range(float a, float b) = a + (b - a) * NextFloat01(), clamped to [min(a,b), max(a,b)].
//   Value()                 = NextFloat01().
//   OnUnitSphere()          : z = 2*u1 - 1, phi = 2*PI*u2 (two float draws).
//   InsideUnitSphere()      = OnUnitSphere() * cbrt(u3) (three float draws).
//   InsideUnitCircle()      : angle = 2*PI*u1, radius = sqrt(u2) (two float draws).
// A default-constructed Random uses a fixed seed, so runs are reproducible unless reseeded.
class Random {
public:
    static constexpr uint32_t kDefaultSeed = 0x5EED1234u;

    Random() { Seed(kDefaultSeed); }
    explicit Random(uint32_t seed) { Seed(seed); }
    virtual ~Random() = default;
    Random(const Random&) = default;
    Random& operator=(const Random&) = default;

    static constexpr uint64_t kDefaultStream = 0xDA3E39CB94B95BDBull;

    // Restarts the sequence; the same seed always yields the same sequence.
    void Seed(uint32_t seed) { SeedStream(seed, kDefaultStream); }
    // Full PCG32 seeding: initial state and stream selector (as in the reference srandom).
    void SeedStream(uint64_t initState, uint64_t stream);

    virtual uint32_t NextUInt();
    virtual float NextFloat01();

    int Range(int a, int b);
    float Range(float a, float b);
    float Value() { return NextFloat01(); }
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

    // Process-wide source: the injected one if set, else a built-in default instance.
    // Not synchronised; use from the main thread.
    static Random& Global();
    // Injects a source (not owned; must outlive its use). nullptr restores the default.
    static void SetGlobal(Random* source);
    static int RangeInt(int a, int b) { return Global().Range(a, b); }
    static float RangeFloat(float a, float b) { return Global().Range(a, b); }
    static float GlobalValue() { return Global().Value(); }

protected:
    // One step of the underlying generator, bypassing any override.
    uint32_t DrawGenerator();
    static float BitsToFloat01(uint32_t bits) { return static_cast<float>(bits >> 8) * (1.0f / 16777215.0f); }

private:
    uint64_t mState = 0;
    uint64_t mIncrement = 1;
};

// Random source for tests: returns queued values first, then falls back to the
// seeded generator. Integer draws (NextUInt, hence Range(int)) pop the int queue;
// float draws (NextFloat01, hence Range(float), Value and the vector helpers) pop
// the float queue. The queues are independent, so a float draw never consumes an int.
// Example: PushInt(3) then Range(0, 10) == 3; PushFloat(0.25) then Range(0.f, 8.f) == 2.
class ScriptedRandom : public Random {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(uint32_t seed) : Random(seed) {}

    // Raw value returned by the next NextUInt().
    void PushInt(uint32_t raw) { mInts.push_back(raw); }
    // Value returned by the next NextFloat01(); clamped to [0, 1].
    void PushFloat(double unit) { mFloats.push_back(unit); }
    void Clear() {
        mInts.clear();
        mFloats.clear();
    }
    std::size_t PendingInts() const { return mInts.size(); }
    std::size_t PendingFloats() const { return mFloats.size(); }

    uint32_t NextUInt() override;
    float NextFloat01() override;

private:
    std::deque<uint32_t> mInts;
    std::deque<double> mFloats;
};

}  // namespace engine
