/*
 * Runs the clean-up on small hand-made sentences and compares the unit texts, word offsets and
 * part-of-speech marks that come out. Output builds each sentence as a tree, a word list and an
 * index table made from that list. A test then either drives one row through its own applier or
 * runs ApplyContractions with the rows of a language. The single-row appliers take their class
 * conditions from a marks record, so MarkOutputPartsOfSpeech has to run before them when a row has
 * such conditions; ApplyContractions is given no record and works from the tree. Results are read
 * back through GetUnitText, so stored replacement texts and merged units both show.
 */
#include "mt/engine/pipeline/generate/target_cleanup.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/pipeline/language/contraction_tables.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/language_codes.h"

using MTBase::CAlignmentRecord;
using MTBase::CArrayDyn;
using MTBase::CContractionRule;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CWordIndexEntry;
using MTBase::CWordIndexTable;
using testing::Str;

namespace {

using Units = std::vector<std::string>;

// One target word and the part of speech of its tree node (0: no tree node
// carries a part of speech).
struct Word {
    const char* text;
    // Left at 0 beside words that have a part of speech, the word still gets a tree node, as "zu"
    // does in the German "um es zu sehen" case.
    uint8_t pos = 0;
};

// A root over word nodes of the words, in order, when any word has a part
// of speech; else no tree.
CTreeNode WordTree(const std::vector<Word>& words, int32_t language) {
    // The tree is all or nothing. One word with a part of speech gives a node to each word of the
    // sentence, because output word n is matched to the n-th piece of the node texts; leaving out
    // the words with 0 would shift the later parts of speech onto the wrong words.
    bool anyPos = false;
    for (const Word& w : words) anyPos = anyPos || w.pos != 0;
    if (!anyPos) return CTreeNode();
    CTreeNode root = TreeMakeRootNode();
    for (const Word& w : words) {
        root.AppendChild(
            TreeMakeWordNode(testing::TextSlot("w", w.pos, w.text, MTBase::kEnglish, language)));
    }
    return root;
}

// The output of one sentence: a word list with one word per unit and, when
// any word has a part of speech, a tree of word nodes in the same order.
struct Output {
    // The clean-up is constructed while the list and the table are still empty. That is enough,
    // since it takes only the tree and the unit texts here and gets the list and table with each
    // call.
    explicit Output(const std::vector<Word>& words, int32_t language = MTBase::kFrench)
        : root(WordTree(words, language)), cleanup(language, root, unitTexts) {
        // The table is built only after the whole list is filled, and starts with one unit per
        // word, so unit u is word u until a row merges something.
        for (const Word& w : words) list.AddPair(w.text, "");
        table.BuildFromList(list);
    }

    // Asks the table for the unit count and the clean-up for the texts, so a merge shows as a
    // shorter result and a rewrite as a changed string, although the word list itself still holds
    // the input words.
    Units Texts() const {
        Units out;
        for (int32_t u = 0; u < table.GetUnitCount(); ++u) {
            out.push_back(Str(cleanup.GetUnitText(table, list, u)));
        }
        return out;
    }

    // The order of these members matters. The clean-up is declared last because its constructor
    // takes the tree and keeps a reference to unitTexts; members are constructed in this order and
    // destroyed in reverse, so both exist for as long as the clean-up does.
    CTreeNode root;
    CArrayDyn<CStrDyn> unitTexts;
    CStrTripleList list;
    CWordIndexTable table;
    // Stays empty unless a test calls MarkOutputPartsOfSpeech, which is enough for rows whose
    // class conditions are both 0.
    CAlignmentRecord marks;
    CTargetCleanup cleanup;
};

// The two classes come last among the parameters so that rows without conditions can omit them;
// the record itself wants each class directly after its text. They are unsigned bytes, so a
// negated class is passed in two's complement: -9 is 256 - 9 = 247 = 0xF7.
CContractionRule Rule(int32_t kind, const char* first, const char* second, const char* replacement,
                      const char* secondReplacement = "", uint8_t firstClass = 0,
                      uint8_t secondClass = 0) {
    return {999, kind, first, firstClass, second, secondClass, replacement, secondReplacement};
}

// One pair per word in table order, also after merges. Offsets count from the start of the word's
// unit, not of the sentence, so a second pair starting at 0 may be a new unit or a word that
// follows an empty one.
std::vector<std::pair<int32_t, int32_t>> OffsetsAndLengths(const CWordIndexTable& table) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (uint32_t k = 0; k < table.GetSize(); ++k) {
        out.emplace_back(table.GetAt(k).offset, table.GetAt(k).length);
    }
    return out;
}

