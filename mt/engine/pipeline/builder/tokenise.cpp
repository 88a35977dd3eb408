// Tokenising a sentence: the slash pre-pass, the word lookup and the main
// pass that makes the sentence's nodes. The word links are word_links.cpp.
#include <cstdint>

#include "mt/engine/core/attr_ref.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/language/spanish_usted.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/builder/token_classes.h"
#include "mt/engine/pipeline/builder/tokenise.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/char_tables.h"

using MTBase::CArrayDyn;
using MTBase::CAttrRef;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CTranslationSlot;
using MTBase::CVarDyn;
using MTBase::CWordIndexEntry;
using MTBase::CWordIndexTable;
namespace Attr = MTBase::RuleAttr;
namespace Global = MTBase::RuleGlobal;

namespace {

// Compared with the third text of a token. A token with this tag is not cut at its slashes, and
// its single node is marked as an opening or a closing tag.
constexpr char kAngleBracketTag[] = "AngleBracketTag";
// The one token that may follow a held mark without forcing it out as a node, so that a full stop
// before a closing quote still counts as the end of the sentence.
constexpr char kClosingDoubleQuote[] = "-\"";

CVarDyn True() {
    return CVarDyn::ConstructInt(MTBase::RuleValue::True);
}

// An empty analysis has no UnknownWord and so does not count as unknown. That is what keeps slash
// tokens whole when there is no lexicon and the list of analyses is empty.
bool IsUnknown(const CTranslationSlot& analysis) {
    return analysis.GetAttrValue(CAttrRef(), Attr::UnknownWord).ToInt() != 0;
}

CStrDyn DictionaryWord(const CTranslationSlot& analysis) {
    return analysis.GetWordInfo(CAttrRef()).GetWord();
}

// Links `node` after the cursor, which then names it, with its FormatData.
void AddAfter(CTreeNode& cursor, const CTreeNode& node, const CStrDyn& format) {
    cursor.InsertAfter(node);
    cursor = node;
    cursor.SetAttrValue(CNodeAddress(), Attr::FormatData, CVarDyn::ConstructStr(format));
}

// Compares the whole token, so "?" is held back while "?!" becomes a node at once.
bool IsHeldMark(const CStrDyn& text) {
    for (const char* mark : {".", ":", "!", "?", ";"}) {
        if (text.EqualsText(mark)) return true;
    }
    return false;
}

// Whether a token with a slash stays whole without asking the lexicon.
bool KeepsSlashToken(const CStrDyn& text) {
    const uint32_t length = text.GetLength();
    for (const char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.'}) {
        if (text.ContainsChar(c)) return true;
    }
    // "ab//cd" stays whole for its double slash, "a/" for its length and "a/b" for having one
    // character on each side. "/ab/" passes all three tests and goes on to the lookup.
    return text.Contains("//") || length < 3 || (length == 3 && text.GetCharAt(1) == '/');
}

// The word-index entries of a token of `length` characters that became the
// analyses' words: the token is cut in proportion to their lengths.
CArrayDyn<CWordIndexEntry> PieceEntries(const CArrayDyn<CTranslationSlot>& analyses,
                                        uint32_t pieces, int32_t unit, uint64_t length) {
    uint64_t total = 0;
    for (uint32_t j = 0; j < pieces; ++j) total += DictionaryWord(analyses.GetAt(j)).GetLength();
    CArrayDyn<CWordIndexEntry> entries;
    uint64_t sum = 0;
    uint64_t start = 0;
    for (uint32_t j = 0; j < pieces; ++j) {
        sum += DictionaryWord(analyses.GetAt(j)).GetLength();
        // The cuts are running sums scaled to the token, rounded down, and the last piece ends at
        // `length` so that nothing is lost. For "del" read as "de" and "el", total is 4 and length
        // 3: the first piece ends at 2 * 3 / 4 = 1, the second at 3, giving lengths 1 and 2. When
        // all the words are empty, the last piece takes the whole token.
        const uint64_t end = j + 1 == pieces ? length : total == 0 ? 0 : sum * length / total;
        entries.Add(CWordIndexEntry{-1, unit, static_cast<int32_t>(start),
                                    static_cast<int32_t>(end - start)});
        start = end;
    }
    return entries;
}

}  // namespace

