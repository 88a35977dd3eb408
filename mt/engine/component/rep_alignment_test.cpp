/*
 * Tests translation with word alignment, and the analysis records, through an installed component
 * body and fixed sentences. AlignedTranslation installs the body and activates a pair;
 * RecordedAlignment adds a server that reports a record filled by the test, so that unusual links
 * can be tried. Results of the vector forms are compared as words cut out of both texts by
 * DescribePairs. Those of the C forms go through Buffers, which keeps a guard element behind each
 * buffer and checks it after the call. Capacities go in and sizes come out through the same
 * variables, so these must be set anew before a further call relies on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/component/testing/installed_body.h"
#include "mt/engine/core/alignment_record.h"

namespace Vantrel {
namespace {

// Units below 0x80 are kept and each other unit becomes one '?', so the length stays the same. A
// surrogate pair gives two of them.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// "source=target" for each element, the sides cut out of the texts; "-"
// for a side without position.
std::string DescribePairs(const std::u16string& source, const std::u16string& target,
                          const std::vector<WordAlignment>& alignment) {
    // The negative start is tested before the casts: -1 as size_t would lie past the end of the
    // text and substr would throw. A start beyond the text still throws, while a length too long
    // is cut at the end. Start 6 and length 5 in "  The house is big." give "house".
    auto side = [](const std::u16string& text, int32_t start, int32_t length) {
        if (start < 0) return std::string("-");
        return Narrow(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
    };
    std::string out;
    for (const WordAlignment& word : alignment) {
        if (!out.empty()) out += ' ';
        out += side(source, word.sourceStart, word.sourceLength) + "=" +
               side(target, word.targetStart, word.targetLength);
    }
    return out;
}

// The caller's side of the C forms: a text buffer and the three int
// arrays, each with its capacity; ints not written keep 77.
struct Buffers {
    // Each vector gets one element more than the capacity told to the call: with 64, index 64 is
    // the guard. The length and the counts start as capacities and hold the call's answers
    // afterwards. A capacity of 0 leaves the guard alone in the vector, so data() still points at
    // an element.
    explicit Buffers(uint32_t capacity = 64, uint32_t ints = 64)
        : out(capacity + 1, u'#'),
          sourceRanges(ints + 1, 77),
          targetRanges(ints + 1, 77),
          links(ints + 1, 77),
          length(capacity),
          sourceCount(ints),
          targetCount(ints),
          linkCount(ints) {}
    // Takes any member with this argument list, so the plain, the Ex and the segment forms share
    // one call. The guards are checked with EXPECT, so a failure is reported and the code still
    // reaches the caller to be compared.
    template <class Operation>
    int Run(CVantrelComponentRep& body, Operation operation, const char16_t* text) {
        const int code =
            (body.*operation)(text, out.data(), &length, sourceRanges.data(), &sourceCount,
                              targetRanges.data(), &targetCount, links.data(), &linkCount);
        EXPECT_EQ(u'#', out.back()) << "written past the text buffer";
        for (const std::vector<int>* array : {&sourceRanges, &targetRanges, &links}) {
            EXPECT_EQ(77, array->back()) << "written past an array";
        }
        return code;
    }
    // The text up to its NUL, or the whole buffer.
    std::u16string Text() const {
        // The search ends before the guard, so a capacity of 0 gives an empty text.
        return std::u16string(out.begin(), std::find(out.begin(), out.end() - 1, u'\0'));
    }
    // The first n ints of an array.
    static std::vector<int> Ints(const std::vector<int>& array, size_t n) {
        // n may reach past what a call wrote, so that untouched 77s show in the comparison; it
        // must not exceed the array's size, guard included.
        return std::vector<int>(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(n));
    }

    std::vector<char16_t> out;
    std::vector<int> sourceRanges;
    std::vector<int> targetRanges;
    std::vector<int> links;
    uint32_t length;
    uint32_t sourceCount;
    uint32_t targetCount;
    uint32_t linkCount;
};

// Activates the pair 9 to 10, English to Spanish in these sentences, before each test. The base
// SetUp comes first because body_ is used right after it. If the pair is refused, the fatal
// assertion keeps the test body from running.
class AlignedTranslation : public testing::InstalledBody {
  protected:
    void SetUp() override {
        InstalledBody::SetUp();
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(9, 10));
    }
};

TEST_F(AlignedTranslation, WordsOfEachSentenceArePlacedInTheWholeTexts) {
    const std::u16string text = u"  The house is big. Is the house red?  ";
    const std::u16string translation = u"  La casa es grande. \u00BFEs la casa roja?  ";
    std::u16string out = u"";
    // The old element must be replaced and not added to, or DescribePairs would show an eleventh
    // pair.
    std::vector<WordAlignment> alignment = {{1, 1, 1, 1}};
    ASSERT_EQ(0, body_->TranslateWithAlignment3(text, out, alignment));
    EXPECT_EQ(translation, out);
    // The inverted question mark is in no pair: Is goes to Es alone, though the mark stands
    // directly before it.
    EXPECT_EQ("The=La house=casa is=es big=grande .=. Is=Es the=la house=casa red=roja ?=?",
              DescribePairs(text, out, alignment));

    // The C form writes the same elements, each side pointing at its pair.
    Buffers buffers;
    ASSERT_EQ(0, buffers.Run(*body_, &CVantrelComponentRep::TranslateWithAlignment, text.c_str()));
    EXPECT_EQ(translation, buffers.Text());
    // The reported length counts the NUL as well.
    EXPECT_EQ(translation.size() + 1, buffers.length);
    // Each element takes two ints in each array: start and length in the ranges, one index for
    // each side in the links. Ten elements give 20.
    const uint32_t ints = static_cast<uint32_t>(alignment.size() * 2);
    EXPECT_EQ(ints, buffers.sourceCount);
    EXPECT_EQ(ints, buffers.targetCount);
    EXPECT_EQ(ints, buffers.linkCount);
    for (uint32_t k = 0; k < alignment.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(alignment[k].targetStart, buffers.targetRanges[2 * k]);
        EXPECT_EQ(alignment[k].targetLength, buffers.targetRanges[2 * k + 1]);
        EXPECT_EQ(alignment[k].sourceStart, buffers.sourceRanges[2 * k]);
        EXPECT_EQ(alignment[k].sourceLength, buffers.sourceRanges[2 * k + 1]);
        // A link holds positions in the range arrays counted in ints, not in elements: element 3
        // has the link 6, 6, and its start and length stand at 6 and 7.
        EXPECT_EQ(static_cast<int>(2 * k), buffers.links[2 * k]);
        EXPECT_EQ(static_cast<int>(2 * k), buffers.links[2 * k + 1]);
    }

    // One segment: not cut, its blanks around it kept.
    std::vector<WordAlignment> segment;
    ASSERT_EQ(0, body_->TranslateSegmentWithAlignment3(u" The house is big. ", out, segment));
    EXPECT_EQ(u" La casa es grande. ", out);
    EXPECT_EQ("The=La house=casa is=es big=grande .=.",
              DescribePairs(u" The house is big. ", out, segment));
}

// A sentence wrapped over lines keeps its line end, with the blanks around
// it, in its translation; the words after it are placed past them.
TEST_F(AlignedTranslation, WordsAfterAKeptLineEndArePlacedPastIt) {
    const std::u16string text = u"The house\r\n  is big. Is the house red?";
    std::u16string out;
    std::vector<WordAlignment> alignment;
    ASSERT_EQ(0, body_->TranslateWithAlignment3(text, out, alignment));
    // The line end and the two blanks take four units on both sides, so "is" starts at 13 in the
    // source and "es" at 11 in the target, instead of 10 and 8 with a single blank.
    EXPECT_EQ(u"La casa\r\n  es grande. \u00BFEs la casa roja?", out);
    EXPECT_EQ("The=La house=casa is=es big=grande .=. Is=Es the=la house=casa red=roja ?=?",
              DescribePairs(text, out, alignment));
}

TEST_F(AlignedTranslation, BuffersTooSmallTellWhatIsNeeded) {
    const std::u16string text = u"The house is big.";
    const std::u16string translation = u"La casa es grande.";
    const uint32_t size = static_cast<uint32_t>(translation.size()) + 1;
    const uint32_t ints = 10;  // four words and the full stop
    constexpr auto kText = &CVantrelComponentRep::TranslateWithAlignment;
    constexpr auto kLength = &CVantrelComponentRep::TranslateWithAlignmentEx;
    constexpr auto kSegment = &CVantrelComponentRep::TranslateSegmentWithAlignment;
    // The rows show the order of the checks: text, targets, sources, links. The first that doesn't
    // fit gets its needed size and the code 109, and the counts after it keep the caller's values:
    // with 9 target ints, targetCount becomes 10 while the other two stay 3. The Ex form doesn't
    // refuse a short text buffer. It leaves the text empty, reports the length, and lets the
    // arrays decide the code.
    const struct {
        const char* name;
        int (CVantrelComponentRep::*operation)(const char16_t*, char16_t*, uint32_t*, int*,
                                               uint32_t*, int*, uint32_t*, int*, uint32_t*);
        uint32_t capacity;
        uint32_t sourceInts, targetInts, linkInts;
        int code;
        std::u16string out;
        uint32_t length, sourceCount, targetCount, linkCount;
    } cases[] = {
        {"text too small", kText, size - 1, 1, 1, 1, 109, u"", size, 1, 1, 1},
        {"targets too small", kText, size, 3, ints - 1, 3, 109, translation, size, 3, ints, 3},
        {"sources too small", kText, size, 2, ints, 3, 109, translation, size, ints, ints, 3},
        {"links too small", kText, size, ints, ints, 0, 109, translation, size, ints, ints, ints},
        {"all fit", kSegment, size, ints, ints, ints, 0, translation, size, ints, ints, ints},
        {"length only", kLength, 1, ints, ints, ints, 0, u"", size, ints, ints, ints},
        {"length, arrays too small", kLength, 0, ints, ints, 1, 109, u"", size, ints, ints, ints},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the text buffer really takes its size from the row; the arrays keep 64 ints and
        // just the counts told to the call change.
        Buffers buffers(c.capacity);
        buffers.sourceCount = c.sourceInts;
        buffers.targetCount = c.targetInts;
        buffers.linkCount = c.linkInts;
        EXPECT_EQ(c.code, buffers.Run(*body_, c.operation, text.c_str()));
        EXPECT_EQ(c.code, body_->GetLastResult());
        EXPECT_EQ(c.out, buffers.Text());
        EXPECT_EQ(c.length, buffers.length);
        EXPECT_EQ(c.sourceCount, buffers.sourceCount);
        EXPECT_EQ(c.targetCount, buffers.targetCount);
        EXPECT_EQ(c.linkCount, buffers.linkCount);
    }
}

TEST_F(AlignedTranslation, EmptyAndMissingArguments) {
    // An empty text: one cleared element and a count of 1 in each buffer
    // that holds one; a buffer of no capacity is left alone.
    Buffers empty(4, 4);
    empty.linkCount = 0;
    EXPECT_EQ(108, empty.Run(*body_, &CVantrelComponentRep::TranslateWithAlignment, u""));
    EXPECT_EQ(0, empty.out[0]);
    EXPECT_EQ(1u, empty.length);
    // The second int is still 77: one element is cleared, not the whole capacity of 4.
    EXPECT_EQ((std::vector<int>{0, 77}), Buffers::Ints(empty.sourceRanges, 2));
    EXPECT_EQ(0, empty.targetRanges[0]);
    EXPECT_EQ(1u, empty.sourceCount);
    EXPECT_EQ(1u, empty.targetCount);
    EXPECT_EQ(0u, empty.linkCount);
    EXPECT_EQ(77, empty.links[0]);

    Buffers null;
    int* noArray = nullptr;
    // One missing array is enough for 116, though the text and the other buffers are given, and
    // the length and all three counts are set to 0.
    EXPECT_EQ(116, body_->TranslateWithAlignmentEx(u"The house.", null.out.data(), &null.length,
                                                   null.sourceRanges.data(), &null.sourceCount,
                                                   noArray, &null.targetCount, null.links.data(),
                                                   &null.linkCount));
    EXPECT_EQ(0u, null.length);
    EXPECT_EQ(0u, null.sourceCount);
    EXPECT_EQ(0u, null.targetCount);
    EXPECT_EQ(0u, null.linkCount);
    // The length and counts are still 0 from the call before, yet the answer is 116 and not 109:
    // the null text is reported ahead of the missing room.
    EXPECT_EQ(116, null.Run(*body_, &CVantrelComponentRep::TranslateSegmentWithAlignment, nullptr));
    EXPECT_EQ(116, body_->GetLastResult());
}

TEST_F(AlignedTranslation, AnalysisRecordsComeBackAsAList) {
    char16_t out[64];
    uint32_t length = 64;
    const auto records = [&](const char16_t* text) {
        // The call overwrites the capacity with the size used, so it is set back each time.
        length = 64;
        std::vector<std::u16string> items;
        EXPECT_EQ(0, body_->BuildAlignmentRecords(text, out, &length));
        // An item is read up to its NUL, and the next one starts two units past its last
        // character. The items of "The house is big." start at 0, 5, 12 and 16.
        for (uint32_t at = 0; at < length; at += static_cast<uint32_t>(items.back().size()) + 2) {
            items.emplace_back(out + at);
        }
        return items;
    };
    // Characters of the code page's upper half reach the server and come
    // back as they are.
    EXPECT_EQ((std::vector<std::u16string>{u"the", u"\u0153uvre", u"costs", u"5", u"\u20AC"}),
              records(u"The \u0153uvre costs 5 \u20AC."));
    EXPECT_EQ((std::vector<std::u16string>{u"the", u"house", u"is", u"big"}),
              records(u"The house is big."));

    // This is the size the last records call left for the same sentence; a call with another text
    // in between would break the comparison below.
    const uint32_t needed = length;
    length = 3;
    EXPECT_EQ(109, body_->BuildAlignmentRecords(u"The house is big.", out, &length));
    EXPECT_EQ(needed, length);
    // The buffer still held the earlier list, so the 0 shows that a refused call empties it.
    EXPECT_EQ(0, out[0]);
    for (const auto& [text, buffer] : {std::pair<const char16_t*, char16_t*>{nullptr, out},
                                       std::pair<const char16_t*, char16_t*>{u"house", nullptr}}) {
        length = 64;
        EXPECT_EQ(116, body_->BuildAlignmentRecords(text, buffer, &length));
        EXPECT_EQ(0u, length);
    }
}

// The real server, with the alignment record the test gives it.
class CRecordServer : public CVantrelServer {
  public:
    // The record is shared and not copied, so what a test puts into it after the server was made
    // is still seen.
    explicit CRecordServer(std::shared_ptr<MTBase::CAlignmentRecord> record)
        : m_record(std::move(record)) {}
    // The session number is ignored: each session gets the same record, copied as it stands at the
    // time of the call.
    void GetSessionAlignment(int32_t, MTBase::CAlignmentRecord* out) override { *out = *m_record; }

  private:
    std::shared_ptr<MTBase::CAlignmentRecord> m_record;
};

class RecordedAlignment : public AlignedTranslation {
  protected:
    void SetUp() override {
        // The factory is set before the base SetUp, which installs the body that is to use this
        // server. Its own copy of the shared pointer keeps the record alive.
        createServer_ = [record = record_] { return new CRecordServer(record); };
        AlignedTranslation::SetUp();
    }
    // Units of one word each, starting where `starts` says.
    static void SetSide(MTBase::CAlignmentRecord& record, MTBase::CAlignmentRecord::UnitList which,
                        const std::vector<const char*>& units) {
        MTBase::CStrTripleList list;
        for (const char* unit : units) list.AddPair(unit, "");
        record.SetUnitList(which, list);
        MTBase::CWordIndexTable table;
        table.BuildFromList(list);
        if (which == MTBase::CAlignmentRecord::kSourceUnits) {
            record.SetSourceIndexTable(table);
        } else {
            record.SetTargetIndexTable(table);
        }
    }
    std::shared_ptr<MTBase::CAlignmentRecord> record_ =
        std::make_shared<MTBase::CAlignmentRecord>();
};

TEST_F(RecordedAlignment, LinksWithoutWordsOrPositions) {
    MTBase::CAlignmentRecord& record = *record_;
    SetSide(record, MTBase::CAlignmentRecord::kSourceUnits, {"The", "house"});
    SetSide(record, MTBase::CAlignmentRecord::kTargetUnits, {"La", "casa"});
    MTBase::CAlignmentInfo& info = record.GetAlignmentInfo();
    info.sourceUnitStarts.Add(0);
    info.sourceUnitStarts.Add(4);
    info.targetUnitStarts.Add(0);
    info.targetUnitStarts.Add(3);
    // Unit indexes, source before target: a plain link, two with one side missing, one beyond the
    // two units of either side, and a plain one again.
    const std::pair<int32_t, int32_t> links[] = {{1, 1}, {-1, 0}, {0, -1}, {7, 9}, {0, 0}};
    for (int32_t i = 0; i < 5; ++i) {
        MTBase::CWordLink link;
        link.SetSourceIndex(links[i].first);
        link.SetTargetIndex(links[i].second);
        record.SetWordLink(i, link);
    }

    // Two leading blanks shift both sides.
    const std::u16string segment = u"  The house is big.";
    std::u16string out;
    std::vector<WordAlignment> alignment;
    ASSERT_EQ(0, body_->TranslateSegmentWithAlignment3(segment, out, alignment));
    EXPECT_EQ(u"  La casa es grande.", out);
    // The links with a -1 leave no element, while the one beyond the units keeps its place with -1
    // in all fields. The fields are target start and length, then source start and length: casa
    // starts at 3 + 2 = 5, house at 4 + 2 = 6.
    EXPECT_EQ((std::vector<WordAlignment>{{5, 4, 6, 5}, {-1, -1, -1, -1}, {2, 2, 2, 3}}),
              alignment);

    Buffers buffers;
    ASSERT_EQ(0, buffers.Run(*body_, &CVantrelComponentRep::TranslateSegmentWithAlignment,
                             segment.c_str()));
    // The element without position still takes up its two ints, left at 77, and its link is -1,
    // -1. The third element therefore stands at 4 and has the link 4, 4. The seventh 77 shows that
    // nothing was written past three elements.
    EXPECT_EQ((std::vector<int>{6, 5, 77, 77, 2, 3, 77}), Buffers::Ints(buffers.sourceRanges, 7));
    EXPECT_EQ((std::vector<int>{5, 4, 77, 77, 2, 2, 77}), Buffers::Ints(buffers.targetRanges, 7));
    EXPECT_EQ((std::vector<int>{0, 0, -1, -1, 4, 4, 77}), Buffers::Ints(buffers.links, 7));
}

}  // namespace
}  // namespace Vantrel
