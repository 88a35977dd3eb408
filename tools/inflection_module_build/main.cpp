// inflection_module_build SOURCE OUTPUT
//
// Writes an inflection-choice module (inflection_module.h) from its text
// source. The output is written under a temporary name and renamed when
// complete; a refused source leaves no output and exits with status 1
// after naming the file and line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "mt/engine/morphology/inflection/inflection_module.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: inflection_module_build SOURCE OUTPUT\n";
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

    std::vector<MTBase::CInflectionTableRow> rows;
    std::string error;
    if (!MTBase::ParseInflectionModuleSource(text.str(), sourceName, rows, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::string bytes;
    MTBase::WriteInflectionModule(rows, bytes);
    const std::string temporary = outputName + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), outputName.c_str()) != 0) {
        std::cerr << outputName << ": cannot be written\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
