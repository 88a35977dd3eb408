/*
 * Finds a resource by scanning one table from its start and decodes UTF-16LE text from the bytes
 * found. The table is the built-in array unless a scoped object has put another in its place. That
 * replacement is shared by the whole process and guarded by one mutex: scoped objects write it,
 * and each lookup reads it afresh.
 */
#include "comserver/resources/resource_table.h"

#include <mutex>

namespace comserver {

// Defined in the generated built_in_resources.cpp.
extern const ProgramResource kBuiltInResources[];
extern const std::size_t kBuiltInResourceCount;

namespace {

std::mutex& TableMutex() {
    static std::mutex mutex;
    return mutex;
}

// None means the built-in table.
std::optional<std::span<const ProgramResource>>& InstalledTable() {
    static std::optional<std::span<const ProgramResource>> table;
    return table;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::span<const ProgramResource> BuiltInResources() {
    return {kBuiltInResources, kBuiltInResourceCount};
}

std::optional<std::string_view> FindProgramResource(std::string_view type, std::string_view name) {
    std::span<const ProgramResource> table = BuiltInResources();
    {
        // The lock covers only the copying of the span. The entries are scanned after its release,
        // so a replacement table must outlive any lookup still running.
        std::lock_guard<std::mutex> hold(TableMutex());
        if (InstalledTable()) table = *InstalledTable();
    }
    for (const ProgramResource& resource : table) {
        if (resource.type == type && EqualIgnoringCase(resource.name, name)) return resource.bytes;
    }
    return std::nullopt;
}

std::u16string LoadResourceText(std::string_view type, std::string_view name) {
    const std::optional<std::string_view> bytes = FindProgramResource(type, name);
    if (!bytes || bytes->size() < 2 || static_cast<unsigned char>((*bytes)[0]) != 0xFF ||
        static_cast<unsigned char>((*bytes)[1]) != 0xFE) {
        return {};
    }
    // The mark takes one unit: 7 bytes give 7 / 2 - 1 = 2 units and the odd byte is dropped. The
    // size check above keeps this from wrapping below zero.
    const std::size_t units = bytes->size() / 2 - 1;
    std::u16string text(units, u'\0');
    for (std::size_t k = 0; k < units; ++k) {
        // Unsigned bytes prevent sign extension: 41 then 04 gives 0x0441.
        const auto low = static_cast<unsigned char>((*bytes)[2 + 2 * k]);
        const auto high = static_cast<unsigned char>((*bytes)[3 + 2 * k]);
        text[k] = static_cast<char16_t>(low | (high << 8));
    }
    return text;
}

ScopedResourceTable::ScopedResourceTable(std::span<const ProgramResource> table) {
    std::lock_guard<std::mutex> hold(TableMutex());
    // Saving the earlier state lets scopes nest, provided they end in reverse order.
    m_previous = InstalledTable();
    InstalledTable() = table;
}

ScopedResourceTable::~ScopedResourceTable() {
    std::lock_guard<std::mutex> hold(TableMutex());
    InstalledTable() = m_previous;
}

}  // namespace comserver
