/*
 * Checks which texts count as a tombstone, how removal works on three data classes, and that data
 * sharing a body do not change each other. The last case makes allocations fail to reach the path
 * without memory.
 */
#include "mt/engine/dictionary/entries/tombstone.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

CDictLine Line(const char* headword, const char* translation) {
    return CDictLine(headword, 1, 1, CInflectionMap(), CDictAttrSet(), translation, "", "");
}

// The separator keeps line order and empty translations visible in one string.
template <typename Data>
std::string Translations(const Data& data) {
    std::string out;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        out += data.GetLineTranslation(i).GetText();
        out += ';';
    }
    return out;
}

TEST(TombstoneTest, OnlyTheExactTextIsATombstone) {
    EXPECT_STREQ(GetTombstone().GetText(), "$#$");
    EXPECT_EQ(&GetTombstone(), &GetTombstone());
    const struct {
        const char* text;
        bool tombstone;
    } cases[] = {{"$#$", true}, {"$#$ ", false}, {" $#$", false}, {"$#", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsTombstone(c.text), c.tombstone) << c.text;
}

TEST(TombstoneTest, RemovedFromDataOfEveryClass) {
    CDictionaryData plain(1000, 1002);
    CDictionaryDataFull full(1, 1000, 1002);
    CLexiconData lexicon(1000, 1002);
    // Base pointers make each removal go through the common interface.
    CDictionaryDataVirtual* all[] = {&plain, &full, &lexicon};
    for (CDictionaryDataVirtual* data : all) {
        data->AddLine(Line("house", "Haus"));
        data->AddLine(Line("house", "$#$"));
        data->AddLine(Line("house", "Heim"));
        // A second tombstone shows that one call removes only the first: the result still ends in
        // "$#$;".
        data->AddLine(Line("house", "$#$"));
        EXPECT_TRUE(RemoveTombstoneLine(*data));
        EXPECT_EQ(Translations(*data), "Haus;Heim;$#$;");
    }

    // Plain data still ignores RemoveLine.
    plain.RemoveLine(0);
    EXPECT_EQ(plain.GetLineCount(), 3u);

    CDictionaryData alone(1000, 1002);
    alone.AddLine(Line("house", "$#$"));
    EXPECT_TRUE(RemoveTombstoneLine(alone));
    EXPECT_EQ(alone.GetLineCount(), 0u);
    EXPECT_FALSE(RemoveTombstoneLine(alone));
    CDictionaryData none;
    EXPECT_FALSE(RemoveTombstoneLine(none));
}

TEST(TombstoneTest, SharersKeepTheirLines) {
    CDictionaryData data(1000, 1002);
    data.AddLine(Line("house", "Haus"));
    CDictionaryData sharer = data;
    EXPECT_FALSE(RemoveTombstoneLine(data));
    EXPECT_EQ(data.GetRefCount(), 2);  // nothing to remove: still shared

    data.AddLine(Line("house", "$#$"));
    // Shares the two-line body again, so the removal below has to give data a body of its own
    // first.
    sharer = data;
    EXPECT_TRUE(RemoveTombstoneLine(data));
    EXPECT_EQ(Translations(data), "Haus;");
    EXPECT_EQ(Translations(sharer), "Haus;$#$;");

    // Without memory for a body of its own the data keeps no line at all.
    data = sharer;
    // The hook is in place only for the one call. The tombstone text already exists from the calls
    // above, so the failure hits the copying of the body.
    const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    // True means that a tombstone was found, not that the other lines survived; state tells the
    // difference.
    EXPECT_TRUE(RemoveTombstoneLine(data));
    DynHeapSetFailHook(previous);
    EXPECT_EQ(data.GetLineCount(), 0u);
    EXPECT_EQ(data.state, kObjectStateNoMemory);
    EXPECT_EQ(Translations(sharer), "Haus;$#$;");
}

}  // namespace
}  // namespace MTBase
