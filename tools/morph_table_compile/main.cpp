// morph_table_compile SOURCE OUTPUT
//
// Compiles a morphology table from its text form (morph_table_source.h)
// into a table file (morph_table_file.h). The output is written under a
// temporary name and renamed when complete; a refused source leaves no
// output and exits with status 1 after naming the file and line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "mt/engine/morphology/tables/morph_table_file.h"
#include "mt/engine/morphology/tables/morph_table_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: morph_table_compile SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::string outputName = argv[2];
    std::ifstream in(sourceName, std::ios::binary);
    if (!in) {
        std::cerr << sourceName << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    MTBase::CMorphTableFileData data;
    std::string error;
    if (!MTBase::CompileMorphTableSource(text.str(), sourceName, data, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::string bytes;
    if (!MTBase::WriteMorphTableFile(data, bytes)) {
        std::cerr << sourceName << ": the table does not fit the file format\n";
        return 1;
    }
    const std::string temporary = outputName + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outputName.c_str()) != 0) {
        std::cerr << outputName << ": cannot be replaced\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
