// Hearts on the princess dress-up page: one for each item first worn in the
// visit, none for repeats; the gauge reaching 1 once Next already shows
// changes nothing.
#include "shell/coins/FlyHeart.h"
#include "shell/coins/HeartProgressBar.h"
#include "tests/minigames/care/p001_test_support.h"

namespace p001test {
namespace {

class P001HeartTest : public P001Test {
protected:
    static int LiveHearts() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<NORVA::FlyHeart>(false).size());
    }
    static NORVA::HeartProgressBar* Gauge() { return engine::GameObject::FindObjectOfType<NORVA::HeartProgressBar>(); }
};

TEST_F(P001HeartTest, EightDifferentItemsFillTheGaugeOneItemEightTimesGivesOneHeart) {
    const std::vector<std::string> dresses{"Dress_01", "Dress_05", "Dress_08", "Dress_11",
                                           "Dress_14", "Dress_17", "Dress_20", "Dress_23"};
    struct Case {
        bool different;
        int hearts;
        float gauge;
    };
    for (const Case c : {Case{true, 8, 1.0f}, Case{false, 1, 0.13f}}) {
        SCOPED_TRACE(c.different);
        Restart();
        OpenScene();
        int flown = 0;
        for (int i = 0; i < 8; ++i) {
            const int before = LiveHearts();
            Click("Dress", c.different ? dresses[static_cast<size_t>(i)] : "Dress_05");
            flown += LiveHearts() - before;
            Seconds(0.5f);
        }
        EXPECT_EQ(flown, c.hearts);
        EXPECT_EQ(Page()->GetUsedItemKeys().size(), static_cast<size_t>(c.hearts));
        Seconds(2.0f);  // the last heart lands and the gauge settles
        ASSERT_NE(Gauge(), nullptr);
        EXPECT_NEAR(Gauge()->GetCurProgressBarValue(), c.gauge, 1e-4f);
        // Next was shown by the first tap, so a full gauge does not stop hearts.
        EXPECT_TRUE(NextShown());
        EXPECT_FALSE(Page()->IsOkBtnShowd());
    }
}

TEST_F(P001HeartTest, FullGaugeShowsNextWhenTheTapRuleHasNot) {
    // With "YesOk" above one tap, only the gauge can show Next; once it has,
    // no further hearts fly.
    engine::PlayerPrefs::SetInt("YesOk", 100);
    OpenScene();
    const std::vector<std::string> dresses{"Dress_01", "Dress_05", "Dress_08", "Dress_11",
                                           "Dress_14", "Dress_17", "Dress_20", "Dress_23"};
    for (size_t i = 0; i < 7; ++i) {
        Click("Dress", dresses[i]);
        Seconds(0.5f);
    }
    Seconds(2.0f);
    EXPECT_FALSE(NextShown());
    Click("Dress", dresses[7]);
    Seconds(2.0f);
    EXPECT_TRUE(NextShown());
    EXPECT_TRUE(Page()->IsOkBtnShowd());
    const int before = LiveHearts();
    Click("Hair", "Hair_02");
    EXPECT_EQ(LiveHearts(), before);
}

}  // namespace
}  // namespace p001test
