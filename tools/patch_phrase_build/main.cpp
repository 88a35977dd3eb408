// patch_phrase_build: writes a patch-phrase file from its UTF-8 source.
//
//   patch_phrase_build SOURCE OUTPUT
//
// The source holds one patch phrase a line, "phrase TAB translation", in
// UTF-8 with LF or CR LF line ends; empty lines are skipped. The output is
// the patch-phrase file of comserver/program/patch_phrase_list.h. A line
// that is not UTF-8, has no TAB, or holds a character a patch phrase
// cannot hold is reported as SOURCE:LINE; the tool then exits with 1 (2
// for wrong arguments) and leaves OUTPUT as it was.
#include <iostream>
#include <string>
#include <vector>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/program/entry_fields.h"
#include "comserver/program/patch_phrase_list.h"
#include "tools/support/tool_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: patch_phrase_build SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    std::string source;
    if (!tools::ReadToolInput(sourcePath, &source)) return 1;
    std::vector<std::u16string> phrases;
    std::vector<std::u16string> translations;
    size_t start = 0;
    for (int number = 1; start < source.size(); ++number) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::u16string text = comserver::NarrowToWideAcp(line);
        const size_t tab = text.find(u'\t');
        std::string fault;
        if (comserver::WideToNarrowAcp(text) != line) {
            fault = "not UTF-8";
        } else if (tab == std::u16string::npos) {
            fault = "no TAB between phrase and translation";
        } else {
            try {
                comserver::CheckEntryValue(text.substr(0, tab));
                comserver::CheckEntryValue(text.substr(tab + 1));
            } catch (const comserver::TessaroException& e) {
                fault = e.GetMessage();
            }
        }
        if (!fault.empty()) {
            std::cerr << sourcePath << ":" << number << ": " << fault << "\n";
            return 1;
        }
        phrases.push_back(text.substr(0, tab));
        translations.push_back(text.substr(tab + 1));
    }
    const std::u16string file = comserver::PatchPhraseList::Format(phrases, translations);
    return tools::WriteToolOutput(argv[2], comserver::Utf16LeBytes(file)) ? 0 : 1;
}
