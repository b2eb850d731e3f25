/*
 * These tests play sounds by key and check which clip starts, how, and when a start is refused. A
 * key leads to a SoundTemplate row; Common applies the row's exclusions, delay, loop and volume,
 * starts the sound through QDSound2D and remembers the last id for that key. The results are read
 * from AudioMixer's log, the captured debug messages and the returned ids, where -1 means nothing
 * was started. Time moves only when the tests step frames, and random draws can be scripted in
 * advance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "fixtures/AudioTestData.h"
#include "framework/Common.h"
#include "framework/sound/QDSound2D.h"
#include "framework/sound/SoundTemplate.h"
#include "fixtures/EngineTest.h"

using engine::AudioMixer;
using engine::AudioSource;
using engine::Debug;
using engine::GameObject;
using engine::LogLevel;
using engine::Player;
using engine::Time;
using NORVA::Common;
using NORVA::QDSound2D;
using NORVA::SoundTemplate;

namespace {

// 1/32 is exact in binary, so adding up frames brings no rounding error and times can be compared
// exactly.
constexpr float kDt = 1.0f / 32.0f;

// Stops at the first frame at or after the given time: from 0, a target of 1.1 takes 36 frames and
// ends at 1.125.
void StepTo(double seconds) {
    while (Time::RealtimeAsDouble() < seconds - 1e-9) Player::Step(kDt);
}

TEST(SoundTemplateTable, RowsInOrderWithTheirColumns) {
    const auto& dic = SoundTemplate::Dic();
    ASSERT_EQ(dic.Count(), 100u);
    EXPECT_EQ(dic.At(0).key, "Common:button");
    EXPECT_EQ(dic.At(99).key, "P007:015");
    std::vector<std::string> groups;
    std::vector<int> counts;
    for (const SoundTemplate& row : dic) {
        const std::string group = row.key.substr(0, row.key.find(':'));
        // A new group starts whenever the prefix differs from the previous row's, so a group split
        // in two would be listed twice and fail the comparison.
        if (groups.empty() || groups.back() != group) {
            groups.push_back(group);
            counts.push_back(0);
        }
        ++counts.back();
        // No row in the table has a stop list, which is why StopListStopsBeforeStarting builds a
        // row of its own.
        EXPECT_TRUE(row.MutexAndStopSoundID.empty()) << row.key;
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Common", "CG", "BGM", "Home", "Particles", "P001", "P002", "P003",
                                                "P004", "P005", "P006", "P007"}));
    EXPECT_EQ(counts, (std::vector<int>{15, 10, 5, 1, 22, 2, 3, 9, 9, 3, 6, 15}));

    // The expected columns of one row; key also labels the failures.
    struct Row {
        const char* key;
        const char* name;
        const char* mutex;
        float delay;
        bool loop;
        float volume;
    };
    // The samples cover the special columns: several clip names joined by colons, exclusion lists
    // joined by commas, delays, loops and lowered volumes.
    const Row rows[] = {
        {"Common:close", "close", "", 0, false, 0.4f},
        {"Common:013", "Common_002", "", 0, false, 1},
        {"CG:010", "princess_001:princess_005:princess_018", "", 0, false, 1},
        {"BGM:Homepage", "BGM_Homepage", "", 0, false, 1},
        {"Particles:water", "Particles_water", "Particles:water", 0, true, 1},
        {"Particles:finish", "Particles_finish", "", 0, false, 1},
        {"P002:001", "princess_021:princess_022:princess_023:pony_002", "", 3, false, 1},
        {"P003:004", "princess_027", "", 0, false, 0.6f},
        {"P004:009", "P004_008", "", 3, true, 1},
        {"P005:002", "princess_013:princess_014:princess_015:princess_018:princess_019", "P005:002,P005:001", 0, false,
         1},
        {"P006:006", "P006_006", "", 0, false, 0.4f},
        {"P007:012", "P007_012", "P007:012", 0, false, 1},
    };
    for (const Row& r : rows) {
        const SoundTemplate* st = SoundTemplate::Tem(r.key);
        // Stops the test on a missing key, since the checks below read through the pointer.
        ASSERT_NE(st, nullptr) << r.key;
        EXPECT_EQ(st->Name, r.name) << r.key;
        EXPECT_EQ(st->MutexSoundID, r.mutex) << r.key;
        EXPECT_FLOAT_EQ(st->Delay, r.delay) << r.key;
        EXPECT_EQ(st->IsLoop, r.loop) << r.key;
        EXPECT_FLOAT_EQ(st->Volume, r.volume) << r.key;
    }
}

TEST(SoundTemplateTable, Lookups) {
    // The two-part form finds the very same row as the joined key, not a copy.
    EXPECT_EQ(SoundTemplate::Tem("Common", "button"), SoundTemplate::Tem("Common:button"));
    // The number becomes plain "1", and no row is called "P003:1".
    EXPECT_EQ(SoundTemplate::Tem("P003", 1), nullptr);  // digits, not "001"
    // Keys must match exactly: neither case nor a trailing blank is forgiven.
    EXPECT_EQ(SoundTemplate::Tem("common:button"), nullptr);
    EXPECT_EQ(SoundTemplate::Tem("Common:button "), nullptr);
    const auto p007 = SoundTemplate::Lis("P007");
    ASSERT_EQ(p007.size(), 15u);
    EXPECT_EQ(p007.front()->key, "P007:001");
    EXPECT_EQ(p007.back()->key, "P007:015");
    // The group must match whole; "P00" finds nothing although P001 to P007 begin with it.
    EXPECT_TRUE(SoundTemplate::Lis("P00").empty());
}

class SoundKeysTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        // The old data folder is noted before it is replaced, so that TearDown can put it back.
        mPrevData = engine::Application::DataFolder();
        engine::Application::SetDataFolder(GAME_DATA_DIR);
        engine::Random::SetGlobal(&mRandom);
        GameObject::Create("_NVLibraryHost_")->AddComponent<QDSound2D>();
        // The prefix is static and MissingClipKeepsThePreviousId changes it, so it is set again
        // for every test.
        QDSound2D::audioClipPathPrefix = "Audio/";
    }
    void TearDown() override {
        // The global generator points at a member of this fixture and must be let go before the
        // fixture is destroyed.
        engine::Random::SetGlobal(nullptr);
        EngineTest::TearDown();
        engine::Application::SetDataFolder(mPrevData);
    }

    // Gives empty text when nothing has been started, as back() on an empty log would be
    // undefined.
    static std::string LastClip() { return AudioMixer::Log().empty() ? "" : AudioMixer::Log().back().clipName; }

    engine::ScriptedRandom mRandom;
    std::filesystem::path mPrevData;
};

TEST_F(SoundKeysTest, PlaysTheRowAndRemembersTheId) {
    const int id = Common::PlaySoundEffect("P003:004");
    // The first start of this test gets 1025. Other tests rely only on ids being positive and
    // growing.
    EXPECT_EQ(id, 1025);
    EXPECT_EQ(Common::LastSoundId("P003:004"), id);
    EXPECT_EQ(LastClip(), "princess_027");
    EXPECT_FLOAT_EQ(AudioMixer::Log().back().volume, 0.6f);
    EXPECT_TRUE(Common::IsPlaySoundEffect("P003:004"));
    // Looking up by key and looking up by id lead to the same sound.
    EXPECT_EQ(Common::FindSound("P003:004"), QDSound2D::FindEffect(id));

    Common::PauseEffect("P003:004");
    // A paused sound counts as not playing, but its id is kept, so the key can still resume it.
    EXPECT_FALSE(Common::IsPlaySoundEffect("P003:004"));
    Common::ResumeEffect("P003:004");
    EXPECT_TRUE(Common::IsPlaySoundEffect("P003:004"));
    Common::StopSoundEffect("P003:004");
    EXPECT_FALSE(Common::IsPlaySoundEffect(id));

    // Keys never started: nothing.
    Common::StopSoundEffect("P003:001");
    EXPECT_FALSE(Common::IsPlaySoundEffect("P003:001"));
    EXPECT_EQ(Common::FindSound("P003:001"), nullptr);
}

TEST_F(SoundKeysTest, RowDelayAndLoopApply) {
    const int id = Common::PlaySoundEffect("P004:008");  // delay 3, loop
    EXPECT_FLOAT_EQ(AudioMixer::Log().back().delay, 3.0f);
    EXPECT_TRUE(AudioMixer::Log().back().loop);
    // Ten seconds is well past the 3 second delay, so it is the loop that keeps the sound going.
    StepTo(10.0);
    EXPECT_TRUE(Common::IsPlaySoundEffect(id));
}

TEST_F(SoundKeysTest, MissingKeysLogAtTheirLevels) {
    // One way of starting a sound, with the level at which it must report an unknown key.
    struct Case {
        const char* what;
        std::function<void()> call;
        LogLevel level;
    };
    GameObject* go = GameObject::Create("Thing");
    const Case cases[] = {
        {"plain", [] { EXPECT_EQ(Common::PlaySoundEffect("No:key"), -1); }, LogLevel::Warning},
        {"chance", [] { EXPECT_EQ(Common::PlaySoundEffect("No:key", 1.0f), -1); }, LogLevel::Warning},
        {"core", [] { EXPECT_EQ(Common::PlaySoundEffect("No:key", 0, false, 1, false, nullptr), -1); },
         LogLevel::Warning},
        {"one-shot", [] { Common::PlaySoundEffectOneShot("No:key"); }, LogLevel::Warning},
        {"interval", [] { EXPECT_EQ(Common::PlaySoundEffectByInterval("No:key", 1.0f), -1); }, LogLevel::Log},
        {"3D", [go] { Common::PlaySoundEffect3D(go, "No:key", false, 1, 10, 1, 0, 0); }, LogLevel::Log},
        {"3D short", [go] { Common::PlaySoundEffect3D(go, "No:key", 0); }, LogLevel::Log},
    };
    for (const Case& c : cases) {
        Debug::ClearCapture();
        c.call();
        EXPECT_EQ(Debug::CountContaining(c.level, "not found SoundEffect key:No:key"), 1) << c.what;
        // Counting over all levels as well shows that the message was not logged a second time at
        // another level.
        EXPECT_EQ(Debug::CountContaining("not found SoundEffect key:No:key"), 1) << c.what;
    }
    EXPECT_TRUE(AudioMixer::Log().empty());
}

TEST_F(SoundKeysTest, ASelfExcludingLoopRefusesUntilStopped) {
    // This row loops and names itself in its exclusion list, so a running one blocks every further
    // start until it is stopped.
    const int first = Common::PlaySoundEffect("Particles:water");
    ASSERT_GT(first, 0);
    StepTo(5.0);
    EXPECT_EQ(Common::PlaySoundEffect("Particles:water"), -1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Log, "播放声音失败[被互斥掉了!]: Particles:water"), 1);
    Common::StopSoundEffect("Particles:water");
    EXPECT_GT(Common::PlaySoundEffect("Particles:water"), first);
}

TEST_F(SoundKeysTest, ExclusionListNamesOtherKeys) {
    ASSERT_GT(Common::PlaySoundEffect("P005:001"), 0);
    // The list of P005:002 names P005:001, which is still sounding.
    EXPECT_EQ(Common::PlaySoundEffect("P005:002"), -1);
    StepTo(3.0);  // P005:001 (2.5 s) has ended
    const int second = Common::PlaySoundEffect("P005:002");
    ASSERT_GT(second, 0);
    EXPECT_EQ(Common::PlaySoundEffect("P005:002"), -1);  // excludes itself too
    // A refused start leaves the remembered id alone, so the key still reaches the running sound.
    EXPECT_EQ(Common::LastSoundId("P005:002"), second);
}

TEST_F(SoundKeysTest, StopListStopsBeforeStarting) {
    const int running = Common::PlaySoundEffect("Common:001");
    // The key is not in the table; the core form uses the row passed to it instead. Common:002 is
    // in the stop list without ever having been started, and that does not hinder the start.
    SoundTemplate row("Test:stopper", "", "Common:001,Common:002", "button", 0.0f, false, 1.0f);
    EXPECT_GT(Common::PlaySoundEffect("Test:stopper", 0.0f, false, 1.0f, false, &row), 0);
    EXPECT_FALSE(Common::IsPlaySoundEffect(running));
}

TEST_F(SoundKeysTest, RandomClipChoice) {
    const char* clips[] = {"princess_001", "princess_002", "princess_003",
                           "princess_004", "princess_005", "princess_006"};
    for (uint32_t i = 0; i < 6; ++i) {
        // One scripted draw picks the clip by its position in the row's list of six names.
        mRandom.PushInt(i);
        Common::PlaySoundEffect("Home:001");
        EXPECT_EQ(LastClip(), clips[i]);
    }
    // Without scripted draws every clip comes up over many starts.
    std::set<std::string> seen;
    // With even, independent draws the chance of missing one of six clips in 200 starts is below 1
    // in 10^14.
    for (int i = 0; i < 200; ++i) {
        Common::PlaySoundEffect("Home:001");
        seen.insert(LastClip());
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(SoundKeysTest, EmptyClipChoiceIsRefused) {
    // Two colons in a row leave an empty name in the middle, and the scripted draw of 1 picks
    // exactly that one. The start is refused with a warning; no other clip is tried.
    SoundTemplate row("Test:gap", "", "", "button::camera", 0.0f, false, 1.0f);
    mRandom.PushInt(1);
    EXPECT_EQ(Common::PlaySoundEffect("Test:gap", 0.0f, false, 1.0f, false, &row), -1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "播放声音失败: Test:gap"), 1);
}

TEST_F(SoundKeysTest, ChanceForm) {
    struct Case {
        float probability;
        uint32_t draw;  // r in 0..99
        bool plays;
    };
    // A start goes ahead when the draw is not above probability times 100. At 0.5 a draw of 50
    // plays and 51 does not; at 0 a draw of 0 still plays, and only a negative probability refuses
    // that too.
    const Case cases[] = {{1.0f, 99, true}, {0.0f, 0, true},   {0.0f, 1, false},
                          {0.5f, 50, true}, {0.5f, 51, false}, {-0.01f, 0, false}};
    for (const Case& c : cases) {
        mRandom.PushInt(c.draw);
        const int id = Common::PlaySoundEffect("Common:button", c.probability);
        EXPECT_EQ(id != -1, c.plays) << c.probability << " draw " << c.draw;
    }
    EXPECT_EQ(Debug::Captured().size(), 0u);  // refusals say nothing
}

TEST_F(SoundKeysTest, IntervalForm) {
    std::vector<double> starts;
    while (Time::RealtimeAsDouble() < 7.0) {
        // The call is made on every frame and the interval alone decides which ones play.
        if (Common::PlaySoundEffectByInterval("Common:button", 2.0f) != -1) starts.push_back(Time::RealtimeAsDouble());
        Player::Step(kDt);
    }
    // More than 2 seconds must pass, so a start comes every 65 frames: at 0, 2.03125, 4.0625 and
    // 6.09375. The next would fall at 8.125, after the loop has ended.
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_DOUBLE_EQ(starts[0], 0.0);  // the first call plays
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i] - starts[i - 1], 2.0);

    // A start the core refuses still restarts the interval.
    Common::PlaySoundEffect("Particles:water");
    const double t0 = Time::RealtimeAsDouble();
    EXPECT_EQ(Common::PlaySoundEffectByInterval("Particles:water", 1.0f), -1);  // excluded
    Common::StopSoundEffect("Particles:water");
    // Nothing blocks the sound any more, so this refusal can only come from the interval that the
    // failed call restarted.
    EXPECT_EQ(Common::PlaySoundEffectByInterval("Particles:water", 1.0f), -1);  // too soon
    StepTo(t0 + 1.1);
    EXPECT_NE(Common::PlaySoundEffectByInterval("Particles:water", 1.0f), -1);
}

TEST_F(SoundKeysTest, OneShotsKeepNoId) {
    Common::PlaySoundEffectOneShot("Common:close");
    EXPECT_TRUE(AudioMixer::Log().back().oneShot);
    EXPECT_FLOAT_EQ(AudioMixer::Log().back().volume, 0.4f);
    // A one-shot leaves no id behind, so stopping by its key has no effect and it plays on.
    EXPECT_EQ(Common::LastSoundId("Common:close"), -1);
    Common::StopSoundEffect("Common:close");
    EXPECT_EQ(AudioMixer::PlayingCount(), 1);
}

TEST_F(SoundKeysTest, OnlyTheLastStartIsReachedByKey) {
    const int first = Common::PlaySoundEffect("Common:001");
    const int second = Common::PlaySoundEffect("Common:001");
    // The second start replaced the remembered id, so the key stops only that one. The first sound
    // plays on and can be reached only by its own id.
    Common::StopSoundEffect("Common:001");
    EXPECT_TRUE(Common::IsPlaySoundEffect(first));
    EXPECT_FALSE(Common::IsPlaySoundEffect(second));
}

TEST_F(SoundKeysTest, MissingClipKeepsThePreviousId) {
    const int id = Common::PlaySoundEffect("Common:button");
    // No clip is found under this prefix, so the row exists but its sound cannot be loaded.
    QDSound2D::audioClipPathPrefix = "Elsewhere/";
    EXPECT_EQ(Common::PlaySoundEffect("Common:button"), -1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "QDSound2D: not found audio clip button"), 1);
    EXPECT_EQ(Common::LastSoundId("Common:button"), id);
}

TEST_F(SoundKeysTest, PositionalStart) {
    audiotest::AudioTestData data(R"({"button": 1.0, "camera": 1.0})");
    GameObject::Create("Ear")->AddComponent<engine::AudioListener>();
    GameObject* go = GameObject::Create("Horse");
    go->GetTransform()->SetPosition(engine::Vector3(0, 0, 5));
    auto* own = go->AddComponent<AudioSource>();
    // Keeps the object's own source silent until it is started on purpose, so the checks can tell
    // the two sources apart.
    own->SetPlayOnAwake(false);

    // An index past the sources adds exactly one, fully positional.
    Common::PlaySoundEffect3D(go, "Common:button", true, 1.0f, 9.0f, 0.8f, 0.5f, 3);
    auto sources = go->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    AudioSource* added = sources[1];
    // A source counts as playing during its 0.5 second delay already.
    EXPECT_TRUE(added->IsPlaying());
    EXPECT_FALSE(own->IsPlaying());
    EXPECT_EQ(added->GetRolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(added->GetSpatialBlend(), 1.0f);
    const engine::AudioLogEntry& e = AudioMixer::Log().back();
    EXPECT_EQ(e.clipPath, "button");  // bare name, no folder prefix
    EXPECT_TRUE(e.loop);
    EXPECT_FLOAT_EQ(e.delay, 0.5f);
    // The object is 5 units from the listener, and linear rolloff from 1 to 9 gives (9 - 5) / (9 -
    // 1) = 0.5. Times the volume of 0.8 that makes 0.4.
    EXPECT_NEAR(e.volume, 0.8f * 0.5f, 1e-5);  // half way between 1 and 9
    // Positional starts are not remembered by key; they are stopped through the object and the
    // source's index.
    EXPECT_EQ(Common::LastSoundId("Common:button"), -1);

    // Index 0 names an existing source, which is used as it is, so the count stays at two.
    Common::PlaySoundEffect3D(go, "Common:camera", 0);  // the object's own source
    EXPECT_TRUE(own->IsPlaying());
    EXPECT_EQ(go->GetComponents<AudioSource>().size(), 2u);

    // An index past the sources stops nothing, whereas starting with such an index adds a source.
    Common::StopSoundEffect3D(go, 5);  // nothing
    EXPECT_TRUE(added->IsPlaying());
    Common::StopSoundEffect3D(go, 1);
    EXPECT_FALSE(added->IsPlaying());
    EXPECT_TRUE(own->IsPlaying());
    // Both sources are playing again after this, so the stop with index -1 has to silence more
    // than one.
    Common::PlaySoundEffect3D(go, "Common:button", false, 1.0f, 9.0f, 1.0f, 0.0f, 1);
    Common::StopSoundEffect3D(go, -1);
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
}

}  // namespace
