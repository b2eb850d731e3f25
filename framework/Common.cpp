/*
 * Plays, stops and queries sound effects by key, and spawns particle effects with an optional
 * sound. A start by key fetches its SoundTemplate row and ends in the six-argument
 * PlaySoundEffect, which picks a clip, applies the row's exclusions and hands over to QDSound2D.
 * The id that comes back is kept in s_soundIds under the key, and the by-key controls turn the key
 * into that id and call their by-id twins. The interval variants gate the same core by
 * mSoundLastPlayTime. The 3D functions stand apart: they drive AudioSource components on a game
 * object directly and touch neither map.
 */
#include "framework/Common.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Random.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "framework/QDUtils.h"
#include "framework/sound/SoundTemplate.h"

namespace NORVA {

// ==== Sound effects by key ===================================================
namespace {

constexpr const char* kNotFoundKey = "not found SoundEffect key:";

// Calls `fn` with each part of `text` split at `sep`, keeping empty parts
// ("a::b" gives "a", "", "b"), until `fn` answers true; answers whether it did.
template <typename Fn>
bool AnyPart(std::string_view text, char sep, Fn&& fn) {
    // A start equal to the text's length is still valid and gives the trailing empty part, so "a:"
    // ends with "" and an empty text yields one empty part.
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        if (fn(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start))) return true;
        if (at == std::string_view::npos) return false;
        start = at + 1;
    }
}

int PartCount(std::string_view text, char sep) {
    return static_cast<int>(std::count(text.begin(), text.end(), sep)) + 1;
}

// The result is a view into `text`, so the text must outlive its use.
std::string_view PartAt(std::string_view text, char sep, int index) {
    std::string_view found;
    // The lambda counts index down and answers true at 0, which ends the walk: index 1 of "a:b:c"
    // visits "a", then stops with "b".
    AnyPart(text, sep, [&](std::string_view part) {
        found = part;
        return index-- == 0;
    });
    return found;
}

float Now() { return engine::Time::RealtimeSinceStartup(); }

}  // namespace

void Common::InstallSoundReset() {
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    // Both maps are static and would carry ids and play times over a player reset; the handler
    // empties them, and s_installed keeps it from being added again with each play.
    engine::Player::AddResetHandler([] {
        s_soundIds.clear();
        mSoundLastPlayTime.clear();
    });
}

int Common::PlaySoundEffect(const std::string& soundKey) {
    const SoundTemplate* st = SoundTemplate::Tem(soundKey);
    if (!st) {
        engine::Debug::LogWarning(kNotFoundKey, soundKey);
        return -1;
    }
    return PlaySoundEffect(soundKey, st->Delay, st->IsLoop, st->Volume, false, st);
}

int Common::PlaySoundEffect(const std::string& soundKey, float probability) {
    const int r = engine::Random::Global().Range(0, 100);
    // With a probability of 0.25 a draw of 25 still plays and 26 is refused; the draw comes before
    // the table lookup, so a refused call logs no missing key.
    if (static_cast<float>(r) / 100.0f > probability) return -1;
    const SoundTemplate* st = SoundTemplate::Tem(soundKey);
    if (!st) {
        engine::Debug::LogWarning(kNotFoundKey, soundKey);
        return -1;
    }
    return PlaySoundEffect(soundKey, st->Delay, st->IsLoop, st->Volume, false, st);
}

