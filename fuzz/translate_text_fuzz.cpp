// A client's text through a session: any UTF-16 text, translated English to
// Spanish on a scratch copy of the sample installation with the engine's
// own surface parser, gets an answer whose output offsets lie inside it.
//
// Input: text as FuzzUnits reads it.
#include <filesystem>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/component/parser/parser_component_rep.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

using namespace MTBase;

namespace {

CVantrelServer* g_server = nullptr;
int32_t g_session = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    const std::string root = fuzz::FuzzScratchDir() + "/engine";
    std::filesystem::copy(VANTREL_ENGINE_DATA_DIR, root, std::filesystem::copy_options::recursive);
    CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(root.c_str()));
    SurfaceParser::RegisterParserComponentFactory();
    g_server = new CVantrelServer();
    g_server->InitializeEngine(CWStrDyn(root.c_str()));
    g_session = g_server->OpenSession();
    g_server->SetSessionLanguagePair(g_session, g_server->FindLanguagePair(9, 10));
    fuzz::FuzzCheck(g_server->GetLastError(g_session) == 0, "no English-Spanish session");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string units = fuzz::FuzzUnits(data, size);
    CWStrDyn text;
    for (const char16_t unit : units) text.AppendChar(unit);
    const CWStrDyn out = g_server->TranslateText(g_session, text);
    g_server->GetLastError(g_session);
    // A sentence the rules could not finish keeps the alignment before it.
    if (out.Equals(CWStrDyn("*** Engine was unable to finish translation ***"))) return 0;
    CAlignmentRecord alignment;
    g_server->GetSessionAlignment(g_session, &alignment);
    const CArrayDyn<int32_t>& starts = alignment.GetAlignmentInfo().targetUnitStarts;
    for (uint32_t i = 0; i < starts.GetSize(); ++i) {
        fuzz::FuzzCheck(
            starts.GetAt(i) >= 0 && static_cast<uint32_t>(starts.GetAt(i)) <= out.GetLength(),
            "an output offset outside the answer");
    }
    return 0;
}
