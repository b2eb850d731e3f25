/*
 * Exercises QDSound2D through its static functions and checks the ids, effect records and audio
 * sources they leave behind, with AudioMixer's log as the witness of what was really started. A
 * test creates the player on one host object, plays sounds, and moves the clock in fixed frames
 * where age, delay or clean-up matters. Each effect has a record tied to an AudioSource; two
 * records form a pool that survives stops and clean-ups, while surplus ones are dropped. Music has
 * a separate source, which is why the source count is one above the number of effects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "framework/sound/QDSound2D.h"
#include "fixtures/EngineTest.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::GameObject;
using engine::Player;
using engine::Time;
using NORVA::QDSound2D;

namespace {

// A thirty-second of a second is exact in binary, so frame times add up without rounding: 16 steps
// make 0.5 s and 36 make 1.125 s.
constexpr float kDt = 1.0f / 32.0f;

// The argument is an absolute time, not a duration, so a call for a moment already reached does
// nothing. The 1e-9 slack stops a tiny rounding shortfall from costing one more frame.
void StepTo(double seconds) {
    while (Time::RealtimeAsDouble() < seconds - 1e-9) Player::Step(kDt);
}

class SoundPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // In-memory preferences keep the mute tests from depending on, or changing, values stored
        // on disk.
        engine::PlayerPrefs::OpenInMemory();
        // The data folder is shared by the whole process, so the old one is remembered and put
        // back in TearDown.
        mPrevData = engine::Application::DataFolder();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::SetDataFolder(mPrevData);
    }

    // Run this before SourceCount, which dereferences mHost.
    QDSound2D* MakePlayer() {
        mHost = GameObject::Create("_NVLibraryHost_");
        return mHost->AddComponent<QDSound2D>();
    }
    int SourceCount() const { return static_cast<int>(mHost->GetComponents<AudioSource>().size()); }

    GameObject* mHost = nullptr;
    std::filesystem::path mPrevData;
};

TEST_F(SoundPlayerTest, CreationAddsListenerAndMusicSource) {
    QDSound2D* p = MakePlayer();
    EXPECT_EQ(QDSound2D::Instance(), p);
    ASSERT_NE(QDSound2D::GetAudioListener(), nullptr);
    AudioSource* bg = QDSound2D::GetBackgroundSource();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->GetLoop());
    EXPECT_FALSE(bg->GetPlayOnAwake());
    // Only the music source exists at this point; sources for effects appear when effects are
    // played.
    EXPECT_EQ(SourceCount(), 1);

    // A second player stays inert.
    auto* second = GameObject::Create("Other")->AddComponent<QDSound2D>();
    EXPECT_EQ(QDSound2D::Instance(), p);
    EXPECT_EQ(second->GetGameObject()->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_EQ(engine::AudioListener::ActiveCount(), 1);
}

// Ids from 1025; three starts in one frame take three sources, the first two
// pooled; the clean-up destroys the ended surplus source and keeps the pool.
TEST_F(SoundPlayerTest, PoolAndCleanUpTimeline) {
    MakePlayer();
    AudioClip* clip = AudioClip::Create("blip", 0.25f);
    // No frame passes between the three starts, so none of the earlier effects has ended and no
    // source can be taken over. Each call needs a new one.
    const int a = QDSound2D::PlayEffect(clip, false, 1.0f, 0.0f);
    const int b = QDSound2D::PlayEffect(clip, false, 1.0f, 0.0f);
    const int c = QDSound2D::PlayEffect(clip, false, 1.0f, 0.0f);
    EXPECT_EQ(a, 1025);
    EXPECT_EQ(b, 1026);
    EXPECT_EQ(c, 1027);
    EXPECT_TRUE(QDSound2D::FindEffect(a)->IsInPool);
    EXPECT_TRUE(QDSound2D::FindEffect(b)->IsInPool);
    EXPECT_FALSE(QDSound2D::FindEffect(c)->IsInPool);
    // One music source plus three effect sources.
    EXPECT_EQ(SourceCount(), 4);

    // The clips last 0.25 s, so all three are over, yet their records remain: ending a sound does
    // not remove its record, only the clean-up does.
    StepTo(0.5);  // all ended, the clean-up has not run yet
    EXPECT_FALSE(QDSound2D::IsPlaying(c));
    EXPECT_EQ(QDSound2D::EffectRecordCount(), 3);
    StepTo(1.125);  // first clean-up: one second after the player's first frame
    EXPECT_EQ(QDSound2D::EffectRecordCount(), 2);
    EXPECT_EQ(QDSound2D::FindEffect(c), nullptr);
    EXPECT_NE(QDSound2D::FindEffect(a), nullptr);
    // The surplus source went with its record, leaving music and the two pooled sources.
    EXPECT_EQ(SourceCount(), 3);

    // With two records the clean-up removes nothing.
    StepTo(3.5);
    EXPECT_EQ(QDSound2D::EffectRecordCount(), 2);
}

// A source may be taken over only if its effect has ended and began more than 0.1 s ago. The clip
// lasts one frame, so here the age decides, not the length of the sound.
TEST_F(SoundPlayerTest, ReuseWaitsForTheMinimumPlayTimeAndTheDelay) {
    MakePlayer();
    AudioClip* shortClip = AudioClip::Create("tick", 1.0f / 32.0f);
    const int a = QDSound2D::PlayEffect(shortClip, false, 1.0f, 0.0f);
    // Keeps hold of the source itself, because a's record is gone by the time the comparison with
    // c is made.
    engine::Ref<AudioSource> aSource = QDSound2D::FindEffect(a)->Source;
    StepTo(0.0625);  // a ended, but started less than 0.1 s ago
    ASSERT_FALSE(QDSound2D::IsPlaying(a));
    const int b = QDSound2D::PlayEffect(shortClip, false, 1.0f, 0.0f);
    EXPECT_FALSE(QDSound2D::FindEffect(b)->Source == aSource);
    EXPECT_EQ(SourceCount(), 3);

    // Five frames in, a is 0.15625 s old, but b, started at 0.0625, is only 0.09375 s old. So a's
    // source is the only candidate, and the count stays at three.
    StepTo(0.15625);  // a's start is now more than 0.1 s back: its source is taken, with a new id
    const int c = QDSound2D::PlayEffect(shortClip, false, 1.0f, 0.0f);
    EXPECT_EQ(c, 1027);
    EXPECT_TRUE(QDSound2D::FindEffect(c)->Source == aSource);
    // Taking over the source replaces the record, so the old id no longer finds anything and
    // cannot be used to control the new sound.
    EXPECT_EQ(QDSound2D::FindEffect(a), nullptr);
    EXPECT_FALSE(QDSound2D::IsPlaying(a));
    EXPECT_EQ(SourceCount(), 3);

    // A delayed effect is playing during its delay and is not taken.
    StepTo(0.5);
    const int d = QDSound2D::PlayEffect(shortClip, false, 1.0f, 1.0f);
    // By now d is 0.25 s old, past the minimum age, but its sound is not due until 1.5 s. Counting
    // the delay as playing is what protects its source.
    StepTo(0.75);
    EXPECT_TRUE(QDSound2D::IsPlaying(d));
    const int e = QDSound2D::PlayEffect(shortClip, false, 1.0f, 0.0f);
    EXPECT_FALSE(QDSound2D::FindEffect(e)->Source == QDSound2D::FindEffect(d)->Source);
    EXPECT_NE(QDSound2D::FindEffect(d), nullptr);
}

// At 0.5 s the paused effect is not playing and is older than 0.1 s, so it would pass both reuse
// conditions. Its pause flag has to exclude it, or a later ResumeEffect would find its source
// playing something else.
TEST_F(SoundPlayerTest, PausedEffectsAreNotPlayingAndNeverReused) {
    MakePlayer();
    AudioClip* clip = AudioClip::Create("loop", 1.0f);
    const int a = QDSound2D::PlayEffect(clip, true, 1.0f, 0.0f);
    QDSound2D::PauseEffect(a);
    EXPECT_FALSE(QDSound2D::IsPlaying(a));
    EXPECT_TRUE(QDSound2D::FindEffect(a)->IsPause);
    StepTo(0.5);
    const int b = QDSound2D::PlayEffect(clip, false, 1.0f, 0.0f);
    EXPECT_NE(QDSound2D::FindEffect(a), nullptr);
    EXPECT_FALSE(QDSound2D::FindEffect(b)->Source == QDSound2D::FindEffect(a)->Source);
    QDSound2D::ResumeEffect(a);
    EXPECT_TRUE(QDSound2D::IsPlaying(a));
    EXPECT_FALSE(QDSound2D::FindEffect(a)->IsPause);
}

TEST_F(SoundPlayerTest, StopsKeepOnlyThePool) {
    MakePlayer();
    QDSound2D::PlayBackgroundMusic(AudioClip::Create("music", 30.0f), 1.0f);
    AudioClip* clip = AudioClip::Create("loop", 1.0f);
    std::vector<int> ids;
    // The first two ids are pooled and the last two are surplus. Looping keeps all four playing
    // until they are stopped.
    for (int i = 0; i < 4; ++i) ids.push_back(QDSound2D::PlayEffect(clip, true, 1.0f, 0.0f));

    QDSound2D::StopEffect(-1);  // ignored
    QDSound2D::StopEffect(9999);
    EXPECT_EQ(QDSound2D::EffectRecordCount(), 4);

    QDSound2D::StopEffect(ids[3]);  // not pooled: gone
    EXPECT_EQ(QDSound2D::FindEffect(ids[3]), nullptr);
    QDSound2D::StopEffect(ids[0]);  // pooled: kept, stopped, clip cleared
    ASSERT_NE(QDSound2D::FindEffect(ids[0]), nullptr);
    EXPECT_FALSE(QDSound2D::IsPlaying(ids[0]));
    EXPECT_EQ(QDSound2D::FindEffect(ids[0])->Source->GetClip(), nullptr);

    // A paused surplus effect is dropped by StopAllEffect as well, so pausing does not shield a
    // record from it.
    QDSound2D::PauseEffect(ids[2]);
    QDSound2D::StopAllEffect();
    EXPECT_EQ(QDSound2D::EffectRecordCount(), 2);
    EXPECT_NE(QDSound2D::FindEffect(ids[0]), nullptr);
    EXPECT_NE(QDSound2D::FindEffect(ids[1]), nullptr);
    EXPECT_FALSE(QDSound2D::IsPlaying(ids[1]));
    EXPECT_TRUE(QDSound2D::GetBackgroundSource()->IsPlaying());
    // Let a frame pass before counting, so that sources being destroyed have left the host. What
    // remains is music plus the pool.
    Player::Step(kDt);
    EXPECT_EQ(SourceCount(), 3);
}

TEST_F(SoundPlayerTest, MusicByName) {
    MakePlayer();
    QDSound2D::audioClipPathPrefix = "Audio/";
    QDSound2D::PlayBackgroundMusic("BGM_001", 0.5f);
    AudioSource* bg = QDSound2D::GetBackgroundSource();
    EXPECT_TRUE(bg->IsPlaying());
    EXPECT_EQ(bg->GetClip()->GetName(), "BGM_001");
    EXPECT_FLOAT_EQ(bg->GetVolume(), 0.5f);
    EXPECT_EQ(QDSound2D::LastPlayingBgMusicName(), "BGM_001");

    // The same name does nothing, even while paused or at another volume.
    QDSound2D::PauseBackgroundMusic();
    QDSound2D::PlayBackgroundMusic("BGM_001", 1.0f);
    EXPECT_FALSE(bg->IsPlaying());
    EXPECT_FLOAT_EQ(bg->GetVolume(), 0.5f);
    QDSound2D::ResumeBackgroundMusic();
    EXPECT_TRUE(bg->IsPlaying());

    // A missing name logs and leaves the music alone.
    QDSound2D::PlayBackgroundMusic("nothing", 1.0f);
    // Missing music is reported at Log level, while missing effects and one-shots are reported as
    // warnings.
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Log, "QDSound2D: not found audio clip nothing"), 1);
    EXPECT_EQ(bg->GetClip()->GetName(), "BGM_001");
    EXPECT_TRUE(bg->IsPlaying());

    QDSound2D::PlayBackgroundMusic("BGM_002", 1.0f);
    EXPECT_EQ(bg->GetClip()->GetName(), "BGM_002");
    // One start in total shows that neither the repeated request, the resume nor the failed lookup
    // restarted the first track.
    EXPECT_EQ(AudioMixer::CountStarts("BGM_001"), 1);
    EXPECT_EQ(AudioMixer::CountStarts("BGM_002"), 1);
}

TEST_F(SoundPlayerTest, EffectsAndOneShotsByName) {
    MakePlayer();
    QDSound2D::audioClipPathPrefix = "Audio/";
    const int id = QDSound2D::PlayEffect("button", false, 0.5f, 0.0f);
    EXPECT_EQ(id, 1025);
    // The logged path is the prefix joined directly to the name, so the prefix has to bring its
    // own slash.
    EXPECT_EQ(AudioMixer::Log().back().clipPath, "Audio/button");
    EXPECT_FLOAT_EQ(AudioMixer::Log().back().volume, 0.5f);

    EXPECT_EQ(QDSound2D::PlayEffect("nothing", false, 1.0f, 0.0f), -1);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "QDSound2D: not found audio clip nothing"), 1);

    QDSound2D::PlayEffectOneShot("camera", 0.8f);
    const engine::AudioLogEntry& shot = AudioMixer::Log().back();
    EXPECT_TRUE(shot.oneShot);
    EXPECT_EQ(shot.sourceName, "_NVLibraryHost_");
    // The single record belongs to the button effect; a one-shot gets neither a record nor an id,
    // so the effect functions cannot stop it.
    EXPECT_EQ(QDSound2D::EffectRecordCount(), 1);
    QDSound2D::PlayEffectOneShot("nothing", 1.0f);
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Warning, "QDSound2D: not found audio clip nothing"), 2);
    QDSound2D::StopAllEffect();
    EXPECT_EQ(AudioMixer::PlayingCount(), 1);  // the one-shot plays on
}

TEST_F(SoundPlayerTest, MutePreference) {
    // Set before the player exists, because creating the player is what applies the saved value to
    // the listener volume.
    engine::PlayerPrefs::SetInt("isSound2DMute", 1);
    MakePlayer();
    EXPECT_TRUE(QDSound2D::GetMute());
    EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.0f);

    std::vector<bool> heard;
    auto token = QDSound2D::OnMuteCallback.Add([&](bool m) { heard.push_back(m); });
    QDSound2D::SetMute(false);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSound2DMute", -1), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 1.0f);
    QDSound2D::SetMute(false);  // the same value still saves and notifies
    QDSound2D::SetMute(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.0f);
    // The callback captures the local vector by reference and the callback list is static, so it
    // must be removed before this test returns.
    QDSound2D::OnMuteCallback.Remove(token);

    // Written straight to the preferences, without SetMute, which shows that GetMute reads the
    // stored value instead of a cached flag.
    engine::PlayerPrefs::SetInt("isSound2DMute", 2);  // only 1 means muted
    EXPECT_FALSE(QDSound2D::GetMute());
}

// With no player, ids come back as -1, lookups as null, and the other sound calls do nothing. The
// empty mixer log confirms that nothing was started.
TEST_F(SoundPlayerTest, WithoutAPlayer) {
    EXPECT_EQ(QDSound2D::Instance(), nullptr);
    EXPECT_EQ(QDSound2D::PlayEffect(AudioClip::Create("x", 1.0f), false, 1.0f, 0.0f), -1);
    EXPECT_EQ(QDSound2D::PlayEffect("button", false, 1.0f, 0.0f), -1);
    EXPECT_EQ(QDSound2D::FindEffect(1025), nullptr);
    EXPECT_FALSE(QDSound2D::IsPlaying(1025));
    QDSound2D::StopEffect(1025);
    QDSound2D::StopAllEffect();
    QDSound2D::PlayBackgroundMusic("BGM_001", 1.0f);
    QDSound2D::PlayEffectOneShot("button", 1.0f);
    QDSound2D::CreateAudioListener();
    EXPECT_TRUE(AudioMixer::Log().empty());
    QDSound2D::SetMute(true);  // the preference works without a player
    EXPECT_TRUE(QDSound2D::GetMute());
    EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.0f);
}

TEST_F(SoundPlayerTest, ListenerCanBeRemovedAndCreated) {
    MakePlayer();
    QDSound2D::RemoveAudioListener();
    EXPECT_EQ(QDSound2D::GetAudioListener(), nullptr);
    // GetAudioListener is null at once, but the component on the host is checked only after a
    // frame has passed.
    Player::Step(kDt);
    EXPECT_EQ(mHost->GetComponent<engine::AudioListener>(), nullptr);
    QDSound2D::CreateAudioListener();
    QDSound2D::CreateAudioListener();  // only one
    EXPECT_EQ(mHost->GetComponents<engine::AudioListener>().size(), 1u);
}

}  // namespace