int Common::PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume, bool bOneShot,
                            const SoundTemplate* st) {
    InstallSoundReset();
    if (!st) st = SoundTemplate::Tem(soundKey);
    if (!st) {
        engine::Debug::LogWarning(kNotFoundKey, soundKey);
        return -1;
    }
    // "a:b:c" has three parts, so the pick is 0, 1 or 2; a doubled or trailing separator makes an
    // empty part, which the check below refuses when it is picked.
    const int pick = engine::Random::Global().Range(0, PartCount(st->Name, ':'));
    const std::string_view clip = PartAt(st->Name, ':', pick);
    if (clip.empty()) {
        engine::Debug::LogWarning("播放声音失败: ", soundKey);
        return -1;
    }
    // Refuses the start while the last start of a listed key is still playing. This stands before
    // the stopping step, so a sound refused here silences nothing.
    if (!st->MutexSoundID.empty() && AnyPart(st->MutexSoundID, ',', [](std::string_view other) {
            auto it = s_soundIds.find(other);
            return it != s_soundIds.end() && IsPlaySoundEffect(it->second);
        })) {
        engine::Debug::Log("播放声音失败[被互斥掉了!]: ", soundKey);
        return -1;
    }
    if (!st->MutexAndStopSoundID.empty())
        AnyPart(st->MutexAndStopSoundID, ',', [](std::string_view other) {
            if (auto it = s_soundIds.find(other); it != s_soundIds.end()) StopSoundEffect(it->second);
            // Answering false keeps AnyPart going, so each listed key is stopped, not just the
            // first.
            return false;
        });
    if (bOneShot) {
        QDSound2D::PlayEffectOneShot(clip, volume);
        return -1;
    }
    const int id = QDSound2D::PlayEffect(clip, isLoop, volume, delay);
    if (id == -1) return -1;
    // From here the key stands for the new id; an earlier start still playing can be reached just
    // by the id its caller got. A failed start above leaves the old id in place.
    if (auto it = s_soundIds.find(soundKey); it != s_soundIds.end()) it->second = id;
    else s_soundIds.emplace(soundKey, id);
    return id;
}

void Common::PlaySoundEffectOneShot(const std::string& soundKey) {
    const SoundTemplate* st = SoundTemplate::Tem(soundKey);
    if (!st) {
        engine::Debug::LogWarning(kNotFoundKey, soundKey);
        return;
    }
    PlaySoundEffect(soundKey, st->Delay, st->IsLoop, st->Volume, true, st);
}

int Common::PlaySoundEffectByInterval(const std::string& soundKey, float interval) {
    const SoundTemplate* st = SoundTemplate::Tem(soundKey);
    if (!st) {
        engine::Debug::Log(kNotFoundKey, soundKey);
        return -1;
    }
    return PlaySoundEffectByInterval(soundKey, interval, st->Delay, st->IsLoop, st->Volume);
}

int Common::PlaySoundEffectByInterval(const std::string& soundKey, float interval, float delay, bool isLoop,
                                      float volume) {
    InstallSoundReset();
    const float now = Now();
    auto it = mSoundLastPlayTime.find(soundKey);
    // A last play at 10.0 with an interval of 0.5 refuses 10.5 and lets 10.6 through. Refused
    // calls return before the time is stored, so frequent calls don't push the window ahead.
    if (it != mSoundLastPlayTime.end() && !(now > it->second + interval)) return -1;
    mSoundLastPlayTime[soundKey] = now;
    return PlaySoundEffect(soundKey, delay, isLoop, volume, false, nullptr);
}

void Common::StopSoundEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    // The entry stays after stopping, so LastSoundId still answers with this id.
    if (it != s_soundIds.end()) StopSoundEffect(it->second);
}

void Common::StopSoundEffect(int soundId) { QDSound2D::StopEffect(soundId); }

bool Common::IsPlaySoundEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    return it != s_soundIds.end() && IsPlaySoundEffect(it->second);
}

bool Common::IsPlaySoundEffect(int soundId) { return QDSound2D::IsPlaying(soundId); }

void Common::PauseEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    if (it != s_soundIds.end()) PauseEffect(it->second);
}

void Common::PauseEffect(int soundId) { QDSound2D::PauseEffect(soundId); }

void Common::ResumeEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    if (it != s_soundIds.end()) ResumeEffect(it->second);
}

void Common::ResumeEffect(int soundId) { QDSound2D::ResumeEffect(soundId); }

QDSound2D::PlayingEffectInfo* Common::FindSound(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    return it != s_soundIds.end() ? FindSound(it->second) : nullptr;
}

QDSound2D::PlayingEffectInfo* Common::FindSound(int soundId) { return QDSound2D::FindEffect(soundId); }

int Common::LastSoundId(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    return it != s_soundIds.end() ? it->second : -1;
}

