// tarn_cfg_build SOURCE OUTPUT
//
// Writes the sentence scanner's configuration file "tarn.cfg" from its
// UTF-8 source: every character becomes its Windows-1252 byte (the engine
// widens the bytes again when it reads the file). A character outside the
// code page, or malformed UTF-8, is refused with the file and line. The
// result is then loaded with the scanner's own reader
// (tarn_configurations.h), which must accept every configuration in it.
// The output is written under a temporary name and renamed when complete;
// a refusal leaves no output and exits with status 1.
#include <iostream>
#include <string>

#include "mt/engine/component/scanner/tarn_configurations.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "tools/support/tool_files.h"
#include "tools/support/tool_text.h"

namespace {

// Loads `bytes` as tarn.cfg; false with `*error` when the reader refuses
// the file or any configuration in it.
bool Check(const std::string& bytes, const std::string& sourceName, std::string* error) {
    MTBase::CXFile stream = MTBase::CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    stream.WriteBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SeekFromStart(0);
    try {
        const MTTarn::CTarnConfigurations tables = MTTarn::LoadTarnConfigurations(stream);
        for (auto it = tables.bundle.Begin(); it != tables.bundle.End(); ++it) {
            if (tables.featureSets.count(it.GetName()) == 0) {
                *error = sourceName + ": configuration " +
                         it.GetName().GetName().ToCStrLossy().GetText() +
                         ": its weights do not match its features";
                return false;
            }
        }
        return true;
    } catch (const MTBase::CMTException& e) {
        const MTBase::CUniStr message = e.GetMessage();
        *error = sourceName + ": " + message.ToCStrLossy().GetText();
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tarn_cfg_build SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::string outputName = argv[2];
    std::string source;
    std::string bytes;
    std::string error;
    if (!tools::ReadToolInput(sourceName, &source)) return 1;
    if (const int line = tools::SourceToWindows1252(source, &bytes); line != 0) {
        std::cerr << sourceName << ":" << line
                  << ": a character outside Windows-1252 (or malformed UTF-8)\n";
        return 1;
    }
    if (!Check(bytes, sourceName, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return tools::WriteToolOutput(outputName, bytes) ? 0 : 1;
}
