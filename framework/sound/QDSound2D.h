#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class AudioClip;
class AudioSource;
class AudioListener;
}  // namespace engine

namespace NORVA {

// The game's single non-positional sound player, a component on the
// persistent service holder. It owns one looping music source, plays sound
// effects on further sources addressed by ids (from 1025, never reused),
// keeps two pooled effect sources for reuse, destroys surplus finished
// sources in a clean-up once a second, plays one-shots over the music source
// and keeps the global mute setting in the preference store.
//
// Every public operation is static and acts on the live player; without one
// it does nothing or returns its default (-1, false, null). Times are real
// seconds since start-up (unscaled).
class QDSound2D : public engine::Script {
    ENGINE_TYPE(QDSound2D, engine::Script)
public:
    static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
    static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;

    // One effect source and the bookkeeping of its last start.
    struct PlayingEffectInfo {
        engine::Ref<engine::AudioSource> Source;
        float StartTime = 0.0f;  // real time of the start call (not the end of the delay)
        bool IsInPool = false;   // pooled records are never destroyed
        int KeyEffectId = 0;     // the id the record is stored under
        bool IsPause = false;    // paused through PauseEffect
    };

    using OnMuteDelegate = engine::Event<void(bool)>;

    // Resource folder prefixed to every clip name ("Audio/" in the game).
    static std::string audioClipPathPrefix;
    // Raised with the new state whenever Mute is set.
    static OnMuteDelegate OnMuteCallback;

    QDSound2D() = default;
    ~QDSound2D() override;

    // The live player, or null.
    static QDSound2D* Instance();
    static const std::string& LastPlayingBgMusicName();

    // Preference int "isSound2DMute" == 1. Setting saves at once, sets the
    // global listener volume (0 muted, else 1) and raises OnMuteCallback;
    // works without a player.
    static bool GetMute();
    static void SetMute(bool mute);

    // Music by name (below audioClipPathPrefix); the name of the current music does nothing.
    static void PlayBackgroundMusic(const std::string& audioClip, float volume);
    static void PlayBackgroundMusic(engine::AudioClip* audioClip, float volume);
    static void PauseBackgroundMusic();
    static void ResumeBackgroundMusic();

    // Starts an effect; returns its id, or -1 (missing clip, no player).
    static int PlayEffect(std::string_view audioClip, bool loop = false, float volume = 1.0f, float delay = 0.0f);
    static int PlayEffect(engine::AudioClip* audioClip, bool loop = false, float volume = 1.0f, float delay = 0.0f);
    // Plays once over the music source; no id.
    static void PlayEffectOneShot(std::string_view audioClip, float volume = 1.0f);
    static void PlayEffectOneShot(engine::AudioClip* audioClip, float volume = 1.0f);

    static void StopEffect(int effectId);
    static void StopAllEffect();
    static bool IsPlaying(int effectId);
    static void PauseEffect(int effectId);
    static void ResumeEffect(int effectId);
    // The record of the id, or null. The pointer is valid until the next
    // start, stop or clean-up of the player.
    static PlayingEffectInfo* FindEffect(int effectId);

    static void CreateAudioListener();
    static void RemoveAudioListener();

    // For tests and diagnostics.
    static int EffectRecordCount();
    static engine::AudioListener* GetAudioListener();
    static engine::AudioSource* GetBackgroundSource();

    // The once-a-second clean-up of surplus finished sources (scheduled by name).
    void CheckEffectSources();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void InstallReset();
    PlayingEffectInfo* Find(int effectId);
    void DestroyRecordSource(PlayingEffectInfo& info);

    static inline engine::Ref<QDSound2D> s_instance;
    static inline std::string s_lastPlayingBgMusicName;

    engine::Ref<engine::AudioListener> m_audioListener;
    engine::Ref<engine::AudioSource> m_bgAudioSource;
    int m_lastEffectId = 1024;
    // Effect records in insertion order (the dictionary's walking order).
    std::vector<PlayingEffectInfo> m_allEffectDict;
};

}  // namespace NORVA
