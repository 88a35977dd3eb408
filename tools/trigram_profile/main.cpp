// trigram_profile: builds a language's stored n-gram profile from a corpus.
//
// Usage: trigram_profile <code> <corpus.txt> <profile.txt>
//
// The corpus is UTF-8 prose. It is normalised as the identifier normalises
// its input, with the folding and spacing of the language's own row, its
// n-grams are counted at the language's n-gram length and ranked, and the
// profile is written as UTF-8 lines "key\tvalue\t" (the program stores it as
// UTF-16; see comserver/common/langid/ngram_profile.h). The output is
// written under a temporary name and renamed, so a failure leaves none.
#include <iostream>
#include <string>
#include <vector>

#include "comserver/common/codepage/code_page_converter.h"
#include "comserver/common/langid/language_identifier.h"
#include "tools/support/tool_files.h"

namespace {

std::u16string Decode(const std::string& bytes) {
    const comserver::CodePageConverter utf8(65001, true);
    std::u16string text(bytes.size() + 5, u'\0');
    text.resize(
        static_cast<std::size_t>(utf8.ToWide(bytes.data(), static_cast<int32_t>(bytes.size()),
                                             text.data(), static_cast<int32_t>(text.size()))));
    return text;
}

std::string Encode(const std::u16string& text) {
    const comserver::CodePageConverter utf8(65001);
    std::string bytes(
        static_cast<std::size_t>(utf8.OutputSize(text.data(), static_cast<int32_t>(text.size()))),
        '\0');
    bytes.resize(
        static_cast<std::size_t>(utf8.FromWide(text.data(), static_cast<int32_t>(text.size()),
                                               bytes.data(), static_cast<int32_t>(bytes.size()))));
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: trigram_profile <code> <corpus.txt> <profile.txt>\n";
        return 2;
    }
    const std::string code = argv[1], corpusPath = argv[2], outputPath = argv[3];
    const comserver::LanguageInfo* info = comserver::LanguageNameTable::Find(code);
    if (info == nullptr) {
        std::cerr << "trigram_profile: unknown language code \"" << code << "\"\n";
        return 2;
    }
    std::string raw;
    if (!tools::ReadToolInput(corpusPath, &raw)) return 1;
    const std::u16string corpus = Decode(raw);
    int line = 1;
    for (char16_t c : corpus) {
        if (c == u'\n') ++line;
        if (c == 0xFFFD) {
            std::cerr << corpusPath << ":" << line << ": not UTF-8 text\n";
            return 1;
        }
    }

    std::u16string normalised;
    comserver::NormalizeText(corpus, info->foldCase, info->ngramLength > 1, &normalised);
    comserver::NgramProfile profile(code);
    profile.AddAll(normalised, info->ngramLength, true);
    if (profile.Ranked().empty()) {
        std::cerr << corpusPath << ": no n-grams\n";
        return 1;
    }
    std::u16string text;
    for (const comserver::NgramEntry& entry : profile.Ranked()) {
        text += entry.key;
        text += u'\t';
        for (char c : std::to_string(entry.value)) text += static_cast<char16_t>(c);
        text += u"\t\n";
    }

    return tools::WriteToolOutput(outputPath, Encode(text)) ? 0 : 1;
}
