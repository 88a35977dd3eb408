#include "mt/libraries/mtbase/lang/lang_defs.h"

#include <cmath>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

const char16_t* const kLanguageColumns[] = {u"EngineCode", u"WindowsCode", u"FullName",
                                            u"DOSName",    u"ShortName",   u"OneLetter",
                                            u"Accents",    u"HasGender"};
const char16_t* const kPairColumns[] = {u"Source", u"Target"};

// The text of the mapped file: up to its first zero byte, each byte one
// unit through the Windows-1252 table. Empty for an empty file.
CUniStr FileText(const CXFile& file) {
    const auto* bytes = static_cast<const char*>(file.GetMappedView());
    const int32_t size = file.GetSize();
    return bytes != nullptr && size > 0 ? CUniStr(bytes, size) : CUniStr();
}

// Declares the columns and loads the rows of the set under `member`;
// false when the file has no such set.
template <size_t N>
bool LoadTable(const CAssociationBundle& file, const char16_t* member,
               const char16_t* const (&columns)[N], CGenericTable* table) {
    const CGenericSet rows = file.LookupName(member).AsSet();
    if (rows.IsNull()) return false;
    for (const char16_t* column : columns) table->AddColumn(column);
    table->LoadText(MTGenericToText(rows));
    return true;
}

[[noreturn]] void ThrowNotFound(int32_t line) {
    throw CMTSimpleException(kMTErrorFileNotFound, u"File langdef.txt was not found.", "mtlang",
                             line);
}

}  // namespace

CLangDefs::CLangDefs() {
    try {
        CXFile file =
            CXFileSpaceRegistry::Global().OpenMemoryMapped(0, CStr("langdef.txt"), true, 0, 0);
        m_file = MTGenericParse(FileText(file));
        const CAssociationBundle definitions = m_file.AsBundle();
        if (LoadTable(definitions, u"Languages", kLanguageColumns, &m_languages) &&
            LoadTable(definitions, u"LanguagePairs", kPairColumns, &m_languagePairs)) {
            return;
        }
    } catch (const CMTException&) {
        // Reported below as the one failure of this file.
    }
    ThrowNotFound(__LINE__);
}

CLangDefs& CLangDefs::GetInstance() {
    static CLangDefs* instance = new CLangDefs();
    return *instance;
}

int32_t MTLangEngineCodeFromName(const CUniStr& fullName) {
    const double code = CLangDefs::GetInstance()
                            .GetLanguages()
                            .FindRow(CUniStr(u"FullName"), fullName)
                            .GetNumber(CUniStr(u"EngineCode"));
    if (!std::isfinite(code) || std::fabs(code) >= 2147483648.0) return 0;
    return static_cast<int32_t>(code);
}

}  // namespace MTBase