// The merged unit takes the text "." and none of it belongs to the comma: word 1 ends up as {0, 0}
// and word 2 as {0, 1}. Both words now lie in unit 1, and "next" moves down from unit 3 to unit 2.
TEST(TargetCleanupTest, CommaBeforeFullStopGoesIntoItsUnit) {
    Output out({{"word"}, {","}, {"."}, {"next"}}, MTBase::kEnglish);
    out.cleanup.ApplyContractions(out.table, out.list);
    EXPECT_EQ(out.Texts(), (Units{"word", ".", "next"}));
    EXPECT_EQ(OffsetsAndLengths(out.table),
              (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {0, 0}, {0, 1}, {0, 4}}));
    EXPECT_EQ(out.table.GetUnitOfWord(1), 1);
    EXPECT_EQ(out.table.GetUnitOfWord(2), 1);
    EXPECT_EQ(out.table.GetUnitOfWord(3), 2);
}

// One row written in small letters must serve the three spellings, with the result following the
// case of the input. The reversed pair "le de" shows that order counts. In the last case the first
// merge shifts the later units down by one, and the walk must still find the second pair: five
// units become three.
TEST(TargetCleanupTest, PairRuleInSmallLettersCapitalisedAndCapitals) {
    const struct {
        std::vector<Word> words;
        Units want;
    } cases[] = {
        {{{"de"}, {"le"}, {"chat"}}, {"du", "chat"}},
        {{{"De"}, {"le"}}, {"Du"}},
        {{{"DE"}, {"LE"}}, {"DU"}},
        {{{"le"}, {"de"}}, {"le", "de"}},
        {{{"x"}, {"de"}, {"le"}, {"de"}, {"le"}}, {"x", "du", "du"}},
    };
    // Each case gets a fresh Output, because a row changes the table and the unit texts. The trace
    // is taken before the row runs, so it names the input.
    for (const auto& c : cases) {
        Output out(c.words);
        SCOPED_TRACE(out.Texts().front());
        out.cleanup.ApplyPairRule(out.table, out.list, out.marks, Rule(21, "de", "le", "du"), -1);
        EXPECT_EQ(out.Texts(), c.want);
    }
}

// The star may stand for nothing, so "able" itself matches and becomes "ible", while "capable"
// keeps "cap" and gives "capible". "Able" is caught by the capitalised form of the row. "tablet"
// contains "able" but does not end in it, so it stays.
TEST(TargetCleanupTest, WordRuleWithStars) {
    Output out({{"capable"}, {"able"}, {"Able"}, {"tablet"}});
    out.cleanup.ApplyWordRule(out.table, out.list, out.marks, Rule(11, "*able", "*ible", ""));
    EXPECT_EQ(out.Texts(), (Units{"capible", "ible", "Ible", "tablet"}));

    // Here the row comes from the French table. The expected texts lose the leading backquote, so
    // each rewritten word shrinks from 6 to 5 characters, and its table entry has to shrink with
    // it; otherwise it would end past its unit's text.
    Output marker({{"le"}, {"`homme"}, {"`Hiver"}});
    marker.cleanup.ApplyWordRule(marker.table, marker.list, marker.marks,
                                 GetContractionRule(MTBase::kFrench, 56));
    EXPECT_EQ(marker.Texts(), (Units{"le", "homme", "Hiver"}));
    // The words end where their rewritten texts end.
    EXPECT_EQ(OffsetsAndLengths(marker.table),
              (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {0, 5}, {0, 5}}));
}

// As second side "%" asks for a vowel at the start of the next unit, and as second replacement it
// leaves that unit's text as it was. "chat" fails the test, so its "le" stays. The byte \xE9 is an
// accented e in Latin-1 and counts as a vowel, and "Le" gives "L'" through the capitalised form.
TEST(TargetCleanupTest, RewriteBeforeAVowel) {
    Output out({{"le"}, {"ami"}, {"le"}, {"chat"}, {"Le"}, {"\xE9t\xE9"}});
    out.cleanup.ApplyPairRewriteRule(out.table, out.list, out.marks,
                                     Rule(22, "le", "%", "l'", "%"));
    EXPECT_EQ(out.Texts(), (Units{"l'", "ami", "le", "chat", "L'", "\xE9t\xE9"}));
    // Only replacement texts changed, no unit was merged.
    EXPECT_EQ(out.table.GetUnitCount(), 6);
}

