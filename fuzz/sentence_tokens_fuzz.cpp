// libFuzzer target: a sentence's token triples and the word links of its
// alignment record, as clients and the server's parser hand them to the
// sentence builder. Each input line is one token "text TAB format TAB tag",
// or, starting with "L", one word link "L word TAB text1 TAB text2 TAB text3
// TAB mark TAB flags TAB slots" (the two bytes after "L" are the word
// number, modulo 64, and the source index, signed; the mark and flags are
// the field's first byte, the slots Tense, Number, Person and Case two bytes each, little-
// endian, bit 15 the fixed mark). The first input byte says how many token
// offsets the record gets and whether the sentence is Spanish. The lexicon
// is built at start-up in the scratch folder from a few words and a small
// English and Spanish morphology table.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/isam/isam_dict_builder.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/morph_table_source.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"

using namespace MTBase;

namespace {

constexpr char kTableSource[] =
    "pos 0 base 0\ncode 1\n"
    "pos 1 base 10 categories 1 labels \"Singular|Plural\"\n"
    "code 1 map 1=15\ncat 1 chain $ _ s\n"
    "pos 3 base 20 categories 1 labels \"Base|Third singular|Past\"\n"
    "code 1 map 1=7 2=63 3=63\ncat 1 chain $ _ s ed\n";

struct Language {
    int32_t code;
    int32_t other;
    const char* name;
    std::vector<const char*> entries;
};

const Language kLanguages[] = {
    {1000,
     1001,
     "FUZZES",
     {"word=cat\ttranslation=gato\tpartofspeech=Noun\tmorphology=1",
      "word=walk\ttranslation=caminar\tpartofspeech=Verb\tmorphology=1",
      "word=walk\ttranslation=paseo\tpartofspeech=Noun\tmorphology=1",
      "word=and\ttranslation=y\tpartofspeech=Conj", "word=or\ttranslation=o\tpartofspeech=Conj",
      "word=Dr.\ttranslation=Dr.\tpartofspeech=Noun"}},
    {1001,
     1000,
     "FUZZSE",
     {"word=casa\ttranslation=house\tpartofspeech=Noun\tmorphology=1",
      "word=de\ttranslation=of\tpartofspeech=Prep", "word=el\ttranslation=the\tpartofspeech=Art.",
      "word=da\ttranslation=gives\tpartofspeech=Verb", "word=me\ttranslation=me\tpartofspeech=PPro",
      "word=lo\ttranslation=it\tpartofspeech=PPro"}},
};

struct Lexicons {
    std::unique_ptr<CPhysical> physical;
    CLexicon lexicons[2];
};

Lexicons& Shared() {
    static Lexicons shared;
    return shared;
}

void BuildLexicons() {
    const std::string& dir = fuzz::FuzzScratchDir();
    CMorphTableFileData table;
    std::string error;
    std::string bytes;
    fuzz::FuzzCheck(CompileMorphTableSource(kTableSource, "fuzz", table, error) &&
                        WriteMorphTableFile(table, bytes),
                    "the morphology table does not compile");
    Lexicons& shared = Shared();
    shared.physical = std::make_unique<CPhysical>(CStrDyn(dir.c_str()));
    for (int i = 0; i < 2; ++i) {
        const Language& language = kLanguages[i];
        fuzz::FuzzWriteScratchFile(CPhysical::GetTableFileName(language.code).GetText(), bytes);
        IsamDictOptions options;
        options.sourceLanguage = language.code;
        options.targetLanguage = language.other;
        CIsamDictBuilder builder(options);
        for (const char* entry : language.entries) {
            fuzz::FuzzCheck(builder.AddEntryText(entry, &error), "a dictionary entry is refused");
        }
        std::string dictionary;
        std::string inflections;
        fuzz::FuzzCheck(builder.Build(&dictionary, &inflections, &error),
                        "the dictionary does not build");
        const std::string path =
            fuzz::FuzzWriteScratchFile(std::string(language.name) + ".IDD", dictionary);
        if (!inflections.empty()) {
            fuzz::FuzzWriteScratchFile(std::string(language.name) + ".IID", inflections);
        }
        shared.physical->SetPairFeatureFlags(language.code, language.other, 1, 1);
        const std::string base = path.substr(0, path.size() - 4);
        shared.lexicons[i] =
            CLexicon(shared.physical.get(), language.code, language.other,
                     new T_DICT_ISAM(language.code, language.other, CStrDyn(base.c_str())));
    }
}

// A link whose flag bits 0 and 1 can be written.
struct FuzzLink : CWordLink {
    void SetFlags(int32_t flags) { MutableRep()->flags = flags; }
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

CStrDyn Text(std::string_view text) {
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

uint8_t Byte(std::string_view text, size_t i) {
    return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

void AddLink(CAlignmentRecord& record, const std::vector<std::string_view>& fields) {
    FuzzLink link;
    const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
    link.SetText1(Text(field(1)));
    link.SetText2(Text(field(2)));
    link.SetText3(Text(field(3)));
    link.SetMarkByte(Byte(field(4), 0));
    link.SetFlags(Byte(field(5), 0) & 3);
    link.SetSourceIndex(static_cast<int8_t>(Byte(field(0), 2)));
    const std::string_view slots = field(6);
    for (int32_t slot = 0; slot < 4; ++slot) {
        const int32_t value = Byte(slots, 2 * slot) | Byte(slots, 2 * slot + 1) << 8;
        link.SetAttr(slot, value & kWordLinkValueMask, (value & kWordLinkFixed) != 0);
    }
    record.SetWordLink(Byte(field(0), 1) % 64, link);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    BuildLexicons();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzBytes bytes(data, size);
    const uint8_t selector = bytes.TakeByte();
    const int spanish = selector & 1;
    CAlignmentRecord record;
    CStrTripleList tokens;
    for (const std::string_view line : Split(bytes.Rest(), '\n')) {
        const std::vector<std::string_view> fields = Split(line, '\t');
        if (!line.empty() && line[0] == 'L') {
            AddLink(record, fields);
            continue;
        }
        tokens.AddTriple(Text(fields[0]), Text(fields.size() > 1 ? fields[1] : ""),
                         Text(fields.size() > 2 ? fields[2] : ""));
    }
    // Offsets for all tokens or for only some of them.
    CAlignmentInfo info;
    const uint32_t offsets = std::min<uint32_t>(tokens.GetCount(), selector >> 1);
    for (uint32_t i = 0; i < offsets; ++i) info.sourceUnitStarts.Add(static_cast<int32_t>(3 * i));
    record.SetAlignmentInfo(info);

    const Language& language = kLanguages[spanish];
    CSentenceBuilder builder = CSentenceBuilder::Create(language.code, language.other,
                                                        Shared().lexicons[spanish], &record);
    const uint32_t tokenCount = tokens.GetCount();
    builder.GetRep()->Tokenise(tokens);

    const CTreeNode root = builder.GetTree();
    fuzz::FuzzCheck(root.GetFirstChild().GetNodeType() == RuleNodeType::Start &&
                        root.GetLastChild().GetNodeType() == RuleNodeType::End,
                    "the sentence is not framed by Start and End");
    fuzz::FuzzCheck(tokens.GetCount() >= tokenCount, "tokens were lost");
    fuzz::FuzzCheck(
        record.GetUnitList(CAlignmentRecord::kSourceUnits).GetCount() == tokens.GetCount(),
        "the record does not hold the tokens");
    const int32_t words = record.GetSourceIndexTable().GetWordCount();
    fuzz::FuzzCheck(record.GetWordLinkCount() == static_cast<uint32_t>(words),
                    "the record's links do not match its words");
    for (int32_t w = 0; w < words; ++w) {
        fuzz::FuzzCheck(record.GetWordLink(w).GetTargetIndex() == -1, "a target index survived");
    }
    return 0;
}
