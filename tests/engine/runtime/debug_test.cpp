#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Debug.h"
#include "fixtures/EngineTest.h"

using namespace engine;

namespace {
class DebugTest : public EngineTest {
protected:
    void TearDown() override {
        for (int t : mSinks) Debug::RemoveSink(t);
        EngineTest::TearDown();
    }
    std::vector<int> mSinks;
};
}  // namespace

// Sinks that write lines of their own (deeper than the kept levels), add a
// sink and remove themselves while a line is being written: every line
// arrives whole, the outer line is not overwritten by the inner ones, and the
// list changes only for the next line.
TEST_F(DebugTest, SinksWritingAndChangingSinksWhileALineIsWritten) {
    std::vector<std::string> seen;
    int depth = 0, calls = 0;
    mSinks.push_back(Debug::AddSink([&](LogLevel, const std::string& text) {
        const std::string before = text;
        seen.push_back(text);
        if (depth < 6) {
            ++depth;
            Debug::LogWarning("inner ", std::to_string(depth));
        }
        EXPECT_EQ(text, before);  // the inner lines left this one alone
    }));
    int self = 0;
    bool once = false;
    self = Debug::AddSink([&](LogLevel, const std::string&) {
        if (once) return;
        once = true;
        Debug::RemoveSink(self);
        mSinks.push_back(Debug::AddSink([&](LogLevel, const std::string&) { ++calls; }));
    });
    Debug::Log("outer");
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0], "outer");
    EXPECT_EQ(seen[6], "inner 6");
    EXPECT_EQ(calls, 0);  // added while lines were written: not yet called
    Debug::Log("next ", "line");
    EXPECT_EQ(seen.back(), "next line");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Debug::CountContaining("next line"), 1);
    EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "inner "), 6);
}
