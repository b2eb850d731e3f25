/*
 * Reads clips from JSON resources, caches them by path and applies their scale keys to a
 * transform. Load builds a clip through AddScaleKey and AddEvent, which keep both lists in time
 * order, and Sample relies on that order to find the two keys around a moment. Cached clips are
 * shared and constant, so a caller that wants to change one takes a copy first.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {
// The handler that empties the cache on a player reset is installed once, on first use, through
// the initializer of the second static.
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> s_cache;
    static bool s_resetInstalled = (Player::AddResetHandler([] { AnimationClip::ClearCache(); }), true);
    (void)s_resetInstalled;
    return s_cache;
}
}  // namespace

// Only a successful load is cached. A missing or unreadable file is tried again on the next call.
std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto asset = Resources::LoadText(path);
    if (!asset) return nullptr;
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // catches together with a document that is not an object.
    nlohmann::json doc = nlohmann::json::parse(asset->Text(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogWarning("AnimationClip: cannot read '" + path + "'");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>(doc.value("name", asset->GetName()));
    if (doc.contains("length") && doc["length"].is_number()) clip->SetLength(doc["length"].get<float>());
    if (doc.contains("loop") && doc["loop"].is_boolean()) clip->SetLoop(doc["loop"].get<bool>());
    if (doc.contains("localScale") && doc["localScale"].is_array()) {
        for (const auto& k : doc["localScale"]) {
            // A key must be exactly four numbers: time, x, y, z. Any other entry is dropped and
            // the remaining keys still load.
            if (!k.is_array() || k.size() != 4) continue;
            bool numbers = std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); });
            if (!numbers) continue;
            clip->AddScaleKey(k[0].get<float>(), Vector3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>()));
        }
    }
    if (doc.contains("events"))
        for (const AnimationEvent& e : ParseEvents(doc["events"])) clip->AddEvent(e);
    cache[path] = clip;
    return clip;
}

// Copies keys and events by value, so edits to the copy leave the original alone. The copy is not
// put in the cache.
std::shared_ptr<AnimationClip> AnimationClip::Instantiate(const AnimationClip& original) {
    auto copy = std::make_shared<AnimationClip>(original);
    copy->mName = original.mName + "(Clone)";
    return copy;
}

void AnimationClip::ClearCache() { Cache().clear(); }

// upper_bound places a key behind those of equal time, so keys may be added in any order and equal
// ones keep the order they were added in.
void AnimationClip::AddScaleKey(float time, const Vector3& scale) {
    ScaleKey k{time, scale};
    auto it = std::upper_bound(mScaleKeys.begin(), mScaleKeys.end(), time,
                               [](float t, const ScaleKey& key) { return t < key.time; });
    mScaleKeys.insert(it, k);
}

// Events of the same moment stay in the order they were added, which is also the order they are
// sent in.
void AnimationClip::AddEvent(const AnimationEvent& e) {
    auto it = std::upper_bound(mEvents.begin(), mEvents.end(), e.time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    mEvents.insert(it, e);
}

// An event carries one argument at most: string is tried first, then float, then int, and a value
// of the wrong type falls through to the next. An entry without a time keeps time 0.
std::vector<AnimationEvent> AnimationClip::ParseEvents(const nlohmann::json& list) {
    std::vector<AnimationEvent> out;
    if (!list.is_array()) return out;
    for (const auto& j : list) {
        if (!j.is_object()) continue;
        AnimationEvent e;
        if (j.contains("time") && j["time"].is_number()) e.time = j["time"].get<float>();
        if (j.contains("function") && j["function"].is_string()) e.functionName = j["function"].get<std::string>();
        if (j.contains("string") && j["string"].is_string()) {
            e.stringParameter = j["string"].get<std::string>();
            e.argument = AnimationEvent::Argument::String;
        } else if (j.contains("float") && j["float"].is_number()) {
            e.floatParameter = j["float"].get<float>();
            e.argument = AnimationEvent::Argument::Float;
        } else if (j.contains("int") && j["int"].is_number_integer()) {
            e.intParameter = j["int"].get<int>();
            e.argument = AnimationEvent::Argument::Int;
        }
        out.push_back(std::move(e));
    }
    // The stable sort keeps the file's order among events that share a time.
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return out;
}

// Holds the first key before the range and the last key after it, so a single key gives a constant
// scale.
void AnimationClip::Sample(Transform* target, float time) const {
    if (!target || mScaleKeys.empty()) return;
    if (time <= mScaleKeys.front().time) {
        target->SetLocalScale(mScaleKeys.front().value);
        return;
    }
    if (time >= mScaleKeys.back().time) {
        target->SetLocalScale(mScaleKeys.back().value);
        return;
    }
    // Takes the first key at or after the time as the segment's end. With scale 1 at 0 s and 1.5
    // at 0.2 s, time 0.05 gives f = 0.25 and scale 1.125. Two keys at one time make a jump: that
    // moment shows the first, anything later starts from the second.
    for (size_t i = 1; i < mScaleKeys.size(); ++i) {
        const ScaleKey& b = mScaleKeys[i];
        if (time > b.time) continue;
        const ScaleKey& a = mScaleKeys[i - 1];
        const float span = b.time - a.time;
        const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
        target->SetLocalScale(a.value + (b.value - a.value) * f);
        return;
    }
}

}  // namespace engine
