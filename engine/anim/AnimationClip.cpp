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
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> s_cache;
    static bool s_resetInstalled = (Player::AddResetHandler([] { AnimationClip::ClearCache(); }), true);
    (void)s_resetInstalled;
    return s_cache;
}
}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto asset = Resources::LoadText(path);
    if (!asset) return nullptr;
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
            if (!k.is_array() || k.size() != 4) continue;
            bool numbers = std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); });
            if (!numbers) continue;
            clip->AddScaleKey(k[0].get<float>(), Vector3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>()));
        }
    }
    cache[path] = clip;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Instantiate(const AnimationClip& original) {
    auto copy = std::make_shared<AnimationClip>(original);
    copy->mName = original.mName + "(Clone)";
    return copy;
}

void AnimationClip::ClearCache() { Cache().clear(); }

void AnimationClip::AddScaleKey(float time, const Vector3& scale) {
    ScaleKey k{time, scale};
    auto it = std::upper_bound(mScaleKeys.begin(), mScaleKeys.end(), time,
                               [](float t, const ScaleKey& key) { return t < key.time; });
    mScaleKeys.insert(it, k);
}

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
