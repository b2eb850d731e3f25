#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// A legacy animation clip: a length and key frames of the animated object's
// local scale (linear between keys). Loaded from a resource
// {"name": "Button", "length": 0.3, "loop": false,
//  "localScale": [[time, x, y, z], ...],
//  "events": [{"time": 0.1, "function": "Name", "string"|"float"|"int": arg}]}.
class AnimationClip {
public:
    struct ScaleKey {
        float time = 0.0f;
        Vector3 value = Vector3::One();
    };

    AnimationClip() = default;
    explicit AnimationClip(std::string name) : mName(std::move(name)) {}

    // The clip at a resource path, parsed once and cached (shared, read only);
    // null with a warning when the file is missing or malformed.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
    // A separate copy named "<name>(Clone)".
    static std::shared_ptr<AnimationClip> Instantiate(const AnimationClip& original);
    static void ClearCache();

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    float GetLength() const { return mLength; }
    void SetLength(float seconds) { mLength = seconds > 0.0f ? seconds : 0.0f; }
    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }

    // Keys sorted by time.
    void AddScaleKey(float time, const Vector3& scale);
    const std::vector<ScaleKey>& ScaleKeys() const { return mScaleKeys; }

    // Events sorted by time.
    void AddEvent(const AnimationEvent& e);
    const std::vector<AnimationEvent>& Events() const { return mEvents; }
    // Reads an "events" array (entries that are not objects are skipped).
    static std::vector<AnimationEvent> ParseEvents(const nlohmann::json& list);

    // Applies the clip at `time` seconds to a transform (nothing without keys).
    void Sample(Transform* target, float time) const;

private:
    std::string mName;
    float mLength = 0.0f;
    bool mLoop = false;
    std::vector<ScaleKey> mScaleKeys;
    std::vector<AnimationEvent> mEvents;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
