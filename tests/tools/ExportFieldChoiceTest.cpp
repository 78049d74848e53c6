/*
 * Tests the two helpers that prepare an export's field choice. PrepareFieldSelection brings a flag
 * vector to exactly 102 entries. MatchFieldSequence reconciles an ordered list of field numbers
 * with those flags and with the defined fields.
 */
#include "tools/ExportFieldChoice.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

CLabPropMap Defined(std::initializer_list<std::uint16_t> fieldNos)
{
    CLabPropMap defs;
    for (const std::uint16_t fieldNo : fieldNos) {
        auto definition = std::make_unique<CLabProp>();
        definition->m_fieldNo = fieldNo;
        // Keys run 1, 2, 3 in the order given, taken from the map's size before each insert, so a
        // repeated field number still gets its own key.
        defs[static_cast<std::uint16_t>(defs.size() + 1)] = std::move(definition);
    }
    return defs;
}

TEST(ExportFieldChoice, AnEmptySelectionBecomesEveryFieldAndAShortOneIsPaddedWithNone)
{
    std::vector<std::uint16_t> empty;
    PrepareFieldSelection(empty);
    // An empty selection turns into 102 entries, all set to 1.
    EXPECT_EQ(empty, std::vector<std::uint16_t>(102, 1));

    std::vector<std::uint16_t> some = {0, 1, 1};
    PrepareFieldSelection(some);
    ASSERT_EQ(some.size(), 102u);
    // The three given flags are kept and the 99 added entries are 0, so only the two 1s from the
    // input remain.
    EXPECT_EQ(std::count(some.begin(), some.end(), 1), 2);
    EXPECT_EQ(some[2], 1);

    std::vector<std::uint16_t> longer(120, 1);
    PrepareFieldSelection(longer);
    // A selection longer than 102 is cut to 102.
    EXPECT_EQ(longer.size(), 102u);
}

TEST(ExportFieldChoice, TheSequenceKeepsItsOrderLosesWhatWentAndGainsWhatCameByNumber)
{
    const CLabPropMap defs = Defined({1001, 1002, 1005, 1006, 1026, 1044});
    std::vector<std::uint16_t> selected(102, 0);
    // Flags are indexed by field number minus 1000, so 1050 sets entry 50 even though 1050 has no
    // definition.
    for (const std::uint16_t fieldNo : {1001, 1005, 1026, 1006, 1044, 1050}) selected[fieldNo - 1000] = 1;
    // 1002 is no longer selected, 1099 has no definition; 1026 keeps its place before 1005.
    std::vector<std::uint16_t> sequence = {1026, 1002, 1005, 1099};
    MatchFieldSequence(sequence, selected, defs);
    // 1002 and 1099 drop out and 1026 stays before 1005. The selected, defined 1006 and 1044 are
    // appended in ascending order, while 1050 is not appended because it has no definition.
    EXPECT_EQ(sequence, (std::vector<std::uint16_t>{1026, 1005, 1006, 1044}));
}

}  // namespace
}  // namespace varnel
