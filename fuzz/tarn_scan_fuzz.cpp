// The sentence scanner over any text with an English configuration of the
// sample's form: the records run contiguously from 0, none is negative,
// together they cover the text, and a TAB or a form feed is the last unit
// of the record that holds it.
//
// Input: text as FuzzUnits reads it.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/component/scanner/tarn_component_rep.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/generic_number.h"

using namespace MTBase;

namespace {

// The sample's English configuration in Windows-1252 bytes, shortened.
const char kEnglish[] =
    "{eng = {normal = 1, potential_chars = \".!?:;\x85\\\"'\x91\x92\x93\x94\","
    " period_chars = \".\", exclamation_chars = \"!\", question_chars = \"?\","
    " colon_chars = \":\", semicolon_chars = \";\", paren_chars = \"()[]\","
    " quote_chars = \"\\\"'\x91\x92\x93\x94\x84\x82\xAB\xBB\", ellipse_chars = \"\x85\","
    " continue_chars = \",;)]\", correction = 19,"
    " features = (3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21),"
    " weights = (40 4 6 6 1.5 1.5 1.2 1.5 3 8 2 6 30 3 4 4 2 2 4 1),"
    " abbreviations = [\"Mr.\", \"Dr.\", \"etc.\", \"e.g.\", \"U.S.\", \"a.m.\"]}}";

MTTarn::CTarnComponentRep* g_scanner = nullptr;

uint32_t Field(const CGenericList& record, int32_t index) {
    return static_cast<uint32_t>(record.GetAt(index).AsNumber().GetValue());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    CXFile stream = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    stream.WriteBlock(kEnglish, sizeof kEnglish - 1);
    stream.SeekFromStart(0);
    g_scanner = new MTTarn::CTarnComponentRep(MTTarn::LoadTarnConfigurations(stream));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string units = fuzz::FuzzUnits(data, size);
    const CUniStr text(units.data(), static_cast<int32_t>(units.size()), true);
    const CGenericList records = g_scanner->ScanText(text, 0);
    const uint32_t length = static_cast<uint32_t>(text.GetLength());
    uint32_t next = 0;
    for (int32_t i = 0, n = records.GetCount(); i < n; ++i) {
        const CGenericList record = CGenericList::ConstructFromGeneric(records.GetAt(i));
        fuzz::FuzzCheck(record.GetCount() == 3, "a record is not three numbers");
        fuzz::FuzzCheck(Field(record, 0) == next, "records are not contiguous");
        fuzz::FuzzCheck(Field(record, 1) <= length - next, "a record is negative or too long");
        // A break (TAB or form feed) always ends its sentence.
        for (uint32_t k = next; k + 1 < next + Field(record, 1); ++k) {
            fuzz::FuzzCheck(units[k] != u'\t' && units[k] != u'\f',
                            "a break does not end its sentence");
        }
        next += Field(record, 1);
    }
    fuzz::FuzzCheck(next == length, "the records do not cover the text");
    return 0;
}