void AddAnalysisNode(CTranslationSlot& analysis, CTreeNode& cursor, const CStrDyn& format,
                     const CStrDyn& source, int32_t language) {
    CTreeNode node;
    const CStrDyn word = DictionaryWord(analysis);
    // Both conditions are needed: a word the lexicon knows stays a word node even when it is
    // spelled like an amount.
    if (IsUnknown(analysis) && ParseAmount(word.GetText())) {
        node = TreeMakeNumberNode(word, language);
        // The number node is built from the text alone, so these marks would be lost with the
        // analysis if they were not copied before the release below.
        for (const int32_t attr : {Attr::IsFromCompound, Attr::BeginCompound, Attr::EndCompound}) {
            node.SetAttrValue(CNodeAddress(), attr, analysis.GetAttrValue(CAttrRef(), attr));
        }
    } else {
        node = TreeMakeWordNode(analysis);
    }
    analysis.Release();
    if (source.GetLength() != 0) {
        node.SetAttrValue(CNodeAddress(), Attr::FromContraction, CVarDyn::ConstructStr(source));
    }
    AddAfter(cursor, node, format);
}

// The slash pre-pass and the main pass both look words up here, and the first lookup after
// firstWord is set uses it up. BuildNodes sets it again, so a slash token in the pre-pass and the
// first word looked up in the main pass can each raise FirstWordCaps. `text` may come back
// rewritten.
void CSentenceBuilderRep::LookupWord(CArrayDyn<CTranslationSlot>& result, CTreeNode tree,
                                     CStrDyn& text, int32_t) {
    if (firstWord != 0) {
        // Unsigned, so that a byte above 127 such as \xC9 cannot become a negative index into the
        // table.
        const auto first = static_cast<uint8_t>(text.GetCharAt(0));
        // Asks whether upper-casing leaves the character as it is, not whether it is a capital
        // letter, so a word that begins with a digit passes too.
        if (MTBase::DynCharTables::UpperCaseTable[first] == first) {
            tree.SetRootValue(Global::FirstWordCaps, True());
        }
    }
    MTBase::NormaliseSpanishUsted(sourceLanguage, text);
    if (lexicon.GetBody() != nullptr) {
        result = lexicon.LookupSourceWord(text, firstWord, &tokenCursors);
    } else {
        result.RemoveAll();
    }
    // Cleared only now, because the lookup above is itself given firstWord.
    firstWord = 0;
}

