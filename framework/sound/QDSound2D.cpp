/*
 * Plays music, sound effects and one-shots through engine audio sources on one player object.
 * Awake claims the shared instance and adds the looping music source, Start schedules the
 * clean-up, and the static calls look that instance up each time. An effect start takes over a
 * finished source or adds a new one, and its record in m_allEffectDict carries the id by which the
 * stop, pause and query calls find it. Pooled sources stay for reuse, while surplus ones go when
 * stopped or in the clean-up. The mute state lives in the preferences and so outlasts the player.
 */
#include "framework/sound/QDSound2D.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace NORVA {
namespace {

constexpr const char* kMuteKey = "isSound2DMute";

float Now() { return engine::Time::RealtimeSinceStartup(); }

// Callers treat a null result as a missing clip. The path buffer is shared by all calls, so two
// threads must not load by name at the same time.
engine::AudioClip* LoadClip(std::string_view name) {
    static std::string path;  // kept, so a clip found by name builds no new string
    path.assign(QDSound2D::audioClipPathPrefix).append(name);
    return engine::AudioClip::Load(path);
}

}  // namespace

std::string QDSound2D::audioClipPathPrefix;
QDSound2D::OnMuteDelegate QDSound2D::OnMuteCallback;

ENGINE_IMPLEMENT_TYPE(QDSound2D)

void QDSound2D::Reflect(engine::TypeBuilder<QDSound2D>& b) {
    b.Method("CheckEffectSources", &QDSound2D::CheckEffectSources);
}

QDSound2D::~QDSound2D() = default;

// Process-wide state back to its start-up values on an engine reset (tests
// and restarts); the player itself goes with the world.
void QDSound2D::InstallReset() {
    // Both Awake and SetMute come through here, since muting works before a player exists. The
    // flag keeps the handler from being added twice.
    static bool s_installed = false;
    if (s_installed) return;
    s_installed = true;
    engine::Player::AddResetHandler([] {
        audioClipPathPrefix.clear();
        OnMuteCallback.Clear();
        s_lastPlayingBgMusicName.clear();
    });
}

QDSound2D* QDSound2D::Instance() { return s_instance.Get(); }

const std::string& QDSound2D::LastPlayingBgMusicName() { return s_lastPlayingBgMusicName; }

void QDSound2D::Awake() {
    InstallReset();
    engine::AudioMixer::Install();
    // A second player stops here while the first is alive, so it adds no listener or music source.
    // Start and OnDestroy make the same test.
    if (s_instance.Get()) return;
    s_instance = this;
    if (!m_audioListener.Get()) m_audioListener = GetGameObject()->AddComponent<engine::AudioListener>();
    // The stored mute setting is applied now, before anything can play through the new music
    // source.
    engine::AudioListener::SetVolume(GetMute() ? 0.0f : 1.0f);
    engine::AudioSource* bg = GetGameObject()->AddComponent<engine::AudioSource>();
    bg->SetLoop(true);
    bg->SetPlayOnAwake(false);
    m_bgAudioSource = bg;
}

void QDSound2D::Start() {
    if (s_instance.Get() != this) return;
    // The method is found by the name given in Reflect, so renaming it means changing both
    // strings.
    InvokeRepeating("CheckEffectSources", 1.0f, 1.0f);
}

void QDSound2D::OnDestroy() {
    if (s_instance.Get() != this) return;
    // The player's sources go with its object; a stopped source keeps no record.
    m_allEffectDict.clear();
}

// ---- Mute -------------------------------------------------------------------

bool QDSound2D::GetMute() { return engine::PlayerPrefs::GetInt(kMuteKey, 0) == 1; }

// The state is saved and the volume set before the callback runs, so a listener that calls GetMute
// already reads the new value. Setting the same state again still raises the callback.
void QDSound2D::SetMute(bool mute) {
    InstallReset();
    engine::PlayerPrefs::SetInt(kMuteKey, mute ? 1 : 0);
    engine::PlayerPrefs::Save();
    engine::AudioListener::SetVolume(mute ? 0.0f : 1.0f);
    OnMuteCallback.Invoke(mute);
}

// ---- Music ------------------------------------------------------------------

void QDSound2D::PlayBackgroundMusic(const std::string& audioClip, float volume) {
    if (!Instance()) return;
    if (audioClip == s_lastPlayingBgMusicName) return;
    engine::AudioClip* clip = LoadClip(audioClip);
    if (!clip) {
        engine::Debug::Log("QDSound2D: not found audio clip " + audioClip);
        return;
    }
    // The name is kept only once its clip is found. A missing clip leaves both the current music
    // and its name as they were.
    s_lastPlayingBgMusicName = audioClip;
    PlayBackgroundMusic(clip, volume);
}