// 0xF7 is -9 as a signed byte, and its meaning depends on the row. In a row with a star pattern it
// means any part of speech but 9, so "les" with 2 is merged and "les" with 9 is not. In a row of
// plain texts it is compared as a class of its own, which the mark 2 does not equal, so nothing is
// merged.
TEST(TargetCleanupTest, ClassConditions) {
    const struct {
        const char* name;
        std::vector<Word> words;
        CContractionRule rule;
        Units want;
    } cases[] = {
        {"classes met", {{"de", 6}, {"le", 9}}, Rule(21, "de", "le", "du", "", 6, 9), {"du"}},
        {"first class not met",
         {{"de", 5}, {"le", 9}},
         Rule(21, "de", "le", "du", "", 6, 9),
         {"de", "le"}},
        {"no tree", {{"de"}, {"le"}}, Rule(21, "de", "le", "du", "", 6, 9), {"de", "le"}},
        {"pattern: any but 9",
         {{"de", 6}, {"les", 2}},
         Rule(21, "de", "le*", "du*", "", 0, 0xF7),
         {"dus"}},
        {"pattern: not 9",
         {{"de", 6}, {"les", 9}},
         Rule(21, "de", "le*", "du*", "", 0, 0xF7),
         {"de", "les"}},
        {"literal: -9 is a class",
         {{"de", 6}, {"le", 2}},
         Rule(21, "de", "le", "du", "", 0, 0xF7),
         {"de", "le"}},
        {"rewrite, class met",
         {{"ce", 8}, {"arbre", 1}},
         Rule(22, "ce", "%", "cet", "%", 0, 1),
         {"cet", "arbre"}},
        {"rewrite, class not met",
         {{"ce", 8}, {"arbre", 4}},
         Rule(22, "ce", "%", "cet", "%", 0, 1),
         {"ce", "arbre"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Output out(c.words);
        // Has to come before the row is applied, since the appliers compare the classes with this
        // record. In the "no tree" case no mark is written, so the conditions 6 and 9 are not met
        // and the pair stays apart.
        out.cleanup.MarkOutputPartsOfSpeech(out.table, out.marks);
        // The appliers do not choose by kind themselves, so the choice is made here. The cases
        // hold kinds 21 and 22 only; another kind added to them would land in the rewrite branch.
        if (c.rule.kind == 21) {
            out.cleanup.ApplyPairRule(out.table, out.list, out.marks, c.rule, -1);
        } else {
            out.cleanup.ApplyPairRewriteRule(out.table, out.list, out.marks, c.rule);
        }
        EXPECT_EQ(out.Texts(), c.want);
    }
}

TEST(TargetCleanupTest, MarksFollowTheNodesOfEachUnit) {
    Output out({{"de", 6}, {"le", 9}, {"chat", 1}});
    // Before any merge a unit is one word, so link 0 holds the 6 of "de" and link 2 the 1 of
    // "chat".
    out.cleanup.MarkOutputPartsOfSpeech(out.table, out.marks);
    EXPECT_EQ(out.marks.GetWordLink(0).GetMarkByte(), 6);
    EXPECT_EQ(out.marks.GetWordLink(2).GetMarkByte(), 1);
    out.cleanup.ApplyContractions(out.table, out.list);
    EXPECT_EQ(out.Texts(), (Units{"du", "chat"}));
    // A merged unit carries the part of speech of its last word.
    CAlignmentRecord marks;
    // A fresh record is needed because the first one is still indexed by the old units:
    // ApplyContractions is not handed it, and "chat" has moved from unit 2 to unit 1. In unit 0
    // the nodes of "de" (6) and "le" (9) both have a word, and the later node wins, hence 9.
    out.cleanup.MarkOutputPartsOfSpeech(out.table, marks);
    EXPECT_EQ(marks.GetWordLink(0).GetMarkByte(), 9);
    EXPECT_EQ(marks.GetWordLink(1).GetMarkByte(), 1);
}

// The pair "vieux amis" stops the whole row, so "ce ami" further on is left alone although it
// matches. With "vieil" the row runs on and gives "cet". The third sentence has the same words
// under English, where the check does not hold and the row is applied to the end.
TEST(TargetCleanupTest, FrenchVieuxEndsTheRow) {
    const CContractionRule ce = Rule(22, "ce", "%", "cet", "%");
    Output stopped({{"vieux"}, {"amis"}, {"ce"}, {"ami"}});
    stopped.cleanup.ApplyPairRewriteRule(stopped.table, stopped.list, stopped.marks, ce);
    EXPECT_EQ(stopped.Texts(), (Units{"vieux", "amis", "ce", "ami"}));

    Output applied({{"vieil"}, {"amis"}, {"ce"}, {"ami"}});
    applied.cleanup.ApplyPairRewriteRule(applied.table, applied.list, applied.marks, ce);
    EXPECT_EQ(applied.Texts(), (Units{"vieil", "amis", "cet", "ami"}));

    Output english({{"vieux"}, {"amis"}, {"ce"}, {"ami"}}, MTBase::kEnglish);
    english.cleanup.ApplyPairRewriteRule(english.table, english.list, english.marks, ce);
    EXPECT_EQ(english.Texts(), (Units{"vieux", "amis", "cet", "ami"}));
}

TEST(TargetCleanupTest, SplitPointIsClampedToTheMergedText) {
    // The first merge fixes the split at 9 ("wonderful" of "wonderful!");
    // the second merged text has three characters only.
    Output out({{"wonderful"}, {"!"}, {"ok"}, {"!"}});
    out.cleanup.ApplyPairRule(out.table, out.list, out.marks, Rule(21, "~w~", "!", "~w~!"), -1);
    EXPECT_EQ(out.Texts(), (Units{"wonderful!", "ok!"}));
    // Without the clamp, "ok" would claim 9 characters of a 3-character text and "!" would be left
    // with a negative length. With it, "ok" takes all of "ok!" as {0, 3} and "!" gets the empty
    // range {3, 0} at the end.
    EXPECT_EQ(OffsetsAndLengths(out.table),
              (std::vector<std::pair<int32_t, int32_t>>{{0, 9}, {9, 1}, {0, 3}, {3, 0}}));

    // A split given by the caller is clamped in the same way: 7 becomes 2, the length of "xy".
    Output given({{"x"}, {"y"}});
    given.cleanup.ApplyPairRule(given.table, given.list, given.marks, Rule(21, "x", "y", "xy"), 7);
    EXPECT_EQ(OffsetsAndLengths(given.table),
              (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 0}}));
}

