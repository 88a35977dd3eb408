/*
 * Checks that a lexicon block shares what it is given instead of duplicating it. The first test
 * binds one block, copies it by construction and by assignment, compares bodies and reference
 * counts across the three, then resets one of them. The second lets the original block go out of
 * scope and reads the lexicons through the copy.
 */
#include "mt/engine/server/session/lexicon_block.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using MTBase::CLexicon;

namespace {

// A share of an engine; the engine object itself is not needed here.
std::shared_ptr<CEngine20> SomeEngine() {
    // The aliasing constructor owns the int but points to null, so use_count works while the
    // pointer itself compares equal to nullptr.
    return std::shared_ptr<CEngine20>(std::make_shared<int>(0), nullptr);
}

TEST(LexiconBlockTest, SetAndCopiesShareTheLexiconsEngineAndOptions) {
    CLexicon source(nullptr, 1000, 1001, nullptr);
    CLexicon target(nullptr, 1001, 1000, nullptr);
    ASSERT_NE(source.GetBody(), nullptr);
    MTBase::CAbbreviation abbreviations(1000);
    const std::shared_ptr<CEngine20> engine = SomeEngine();
    const COptionSet set(MTBase::CStrDyn(VANTREL_TEST_DATA_DIR "/ES.bop"));

    CLexiconBlock block;
    EXPECT_FALSE(block.IsBound());
    block.Set(source, target, &abbreviations, nullptr, engine, set);
    const CLexiconBlock copy(block);
    CLexiconBlock assigned;
    assigned = copy;
    const CLexiconBlock& same = assigned;
    assigned = same;
    for (const CLexiconBlock* b :
         std::initializer_list<const CLexiconBlock*>{&block, &copy, &assigned}) {
        EXPECT_TRUE(b->IsBound());
        EXPECT_EQ(b->GetSourceLexicon().GetBody(), source.GetBody());
        EXPECT_EQ(b->GetTargetLexicon().GetBody(), target.GetBody());
        EXPECT_EQ(b->GetSourceAbbreviations(), &abbreviations);
        EXPECT_EQ(b->GetTargetAbbreviations(), nullptr);
        EXPECT_EQ(b->GetEngine(), engine);
    }
    // The four holders are the local variable, block, copy and assigned; the self-assignment above
    // must not change that.
    EXPECT_EQ(engine.use_count(), 4);
    EXPECT_EQ(set.GetRefCount(), 4);

    assigned.Init();
    EXPECT_FALSE(assigned.IsBound());
    EXPECT_EQ(assigned.GetEngine(), nullptr);
    EXPECT_EQ(assigned.GetOptionSet().GetOptionCount(), 0);
    EXPECT_EQ(engine.use_count(), 3);
}

TEST(LexiconBlockTest, ACopyOutlivesTheBlockItWasTakenFrom) {
    CLexiconBlock copy;
    {
        CLexiconBlock pair;
        pair.Set(CLexicon(nullptr, 1002, 1000, nullptr), CLexicon(nullptr, 1000, 1002, nullptr),
                 nullptr, nullptr, SomeEngine(), COptionSet());
        copy = pair;
    }  // the pair is unloaded
    ASSERT_NE(copy.GetSourceLexicon().GetBody(), nullptr);
    EXPECT_EQ(copy.GetSourceLexicon().GetBody()->GetLanguage(), 1002);
    EXPECT_EQ(copy.GetTargetLexicon().GetBody()->GetLanguage(), 1000);
    // Only copy still holds the engine. GetEngine has to return a reference for this, since a
    // returned shared_ptr would raise the count to 2.
    EXPECT_EQ(copy.GetEngine().use_count(), 1);
}

}  // namespace
