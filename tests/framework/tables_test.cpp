/*
 * Tests the keyed table base QDTemplate with three small tables made for the purpose. A table is
 * filled by its BuildRows on first use and then serves Tem for one exact key, Lis for all rows
 * under a leading key, and Dic for the whole table in the order of insertion. Rows are shared, not
 * copied, and a build that throws leaves the table unbuilt.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/QDTemplate.h"

using NORVA::QDTemplate;
using NORVA::TemplateRows;

namespace tablestest {

enum class Slot { Brow, Hair };
// Supplies the text for an enum used as a key part: Tem(1001, Slot::Brow) looks for "1001:Brow".
std::string_view EnumName(Slot s) { return s == Slot::Brow ? "Brow" : "Hair"; }

class FruitTemplate : public QDTemplate<FruitTemplate> {
public:
    FruitTemplate(std::string k, int price) : key(std::move(k)), Price(price) {}
    std::string key;
    int Price = 0;

    // Counts builds over the whole process. No test unloads this table, so it stays at 1 whichever
    // test runs first.
    static inline int s_builds = 0;
    static void BuildRows(TemplateRows<FruitTemplate>& rows) {
        ++s_builds;
        // The keys are chosen to trap plain prefix matching: "A:10" starts with "A:1" but is not
        // below it, while "A:1:x" is.
        rows.Add("A:1", 1);
        rows.Add("A:10", 10);
        rows.Add("B:2", 2);
        rows.Add("A:1:x", 100);
        rows.Add("1001:Brow", 7);
        rows.Add("Common:button", 3);
    }
};

// A row constructor that throws on the third row while s_failOnThird is set.
class FlakyTemplate : public QDTemplate<FlakyTemplate> {
public:
    FlakyTemplate(std::string k, int index) : key(std::move(k)) {
        // Failing on the third row means two rows have already been added when the build breaks
        // off.
        if (s_failOnThird && index == 3) throw std::runtime_error("row 3 failed");
    }
    std::string key;

    static inline bool s_failOnThird = true;
    static void BuildRows(TemplateRows<FlakyTemplate>& rows) {
        for (int i = 1; i <= 4; ++i) rows.Add("R:" + std::to_string(i), i);
    }
};

class DuplicateTemplate : public QDTemplate<DuplicateTemplate> {
public:
    explicit DuplicateTemplate(std::string k) : key(std::move(k)) {}
    std::string key;
    static void BuildRows(TemplateRows<DuplicateTemplate>& rows) {
        rows.Add("x");
        rows.Add("y");
        rows.Add("x");
    }
};

template <typename Rows>
std::vector<std::string> Keys(const Rows& rows) {
    std::vector<std::string> out;
    for (const auto* r : rows) out.push_back(r->key);
    return out;
}

TEST(TemplateTable, TemBuildsOnceAndJoinsPartsOfAnyKind) {
    const FruitTemplate* first = FruitTemplate::Tem("A:1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Price, 1);
    // Parts are joined with a colon before the lookup, so text, numbers and ready-made keys all
    // lead to the same row.
    EXPECT_EQ(FruitTemplate::Tem("A", "1"), first);
    EXPECT_EQ(FruitTemplate::Tem(std::string("A"), 1), first);
    EXPECT_EQ(FruitTemplate::Tem("Common", "button"), FruitTemplate::Tem("Common:button"));
    EXPECT_EQ(FruitTemplate::Tem(1001, Slot::Brow)->Price, 7);
    EXPECT_EQ(FruitTemplate::s_builds, 1);

    // Exact, case-sensitive keys only.
    EXPECT_EQ(FruitTemplate::Tem("common:button"), nullptr);
    EXPECT_EQ(FruitTemplate::Tem("Common:button "), nullptr);
    EXPECT_EQ(FruitTemplate::Tem("A"), nullptr);
    EXPECT_EQ(FruitTemplate::Tem(static_cast<const char*>(nullptr)), nullptr);

    std::vector<std::string> order;
    for (const FruitTemplate& row : FruitTemplate::Dic()) order.push_back(row.key);
    EXPECT_EQ(order, (std::vector<std::string>{"A:1", "A:10", "B:2", "A:1:x", "1001:Brow", "Common:button"}));
    EXPECT_EQ(&FruitTemplate::Dic().At(0), first);
    EXPECT_EQ(FruitTemplate::s_builds, 1);
}

// A row matches if its key equals the joined parts or continues them with a colon. An empty part
// matches nothing here, whereas no parts at all gives every row.
TEST(TemplateTable, LisMatchesWholePartsInTableOrder) {
    struct Case {
        std::vector<std::string> got;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {Keys(FruitTemplate::Lis("A")), {"A:1", "A:10", "A:1:x"}},
        {Keys(FruitTemplate::Lis("A", 1)), {"A:1", "A:1:x"}},  // not "A:10"
        {Keys(FruitTemplate::Lis("A:1")), {"A:1", "A:1:x"}},
        {Keys(FruitTemplate::Lis("A", "1", "x")), {"A:1:x"}},
        {Keys(FruitTemplate::Lis("B", 2)), {"B:2"}},
        {Keys(FruitTemplate::Lis("Comm")), {}},
        {Keys(FruitTemplate::Lis("")), {}},
        {Keys(FruitTemplate::Lis()), {"A:1", "A:10", "B:2", "A:1:x", "1001:Brow", "Common:button"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    EXPECT_EQ(FruitTemplate::Lis("A")[0], FruitTemplate::Tem("A:1"));  // the stored rows, not copies
}

TEST(TemplateTable, FailedBuildStaysUnbuiltAndIsRetried) {
    FlakyTemplate::s_failOnThird = true;
    // Table state is static, so unloading first gives the same start when the test is repeated in
    // one process.
    FlakyTemplate::Unload();
    DuplicateTemplate::Unload();
    EXPECT_THROW(FlakyTemplate::Dic(), std::runtime_error);
    EXPECT_FALSE(FlakyTemplate::IsBuilt());
    // Tem triggers the build too, and fails the same way instead of reporting a missing key.
    EXPECT_THROW(FlakyTemplate::Tem("R:1"), std::runtime_error);

    FlakyTemplate::s_failOnThird = false;
    // Two tries have failed by now. Had their R:1 and R:2 been kept, this build would collide with
    // them or count more than four rows.
    EXPECT_EQ(FlakyTemplate::Dic().Count(), 4u);  // the rows of the failed tries are gone
    EXPECT_TRUE(FlakyTemplate::IsBuilt());
    EXPECT_EQ(Keys(FlakyTemplate::Lis("R")), (std::vector<std::string>{"R:1", "R:2", "R:3", "R:4"}));

    // A duplicate key stops the build.
    EXPECT_THROW(DuplicateTemplate::Dic(), std::runtime_error);
    EXPECT_FALSE(DuplicateTemplate::IsBuilt());
}

}  // namespace tablestest
