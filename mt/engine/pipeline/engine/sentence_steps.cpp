/*
 * Prepares a sentence's tree for the translation rules and tidies it after they have run.
 * Beforehand, session options become root values, and capitalised words whose source text starts
 * with a hyphen and a lower-case letter lose that mark. Around a run, CTagsAside lifts markup tags
 * and the quotation marks of single words out of the root's children, noting how many words
 * preceded each, and later finds those words again by node identity to put the tags back. It must
 * be built before the rules run and put back after them, on the same root. The comma clean-up then
 * works on the tree's leaves.
 */
#include "mt/engine/pipeline/engine/sentence_steps.h"

#include <cctype>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/options/session_options.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/objectstate/char_tables.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
namespace Attr = MTBase::RuleAttr;
namespace Global = MTBase::RuleGlobal;
namespace Value = MTBase::RuleValue;

namespace {

struct AddressValue {
    const char* name;
    int32_t value;
};
// SetRootOptions compares whole texts, so "Formal" does not match "Formal Plural" and the order of
// the entries does not matter.
constexpr AddressValue kAddressValues[] = {
    {"Formal", Value::SX_Formal},
    {"Familiar", Value::SX_Familiar},
    {"Formal Plural", Value::SX_FormalPlural},
    {"Familiar Plural", Value::SX_FamiliarPlural},
    {"Informal", Value::SX_InformalSingular},
    {"Informal Plural", Value::SX_InformalPlural},
    {"Formal Masculine", Value::SX_FormalMasculineSingular},
    {"Formal Masculine Plural", Value::SX_FormalMasculinePlural},
    {"Formal Feminine", Value::SX_FormalFeminineSingular},
    {"Formal Feminine Plural", Value::SX_FormalFemininePlural},
};

struct TextVariable {
    const char* option;
    int32_t global;
};
constexpr TextVariable kTextVariables[] = {{"Var1", Global::Var1},
                                           {"Var2", Global::Var2},
                                           {"Var3", Global::Var3},
                                           {"Var4", Global::Var4},
                                           {"Var5", Global::Var5}};

CVarDyn Int(int32_t value) {
    return CVarDyn::ConstructInt(value);
}

// A byte counts as lower case when the table maps it to a different one: 'a' becomes 'A', while
// 'A' and '-' map to themselves. The unsigned cast keeps bytes above 127 from giving a negative
// index.
bool IsLowerCaseLetter(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return MTBase::DynCharTables::UpperCaseTable[byte] != byte;
}

}  // namespace

void SetRootOptions(const CTreeNode& root, const CSessionOptions& options, bool parenthetical) {
    const auto option = [&](const char* name) { return options.GetValueTextByName(name); };
    // These first three values are always set: an option text other than the one compared, an
    // empty one included, gives masculine, indirect audience and No.
    root.SetRootValue(Global::AuthorGender,
                      Int(option("Author Gender").EqualsText("Feminine") ? Value::GEN_Feminine
                                                                         : Value::GEN_Masculine));
    root.SetRootValue(Global::Audience, Int(option("Audience").EqualsText("Direct Audience")
                                                ? Value::DirectAudience
                                                : Value::IndirectAudience));
    root.SetRootValue(Global::VariantSpelling,
                      Int(option("Old Spelling").EqualsText("Yes") ? Value::Yes : Value::No));
    const CStrDyn address = option("Address");
    for (const AddressValue& entry : kAddressValues) {
        if (address.EqualsText(entry.name)) {
            root.SetRootValue(Global::AddressType, Int(entry.value));
            break;
        }
    }
    if (parenthetical) root.SetRootValue(Global::Parenthetical, Int(Value::False));
    for (const TextVariable& variable : kTextVariables) {
        root.SetRootValue(variable.global, CVarDyn::ConstructStr(option(variable.option)));
    }
}

