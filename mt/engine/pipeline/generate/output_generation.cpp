// The output generation of a sentence: the target tree after the rule run
// becomes the output tokens, one per target unit, with the quotation marks
// the rules asked for, the end punctuation, the Spanish inverted mark and
// the first word's capital, and the alignment record learns the target
// side of its word links and the target word-index table.
//
// Word-link numbers that come from the tree or the rules (SupplementId,
// the alignment map's keyed lists) are trusted only below the record's
// link count plus the tree's node count; others are skipped, so that a
// damaged value can neither grow the record without bound nor write a
// negative index.
#include <algorithm>
#include <vector>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/word_link.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/generate/node_pieces.h"
#include "mt/engine/pipeline/generate/target_cleanup.h"
#include "mt/engine/pipeline/generate/target_links.h"
#include "mt/engine/pipeline/language/surface_rules.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/objectstate/char_tables.h"

using MTBase::CAlignmentRecord;
using MTBase::CArrayDyn;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CWordIndexEntry;
using MTBase::CWordIndexTable;
using MTBase::CWordLink;
namespace RuleAttr = MTBase::RuleAttr;
namespace RuleNodeType = MTBase::RuleNodeType;

namespace {

const CNodeAddress& SourceSide() {
    static const CNodeAddress address;
    return address;
}

const CNodeAddress& TargetSide() {
    static const CNodeAddress address = [] {
        CNodeAddress a;
        a.side = 1;
        return a;
    }();
    return address;
}

int32_t IntAttr(const CTreeNode& node, int32_t attr) {
    return node.GetAttrValue(SourceSide(), attr).ToInt();
}

bool IsQuoteMarker(const CStrDyn& text) {
    return text.EqualsText("-\"") || text.EqualsText("\"-") || text.EqualsText("'-") ||
           text.EqualsText("-'") || text.EqualsText("\x93") || text.EqualsText("\x94") ||
           text.EqualsText("\x92") || text.EqualsText("\x91");
}

// The closing markers before which the full stop moves.
bool IsClosingQuote(const CStrDyn& text) {
    return text.EqualsText("-\"") || text.EqualsText("-'") || text.EqualsText("\x94");
}

bool EndsWithPeriod(const CStrDyn& text) {
    return text.GetLength() > 0 && text.CharFromEnd(0) == '.';
}

// Whether the last input token is a word written with its period.
bool EndsWithAbbreviation(const CStrTripleList& input) {
    if (input.GetCount() == 0) return false;
    const CStrDyn last = input.GetFirstAt(static_cast<int32_t>(input.GetCount()) - 1);
    return last.GetLength() > 1 && EndsWithPeriod(last);
}

// The part of a QuoteMark value before (`opening`) or after its first '|';
// false when it has none.
bool QuotePart(const CStrDyn& value, bool opening, CStrDyn& part) {
    int32_t bar = -1;
    if (!value.FindCharPos('|', bar)) return false;
    const auto at = static_cast<uint32_t>(bar);
    part = opening ? value.Mid(0, at) : value.Mid(at + 1, value.GetLength());
    return true;
}

class OutputGeneration {
  public:
    OutputGeneration(CSentenceBuilderRep& builder, const CStrTripleList& input,
                     CStrTripleList& output)
        : builder_(builder),
          input_(input),
          output_(output),
          record_(builder.alignment != nullptr ? *builder.alignment : scratch_) {}

    void Run();

  private:
    // Step by step, in the order Run calls them.
    void PlaceInvertedMark();
    // Inserts the closing and opening quotation nodes a change of QuoteMark
    // asks for before `node`; `node` then names the first node inserted.
    void ChangeQuotation(CTreeWalker& walker, CTreeNode& node);
    void LinkSilentWord(const CTreeNode& node);
    void LinkPiece(const CTreeNode& node, const CStrDyn& piece, bool last);
    void Emit(const CStrDyn& text, const CStrDyn& format);
    void FinishLinks();
    void PlaceEndPunctuation();
    void ApplySurfaceFixes(CTargetCleanup& cleanup, CWordIndexTable& table);
    // A fix that rewrote `word` in place (its text was `before`, the whole
    // text of its unit): the unit's text becomes `text`.
    static void KeepRewrite(CTargetCleanup& cleanup, CWordIndexTable& table, int32_t word,
                            const CStrDyn& before, const CStrDyn& text);

