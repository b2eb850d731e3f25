/*
 * Tests audio playback without listening to anything: sources are started, stepped along the frame
 * clock, and checked through their own state and through the mixer's log. A start adds a log entry
 * with clip, source, volume and start time, and the entry gets a stop time once the sound ends or
 * is stopped. The fixture supplies a listener, MakeSource a source that stays silent until told to
 * play, and StepTo moves the clock to an absolute time. Clip loading by path is tested against
 * small JSON clip lists held by AudioTestData. Since log, clock and listener settings are global,
 * tests that need a fresh start midway call Player::ResetAll.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/AudioTestData.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 32.0f;  // exact in binary, so frame times add up without drift

// Takes whole frames until the real clock reaches the given time, counted from the last reset and
// not from the call. The small margin avoids an extra frame when the sum falls a rounding error
// short. A time already reached takes no step, and one that is not a multiple of 1/32 is overshot
// by less than a frame.
void StepTo(double seconds) {
    while (Time::RealtimeAsDouble() < seconds - 1e-9) Player::Step(kDt);
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mListenerObject = GameObject::Create("Listener");
        mListenerObject->AddComponent<AudioListener>();
    }

    AudioSource* MakeSource(const std::string& name = "Speaker") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // Adding the component makes no sound because it has no clip yet. Turning this off
        // afterwards keeps a later SetEnabled(true) from starting the clip and adding a log entry
        // the test did not ask for.
        s->SetPlayOnAwake(false);
        return s;
    }

    GameObject* mListenerObject = nullptr;
};

TEST_F(AudioTest, ClipListGivesLengthsAndIsCachedByPath) {
    // An entry is either a bare length in seconds or an object with the format as well. A negative
    // length and a string are both refused with a warning, without spoiling the good entries
    // beside them.
    audiotest::AudioTestData data(R"({"Audio/a": 1.5, "Audio/b": {"length": 0.25, "channels": 1, "frequency": 22050},
                                     "Audio/bad": -1, "Audio/worse": "x"})");
    AudioClip* a = AudioClip::Load("Audio/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a->GetPath(), "Audio/a");
    EXPECT_FLOAT_EQ(a->GetLength(), 1.5f);
    EXPECT_EQ(AudioClip::Load("Audio/a"), a);
    AudioClip* b = AudioClip::Load("Audio/b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetChannels(), 1);
    EXPECT_EQ(b->GetFrequency(), 22050);
    // 0.25 s * 22050 Hz = 5512.5, and the half sample is dropped.
    EXPECT_EQ(b->GetSamples(), 5512);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "bad entry \"Audio/bad\""), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "bad entry \"Audio/worse\""), 1);
    EXPECT_EQ(AudioClip::Load("Audio/bad"), nullptr);
}

TEST_F(AudioTest, MissingAndUnsafeClipPathsGiveNull) {
    audiotest::AudioTestData data(R"({"Audio/a": 1})");
    // A well-formed path that is not in the list is a warning, while the malformed ones below are
    // errors.
    EXPECT_EQ(AudioClip::Load("Audio/nothing"), nullptr);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "Audio/nothing"), 1);
    for (const char* path : {"../Audio/a", "/etc/passwd", "Audio\\a", ""}) {
        // Emptied for each path so that the count of one belongs to this path alone.
        Debug::ClearCapture();
        EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
        EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "refused path"), 1) << path;
    }
}

TEST_F(AudioTest, BrokenClipListIsReportedAndEmpty) {
    audiotest::AudioTestData data("{ not json");
    // A list that cannot be parsed acts as an empty one, so the load gives null and the error
    // names the list, not the clip.
    EXPECT_EQ(AudioClip::Load("Audio/a"), nullptr);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Error, "audio_clips.json"), 1);
}

TEST_F(AudioTest, SourceFieldsAreSetByName) {
    audiotest::AudioTestData data(R"({"Audio/a": 2})");
    AudioSource* s = MakeSource();
    const TypeInfo& t = AudioSource::StaticType();
    // The values are of the kinds scene data holds: the clip is given by its path and the rolloff
    // mode by its name, and the setters turn them into a clip and an enum value.
    t.FindField("clip")->set(s, "Audio/a");
    t.FindField("volume")->set(s, 3.0f);
    t.FindField("rolloffMode")->set(s, "Linear");
    t.FindField("loop")->set(s, true);
    ASSERT_NE(s->GetClip(), nullptr);
    EXPECT_EQ(s->GetClip()->GetName(), "a");
    EXPECT_FLOAT_EQ(s->GetVolume(), 1.0f);  // clamped
    EXPECT_EQ(s->GetRolloffMode(), AudioRolloffMode::Linear);
    EXPECT_TRUE(s->GetLoop());
}

// Playing state and position on the frame clock: during the delay, until the
// clip ends, forever while looping, faster with pitch.
TEST_F(AudioTest, PlaybackTimeline) {
    struct Check {
        double at;
        // True during the start delay as well, when the position still stands at zero.
        bool playing;
        // Left empty where the position is not checked.
        std::optional<float> position;
    };
    struct Case {
        const char* name;
        float length;
        bool loop;
        float delay;
        float pitch;
        std::vector<Check> checks;
        double stopTime;  // -1: still sounding at the end
    };
    // Expected ends are delay + length / pitch: 1.0 + 0.5 = 1.5 for the delayed clip and 0.5 / 2 =
    // 0.25 for the pitched one. The loop at 3.125 is six full rounds of 0.5 plus 0.125. Checks
    // near an end sit one frame to either side of it, and an empty clip is over as soon as it
    // starts.
    const Case cases[] = {
        {"plain",
         0.5f,
         false,
         0.0f,
         1.0f,
         {{0.0, true, 0.0f}, {0.25, true, 0.25f}, {0.46875, true, {}}, {0.53125, false, 0.0f}},
         0.5},
        {"delayed",
         0.5f,
         false,
         1.0f,
         1.0f,
         {{0.0, true, 0.0f}, {0.5, true, 0.0f}, {1.25, true, 0.25f}, {1.53125, false, {}}},
         1.5},
        {"loop", 0.5f, true, 0.0f, 1.0f, {{0.25, true, {}}, {3.125, true, 0.125f}, {10.0, true, {}}}, -1.0},
        {"pitch", 0.5f, false, 0.0f, 2.0f, {{0.125, true, 0.25f}, {0.28125, false, {}}}, 0.25},
        {"empty clip", 0.0f, false, 0.0f, 1.0f, {{0.0, false, {}}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check times are absolute and the log must hold this case's start alone, so clock and
        // log go back to zero. The listener has to be made again after it.
        Player::ResetAll();
        GameObject::Create("Listener")->AddComponent<AudioListener>();
        AudioSource* s = MakeSource();
        s->SetClip(AudioClip::Create("clip", c.length));
        s->SetLoop(c.loop);
        s->SetPitch(c.pitch);
        s->Play(c.delay);
        for (const Check& k : c.checks) {
            StepTo(k.at);
            EXPECT_EQ(s->IsPlaying(), k.playing) << "at " << k.at;
            if (k.position) {
                EXPECT_NEAR(s->GetTime(), *k.position, 1e-4) << "at " << k.at;
            }
        }
        StepTo(Time::RealtimeAsDouble() + kDt);  // let the mixer settle
        ASSERT_EQ(AudioMixer::Log().size(), 1u);
        const AudioLogEntry& e = AudioMixer::Log()[0];
        EXPECT_EQ(e.clipName, "clip");
        EXPECT_EQ(e.sourceName, "Speaker");
        EXPECT_EQ(e.loop, c.loop);
        EXPECT_FALSE(e.oneShot);
        EXPECT_FLOAT_EQ(e.delay, c.delay);
        // The start time is the moment of the Play call; the delay is logged apart and not added
        // to it.
        EXPECT_DOUBLE_EQ(e.startTime, 0.0);
        if (c.stopTime < 0) {
            EXPECT_FALSE(e.Stopped());
        } else {
            // The logged end is the exact moment the clip ran out, not the later frame in which
            // that was noticed.
            EXPECT_NEAR(e.stopTime, c.stopTime, 1e-4);
        }
    }
}

TEST_F(AudioTest, TimeScaleDoesNotSlowSound) {
    Time::SetTimeScale(0.25f);
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 0.5f));
    s->Play();
    // One frame past the clip's 0.5 s of real time. At a quarter of the speed, scaled time has
    // covered only about 0.13 s, so a sound tied to it would still be playing.
    StepTo(0.53125);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
}

TEST_F(AudioTest, PauseKeepsThePlaceAndPlayResumes) {
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 1.0f));
    s->Play();
    StepTo(0.25);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
    StepTo(2.0);
    EXPECT_NEAR(s->GetTime(), 0.25f, 1e-4);
    s->Play();  // resumes, does not restart
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->GetTime(), 0.25f, 1e-4);
    // Another 0.5 s is heard here, which brings the position to 0.75.
    StepTo(2.5);
    s->Pause();
    StepTo(3.0);
    s->UnPause();
    StepTo(3.28125);
    EXPECT_FALSE(s->IsPlaying());
    // Resuming goes on with the same entry instead of logging a new start. The last 0.25 s runs
    // from 3.0, so the sound ends at 3.25, with both pauses left out of the count.
    ASSERT_EQ(AudioMixer::Log().size(), 1u);
    EXPECT_NEAR(AudioMixer::Log()[0].stopTime, 3.25, 1e-4);
}

TEST_F(AudioTest, StopAndRestartCloseTheLogEntry) {
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 1.0f));
    s->Play();
    StepTo(0.25);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->GetTime(), 0.0f);
    s->Play();
    StepTo(0.5);
    s->Play();  // a restart
    // Play after Stop, and Play on a sounding source, each log a new start. The restart closes the
    // running entry at 0.5, so no more than one of the three is left open.
    ASSERT_EQ(AudioMixer::Log().size(), 3u);
    EXPECT_NEAR(AudioMixer::Log()[0].stopTime, 0.25, 1e-6);
    EXPECT_NEAR(AudioMixer::Log()[1].stopTime, 0.5, 1e-6);
    EXPECT_FALSE(AudioMixer::Log()[2].Stopped());
    EXPECT_EQ(AudioMixer::PlayingCount(), 1);
}

TEST_F(AudioTest, OneShotsPlayOverTheSource) {
    AudioSource* s = MakeSource("Music");
    s->SetClip(AudioClip::Create("music", 10.0f));
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(AudioClip::Create("ding", 0.5f), 0.5f);
    // A one-shot gets a voice of its own beside the clip that is playing.
    EXPECT_EQ(AudioMixer::PlayingCount(), 2);
    StepTo(0.53125);
    EXPECT_EQ(AudioMixer::PlayingCount(), 1);
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_EQ(AudioMixer::Log().size(), 2u);
    const AudioLogEntry& ding = AudioMixer::Log()[1];
    EXPECT_EQ(ding.clipName, "ding");
    EXPECT_TRUE(ding.oneShot);
    EXPECT_FLOAT_EQ(ding.volume, 0.5f);
    EXPECT_NEAR(ding.stopTime, 0.5, 1e-4);
    EXPECT_NEAR(s->GetTime(), 0.53125f, 1e-4);  // the music went on undisturbed

    // Pause holds a one-shot; Stop ends it with the music.
    s->PlayOneShot(AudioClip::Create("ding2", 0.5f));
    s->Pause();
    // Started at 0.53125, the second one-shot would be over by 1.03125 had the pause not held it,
    // so finding two voices at 2.0 shows that it waited.
    StepTo(2.0);
    s->UnPause();
    EXPECT_EQ(AudioMixer::PlayingCount(), 2);
    s->Stop();
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
    EXPECT_NEAR(AudioMixer::Log()[2].stopTime, 2.0, 1e-6);
}

TEST_F(AudioTest, OneShotWithoutClipOrOnDisabledSourceDoesNothing) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(nullptr);
    s->SetEnabled(false);
    s->PlayOneShot(AudioClip::Create("ding", 0.5f));
    EXPECT_TRUE(AudioMixer::Log().empty());
    // One warning for the null clip and one for the disabled source.
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "AudioSource:"), 2);
}

// Effective volume: listener volume, mute, and the distance fade of spatial sources.
TEST_F(AudioTest, EffectiveVolumeWithRollOff) {
    struct Case {
        AudioRolloffMode mode;
        float blend, distance, listenerVolume, expected;
    };
    // Linear falls from 1 at the minimum distance to 0 at the maximum: at 6 it is (11 - 6) / (11 -
    // 1) = 0.5. Blend mixes that with full volume, so half of it gives 0.75, and at blend 0
    // distance has no effect. Logarithmic is minimum over distance, 1 / 4. The listener volume
    // multiplies the result.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1.0f, 0.0f, 1.0f, 1.0f},       {AudioRolloffMode::Linear, 1.0f, 1.0f, 1.0f, 1.0f},
        {AudioRolloffMode::Linear, 1.0f, 6.0f, 1.0f, 0.5f},       {AudioRolloffMode::Linear, 1.0f, 11.0f, 1.0f, 0.0f},
        {AudioRolloffMode::Linear, 1.0f, 20.0f, 1.0f, 0.0f},      {AudioRolloffMode::Linear, 0.5f, 6.0f, 1.0f, 0.75f},
        {AudioRolloffMode::Linear, 0.0f, 20.0f, 1.0f, 1.0f},      {AudioRolloffMode::Linear, 1.0f, 6.0f, 0.5f, 0.25f},
        {AudioRolloffMode::Logarithmic, 1.0f, 4.0f, 1.0f, 0.25f},
    };
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 1.0f));
    s->SetMinDistance(1.0f);
    s->SetMaxDistance(11.0f);
    // The listener stands off the origin and the source shares its x, so their distance is exactly
    // the case's value. Measuring from the origin would give about 6.32 instead of 6.
    mListenerObject->GetTransform()->SetPosition(Vector3(2, 0, 0));
    for (const Case& c : cases) {
        s->SetRolloffMode(c.mode);
        s->SetSpatialBlend(c.blend);
        s->GetTransform()->SetPosition(Vector3(2, c.distance, 0));
        AudioListener::SetVolume(c.listenerVolume);
        EXPECT_NEAR(s->EffectiveVolume(), c.expected, 1e-5) << c.distance << " blend " << c.blend;
        // Each Play restarts the source, so the newest entry carries the volume worked out for
        // this case.
        s->Play();
        EXPECT_NEAR(AudioMixer::Log().back().volume, c.expected, 1e-5);
    }
    AudioListener::SetVolume(1.0f);
    s->SetSpatialBlend(0.0f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.0f);
    s->SetMute(false);
    s->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.5f);
    // Without a listener even a source with blend 0, which ignores distance, comes out silent.
    Object::DestroyImmediate(mListenerObject);
    EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.0f);  // nobody hears
}

TEST_F(AudioTest, GlobalPauseHoldsEverything) {
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 0.5f));
    s->Play();
    StepTo(0.25);
    AudioListener::SetPause(true);
    StepTo(1.0);
    EXPECT_NEAR(s->GetTime(), 0.25f, 1e-4);
    AudioListener::SetPause(false);
    // 0.25 s was left when the pause began, so after going on at 1.0 the clip ends at 1.25. The
    // two checks lie one frame before and one frame after that.
    StepTo(1.21875);
    EXPECT_TRUE(s->IsPlaying());
    StepTo(1.28125);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_NEAR(AudioMixer::Log()[0].stopTime, 1.25, 1e-4);
}

TEST_F(AudioTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 5.0f));
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(AudioMixer::Log().empty());
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "disabled audio source"), 1);

    s->SetEnabled(true);
    s->Play();
    StepTo(0.5);
    // Deactivating the object silences its source just as disabling the component would, and
    // closes the entry at the current time.
    s->GetGameObject()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_NEAR(AudioMixer::Log().back().stopTime, 0.5, 1e-6);

    AudioSource* other = MakeSource("Other");
    other->SetClip(AudioClip::Create("clip", 5.0f));
    other->Play();
    // Destroying the object must also release the voice, or the mixer would go on counting a sound
    // whose source is gone.
    Object::DestroyImmediate(other->GetGameObject());
    EXPECT_TRUE(AudioMixer::Log().back().Stopped());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabled) {
    auto* s = GameObject::Create("Auto")->AddComponent<AudioSource>();  // no clip yet: silent
    EXPECT_FALSE(s->IsPlaying());
    s->SetClip(AudioClip::Create("clip", 5.0f));
    // Giving the source a clip does not start it; being enabled again does.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioTest, ResetClearsLogVoicesAndGlobals) {
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 5.0f));
    s->Play();
    s->PlayOneShot(AudioClip::Create("ding", 5.0f));
    AudioListener::SetVolume(0.0f);
    AudioListener::SetPause(true);
    Player::ResetAll();
    EXPECT_TRUE(AudioMixer::Log().empty());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 1.0f);
    EXPECT_FALSE(AudioListener::GetPause());
    Player::StepFrames(3, kDt);  // the hook runs on an empty mixer
}

TEST_F(AudioTest, ClearLogDoesNotConfuseLaterStops) {
    AudioSource* a = MakeSource("A");
    a->SetClip(AudioClip::Create("a", 5.0f));
    a->Play();
    // The voice plays on although its entry is gone. If a voice knew its entry by a bare position
    // in the log, stopping the first source would now close the entry of the second, which took
    // that place.
    AudioMixer::ClearLog();
    AudioSource* b = MakeSource("B");
    b->SetClip(AudioClip::Create("b", 5.0f));
    b->Play();
    a->Stop();  // its entry is gone; b's must stay open
    ASSERT_EQ(AudioMixer::Log().size(), 1u);
    EXPECT_EQ(AudioMixer::Log()[0].sourceName, "B");
    EXPECT_FALSE(AudioMixer::Log()[0].Stopped());
}

// With the log off (as the game runs) sounds keep their time and end as
// before; nothing is logged, and a start logged before is still closed.
TEST_F(AudioTest, UnloggedStartsPlayAndStopAsLoggedOnes) {
    AudioSource* kept = MakeSource("Kept");
    kept->SetClip(AudioClip::Create("kept", 5.0f));
    kept->Play();
    AudioMixer::SetLogging(false);
    AudioSource* s = MakeSource();
    s->SetClip(AudioClip::Create("clip", 0.5f));
    s->Play();
    s->PlayOneShot(AudioClip::Create("ding", 0.25f));
    // The sound started before logging went off, the unlogged clip and its one-shot all count as
    // voices. The one-shot ends at 0.25 and the clip at 0.5, each checked one frame later.
    EXPECT_EQ(AudioMixer::PlayingCount(), 3);
    StepTo(0.28125);
    EXPECT_EQ(AudioMixer::PlayingCount(), 2);
    StepTo(0.53125);
    EXPECT_FALSE(s->IsPlaying());
    kept->Stop();
    // The single entry is the start made while logging was on, and it is still closed by a stop
    // made while logging is off.
    ASSERT_EQ(AudioMixer::Log().size(), 1u);
    EXPECT_NEAR(AudioMixer::Log()[0].stopTime, 0.53125, 1e-6);
    Player::ResetAll();
    EXPECT_TRUE(AudioMixer::Logging());  // the engine's default again
}

}  // namespace
