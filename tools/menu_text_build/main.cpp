// menu_text_build: writes the menu text file from its UTF-8 source.
//
//   menu_text_build SOURCE OUTPUT
//
// The source's format: mt/libraries/objectstate/menu_text_source.h, in
// UTF-8 (a line with a character Windows-1252 lacks is refused). A line
// that cannot be read, an entry given twice and a file too large for the
// format are reported as SOURCE:LINE (or SOURCE); the tool then exits with
// 1 (2 for wrong arguments) and leaves OUTPUT as it was.
#include <iostream>
#include <string>

#include "mt/libraries/objectstate/menu_text_source.h"
#include "tools/support/tool_files.h"
#include "tools/support/tool_text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: menu_text_build SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    std::string source;
    if (!tools::ReadToolInput(sourcePath, &source)) return 1;
    std::string bytes;
    if (const int line = tools::SourceToWindows1252(source, &bytes); line != 0) {
        std::cerr << sourcePath << ":" << line
                  << ": not UTF-8, or a character outside Windows-1252\n";
        return 1;
    }
    std::string file;
    MTBase::MenuTextSourceFault fault;
    if (!MTBase::BuildMenuTextFile(bytes, &file, &fault)) {
        std::cerr << sourcePath << (fault.line != 0 ? ":" + std::to_string(fault.line) : "") << ": "
                  << fault.what << "\n";
        return 1;
    }
    return tools::WriteToolOutput(argv[2], file) ? 0 : 1;
}