// Fusions into units that are fusions already: the words of each unit
// stay together, units keep the order of their words, never go negative,
// each has its word at offset 0 and every word ends within its unit's text.
void ExpectSoundAfterContractions(const std::vector<Word>& words) {
    // English is used because its rows merge plain words without parts of speech, such as "can
    // not" and "to to". The word list must not be empty, since the first table entry is read
    // below.
    Output out(words, MTBase::kEnglish);
    out.cleanup.ApplyContractions(out.table, out.list);
    const Units texts = out.Texts();
    // A merge moves words to another unit but removes none, so the table keeps one entry per input
    // word.
    ASSERT_EQ(out.table.GetSize(), words.size());
    int32_t previous = 0;
    for (uint32_t k = 0; k < out.table.GetSize(); ++k) {
        const CWordIndexEntry& entry = out.table.GetAt(k);
        EXPECT_EQ(entry.word, static_cast<int32_t>(k));
        // Allowing only the same unit or the next one proves two things at once: words of a unit
        // are adjacent, and no unit number is skipped or runs backwards.
        EXPECT_TRUE(entry.unit == previous || entry.unit == previous + 1) << k;
        // The bounds are asserted, not just expected, because the unit indexes `texts` a few lines
        // down. A failed assertion leaves only this helper, so the caller has to look for failures
        // itself.
        ASSERT_GE(entry.unit, 0) << k;
        ASSERT_LT(entry.unit, static_cast<int32_t>(texts.size())) << k;
        EXPECT_GE(entry.offset, 0) << k;
        EXPECT_LE(entry.offset + entry.length,
                  static_cast<int32_t>(texts[static_cast<size_t>(entry.unit)].size()))
            << k;
        previous = entry.unit;
    }
    // The loop starts from 0 and would accept 1 as the first unit, so the first entry is checked
    // separately.
    EXPECT_EQ(out.table.GetAt(0).unit, 0);
    // A word at offset 0 is what makes a unit usable: its text is looked up through that word when
    // no replacement is stored, and a later merge refuses a unit without one.
    for (int32_t u = 0; u < static_cast<int32_t>(texts.size()); ++u) {
        EXPECT_GE(out.table.FindWordAt(u, 0), 0) << u;
    }
}

