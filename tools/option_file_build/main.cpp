// option_file_build: builds an option file (".bop") from its UTF-8 source.
//
//   option_file_build SOURCE OUTPUT
//
// SOURCE is an option file (format in mt/engine/pipeline/options/option_set.h)
// written in UTF-8; OUTPUT receives the same lines in Windows-1252, line ends
// kept. The converted text must read through the engine's option-set reader
// with status 0. The output is written under OUTPUT.tmp, read back through
// the option set's file constructor and then renamed to OUTPUT.
//
// A line that is not UTF-8 or holds a character Windows-1252 lacks, and a
// file the reader refuses, are reported as SOURCE:LINE; the tool then exits
// with 1 (2 for wrong arguments) and leaves OUTPUT as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "mt/engine/pipeline/options/option_lines.h"
#include "mt/engine/pipeline/options/option_set.h"
#include "tools/support/tool_files.h"
#include "tools/support/tool_text.h"

namespace {

int Fail(const std::string& where, const std::string& what, const std::string& temporary = "") {
    std::cerr << where << ": " << what << "\n";
    if (!temporary.empty()) std::remove(temporary.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: option_file_build SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    const std::string output = std::filesystem::absolute(argv[2]).string();
    std::string source;
    if (!tools::ReadToolInput(sourcePath, &source)) return 1;

    std::string bytes;
    if (const int line = tools::SourceToWindows1252(source, &bytes); line != 0) {
        return Fail(sourcePath + ":" + std::to_string(line),
                    "not UTF-8, or a character outside Windows-1252");
    }
    COptionSet set;
    COptionLineReader lines(bytes);
    if (set.ReadFile(lines) != 0) {
        return Fail(sourcePath + ":" + std::to_string(lines.GetLineNumber()),
                    "not a sound option file (status " + std::to_string(set.GetStatus()) + ")");
    }

    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return Fail(temporary, "cannot be written", temporary);
    }
    const COptionSet written{MTBase::CStrDyn(temporary.c_str())};
    if (written.GetStatus() != 0 || written.GetOptionCount() != set.GetOptionCount()) {
        return Fail(temporary, "does not read back", temporary);
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) return Fail(output, error.message(), temporary);
    return 0;
}
