/*
 * Builds the inputs of sentence tests and turns the results into plain strings that are easy to
 * compare. A text is cut into token triples, a sentence builder over a dictionary lexicon
 * tokenises them into a tree, and the describe functions flatten nodes or word links to text. The
 * lexicons, the alignment record and the builder are kept as members because the trees are built
 * on them.
 */
#include "mt/engine/pipeline/testing/sentence_fixture.h"

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/word_link.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/engine/rules/tree/number_node.h"

namespace MTBase::testing {

// Takes the length from the string object instead of searching for a terminator, so zero bytes
// inside the text are kept.
std::string Str(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

CStrTripleList MakeTokens(std::initializer_list<TokenSpec> tokens) {
    CStrTripleList list;
    for (const TokenSpec& token : tokens) list.AddTriple(token.text, token.format, token.tag);
    return list;
}

// Only converts the list; the overload that takes a CArrayDyn does the writing.
void SetTokenOffsets(CAlignmentRecord& record, std::initializer_list<int32_t> offsets) {
    CArrayDyn<int32_t> array;
    for (const int32_t offset : offsets) array.Add(offset);
    SetTokenOffsets(record, array);
}

namespace {

// The getter is passed as a member pointer, so the three column functions share one loop. An empty
// list gives an empty vector.
template <typename Get>
std::vector<std::string> Column(const CStrTripleList& list, Get get) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        out.push_back(Str((list.*get)(static_cast<int32_t>(i))));
    }
    return out;
}

}  // namespace

std::vector<std::string> Firsts(const CStrTripleList& list) {
    return Column(list, &CStrTripleList::GetFirstAt);
}

std::vector<std::string> Seconds(const CStrTripleList& list) {
    return Column(list, &CStrTripleList::GetSecondAt);
}

std::vector<std::string> Thirds(const CStrTripleList& list) {
    return Column(list, &CStrTripleList::GetThirdAt);
}

SampleLexicons::SampleLexicons(const std::string& engineFolder)
    : physical_(CStrDyn(engineFolder.c_str())) {
    // The flags are set in both directions, so English can be either the language or the other
    // side of a lexicon.
    for (const int32_t other : {1001, 1002, 1003, 1004, 1005}) {
        physical_.SetPairFeatureFlags(kEnglishCode, other, 1, 1);
        physical_.SetPairFeatureFlags(other, kEnglishCode, 1, 1);
    }
}

CLexicon SampleLexicons::Open(const char* name, int32_t language, int32_t other) {
    // The name is appended without a separator, so the resource folder text has to end in one.
    const std::string path = Str(physical_.GetResourceFolder()) + name;
    // The lexicon is given the address of physical_; keep this object alive as long as the
    // lexicons made from it.
    return CLexicon(&physical_, language, other,
                    new T_DICT_ISAM(language, other, CStrDyn(path.c_str())));
}

CLexicon SampleLexicons::Over(MemoryDict* dict, int32_t language, int32_t other) {
    return CLexicon(&physical_, language, other, dict);
}

// lexicon_ is opened through lexicons_, so lexicons_ must stay declared before it: members are
// initialised in order of declaration.
SampleSentenceTrees::SampleSentenceTrees(const std::string& engineFolder)
    : lexicons_(engineFolder), lexicon_(lexicons_.Open("ESGEN", kEnglishCode, kSpanishCode)) {}

CTreeNode SampleSentenceTrees::Tree(const char* text) {
    // Cutting comes first because it also writes the token start offsets into record_, which the
    // builder is then created with.
    CStrTripleList tokens = CutTokens(text, &record_);
    builder_ = ::CSentenceBuilder::Create(kEnglishCode, kSpanishCode, lexicon_, &record_);
    builder_.GetRep()->Tokenise(tokens);
    return builder_.GetTree();
}

std::string DescribeNode(const CTreeNode& node) {
    switch (node.GetNodeType()) {
        case RuleNodeType::Start:
            return "Start";
        case RuleNodeType::End:
            return "End";
        case RuleNodeType::PunctNode:
            return "P:" + Str(node.GetRep()->GetText());
        case RuleNodeType::WordNode:
            // Numbers are word nodes too and differ just by class id, so this test has to come
            // before the Word value is read.
            if (node.GetRep()->GetClassId() == CNumberNode::kClassId) {
                return "N:" + Str(node.GetRep()->GetText());
            }
            return "W:" + Str(node.GetAttrValue(CNodeAddress(), RuleAttr::Word).ToStrDyn());
        default:
            // An unexpected type shows up as "?" and its number, which makes a failed comparison
            // readable.
            return node.IsEmpty() ? "(none)" : "?" + std::to_string(node.GetNodeType());
    }
}

std::vector<std::string> DescribeChildren(const CTreeNode& root) {
    std::vector<std::string> out;
    for (CTreeNode node = root.GetFirstChild(); !node.IsEmpty(); node.MoveToNextSibling()) {
        out.push_back(DescribeNode(node));
    }
    return out;
}

CTreeNode ChildAt(const CTreeNode& root, int32_t n) {
    // GetChild counts from 1, so n = 0 asks for child 1, the Start node.
    return root.GetChild(n + 1);
}

std::string DescribeSourceLinks(const CAlignmentRecord& record) {
    std::string text;
    for (uint32_t i = 0; i < record.GetWordLinkCount(); ++i) {
        const CWordLink link = record.GetWordLink(i);
        // Skipped links leave no gap: links (the, 0), (empty, 1), (dog, 2) give "the:0 dog:2".
        if (link.GetText1().GetLength() == 0) continue;
        if (!text.empty()) text += " ";
        text += Str(link.GetText1()) + ":" + std::to_string(link.GetTargetIndex());
    }
    return text;
}

}  // namespace MTBase::testing