    bool IsLinkNumber(int64_t k) const { return k >= 0 && k < linkBound_; }
    // The link takes a word node's part of speech, translation texts (the
    // source headword and `plainText3` unless the node is a compound),
    // target index and attribute slots.
    void FillWordLink(const CTreeNode& node, CWordLink& link, int32_t target,
                      const CStrDyn& plainText3) const;
    // Appends a link {source, target t, text 3, text 4, unknown}; its number.
    int32_t AppendLink(int32_t source, const CStrDyn& text3, const CStrDyn& text4, bool unknown);

    CSentenceBuilderRep& builder_;
    const CStrTripleList& input_;
    CStrTripleList& output_;
    CAlignmentRecord scratch_;  // stands in when the builder has no record
    CAlignmentRecord& record_;

    CStrTripleList work_;  // one pair {text, format} per emitted token
    int32_t emitted_ = 0;  // t: tokens emitted so far
    bool firstWord_ = true;
    bool firstWordCaps_ = false;
    CStrDyn quotation_;  // O: the open QuoteMark value
    CStrDyn endPunctuation_;
    CStrDyn invertedMark_;
    bool markPending_ = false;
    CStrDyn lastText_;
    CStrDyn lastFormat_;
    std::vector<int32_t> pending_;  // links appended without a source word
    int64_t endIndex_ = -1;
    int64_t linkBound_ = 0;
};

void OutputGeneration::Run() {
    builder_.unitTexts.RemoveAll();
    const CTreeNode& root = builder_.root;
    firstWordCaps_ =
        root.GetRootValue(MTBase::RuleGlobal::FirstWordCaps).ToInt() == MTBase::RuleValue::True;
    endPunctuation_ = root.GetRootValue(MTBase::RuleGlobal::EndPunctuation).ToStrDyn();
    if (endPunctuation_.GetLength() > 0) {
        endIndex_ = record_.GetUnitList(CAlignmentRecord::kSourceWords).GetCount();
    }
    linkBound_ = record_.GetWordLinkCount();
    for (CTreeWalker count(root, CTreeNode()); count.GetState() == kWalkOnNode;) {
        ++linkBound_;
        if (!count.Advance()) break;
    }
    AddSpanishInvertedMark(builder_.targetLanguage, endPunctuation_, invertedMark_);
    PlaceInvertedMark();

    CTreeWalker walker(root, CTreeNode());
    for (bool more = walker.GetState() == kWalkOnNode; more; more = walker.Advance()) {
        CTreeNode node = walker.GetCurrentNode();
        ChangeQuotation(walker, node);
        const CStrDyn text = node.IsEmpty() ? CStrDyn() : node.GetRep()->GetText();
        const MTBase::CVarDyn formatData = node.GetAttrValue(SourceSide(), RuleAttr::FormatData);
        const CStrDyn format = text.GetLength() > 0 && formatData.type == MTBase::kVarDynStr
                                   ? formatData.text
                                   : CStrDyn();
        CStrDyn pieces = text;
        pieces.TrimChar(' ');
        if (pieces.GetLength() == 0 && node.GetNodeType() == RuleNodeType::WordNode) {
            LinkSilentWord(node);
        }
        ForEachPiece(pieces, [&](const CStrDyn& part, bool last) {
            LinkPiece(node, part, last);
            CStrDyn piece = part;
            if (firstWord_ && node.GetNodeType() != RuleNodeType::PunctNode &&
                !IsMarkupTag(std::string_view(part.GetText(), part.GetLength()))) {
                firstWord_ = false;
                if (firstWordCaps_) {
                    if (piece.GetLength() >= 2 && piece.GetCharAt(0) == '`') {
                        const auto c = static_cast<uint8_t>(piece.GetCharAt(1));
                        piece.SetCharAt(
                            1, static_cast<char>(MTBase::DynCharTables::UpperCaseTable[c]));
                    }
                    piece.CapitalizeFirst();
                }
            }
            Emit(piece, format);
            if (markPending_) {
                Emit(invertedMark_, format);
                markPending_ = false;
            }
            lastText_ = piece;
            lastFormat_ = format;
        });
    }

    FinishLinks();
    PlaceEndPunctuation();

    CWordIndexTable table;
    table.BuildFromList(work_);
    CTargetCleanup cleanup(builder_.targetLanguage, root, builder_.unitTexts);
    ApplySurfaceFixes(cleanup, table);
    cleanup.ApplyContractions(table, work_);
    const std::vector<int32_t> words = table.GetFirstWordsOfUnits();
    for (size_t u = 0; u < words.size(); ++u) {
        CStrDyn text = cleanup.GetUnitText(work_, static_cast<int32_t>(u), words[u]);
        if (builder_.allCaps != 0) text.MakeUpper();
        output_.AddPair(text, work_.GetSecondAt(words[u]));
    }
    record_.SetTargetIndexTable(table);
    record_.SetUnitList(CAlignmentRecord::kTargetWords, work_);
    record_.SetUnitList(CAlignmentRecord::kTargetUnits, output_);
}

void OutputGeneration::Emit(const CStrDyn& text, const CStrDyn& format) {
    work_.AddPair(text, format);
    ++emitted_;
}

void OutputGeneration::PlaceInvertedMark() {
    if (invertedMark_.GetLength() == 0) return;
    for (CTreeWalker walker(builder_.root, CTreeNode()); walker.GetState() == kWalkOnNode;) {
        const CTreeNode node = walker.GetCurrentNode();
        const CStrDyn text = node.GetRep()->GetText();
        if (text.GetLength() > 0) {
            // After an opening quotation marker the mark follows the marker.
            if (IsQuoteMarker(text)) {
                markPending_ = true;
            } else {
                Emit(invertedMark_, CStrDyn());
            }
            return;
        }
        if (!walker.Advance()) return;
    }
}

void OutputGeneration::ChangeQuotation(CTreeWalker& walker, CTreeNode& node) {
    const int32_t type = node.GetNodeType();
    CStrDyn value = quotation_;
    if (type == RuleNodeType::WordNode || type == RuleNodeType::AuxNode ||
        type == RuleNodeType::StringNode) {
        value = node.GetAttrValue(SourceSide(), RuleAttr::QuoteMark).ToStrDyn();
    }
    if (value.EqualsText("0")) value.Release();
    if (value.Equals(quotation_)) return;
    CTreeNode closing;
    CStrDyn part;
    if (quotation_.GetLength() >= 2) {
        if (QuotePart(quotation_, false, part)) closing = TreeMakePunctNode(part);
        if (closing.IsEmpty()) {
            quotation_.Release();
        } else {
            node.InsertBefore(closing);
            node = closing;
            walker.Retreat();
        }
    }
    if (value.GetLength() >= 2 && QuotePart(value, true, part)) {
        const CTreeNode opening = TreeMakePunctNode(part);
        if (!opening.IsEmpty() && !closing.IsEmpty()) {
            closing.InsertAfter(opening);
        } else if (!opening.IsEmpty()) {
            node.InsertBefore(opening);
            node = opening;
            walker.Retreat();
        }
    }
    quotation_ = value;
}

void OutputGeneration::FillWordLink(const CTreeNode& node, CWordLink& link, int32_t target,
                                    const CStrDyn& plainText3) const {
    MTBase::CWordInfo source;
    node.GetWordInfo(SourceSide(), source);
    link.SetMarkByte(source.GetPartOfSpeech());
    CStrDyn text2;
    CStrDyn text3;
    if (!GetCompoundTexts(node, text2, text3)) {
        text2 = source.GetHeadword();
        text3 = plainText3;
    }
    link.SetText2(text2);
    link.SetText3(text3);
    link.SetTargetIndex(target);
    WriteAttributeSlots(node, link);
}

int32_t OutputGeneration::AppendLink(int32_t source, const CStrDyn& text3, const CStrDyn& text4,
                                     bool unknown) {
    const auto number = static_cast<int32_t>(record_.GetWordLinkCount());
    CWordLink link;
    link.SetSourceIndex(source);
    link.SetTargetIndex(emitted_);
    link.SetText3(text3);
    link.SetText4(text4);
    link.SetFlag2(unknown);
    record_.SetWordLink(number, link);
    return number;
}

void OutputGeneration::LinkSilentWord(const CTreeNode& node) {
    const int64_t number = static_cast<int64_t>(IntAttr(node, RuleAttr::SupplementId)) - 1;
    if (!IsLinkNumber(number)) return;
    const auto n = static_cast<int32_t>(number);
    CWordLink link = record_.GetWordLink(n);
    FillWordLink(node, link, -1, node.GetAttrValue(TargetSide(), RuleAttr::Word).ToStrDyn());
    link.SetText4(CStrDyn());
    link.SetFlag2(IntAttr(node, RuleAttr::UnknownWord) != 0);
    record_.SetWordLink(n, link);
}

void OutputGeneration::LinkPiece(const CTreeNode& node, const CStrDyn& piece, bool last) {
    const int32_t type = node.GetNodeType();
    const bool unknown = IntAttr(node, RuleAttr::UnknownWord) != 0;
    // A SupplementId is a source word number plus 1; 0 and below: none.
    const int64_t number = std::max<int64_t>(IntAttr(node, RuleAttr::SupplementId), 0) - 1;
    const auto n = static_cast<int32_t>(number);
    if (type == RuleNodeType::WordNode) {
        MTBase::CWordInfo target;
        node.GetWordInfo(TargetSide(), target);
        if (number < 0 || !last) {
            int32_t source = n;
            CArrayDyn<int32_t> words;
            if (number >= static_cast<int64_t>(input_.GetCount()) &&
                record_.GetAlignmentInfo().GetKeyedList(n, words) && words.GetSize() > 0) {
                source = words.GetAt(0);
            }
            const int32_t appended = AppendLink(source, target.GetWord(), piece, unknown);
            if (source < 0) pending_.push_back(appended);
            return;
        }
        if (!IsLinkNumber(number)) return;
        CWordLink link = record_.GetWordLink(n);
        FillWordLink(node, link, emitted_, target.GetWord());
        CArrayDyn<int32_t> words;
        if (record_.GetAlignmentInfo().GetKeyedList(n, words)) {
            for (uint32_t i = 0; i < words.GetSize(); ++i) {
                const int32_t k = words.GetAt(i);
                if (!IsLinkNumber(k)) continue;
                CWordLink other = record_.GetWordLink(k);
                if (other.GetTargetIndex() < 0) other.SetTargetIndex(emitted_);
                record_.SetWordLink(k, other);
            }
        }
        link.SetText4(piece);
        if (link.GetSourceIndex() != -1) {
            for (const int32_t p : pending_) {
                CWordLink waiting = record_.GetWordLink(p);
                if (waiting.GetSourceIndex() >= 0) continue;
                waiting.SetSourceIndex(link.GetSourceIndex());
                record_.SetWordLink(p, waiting);
            }
            pending_.clear();
        }
        link.SetFlag2(unknown);
        record_.SetWordLink(n, link);
    } else if (type == RuleNodeType::AuxNode) {
        const CTreeNode referenced = node.GetAuxReference();
        const int32_t id = referenced.IsEmpty() ? 0 : IntAttr(referenced, RuleAttr::SupplementId);
        AppendLink(id > 0 ? id - 1 : -1, CStrDyn(), piece, unknown);
    } else if (number >= 0) {
        if (!IsLinkNumber(number)) return;
        CWordLink link = record_.GetWordLink(n);
        if (link.GetTargetIndex() < 0) link.SetTargetIndex(emitted_);
        link.SetFlag2(unknown);
        record_.SetWordLink(n, link);
    } else {
        AppendLink(-1, CStrDyn(), piece, unknown);
    }
}

void OutputGeneration::FinishLinks() {
    if (IsLinkNumber(endIndex_)) {
        const auto n = static_cast<int32_t>(endIndex_);
        CWordLink link = record_.GetWordLink(n);
        if (link.GetTargetIndex() < 0 && link.GetText1().GetLength() == 0) {
            link.SetTargetIndex(emitted_);
        }
        record_.SetWordLink(n, link);
    }
    // A source word without a target word takes the target of the first
    // link of the next source word; backwards, so that a run of them all
    // end on the next word that has one.
    const auto count = static_cast<int32_t>(record_.GetWordLinkCount());
    for (int32_t i = count - 1; i >= 0; --i) {
        CWordLink link = record_.GetWordLink(i);
        if (link.GetTargetIndex() != -1) continue;
        const int64_t next = static_cast<int64_t>(link.GetSourceIndex()) + 1;
        for (int32_t j = 0; j < count; ++j) {
            const CWordLink other = record_.GetWordLink(j);
            if (other.GetSourceIndex() == next) {
                link.SetTargetIndex(other.GetTargetIndex());
                break;
            }
        }
        record_.SetWordLink(i, link);
    }
}

void OutputGeneration::PlaceEndPunctuation() {
    const CStrDyn& end = endPunctuation_;
    const bool fullStop = end.EqualsText(".") || end.EqualsText("?") || end.EqualsText("!");
    if (fullStop && IsClosingQuote(lastText_)) {
        // The full stop goes inside the closing quote.
        work_.AddPair(lastText_, lastFormat_);
        work_.SetFirstSecondAt(static_cast<int32_t>(work_.GetCount()) - 2, end, CStrDyn());
    } else if (end.GetLength() > 0) {
        work_.AddPair(end, CStrDyn());
    } else if (EndsWithAbbreviation(input_) && !EndsWithPeriod(lastText_)) {
        // The period of an abbreviation that ends the sentence is its full
        // stop too ("Veo los EE. UU.", "I see the USA.").
        work_.AddPair(".", CStrDyn());
    }
}

void OutputGeneration::KeepRewrite(CTargetCleanup& cleanup, CWordIndexTable& table, int32_t word,
                                   const CStrDyn& before, const CStrDyn& text) {
    if (text.Equals(before)) return;
    cleanup.RewriteUnit(table, table.GetUnitOfWord(word), text);
}

void OutputGeneration::ApplySurfaceFixes(CTargetCleanup& cleanup, CWordIndexTable& table) {
    int32_t word = invertedMark_.GetLength() > 0 ? 1 : 0;
    CStrDyn previous;
    // Markup tags are passed over: the fix joins the words on both sides
    // of them ("l'<b>homme</b>", "an <b>old</b> car").
    bool tagBetween = false;
    int32_t previousWord = -1;
    CTreeWalker walker(builder_.root, CTreeNode());
    for (bool more = walker.GetState() == kWalkOnNode; more; more = walker.Advance()) {
        const CTreeNode node = walker.GetCurrentNode();
        ForEachPiece(TrimmedNodeText(node), [&](const CStrDyn&, bool) {
            CStrDyn current = work_.GetFirstAt(word);
            if (IsMarkupTag(std::string_view(current.GetText(), current.GetLength()))) {
                tagBetween = previous.GetLength() > 0;
                ++word;
                return;
            }
            bool join = false;
            if (previous.GetLength() > 0 && word != 0) {
                const CStrDyn before = previous;
                cleanup.ApplyTargetSurfaceFixes(previous, current, node, join);
                // Across a tag the words stay apart: only an elision, which
                // the tag may follow, is kept of a joining fix.
                if (join && tagBetween) {
                    join = false;
                    if (previous.CharFromEnd(0) != '\'') previous = before;
                }
                // A rewrite of the earlier word stays; the later word keeps
                // its text (a French mute-h mark is left to the contraction
                // rows, which read it).
                if (!join) KeepRewrite(cleanup, table, previousWord, before, previous);
            }
            tagBetween = false;
            if (join) {
                const CStrDyn joined = StrDynConcat(previous, current);
                const int32_t unit = table.GetUnitOfWord(word - 1);
                const auto length = static_cast<int32_t>(previous.GetLength());
                CArrayDyn<CWordIndexEntry> entries;
                entries.Add({word - 1, unit, 0, length});
                entries.Add(
                    {word, unit, length, static_cast<int32_t>(joined.GetLength()) - length});
                table.MergeUnits(entries);
                if (unit >= 0) cleanup.SetUnitText(unit, joined);
                current = joined;
            }
            previous = current;
            previousWord = word;
            ++word;
        });
    }
}

}  // namespace

void CSentenceBuilderRep::GenerateOutput(const CStrTripleList& input, CStrTripleList& output) {
    OutputGeneration(*this, input, output).Run();
}