void CSentenceBuilderRep::SplitSlashTokens(CStrTripleList& tokens) {
    MTBase::CAlignmentRecord scratch;
    // Without an alignment record the offsets are read from and written to a scratch map, so the
    // code below needs no null checks.
    MTBase::CAlignmentInfo& map = (alignment != nullptr ? *alignment : scratch).GetAlignmentInfo();
    // The lists of pieces are started at the first token that splits; the
    // tokens before it are copied in then.
    CStrTripleList pieces;  // {text, unused, kind tag}
    CArrayDyn<int32_t> offsets;
    bool split = false;
    const auto add = [&](const CStrDyn& text, const CStrDyn& tag, int32_t offset) {
        pieces.AddTriple(text, CStrDyn(), tag);
        offsets.Add(offset);
    };
    const uint32_t count = tokens.GetCount();
    for (uint32_t u = 0; u < count; ++u) {
        const auto i = static_cast<int32_t>(u);
        const CStrDyn text = tokens.GetFirstAt(i);
        const CStrDyn tag = tokens.GetThirdAt(i);
        const int32_t offset = map.sourceUnitStarts.GetAt(u);
        // Only a token that none of these tests keeps reaches the lookup, which matters because
        // LookupWord also uses up firstWord.
        bool whole =
            tag.EqualsText(kAngleBracketTag) || !text.ContainsChar('/') || KeepsSlashToken(text);
        if (!whole) {
            CArrayDyn<CTranslationSlot> analyses;
            // A copy, since LookupWord may rewrite its text while the cuts below are measured in
            // the token as it was cut.
            CStrDyn word = text;
            LookupWord(analyses, root, word, 0);
            whole = !IsUnknown(analyses.GetAt(0));
        }
        if (whole) {
            if (split) add(text, tag, offset);
            continue;
        }
        if (!split) {
            split = true;
            for (int32_t k = 0; k < i; ++k) {
                add(tokens.GetFirstAt(k), tokens.GetThirdAt(k),
                    map.sourceUnitStarts.GetAt(static_cast<uint32_t>(k)));
            }
        }
        // For "and/or" at offset 5, the first round finds the slash at 3 and adds "and" at 5 and
        // "/" at 8; the second starts at 4, finds no slash and adds "or" at 9. The position
        // FindChar gives is counted from `start`.
        uint32_t start = 0;
        for (;;) {
            uint32_t slash = 0;
            const bool more = text.FindChar('/', slash, MTBase::kStrDynExact, start);
            const uint32_t end = more ? start + slash : text.GetLength();
            // Skips the empty parts before a leading slash and after a trailing one: "/ab/" gives
            // "/", "ab" and "/".
            if (end > start) {
                add(text.Mid(start, end - start), tag, offset + static_cast<int32_t>(start));
            }
            if (!more) break;
            // The parts inherit the token's kind tag; the slash between them gets none.
            add("/", CStrDyn(), offset + static_cast<int32_t>(end));
            start = end + 1;
        }
    }
    // A token that splits has at least three characters, a slash and no "//", so it yields at
    // least two pieces. The count therefore grows exactly when something was split; otherwise the
    // tokens and the map stay as they were.
    if (pieces.GetCount() <= count) return;
    // The new list has empty format data; its separate text travels on to
    // the output unchanged.
    pieces.SetExtra(tokens.GetExtra());
    // The list and the offsets are replaced together, because both are read by the same token
    // index.
    tokens = pieces;
    map.sourceUnitStarts = offsets;
}

