/*
 * Turns morphology source text into table file bytes, puts them in a scratch folder under the
 * language's file name, and loads them back through the CPhysical pointed at that folder. Loader
 * messages arrive through one process-wide trace hook and collect in one static list. Only one
 * fixture should therefore live at a time: making another clears the list, and destroying either
 * removes the hook for both.
 */
#include "mt/engine/morphology/testing/morph_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "mt/engine/morphology/tables/morph_table_source.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase::testing {
namespace {

void CaptureMessage(const char* text) {
    MorphFixture::Messages().push_back(text);
}

}  // namespace

std::vector<std::string>& MorphFixture::Messages() {
    static std::vector<std::string> messages;
    return messages;
}

// mkdtemp writes the generated name over the X's, so the pattern must be a writable array. If it
// fails, folder_ stays empty, which the destructor checks before deleting anything.
MorphFixture::MorphFixture() : physical_("") {
    char pattern[] = "/tmp/morph_fixture_XXXXXX";
    if (mkdtemp(pattern) != nullptr) folder_ = pattern;
    physical_.SetResourceFolder(folder_.c_str());
    // The list outlives each fixture, so what an earlier test left is dropped before the hook
    // starts adding.
    Messages().clear();
    DynSetTraceHook(CaptureMessage);
}

MorphFixture::~MorphFixture() {
    DynSetTraceHook(nullptr);
    // With an error code, remove_all reports file errors instead of throwing them out of the
    // destructor.
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string MorphFixture::Compile(const std::string& source) {
    CMorphTableFileData data;
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void; after a failure the
    // run goes on and the bytes are still returned.
    EXPECT_TRUE(CompileMorphTableSource(source, "fixture", data, error)) << error;
    std::string bytes;
    EXPECT_TRUE(WriteMorphTableFile(data, bytes));
    return bytes;
}

void MorphFixture::WriteTable(int32_t language, const std::string& bytes) const {
    const CStrDyn name = CPhysical::GetTableFileName(language);
    // Truncating lets a test replace a language's table by writing it again; binary mode keeps the
    // bytes unchanged.
    std::ofstream out(folder_ + "/" + name.GetText(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<CMorphTableRep> MorphFixture::Load(int32_t language) {
    return std::make_unique<CMorphTableRep>(&physical_, nullptr, language);
}

std::pair<bool, std::string> Generate(CMorphTableRep& table, const std::string& headword,
                                      uint8_t pos, uint8_t code, uint8_t category, uint8_t column,
                                      uint32_t attrs, const std::string& attrNames) {
    CDictLine line(headword.c_str(), pos, code, CInflectionMap(),
                   CDictAttrSet::ConstructFromBits(attrs), "", "", "");
    if (!attrNames.empty())
        line.RefAttrNames() = CDictAttrList::ConstructFromText(attrNames.c_str());
    CStrDynLang text(table.GetLanguage(), headword.c_str());
    CStrDyn prefix;
    bool ok = true;
    table.GenerateForm(text, line, category, column, ok, prefix);
    // Both parts are copied by length, so a NUL byte inside the form would not cut the text short.
    return {ok, std::string(prefix.GetText(), prefix.GetLength()) +
                    std::string(text.GetText(), text.GetLength())};
}

}  // namespace MTBase::testing