void ClearCapitalsAfterHyphens(const CTreeNode& root, const MTBase::CAlignmentRecord& alignment) {
    const MTBase::CWordIndexTable words = alignment.GetSourceIndexTable();
    const std::vector<int32_t> positions = words.GetPositionsOfWords();
    const MTBase::CStrTripleList units =
        alignment.GetUnitList(MTBase::CAlignmentRecord::kSourceUnits);
    // Starts at -1 so that the Start node takes -1 and the first real word 0. The count must
    // advance before any of the skips below, or later nodes would be paired with the wrong words.
    int32_t index = -1;
    for (CTreeNode node = root.GetFirstChild(); !node.IsEmpty(); node.MoveToNextSibling()) {
        const int32_t word = index++;
        // Zero means the attribute holds no value. False is nonzero, so a node already set to
        // False goes on and at most gets False again.
        if (node.GetAttrValue(CNodeAddress(), Attr::Capitalized).ToInt() == 0) continue;
        int32_t unit = 0;
        int32_t offset = 0;
        int32_t length = 0;
        // Offset 0 is left out, because a hyphen that begins the unit does not join the word to
        // anything before it.
        if (word < 0 || !words.FindWord(positions, word, unit, offset, length) || offset <= 0)
            continue;
        const CStrDyn text = units.GetFirstAt(unit);
        const auto at = static_cast<uint32_t>(offset);
        // In "-ab-Xa-yb" the word at offset 3 reads "-X" and stays capitalised; the one at offset
        // 6 reads "-y" and loses the mark.
        if (text.GetCharAt(at) == '-' && IsLowerCaseLetter(text.GetCharAt(at + 1))) {
            node.SetAttrValue(CNodeAddress(), Attr::Capitalized, Int(Value::False));
        }
    }
}

void CEngine20::RemoveRedundantCommas(const CTreeNode& tree) {
    if (tree.GetChildCount() == 0) return;
    // The latest leaf kept so far. Leaves are compared in walking order, so two commas under
    // different parents still count as neighbours.
    CTreeNode last;
    const auto isComma = [](const CTreeNode& node) {
        return !node.IsEmpty() && node.GetRep()->GetPunctKind() == MTBase::RulePunct::Comma;
    };
    CTreeWalker walker(tree, CTreeNode());
    do {
        CTreeNode node = walker.GetCurrentNode();
        // In a do-while loop, continue still evaluates the condition, so the walker advances past
        // inner nodes as well.
        if (node.IsEmpty() || node.GetChildCount() > 0) continue;
        if (isComma(node)) {
            // The earlier comma goes, not the current one, so the walker never stands on a removed
            // node. For ", , ," the first goes at the second, the second at the third, and the
            // third stays.
            if (isComma(last)) last.Remove();
            last = node;
        } else if (node.GetNodeType() == MTBase::RuleNodeType::End) {
            if (isComma(last)) last.Remove();
        } else {
            last = node;
        }
    } while (walker.Advance());
}

namespace {

bool IsClosingTag(const CTreeNode& node) {
    // Compared with True rather than tested for nonzero, because False is a nonzero value too.
    return node.GetAttrValue(CNodeAddress(), Attr::EndAngleBrackets).ToInt() == Value::True;
}

bool IsTagNode(const CTreeNode& node) {
    return IsClosingTag(node) ||
           node.GetAttrValue(CNodeAddress(), Attr::BeginAngleBrackets).ToInt() == Value::True;
}

// A double quotation mark: the straight one, or the typographic one that
// `side` ("\"-" opening, "-\"" closing) names.
bool IsQuotationMark(const CTreeNode& node, const char* side) {
    // The empty test lets OpensQuotedWord pass a following sibling that may not exist.
    if (node.IsEmpty() || node.GetNodeType() != MTBase::RuleNodeType::PunctNode) return false;
    const CStrDyn text = node.GetAttrValue(CNodeAddress(), Attr::Word).ToStrDyn();
    return text.EqualsText("\"") || text.EqualsText(side);
}

// Also serves as the name of an opening mark in the list of unpaired tags. TagName yields only
// letters and digits, so a closing markup tag cannot pair with a quotation mark by name.
constexpr char kOpeningQuote[] = "\"-";

// An opening double quotation mark of one word ("the "old" cat"): the word
// and the closing mark follow it.
bool OpensQuotedWord(const CTreeNode& node) {
    if (!IsQuotationMark(node, kOpeningQuote)) return false;
    const CTreeNode word = node.GetNextSibling();
    return !word.IsEmpty() && word.GetNodeType() == MTBase::RuleNodeType::WordNode &&
           IsQuotationMark(word.GetNextSibling(), "-\"");
}

// A tag's name in lower case: the letters and digits after "<" or "</".
std::string TagName(const CStrDyn& text) {
    std::string name;
    const char* bytes = text.GetText();
    // "</B>" starts at index 2 and "<br/>" at 1, giving "b" and "br". The name ends at the first
    // other character, so attributes inside a tag do not hinder pairing.
    uint32_t i = text.GetLength() > 1 && bytes[1] == '/' ? 2 : 1;
    for (; i < text.GetLength() && std::isalnum(static_cast<unsigned char>(bytes[i])) != 0; ++i) {
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(bytes[i]))));
    }
    return name;
}

