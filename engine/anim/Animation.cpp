#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"

namespace engine {

ENGINE_IMPLEMENT_TYPE(Animation)

void Animation::Reflect(TypeBuilder<Animation>& b) {
    b.FieldSetter("clip", [](Animation& a, const nlohmann::json& j) {
        if (!j.is_string()) return;
        if (auto c = AnimationClip::Load(j.get<std::string>())) {
            auto copy = std::make_shared<AnimationClip>(*c);
            a.SetClip(copy);
            a.AddClip(copy, copy->GetName());
        }
    });
}

void Animation::AddClip(AnimationClipPtr clip, const std::string& name) {
    if (!clip) return;
    for (auto& [n, c] : mClips)
        if (n == name) {
            c = std::move(clip);
            return;
        }
    mClips.emplace_back(name, std::move(clip));
}

AnimationClipPtr Animation::GetClip(const std::string& name) const {
    for (const auto& [n, c] : mClips)
        if (n == name) return c;
    return nullptr;
}

void Animation::Begin(AnimationClipPtr clip) {
    mPlaying = std::move(clip);
    mTime = 0.0f;
    mPlaying->Sample(GetTransform(), 0.0f);
}

bool Animation::Play() {
    if (!mClip) return false;
    Begin(mClip);
    return true;
}

bool Animation::Play(const std::string& name) {
    AnimationClipPtr c = GetClip(name);
    if (!c) return false;
    Begin(std::move(c));
    return true;
}

void Animation::Stop() {
    mPlaying.reset();
    mTime = 0.0f;
}

void Animation::Update() {
    if (!mPlaying) return;
    mTime += Time::DeltaTime();
    const float len = mPlaying->GetLength();
    if (mPlaying->GetLoop() && len > 0.0f) {
        mPlaying->Sample(GetTransform(), std::fmod(mTime, len));
        return;
    }
    mPlaying->Sample(GetTransform(), mTime);
    if (mTime + static_cast<float>(kTimeEpsilon) >= len) mPlaying.reset();
}

}  // namespace engine
