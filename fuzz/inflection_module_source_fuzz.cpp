// Fuzz target: the text source of an inflection module. A source that is
// taken must write a module that reads back into the same rows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mt/engine/morphology/inflection/inflection_module.h"

// Takes source text through parsing, writing and reading, then compares the parsed rows with the
// table's rows index by index, so their order counts too. A mismatch at any stage aborts, which
// libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace MTBase;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<CInflectionTableRow> rows;
    std::string error;
    if (!ParseInflectionModuleSource(text, "fuzz", rows, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string bytes;
    if (!WriteInflectionModule(rows, bytes)) std::abort();
    size_t offset = 0;
    const MorphByteReader read = [&](void* buffer, uint32_t n) {
        // The offset never passes the size, so the subtraction cannot wrap. With 10 bytes and
        // offset 8, a request for 3 fails and leaves the offset at 8.
        if (n > bytes.size() - offset) return false;
        std::memcpy(buffer, bytes.data() + offset, n);
        offset += n;
        return true;
    };
    CInflectionTable table(1000);
    if (ReadInflectionModule(read, table) != ModuleReadResult::kOk) std::abort();
    const auto& back = table.GetRows();
    // Equal sizes are settled first, because the loop indexes both lists with one counter.
    if (back.size() != rows.size() || static_cast<size_t>(table.rowCount) != rows.size()) {
        std::abort();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (back[i].key != rows[i].key || back[i].number != rows[i].number ||
            !back[i].text.Equals(rows[i].text) || !back[i].pattern.Equals(rows[i].pattern)) {
            std::abort();
        }
    }
    return 0;
}
