// morph_table_compile SOURCE OUTPUT
//
// Compiles a morphology table from its text form (morph_table_source.h)
// into a table file (morph_table_file.h). The output is written under a
// temporary name and renamed when complete; a refused source leaves no
// output and exits with status 1 after naming the file and line.
#include <iostream>
#include <string>

#include "mt/engine/morphology/tables/morph_table_file.h"
#include "mt/engine/morphology/tables/morph_table_source.h"
#include "tools/support/tool_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: morph_table_compile SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::string outputName = argv[2];
    std::string source;
    if (!tools::ReadToolInput(sourceName, &source)) return 1;

    MTBase::CMorphTableFileData data;
    std::string error;
    if (!MTBase::CompileMorphTableSource(source, sourceName, data, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::string bytes;
    if (!MTBase::WriteMorphTableFile(data, bytes)) {
        std::cerr << sourceName << ": the table does not fit the file format\n";
        return 1;
    }
    return tools::WriteToolOutput(outputName, bytes) ? 0 : 1;
}