// In these chains the result of one fusion is itself a side of the next, so the offsets of words
// that were already moved must be adjusted again.
TEST(TargetCleanupTest, ChainedFusionsKeepTheTableSound) {
    {
        SCOPED_TRACE("x , , , , y");
        ExpectSoundAfterContractions({{"x"}, {","}, {","}, {","}, {","}, {"y"}});
    }
    {
        SCOPED_TRACE("to to to to go");
        ExpectSoundAfterContractions({{"to"}, {"to"}, {"to"}, {"to"}, {"go"}});
    }
    // Tokens that can meet in punctuation clashes or English rows, mixed with a few neutral ones,
    // so that random sentences often produce fusions next to each other.
    const char* const tokens[] = {"x", ",", ".", "to", "a", "other", "can", "not", "!"};
    // The fixed seed makes each run try the same sentences. The generator's sequence is set by the
    // C++ standard, and taking remainders instead of using a library distribution keeps the choice
    // the same between standard libraries.
    std::mt19937 random(84);
    for (int round = 0; round < 3000; ++round) {
        std::vector<Word> words;
        std::string sentence;
        // Between 2 and 10 words, so there is at least one pair.
        const size_t n = 2 + random() % 9;
        for (size_t i = 0; i < n; ++i) {
            words.push_back({tokens[random() % std::size(tokens)]});
            sentence += std::string(words.back().text) + " ";
        }
        SCOPED_TRACE(sentence);
        ExpectSoundAfterContractions(words);
        // Stops at the first bad sentence, so the log shows one traced example instead of up to
        // 3000. A failure in the two fixed chains above also counts here and ends the loop after
        // its first round.
        if (::testing::Test::HasFailure()) break;
    }
}

// Both sides match any word, so only the end of the units limits the row. After "a" and "b" are
// joined, "a+b" is the last unit and has no right neighbour; pairing it with the empty text beyond
// the table would give "a+b+".
TEST(TargetCleanupTest, AnyWordPatternNeverPairsTheLastUnit) {
    Output out({{"a"}, {"b"}});
    out.cleanup.ApplyPairRule(out.table, out.list, out.marks, Rule(21, "~w~", "~w~", "~w~+~w~"),
                              -1);
    EXPECT_EQ(out.Texts(), (Units{"a+b"}));
}

