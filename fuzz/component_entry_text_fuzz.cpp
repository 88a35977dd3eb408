// Entry texts through the component: the client's UTF-16 text narrowed to
// Windows-1252, read as an entry record, made into an entry (the gender
// joining its attributes when the first byte is odd), put in a group and
// written back as entry text. The narrowed text widens and narrows again
// to itself, and a written text, read back the same way, writes the same
// text.
//
// Input: byte 0 the gender flag (bit 0) and the group's dictionary (the
// other bits); the rest is text as FuzzUnits reads it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/installation.h"
#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/vantrel_component_rep.h"

namespace {

using MTBase::CDictEntryRecord;
using MTBase::CStrDyn;

Vantrel::CVantrelComponentRep* g_body = nullptr;

std::string_view Bytes(const CStrDyn& text) {
    return {text.GetText(), text.GetLength()};
}

// The entry texts of one group holding the entry that `record` makes.
std::vector<CStrDyn> Written(const CDictEntryRecord& record, bool withGender, int32_t dictionary) {
    Vantrel::CDictEntryGroupList groups;
    Vantrel::CDictEntryGroup group{dictionary, {}};
    group.entries.entries.Add(g_body->EntryFromRecord(record, withGender));
    groups.Add(group);
    std::vector<CStrDyn> texts;
    g_body->EntryGroupsToTexts(groups, texts);
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    // No server: the entry conversions need only the part-of-speech map.
    Vantrel::BodySetup setup =
        fuzz::FuzzInstallationSetup(std::string(VANTREL_ENGINE_DATA_DIR) + "/");
    setup.createServer = [] { return static_cast<CVantrelServer*>(nullptr); };
    g_body = new Vantrel::CVantrelComponentRep(setup);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzBytes bytes(data, size);
    const uint8_t selector = bytes.TakeByte();
    const std::string_view rest = bytes.Rest();
    const std::u16string wide =
        fuzz::FuzzUnits(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());

    const CStrDyn narrow = Vantrel::WStringToStrDyn(wide);
    fuzz::FuzzCheck(narrow.GetLength() == wide.size(), "narrowing changed the length");
    fuzz::FuzzCheck(
        Bytes(Vantrel::WStringToStrDyn(Vantrel::StrDynToWString(narrow))) == Bytes(narrow),
        "a narrowed text does not widen back to itself");

    const int32_t dictionary = selector >> 1;
    const std::vector<CStrDyn> first =
        Written(CDictEntryRecord::ConstructFromText(narrow), (selector & 1) != 0, dictionary);
    fuzz::FuzzCheck(first.size() == 1, "one entry wrote no text or several");
    const std::string_view written = Bytes(first[0]);
    const std::vector<CStrDyn> second =
        Written(CDictEntryRecord::ConstructFromText(
                    Vantrel::WStringToStrDyn(Vantrel::StrDynToWString(first[0]))),
                false, dictionary);
    fuzz::FuzzCheck(second.size() == 1 && Bytes(second[0]) == written,
                    "a written entry text does not read back to itself");
    return 0;
}