// The node a word's group begins with: its auxiliary node where one stands
// right before it.
CTreeNode GroupStart(const CTreeNode& word) {
    // Without this step an opening tag would land between the auxiliary and its word.
    const CTreeNode previous = word.GetPrevSibling();
    if (!previous.IsEmpty() && previous.GetNodeType() == MTBase::RuleNodeType::AuxNode &&
        previous.GetAuxReference().IsSame(word)) {
        return previous;
    }
    return word;
}

// Puts `tag` after `word`, after the closing tags already there.
void PutAfter(const CTreeNode& word, const CTreeNode& tag) {
    CTreeNode last = word;
    // For "<i> big </i> </b>" the second closing tag steps over the first, which keeps the nesting
    // right.
    for (CTreeNode next = last.GetNextSibling(); !next.IsEmpty() && IsClosingTag(next);
         next = next.GetNextSibling()) {
        last = next;
    }
    last.InsertAfter(tag);
}

}  // namespace

CTagsAside::CTagsAside(const CTreeNode& root) {
    // The unpaired opening tags: each one's place in tags_ and its name.
    std::vector<std::pair<size_t, std::string>> open;
    // The closing mark of a quoted word whose opening mark stood aside.
    CTreeNode quoteEnd;
    for (CTreeNode node = root.GetFirstChild(); !node.IsEmpty();) {
        // Fetched before the node is unlinked, since an unlinked node no longer leads to its old
        // siblings.
        const CTreeNode next = node.GetNextSibling();
        const bool quoted = OpensQuotedWord(node);
        if (quoted) quoteEnd = next.GetNextSibling();
        // Recognised by identity, because a straight mark has the same text on both sides.
        const bool quoteCloses = !quoteEnd.IsEmpty() && node.IsSame(quoteEnd);
        if (quoted || quoteCloses) {
            node.Unlink();
            if (quoteCloses) {
                tags_[open.back().first].partner = tags_.size();
                open.pop_back();
                quoteEnd = CTreeNode();
            } else {
                open.emplace_back(tags_.size(), kOpeningQuote);
            }
            tags_.push_back({node, quoteCloses, words_.size(), kNone, CTreeNode(), false});
        } else if (IsTagNode(node)) {
            // A tag's output is its source text.
            const CVarDyn text = node.GetAttrValue(CNodeAddress(), Attr::Word);
            CNodeAddress target;
            target.side = 1;
            node.SetAttrValue(target, Attr::TargetWord, text);
            node.Unlink();
            const bool closing = IsClosingTag(node);
            const std::string name = TagName(text.ToStrDyn());
            // A closing tag pairs with the latest unpaired opening tag of its
            // name.
            if (closing) {
                // Only the matched entry is erased, so in "<b> <i> x </b> </i>" the "<i>" stays
                // available for its own closing tag.
                for (size_t k = open.size(); k > 0; --k) {
                    if (open[k - 1].second == name) {
                        // The closing tag is appended just below, so the current size is its
                        // index. The link is kept on the opening tag alone.
                        tags_[open[k - 1].first].partner = tags_.size();
                        open.erase(open.begin() + static_cast<ptrdiff_t>(k - 1));
                        break;
                    }
                }
            } else {
                open.emplace_back(tags_.size(), name);
            }
            // The count includes the Start node: in "the <i> big </i> dog" the tags get 2 and 3,
            // and words_[2] is "big".
            tags_.push_back({node, closing, words_.size(), kNone, CTreeNode(), false});
        } else {
            words_.push_back(node);
        }
        node = next;
    }
}