// These cases run all rows of a language in table order, so several rows may act on one sentence:
// "ce" before "`homme" becomes "cet" and the backquote is dropped as well. Cases without parts of
// speech have no tree, which is why \xE0 and "le" give "au" with 6 and 9 but stay apart without
// them. Accented letters are written as single Latin-1 bytes, since texts are compared byte by
// byte.
TEST(TargetCleanupTest, LanguageRowsThroughTheAppliers) {
    const struct {
        int32_t language;
        std::vector<Word> words;
        Units want;
    } cases[] = {
        {MTBase::kEnglish, {{"a"}, {"elephant"}}, {"an", "elephant"}},
        {MTBase::kEnglish, {{"A"}, {"elephant"}}, {"An", "elephant"}},
        {MTBase::kEnglish, {{"can"}, {"not"}}, {"cannot"}},
        {MTBase::kEnglish, {{"to"}, {"to"}, {"go"}}, {"to", "go"}},
        {MTBase::kSpanish, {{"de"}, {"el"}}, {"del"}},
        {MTBase::kSpanish, {{"y"}, {"hijo"}}, {"e", "hijo"}},
        {MTBase::kSpanish, {{"o"}, {"hoja"}}, {"u", "hoja"}},
        {MTBase::kSpanish, {{"y"}, {"Hijo"}}, {"e", "Hijo"}},
        {MTBase::kSpanish, {{"Y"}, {"HIJO"}}, {"E", "HIJO"}},
        {MTBase::kEnglish, {{"A"}, {"Elephant"}}, {"An", "Elephant"}},
        {MTBase::kItalian, {{"I"}, {"studenti"}}, {"Gli", "studenti"}},
        {MTBase::kSpanish, {{"con"}, {"ti"}}, {"contigo"}},
        {MTBase::kSpanish, {{"m\xE1s"}, {"buenas"}}, {"mejores"}},
        {MTBase::kPortuguese, {{"mais"}, {"grandes"}}, {"maiores"}},
        {MTBase::kPortuguese, {{"mais"}, {"boa"}}, {"melhor"}},
        {MTBase::kPortuguese, {{"mais"}, {"pequeno"}}, {"mais", "pequeno"}},
        {MTBase::kFrench, {{"\xE0", 6}, {"le", 9}}, {"au"}},
        {MTBase::kFrench, {{"\xE0", 6}, {"le", 2}}, {"\xE0", "le"}},
        {MTBase::kFrench, {{"\xE0"}, {"le"}}, {"\xE0", "le"}},
        {MTBase::kFrench, {{"si", 7}, {"il", 14}}, {"s'il"}},
        {MTBase::kFrench, {{"si", 5}, {"il", 14}}, {"si", "il"}},
        {MTBase::kFrench, {{"ce", 8}, {"arbre", 1}}, {"cet", "arbre"}},
        {MTBase::kFrench, {{"ce", 8}, {"`homme", 1}}, {"cet", "homme"}},
        {MTBase::kFrench, {{"vieux", 4}, {"amis", 1}}, {"vieux", "amis"}},
        {MTBase::kFrench, {{"vieux", 4}, {"ami", 1}}, {"vieil", "ami"}},
        {MTBase::kItalian, {{"a"}, {"l'"}}, {"all'"}},
        {MTBase::kItalian, {{"a"}, {"l'"}, {"amico"}}, {"all'", "amico"}},
        {MTBase::kItalian, {{"i"}, {"studenti"}}, {"gli", "studenti"}},
        {MTBase::kItalian, {{"una"}, {"amica"}}, {"un'amica"}},
        {MTBase::kItalian, {{"pi\xF9"}, {"buono"}}, {"migliore"}},
        {MTBase::kItalian, {{"gli"}, {"l'ha"}}, {"gliel'ha"}},
        {MTBase::kGerman, {{"bei", 6}, {"es", 14}}, {"dabei"}},
        {MTBase::kGerman, {{"Bei", 6}, {"es", 14}}, {"Dabei"}},
        {MTBase::kPortuguese, {{"de", 6}, {"o", 9}}, {"do"}},
        {MTBase::kPortuguese, {{"de"}, {"o"}}, {"de", "o"}},
        {MTBase::kPortuguese, {{"em", 6}, {"uma", 9}}, {"numa"}},
        {MTBase::kPortuguese, {{"em", 6}, {"uma", 4}}, {"em", "uma"}},
        // The forms a native speaker writes.
        {MTBase::kEnglish, {{"a"}, {"university"}}, {"a", "university"}},
        {MTBase::kEnglish, {{"a"}, {"useful"}}, {"a", "useful"}},
        {MTBase::kEnglish, {{"A"}, {"European"}}, {"A", "European"}},
        {MTBase::kEnglish, {{"a"}, {"one-way"}}, {"a", "one-way"}},
        {MTBase::kEnglish, {{"an"}, {"union"}}, {"a", "union"}},
        {MTBase::kEnglish, {{"a"}, {"onion"}}, {"an", "onion"}},
        {MTBase::kEnglish, {{"a"}, {"umbrella"}}, {"an", "umbrella"}},
        {MTBase::kSpanish, {{"y"}, {"hielo"}}, {"y", "hielo"}},
        {MTBase::kSpanish, {{"y"}, {"hierba"}}, {"y", "hierba"}},
        {MTBase::kSpanish, {{"y"}, {"historia"}}, {"e", "historia"}},
        {MTBase::kSpanish, {{"y"}, {"idiomas"}}, {"e", "idiomas"}},
        {MTBase::kSpanish, {{"le"}, {"lo"}}, {"se", "lo"}},
        {MTBase::kSpanish, {{"le"}, {"la"}}, {"se", "la"}},
        {MTBase::kSpanish, {{"le"}, {"los"}}, {"se", "los"}},
        {MTBase::kSpanish, {{"le"}, {"las"}}, {"se", "las"}},
        {MTBase::kSpanish, {{"les"}, {"lo"}}, {"se", "lo"}},
        {MTBase::kSpanish, {{"les"}, {"la"}}, {"se", "la"}},
        {MTBase::kSpanish, {{"les"}, {"los"}}, {"se", "los"}},
        {MTBase::kSpanish, {{"les"}, {"las"}}, {"se", "las"}},
        {MTBase::kSpanish, {{"con"}, {"s\xED"}}, {"consigo"}},
        {MTBase::kPortuguese, {{"com"}, {"ti"}}, {"contigo"}},
        {MTBase::kPortuguese, {{"com"}, {"si"}}, {"consigo"}},
        {MTBase::kPortuguese, {{"de", 6}, {"ali", 5}}, {"dali"}},
        {MTBase::kPortuguese, {{"de", 6}, {"a\xED", 5}}, {"da\xED"}},
        {MTBase::kFrench, {{"si", 7}, {"ils", 14}}, {"s'ils"}},
        {MTBase::kFrench, {{"A", 6}, {"le", 9}}, {"Au"}},
        {MTBase::kFrench, {{"A", 6}, {"les", 9}}, {"Aux"}},
        {MTBase::kFrench, {{"beau", 4}, {"`homme", 1}}, {"bel", "homme"}},
        {MTBase::kItalian, {{"ci"}, {"\xE8"}}, {"c'\xE8"}},
        {MTBase::kItalian, {{"ci"}, {"andiamo"}}, {"ci", "andiamo"}},
        {MTBase::kItalian, {{"ci"}, {"odio"}}, {"ci", "odio"}},
        {MTBase::kItalian, {{"un"}, {"studente"}}, {"uno", "studente"}},
        {MTBase::kItalian, {{"un"}, {"zaino"}}, {"uno", "zaino"}},
        {MTBase::kItalian, {{"un"}, {"gnomo"}}, {"uno", "gnomo"}},
        {MTBase::kItalian, {{"un"}, {"amico"}}, {"un", "amico"}},
        {MTBase::kItalian, {{"i"}, {"gnomi"}}, {"gli", "gnomi"}},
        {MTBase::kItalian, {{"i"}, {"psicologi"}}, {"gli", "psicologi"}},
        {MTBase::kItalian, {{"il"}, {"psicologo"}}, {"lo", "psicologo"}},
        {MTBase::kItalian, {{"quei"}, {"amici"}}, {"quegli", "amici"}},
        {MTBase::kItalian, {{"bei"}, {"occhi"}}, {"begli", "occhi"}},
        {MTBase::kItalian, {{"quei"}, {"libri"}}, {"quei", "libri"}},
        {MTBase::kItalian, {{"un"}, {"xilofono"}}, {"uno", "xilofono"}},
        {MTBase::kItalian, {{"un"}, {"pneumatico"}}, {"uno", "pneumatico"}},
        {MTBase::kItalian, {{"un"}, {"iato"}}, {"uno", "iato"}},
        {MTBase::kItalian, {{"un"}, {"yogurt"}}, {"uno", "yogurt"}},
        {MTBase::kItalian, {{"un"}, {"sbaglio"}}, {"uno", "sbaglio"}},
        {MTBase::kItalian, {{"un"}, {"uomo"}}, {"un", "uomo"}},
        {MTBase::kItalian, {{"i"}, {"xilofoni"}}, {"gli", "xilofoni"}},
        {MTBase::kItalian, {{"i"}, {"pneumatici"}}, {"gli", "pneumatici"}},
        {MTBase::kItalian, {{"i"}, {"yogurt"}}, {"gli", "yogurt"}},
        {MTBase::kItalian, {{"i"}, {"zaini"}}, {"gli", "zaini"}},
        {MTBase::kItalian, {{"i"}, {"uomini"}}, {"gli", "uomini"}},
        {MTBase::kItalian, {{"i"}, {"cani"}}, {"i", "cani"}},
        {MTBase::kItalian, {{"il"}, {"iato"}}, {"lo", "iato"}},
        {MTBase::kItalian, {{"lo"}, {"iato"}}, {"lo", "iato"}},
        {MTBase::kItalian, {{"la"}, {"iena"}}, {"la", "iena"}},
        {MTBase::kItalian, {{"una"}, {"iena"}}, {"una", "iena"}},
        {MTBase::kItalian, {{"la"}, {"isola"}}, {"l'isola"}},
        {MTBase::kItalian, {{"una"}, {"isola"}}, {"un'isola"}},
        {MTBase::kItalian, {{"lo"}, {"uomo"}}, {"l'uomo"}},
        {MTBase::kItalian, {{"quella"}, {"amica"}}, {"quell'amica"}},
        {MTBase::kItalian, {{"quei"}, {"studenti"}}, {"quegli", "studenti"}},
        {MTBase::kItalian, {{"bei"}, {"zaini"}}, {"begli", "zaini"}},
        {MTBase::kItalian, {{"quelli"}, {"studenti"}}, {"quegli", "studenti"}},
        {MTBase::kItalian, {{"di"}, {"i"}, {"studenti"}}, {"degli", "studenti"}},
        {MTBase::kItalian, {{"da"}, {"i"}, {"amici"}}, {"dagli", "amici"}},
        {MTBase::kItalian, {{"in"}, {"il"}, {"zaino"}}, {"nello", "zaino"}},
        {MTBase::kItalian, {{"su"}, {"i"}, {"gnomi"}}, {"sugli", "gnomi"}},
        {MTBase::kItalian, {{"di"}, {"i"}, {"cani"}}, {"dei", "cani"}},
        {MTBase::kItalian, {{"ci"}, {"incontriamo"}}, {"c'incontriamo"}},
        {MTBase::kItalian, {{"ci"}, {"abita"}}, {"ci", "abita"}},
        {MTBase::kGerman, {{"um", 7}, {"es", 14}, {"zu"}, {"sehen"}}, {"um", "es", "zu", "sehen"}},
        {MTBase::kGerman, {{"um", 6}, {"es", 14}}, {"darum"}},
    };
    for (const auto& c : cases) {
        Output out(c.words, c.language);
        // Built before the clean-up runs, so a failure names the language and the first and last
        // input words, not the result.
        SCOPED_TRACE(std::to_string(c.language) + " " + out.Texts().front() + " " +
                     out.Texts().back());
        out.cleanup.ApplyContractions(out.table, out.list);
        EXPECT_EQ(out.Texts(), c.want);
    }
}

