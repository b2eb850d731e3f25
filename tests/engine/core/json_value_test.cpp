// Integers read from data clamp at the ends of their type with a warning, and
// log excerpts of values stay short however deep or long the value is.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fixtures/EngineTest.h"
#include "engine/core/JsonValue.h"
#include "engine/runtime/Debug.h"

using namespace engine;
using nlohmann::json;

namespace {

using JsonValueTest = EngineTest;

// The expected values show a fraction dropped toward zero before the range counts: 2147483647.9 is
// read as 2147483647 and fits without a warning, while 2147483648.0 is one past the end, so it
// clamps and warns. UINT64_MAX must end at INT_MAX and not wrap round to -1.
TEST_F(JsonValueTest, IntegersClampAtTheEndsOfTheirTypeWithAWarning) {
    struct Case {
        json value;
        long long want;
        bool warns;
    };
    const Case ints[] = {
        {2147483647.9, INT_MAX, false},
        {2147483648.0, INT_MAX, true},
        {-2147483648.9, INT_MIN, false},
        {-2147483649.0, INT_MIN, true},
        {1e30, INT_MAX, true},
        {-1e300, INT_MIN, true},
        {-7.9, -7, false},
        {json(UINT64_MAX), INT_MAX, true},
        {json(INT64_MIN), INT_MIN, true},
        {json(true), 1, false},
    };
    for (const Case& c : ints) {
        // The captured log is emptied per case; otherwise warnings of earlier rows would add to
        // the count expected to be 0 or 1.
        Debug::ClearCapture();
        EXPECT_EQ(JsonToInteger<int>(c.value), c.want) << c.value.dump();
        EXPECT_EQ(Debug::CountContaining(LogLevel::Warning, "does not fit an integer field"), c.warns ? 1 : 0)
            << c.value.dump();
    }
    // 9.3e18 lies just above the largest 64-bit value, about 9.22e18, so even the widest type has
    // to clamp.
    EXPECT_EQ(JsonToInteger<long long>(json(9.3e18)), LLONG_MAX);
    EXPECT_EQ(JsonToInteger<long long>(json(-9.223372036854775808e18)), LLONG_MIN);
    EXPECT_EQ(JsonToInteger<uint8_t>(json(-3)), 0);
    EXPECT_EQ(JsonToInteger<uint8_t>(json(300.0)), 255);
    // A string holding digits is still a string: it throws and is not parsed.
    EXPECT_THROW(JsonToInteger<int>(json("12")), json::type_error);

    enum class Side : int8_t { Left, Right };
    Side side = Side::Left;
    JsonReadField(json(1e9), side);
    // Enums clamp at the ends of their underlying type. For int8_t that is 127, which names no
    // enumerator of Side.
    EXPECT_EQ(static_cast<int>(side), 127);

    JsonReadContext where("scene.json: field 'width'");
    JsonToInteger<int>(json(1e30));
    // Warnings from the calls above are still captured, so the search text includes the context
    // prefix that only this last read carries.
    EXPECT_EQ(Debug::CountContaining("scene.json: field 'width': the number 1e+30 does not fit an integer field; "
                                     "2147483647 is used"),
              1);
}

TEST_F(JsonValueTest, ExcerptsAreShortForDeepLongAndNulValues) {
    std::string sevens = "[7";
    for (int i = 1; i < 1000; ++i) sevens += ",7";
    const struct {
        std::string text;  // parsed, so that no deep value is ever copied
        std::string want;
    } cases[] = {
        {"3", "3"},
        {R"({"a": [1, "x"]})", R"({"a":[1,"x"]})"},
        {std::string(100000, '[') + std::string(100000, ']'), "[[[[[[[[[...]]]]]]]]]"},
        {R"("a\u0000b")", R"("a\u0000b")"},
        {"\"" + std::string(1000, 'x') + "\"", "\"" + std::string(56, 'x') + "..."},
        {sevens + "]", sevens.substr(0, 57) + "..."},
    };
    // Cut excerpts come to 60 characters: a quote and 56 x's, or the first 57 characters of the
    // list, followed by three dots.
    for (const auto& c : cases) EXPECT_EQ(JsonExcerpt(json::parse(c.text)), c.want) << c.want;
}

}  // namespace