void QDSound2D::PlayBackgroundMusic(engine::AudioClip* audioClip, float volume) {
    QDSound2D* self = Instance();
    if (!self) return;
    engine::AudioSource* bg = self->m_bgAudioSource.Get();
    if (!bg) return;
    bg->Stop();
    bg->SetClip(audioClip);
    bg->SetVolume(volume);
    bg->Play();
}

void QDSound2D::PauseBackgroundMusic() {
    QDSound2D* self = Instance();
    if (!self) return;
    if (engine::AudioSource* bg = self->m_bgAudioSource.Get()) bg->Pause();
}

void QDSound2D::ResumeBackgroundMusic() {
    QDSound2D* self = Instance();
    if (!self) return;
    if (engine::AudioSource* bg = self->m_bgAudioSource.Get()) bg->Play();
}

// ---- Effects ----------------------------------------------------------------

int QDSound2D::PlayEffect(std::string_view audioClip, bool loop, float volume, float delay) {
    if (!Instance()) return -1;
    engine::AudioClip* clip = LoadClip(audioClip);
    if (!clip) {
        engine::Debug::LogWarning("QDSound2D: not found audio clip ", audioClip);
        return -1;
    }
    return PlayEffect(clip, loop, volume, delay);
}

// Every successful start gets a new id, even on a reused source. The old id then finds no record,
// so a late StopEffect with it cannot stop the new sound.
int QDSound2D::PlayEffect(engine::AudioClip* audioClip, bool loop, float volume, float delay) {
    QDSound2D* self = Instance();
    if (!self || !audioClip) return -1;
    const float now = Now();
    auto& records = self->m_allEffectDict;

    // Reuse the first finished record whose start is old enough.
    PlayingEffectInfo info;
    bool reused = false;
    for (size_t i = 0; i < records.size(); ++i) {
        PlayingEffectInfo& r = records[i];
        engine::AudioSource* src = r.Source.Get();
        // Paused records are passed over, as are those started 0.1 seconds ago or less. A source
        // started at 5.00 is not taken at 5.05, but can be at 5.20 if it has finished.
        if (!src || src->IsPlaying() || r.IsPause || !(now - r.StartTime > EFFECT_MIN_PLAY_TIME)) continue;
        // The record is copied before the erase, because r refers into the vector and the erase
        // shifts or ends what it points at. It goes back in at the end of the list under its new
        // id.
        info = r;
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
        reused = true;
        break;
    }
    if (!reused) {
        engine::AudioSource* src = self->GetGameObject()->AddComponent<engine::AudioSource>();
        src->SetPlayOnAwake(false);
        info.Source = src;
        info.IsPause = false;
        // The count is taken before the new record is added. With 0 or 1 records the source joins
        // the pool; with 2 it is surplus. A reused record keeps the flag it was created with.
        info.IsInPool = static_cast<int>(records.size()) < EFFECT_SOURCE_POOL_SIZE;
    }
    info.StartTime = now;
    info.KeyEffectId = ++self->m_lastEffectId;

    engine::AudioSource* src = info.Source.Get();
    src->SetLoop(loop);
    src->SetClip(audioClip);
    src->SetVolume(volume);
    src->Play(delay);
    records.push_back(info);
    return info.KeyEffectId;
}

void QDSound2D::PlayEffectOneShot(std::string_view audioClip, float volume) {
    if (!Instance()) return;
    engine::AudioClip* clip = LoadClip(audioClip);
    if (!clip) {
        engine::Debug::LogWarning("QDSound2D: not found audio clip ", audioClip);
        return;
    }
    PlayEffectOneShot(clip, volume);
}

// The clip gets no record, so StopEffect and StopAllEffect do not reach it.
void QDSound2D::PlayEffectOneShot(engine::AudioClip* audioClip, float volume) {
    QDSound2D* self = Instance();
    if (!self || !audioClip) return;
    if (engine::AudioSource* bg = self->m_bgAudioSource.Get()) bg->PlayOneShot(audioClip, volume);
}

// The result points into the vector, so it must not be kept across a call that adds or erases
// records.
QDSound2D::PlayingEffectInfo* QDSound2D::Find(int effectId) {
    for (PlayingEffectInfo& r : m_allEffectDict)
        if (r.KeyEffectId == effectId) return &r;
    return nullptr;
}

// Leaves the record itself in the list with an empty source; callers erase it straight afterwards.
void QDSound2D::DestroyRecordSource(PlayingEffectInfo& info) {
    if (engine::AudioSource* src = info.Source.Get()) engine::Object::Destroy(src);
    info.Source.Reset();
}