TEST(TargetCleanupTest, AGrownPortugueseCountReadsTheDefaultRecord) {
    // A reference to the count that ApplyContractions reads again after each row, so raising it by
    // 2 makes the loop go two rows past the real ones. Those must read as a default record that
    // changes nothing: "de o" still becomes "do" and "x" is untouched.
    int32_t& count = MTBase::PortugueseContractionCount();
    const int32_t saved = count;
    count = saved + 2;
    Output out({{"de", 6}, {"o", 9}, {"x"}}, MTBase::kPortuguese);
    out.cleanup.ApplyContractions(out.table, out.list);
    // The count is shared by the whole process, so it is put back before the check, and later
    // Portuguese tests see the real number of rows.
    count = saved;
    EXPECT_EQ(out.Texts(), (Units{"do", "x"}));
}

TEST(TargetCleanupTest, UnitTexts) {
    Output out({{"a"}, {"b"}});
    // The unit texts are still empty here, so they grow to reach index 1. The slot this creates
    // for unit 0 is empty and therefore does not hide "a" from the word list.
    out.cleanup.SetUnitText(1, "B");
    out.cleanup.SetUnitText(-1, "x");
    EXPECT_EQ(out.Texts(), (Units{"a", "B"}));
    // Storing an empty text does not blank the unit; it takes the replacement away, and the word
    // "b" shows again.
    out.cleanup.SetUnitText(1, "");
    EXPECT_EQ(out.Texts(), (Units{"a", "b"}));
    // Units just past the end and below 0 both read as empty, so a caller may look at a neighbour
    // without checking the range first.
    EXPECT_EQ(Str(out.cleanup.GetUnitText(out.table, out.list, 2)), "");
    EXPECT_EQ(Str(out.cleanup.GetUnitText(out.table, out.list, -1)), "");
}

}  // namespace
