/*
 * Checks that result codes stay apart by thread and by table, including threads that have ended
 * and a table rebuilt in the same storage.
 */
#include "mt/engine/component/last_result.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace Vantrel {
namespace {

TEST(LastResultTable, EachThreadReadsOnlyWhatItStored) {
    CLastResultTable first;
    CLastResultTable second;
    first.Set(101);
    EXPECT_EQ(101, first.Get());
    EXPECT_EQ(101, first.Get()) << "reading does not clear";
    EXPECT_EQ(0, second.Get());

    // The start value -1 differs from the expected 0, so a 0 must come from Get().
    int seen[2] = {-1, -1};
    std::thread([&] {
        seen[0] = first.Get();
        second.Set(7);
        seen[1] = second.Get();
    }).join();
    EXPECT_EQ(0, seen[0]);
    EXPECT_EQ(7, seen[1]);
    EXPECT_EQ(0, second.Get());
}

TEST(LastResultTable, ANewThreadNeverSeesAFinishedOne) {
    // Thread ids are reused as soon as a thread is joined.
    CLastResultTable table;
    for (int round = 0; round < 50; ++round) {
        std::thread([&] { table.Set(101); }).join();
        int seen = -1;
        std::thread([&] { seen = table.Get(); }).join();
        ASSERT_EQ(0, seen) << "round " << round;
    }
}

TEST(LastResultTable, ATableInPlaceOfADestroyedOneStartsEmpty) {
    std::optional<CLastResultTable> table;
    // The optional holds its table in place, so the second emplace builds at the same address and
    // the serial alone tells the two apart.
    table.emplace();
    table->Set(113);
    table.reset();
    table.emplace();
    EXPECT_EQ(0, table->Get());
}

}  // namespace
}  // namespace Vantrel
