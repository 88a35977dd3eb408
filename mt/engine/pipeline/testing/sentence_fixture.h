// Test support for the sentence builder and its users: lexicons over the
// sample installation's dictionaries or over words held in memory, and
// short texts for the nodes of a sentence tree.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase::testing {

// The language codes of the samples.
inline constexpr int32_t kEnglishCode = 1000;
inline constexpr int32_t kSpanishCode = 1001;

std::string Str(const CStrDyn& text);

// A token triple written by hand.
struct TokenSpec {
    const char* text;
    const char* format = "";
    const char* tag = "";
};
CStrTripleList MakeTokens(std::initializer_list<TokenSpec> tokens);
// Makes `offsets` the record's token start offsets.
void SetTokenOffsets(CAlignmentRecord& record, std::initializer_list<int32_t> offsets);
// The first (second, third) strings of a list.
std::vector<std::string> Firsts(const CStrTripleList& list);
std::vector<std::string> Seconds(const CStrTripleList& list);
std::vector<std::string> Thirds(const CStrTripleList& list);

// The resources of the installed sample (morphology tables beside the
// engine library) with the pairs' slot-list feature set, and lexicons over
// its dictionaries.
class SampleLexicons {
  public:
    explicit SampleLexicons(const std::string& engineFolder);
    // A lexicon over the installed general dictionary `name` ("ESGEN" ...).
    CLexicon Open(const char* name, int32_t language, int32_t other);
    // A lexicon over `dict`, which the lexicon then owns.
    CLexicon Over(MemoryDict* dict, int32_t language, int32_t other);
    CPhysical& Physical() { return physical_; }

  private:
    CPhysical physical_;
};

// Sentence trees over the installed sample's English-Spanish lexicon: each
// Tree cuts the text with the stand-in token cutter and tokenises it with a
// new builder, which (with the record) lives until the next Tree.
class SampleSentenceTrees {
  public:
    explicit SampleSentenceTrees(const std::string& engineFolder);
    CTreeNode Tree(const char* text);
    CAlignmentRecord& Record() { return record_; }

  private:
    SampleLexicons lexicons_;
    CLexicon lexicon_;
    CAlignmentRecord record_;
    ::CSentenceBuilder builder_;
};

// One node as "Start", "End", "P:text" (punctuation), "N:text" (number) or
// "W:word" (a word node: its source Word value).
std::string DescribeNode(const CTreeNode& node);
// The root's children, first to last.
std::vector<std::string> DescribeChildren(const CTreeNode& root);
// The root's child n counted from 0 (the Start node).
CTreeNode ChildAt(const CTreeNode& root, int32_t n);
// The record's word links that have a source text, in order, as
// "text:target index" separated by blanks.
std::string DescribeSourceLinks(const CAlignmentRecord& record);

}  // namespace MTBase::testing