void CTagsAside::PutBack(const CTreeNode& root) {
    if (tags_.empty()) {
        words_.clear();
        return;
    }
    // The places of the words still in the tree, in tree order.
    std::unordered_map<const void*, size_t> place;
    // Places cover the whole tree, not just the root's children, since the rules may have moved
    // words deeper.
    size_t count = 0;
    CTreeWalker walker(root, CTreeNode());
    for (bool more = walker.GetState() == kWalkOnNode; more; more = walker.Advance()) {
        const CTreeNode node = walker.GetCurrentNode();
        if (!node.IsEmpty()) place.emplace(node.GetRep(), count++);
    }
    const auto remains = [&](size_t i) { return place.count(words_[i].GetRep()) != 0; };

    // A tag whose words are gone goes before the next remaining word, else
    // after the last one.
    const auto putBesideNeighbours = [&](const Tag& tag) {
        size_t i = tag.wordsBefore;
        while (i < words_.size() && !remains(i)) ++i;
        if (i < words_.size()) {
            // Inserting directly before the word keeps source order: a second tag placed here
            // lands between the first and the word.
            GroupStart(words_[i]).InsertBefore(tag.node);
            return;
        }
        for (i = tag.wordsBefore; i > 0 && !remains(i - 1); --i) {
        }
        if (i > 0) {
            words_[i - 1].InsertAfter(tag.node);
        } else {
            CTreeNode(root).AppendChild(tag.node);
        }
    };

    // Runs in source order, so an opening tag has settled its closing tag's `after` or `handled`
    // before that tag's turn comes.
    for (Tag& tag : tags_) {
        if (tag.handled) continue;
        const size_t at = tag.wordsBefore;
        if (!tag.after.IsEmpty()) {
            PutAfter(tag.after, tag.node);
            continue;
        }
        // Only a closing tag without a partner gets this far.
        if (tag.closing && at > 0 && remains(at - 1)) {
            PutAfter(words_[at - 1], tag.node);
            continue;
        }
        if (tag.partner == kNone) {
            putBesideNeighbours(tag);
            continue;
        }
        // A pair of tags wraps the words between them wherever the rules
        // put them: the opening tag goes before the first, the closing tag
        // after the last.
        Tag& partner = tags_[tag.partner];
        size_t first = kNone;
        size_t last = kNone;
        // Picks the wrapped words standing first and last in the tree now. If "big red", words 2
        // and 3, came out as "red big", first is 3 and last is 2.
        for (size_t i = at; i < partner.wordsBefore; ++i) {
            if (!remains(i)) continue;
            const size_t p = place[words_[i].GetRep()];
            if (first == kNone || p < place[words_[first].GetRep()]) first = i;
            if (last == kNone || p > place[words_[last].GetRep()]) last = i;
        }
        if (first != kNone) {
            GroupStart(words_[first]).InsertBefore(tag.node);
            partner.after = words_[last];
            continue;
        }
        // A pair whose words the rules all removed goes with them; one that
        // wrapped none stays a pair.
        partner.handled = true;
        // Equal counts mean the pair wrapped nothing. In "I <b> </b> see" both have 2, so the
        // opening tag goes before "see" and the closing tag right after it.
        if (at < partner.wordsBefore) continue;
        putBesideNeighbours(tag);
        tag.node.InsertAfter(partner.node);
    }
    tags_.clear();
    words_.clear();
}