void QDSound2D::StopEffect(int effectId) {
    QDSound2D* self = Instance();
    // Covers the -1 that a failed PlayEffect returns, so callers can pass its result on unchecked.
    if (!self || effectId < 0) return;
    auto& records = self->m_allEffectDict;
    for (size_t i = 0; i < records.size(); ++i) {
        PlayingEffectInfo& r = records[i];
        if (r.KeyEffectId != effectId) continue;
        // Clearing the flag matters for a pooled record that was paused: with it set, PlayEffect
        // would keep passing over the source.
        r.IsPause = false;
        if (engine::AudioSource* src = r.Source.Get()) {
            src->Stop();
            src->SetClip(nullptr);
        }
        // A pooled record stays in the list under its id until a later start takes it over. A
        // surplus one loses its source and record at once.
        if (!r.IsInPool) {
            self->DestroyRecordSource(r);
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void QDSound2D::StopAllEffect() {
    QDSound2D* self = Instance();
    if (!self) return;
    auto& records = self->m_allEffectDict;
    for (PlayingEffectInfo& r : records) {
        r.IsPause = false;
        if (engine::AudioSource* src = r.Source.Get()) {
            src->Stop();
            src->SetClip(nullptr);
        }
    }
    // Walking from the back keeps the remaining indexes right, since an erase moves only the
    // records behind it.
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i].IsInPool) continue;
        self->DestroyRecordSource(records[i]);
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool QDSound2D::IsPlaying(int effectId) {
    QDSound2D* self = Instance();
    if (!self) return false;
    PlayingEffectInfo* r = self->Find(effectId);
    if (!r) return false;
    engine::AudioSource* src = r->Source.Get();
    return src && src->IsPlaying();
}

void QDSound2D::PauseEffect(int effectId) {
    QDSound2D* self = Instance();
    if (!self) return;
    PlayingEffectInfo* r = self->Find(effectId);
    if (!r) return;
    if (engine::AudioSource* src = r->Source.Get()) src->Pause();
    // The flag holds the source for a later resume: neither PlayEffect nor the clean-up touches a
    // record while it is set.
    r->IsPause = true;
}

void QDSound2D::ResumeEffect(int effectId) {
    QDSound2D* self = Instance();
    if (!self) return;
    PlayingEffectInfo* r = self->Find(effectId);
    if (!r) return;
    if (engine::AudioSource* src = r->Source.Get()) src->Play();
    r->IsPause = false;
}

QDSound2D::PlayingEffectInfo* QDSound2D::FindEffect(int effectId) {
    QDSound2D* self = Instance();
    return self ? self->Find(effectId) : nullptr;
}

void QDSound2D::CheckEffectSources() {
    auto& records = m_allEffectDict;
    // A record whose source was destroyed from outside can never play again.
    for (size_t i = records.size(); i-- > 0;)
        if (!records[i].Source.Get()) records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    // With two records or fewer nothing is destroyed, even if one of them is a finished surplus
    // source.
    if (records.size() < 3) return;
    const float now = Now();
    for (size_t i = records.size(); i-- > 0;) {
        PlayingEffectInfo& r = records[i];
        // The source can be used without a null test here because the pass above has just removed
        // every record that lost its source.
        if (r.IsInPool || r.IsPause || r.Source.Get()->IsPlaying()) continue;
        if (!(now - r.StartTime > EFFECT_MIN_PLAY_TIME)) continue;
        DestroyRecordSource(r);
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- Listener and diagnostics -------------------------------------------------

void QDSound2D::CreateAudioListener() {
    QDSound2D* self = Instance();
    if (!self || self->m_audioListener.Get()) return;
    self->m_audioListener = self->GetGameObject()->AddComponent<engine::AudioListener>();
}

void QDSound2D::RemoveAudioListener() {
    QDSound2D* self = Instance();
    if (!self) return;
    if (engine::AudioListener* l = self->m_audioListener.Get()) engine::Object::Destroy(l);
    // The reference is emptied at once, so CreateAudioListener can add a new listener right after
    // this call.
    self->m_audioListener.Reset();
}

int QDSound2D::EffectRecordCount() {
    QDSound2D* self = Instance();
    return self ? static_cast<int>(self->m_allEffectDict.size()) : 0;
}

engine::AudioListener* QDSound2D::GetAudioListener() {
    QDSound2D* self = Instance();
    return self ? self->m_audioListener.Get() : nullptr;
}

engine::AudioSource* QDSound2D::GetBackgroundSource() {
    QDSound2D* self = Instance();
    return self ? self->m_bgAudioSource.Get() : nullptr;
}

}  // namespace NORVA
