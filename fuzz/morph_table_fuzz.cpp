// Fuzz target: a morphology table file. The bytes are written as the
// English table of a scratch folder, loaded through CPhysical, and asked
// for forms and analyses; a damaged table must be refused or answer
// without reading outside its arrays.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/morph_table_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace MTBase;
    const std::string path = Folder() + "/ENGLISH.VER";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CPhysical physical(Folder().c_str());
    CMorphTableRep table(&physical, nullptr, 1000);
    for (uint8_t pos : {0, 1, 3, 4}) {
        for (uint8_t code = 1; code <= 4; ++code) {
            const CDictLine line("stopping", pos, code, CInflectionMap(), CDictAttrSet(), "", "",
                                 "");
            for (uint8_t category = 1; category <= 3; ++category) {
                for (uint8_t column = 1; column <= 6; ++column) {
                    CStrDynLang text(1000, "stopping");
                    CStrDyn prefix;
                    bool ok = false;
                    table.GenerateForm(text, line, category, column, ok, prefix);
                }
            }
        }
    }
    CStrDyn stem;
    const uint32_t rules = table.GetRuleCount() < 16 ? table.GetRuleCount() : 16;
    for (uint32_t i = 1; i <= rules; ++i) table.UndoRule(i, "STOPPED", stem);
    CStrDyn field;
    table.GetHeaderTextField(field, 1, 2);
    return 0;
}