void Common::PlaySoundEffect3D(engine::GameObject* go, const std::string& soundKey, bool isloop, float minDis,
                               float maxDis, float volume, float delay, int audioSourceIndex) {
    if (!go) return;
    if (audioSourceIndex < 0) {
        engine::Debug::LogError("PlaySoundEffect3D: negative audio source index for " + soundKey);
        return;
    }
    std::vector<engine::AudioSource*> sources = go->GetComponents<engine::AudioSource>();
    engine::AudioSource* source = nullptr;
    bool added = false;
    // With two sources on the object, index 1 uses the second and index 2 adds a third.
    if (static_cast<size_t>(audioSourceIndex) < sources.size()) {
        source = sources[static_cast<size_t>(audioSourceIndex)];
    } else {
        source = go->AddComponent<engine::AudioSource>();
        // Keeps the new source from starting by itself; Play below starts it with the wanted
        // delay.
        source->SetPlayOnAwake(false);
        added = true;
    }
    const SoundTemplate* st = SoundTemplate::Tem(soundKey);
    if (!st) {
        engine::Debug::Log(kNotFoundKey, soundKey);
        return;
    }
    const int pick = QDUtils::RandomInt(PartCount(st->Name, ':'));
    engine::AudioClip* clip = engine::AudioClip::Load(std::string(PartAt(st->Name, ':', pick)));
    // A source made here is fully positional; a source set up in the scene keeps its blend.
    if (added) source->SetSpatialBlend(1.0f);
    source->SetClip(clip);
    source->SetLoop(isloop);
    source->SetVolume(volume);
    // Unlike the blend, the loop, volume, roll-off and distances are overwritten on a source from
    // the scene too.
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetMinDistance(minDis);
    source->SetMaxDistance(maxDis);
    source->Play(delay);
}

void Common::PlaySoundEffect3D(engine::GameObject* go, const std::string& soundKey, int audioSourceIndex) {
    const SoundTemplate* st = SoundTemplate::Tem(soundKey);
    if (!st) {
        engine::Debug::Log(kNotFoundKey, soundKey);
        return;
    }
    PlaySoundEffect3D(go, soundKey, st->IsLoop, 1.0f, 500.0f, st->Volume, st->Delay, audioSourceIndex);
}

void Common::StopSoundEffect3D(engine::GameObject* go, int audioSourceIndex) {
    if (!go) return;
    std::vector<engine::AudioSource*> sources = go->GetComponents<engine::AudioSource>();
    if (audioSourceIndex == -1) {
        for (engine::AudioSource* s : sources) s->Stop();
    } else if (audioSourceIndex >= 0 && static_cast<size_t>(audioSourceIndex) < sources.size()) {
        sources[static_cast<size_t>(audioSourceIndex)]->Stop();
    }
}

engine::ParticleSystem* Common::ShowParticles(const std::string& name, engine::GameObject* parent, float destroyDelay,
                                              bool isSoundEffect) {
    engine::GameObject* go = parent ? QDUtils::InstantiatePrefab(name, parent, true) : QDUtils::InstantiatePrefab(name);
    if (!go) return nullptr;
    // May be null; the timed destruction and the sound still go ahead, and just the result
    // reflects it.
    engine::ParticleSystem* particles = go->GetComponent<engine::ParticleSystem>();
    if (destroyDelay > 0.0f) {
        // The timed destruction belongs to the effect components; it is added by type name.
        const engine::TypeInfo* type = engine::TypeRegistry::Find("QDAutoDestroy");
        engine::Component* c = type ? go->AddComponent(*type) : nullptr;
        const engine::FieldEntry* delayField = type ? type->FindField("Delay") : nullptr;
        if (c && delayField) {
            // The delay is set through the reflected field as JSON, so the effect component's
            // class isn't needed here at compile time.
            delayField->set(c, nlohmann::json(destroyDelay));
        } else {
            engine::Debug::LogError("ShowParticles: the component type QDAutoDestroy is not registered; " + name +
                                    " is kept");
        }
    }
    if (isSoundEffect) {
        const size_t slash = name.find_last_of('/');
        // A name of "Effects/Hit/Spark" plays "Particles:Spark", with that key's own exclusions; a
        // key without a row just logs a warning.
        PlaySoundEffect("Particles:" + (slash == std::string::npos ? name : name.substr(slash + 1)));
    }
    return particles;
}

// ==== end of sound effects ===================================================

}  // namespace NORVA