// Keeps three sequences in step: the nodes between the two terminal nodes, nodeTokens (the token
// each node came from) and nodeTexts. A new branch that links a node must add to both lists as
// well. Inverted marks and a final held mark add to none of them.
void CSentenceBuilderRep::BuildNodes(const CStrTripleList& tokens, CStrTripleList& nodeTexts,
                                     CWordIndexTable& words) {
    words.BuildFromList(tokens);
    // Only a starting value: LinkWords clears it at a node without AllCaps whose literal word is
    // longer than one character, or when no node has AllCaps.
    allCaps = 1;
    CTreeNode cursor = TreeMakeTerminalNode(1);
    root.AppendChild(cursor);
    firstWord = 1;
    const int32_t language = GetLexiconSourceLanguage();
    CStrDyn heldMark;
    CStrDyn heldFormat;
    int32_t heldToken = 0;
    nodeTokens.clear();
    const uint32_t count = tokens.GetCount();
    for (uint32_t u = 0; u < count; ++u) {
        const auto i = static_cast<int32_t>(u);
        CStrDyn text = tokens.GetFirstAt(i);
        const CStrDyn format = tokens.GetSecondAt(i);
        // A held mark becomes a node only once a token other than a closing quote follows. In "cat
        // . dog" the full stop is linked before "dog" is handled, which keeps the nodes in order.
        if (heldMark.GetLength() != 0 && !text.EqualsText(kClosingDoubleQuote)) {
            AddAfter(cursor, TreeMakePunctNode(heldMark), heldFormat);
            // The mark's own token, not `i`, which is already the token after it.
            nodeTokens.push_back(heldToken);
            nodeTexts.AddPair(heldMark, CStrDyn());
            heldMark.Release();
            heldFormat.Release();
        }
        switch (ClassifyTokenText(text)) {
            case kTokenPunct:
                // Looks at the first character only and at any place in the sentence, so "?!"
                // makes a question too, as does a "?" followed by more words.
                if (text.GetCharAt(0) == '?') {
                    isQuestion = 1;
                    root.SetRootValue(Global::IsQuestion, True());
                }
                if (IsInvertedMark(text)) break;
                if (IsHeldMark(text)) {
                    heldMark = text;
                    heldFormat = format;
                    heldToken = i;
                    break;
                }
                AddAfter(cursor, TreeMakePunctNode(text), format);
                nodeTokens.push_back(i);
                nodeTexts.AddPair(text, CStrDyn());
                break;
            case kTokenNumber:
                AddAfter(cursor, TreeMakeNumberNode(text, language), format);
                nodeTokens.push_back(i);
                nodeTexts.AddPair(text, CStrDyn());
                break;
            default: {
                // The lookup sees a plain apostrophe and hyphen, while the token list keeps the
                // bytes as cut.
                if (text.ContainsChar('\x92'))
                    text.ReplaceAll("\x92", "'", MTBase::kStrDynExact, 0);
                if (text.ContainsChar('\x96'))
                    text.ReplaceAll("\x96", "-", MTBase::kStrDynExact, 0);
                CArrayDyn<CTranslationSlot> analyses;
                LookupWord(analyses, root, text, 0);
                const uint32_t n = analyses.GetSize();
                if (n == 1) {
                    AddAnalysisNode(*analyses.ElementAt(0), cursor, format, CStrDyn(), language);
                    nodeTokens.push_back(i);
                    nodeTexts.AddPair(text, CStrDyn());
                    if (tokens.GetThirdAt(i).EqualsText(kAngleBracketTag)) {
                        // The second character decides: "</b>" is closing, "<b>" opening. The
                        // cursor already names the new node, so the mark lands on it.
                        const bool closing = text.GetLength() >= 2 && text.GetCharAt(1) == '/';
                        cursor.SetAttrValue(
                            CNodeAddress(),
                            closing ? Attr::EndAngleBrackets : Attr::BeginAngleBrackets, True());
                    }
                    break;
                }
                // Two or three words as found; any other count is read as four,
                // the missing ones empty.
                const uint32_t pieces = n == 2 || n == 3 ? n : 4;
                CArrayDyn<CWordIndexEntry> entries =
                    PieceEntries(analyses, pieces, i, text.GetLength());
                words.SplitWord(entries);
                // The words are read before the nodes are made, because AddAnalysisNode empties
                // each analysis it takes.
                for (uint32_t j = 0; j < pieces; ++j) {
                    nodeTexts.AddPair(DictionaryWord(analyses.GetAt(j)), CStrDyn());
                }
                for (uint32_t j = 0; j < pieces; ++j) {
                    CTranslationSlot missing;
                    CTranslationSlot* analysis = analyses.ElementAt(j);
                    AddAnalysisNode(analysis != nullptr ? *analysis : missing, cursor, format, text,
                                    language);
                    nodeTokens.push_back(i);
                }
                break;
            }
        }
    }
    // A mark still held here was followed by nothing but closing quotes, if by anything. It gets
    // no node and is recorded as the sentence's end punctuation instead. With no mark held the
    // length is 0 and both values stay unset.
    if (heldMark.GetLength() == 1) {
        root.SetRootValue(Global::EndPunctuation, CVarDyn::ConstructStr(heldMark));
        finalPunctuation = heldMark.GetCharAt(0);
    }
    root.AppendChild(TreeMakeTerminalNode(0));
}

// The order matters: BuildNodes records nodes by token index, so the list must have its final
// length first, and LinkWords walks the finished nodes alongside the texts and word index that
// BuildNodes filled.
void CSentenceBuilderRep::Tokenise(CStrTripleList& tokens) {
    SplitSlashTokens(tokens);
    CStrTripleList nodeTexts;
    CWordIndexTable words;
    BuildNodes(tokens, nodeTexts, words);
    LinkWords(tokens, nodeTexts, words);
}
