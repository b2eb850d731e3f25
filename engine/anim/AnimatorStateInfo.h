#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The animator's record of a layer's state: its name hash, normalized time
// (seconds played divided by the state's length; it keeps growing past 1
// while the state stays current, looping or not), length and loop flag.
// An empty record (no state) has name hash 0.
struct AnimatorStateInfo {
    int32_t nameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    // The hash a state name is known by (32-bit FNV-1a).
    static int32_t StringToHash(const std::string& name) {
        uint32_t h = 2166136261u;
        for (unsigned char c : name) {
            h ^= c;
            h *= 16777619u;
        }
        return static_cast<int32_t>(h);
    }
    bool IsName(const std::string& name) const { return nameHash != 0 && nameHash == StringToHash(name); }
};

}  // namespace engine
