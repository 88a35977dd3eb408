// Archive of translation units and slots: the bytes are read as one unit
// record (its class byte picks a pair or a compound) or, when that fails,
// as one slot record. Whatever reads back is written, read again and
// written again: both writes must be the same bytes. Then the rules'
// operations run over what was read, whatever its choice, flags and counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/dictionary/units/translation_archive.h"

namespace {

using namespace MTBase;

// Tests, reads and changes by a few references over a unit or a slot.
template <typename T>
void Exercise(T& object, uint8_t selector) {
    const int32_t pick = static_cast<int32_t>(selector % 7) - 3;  // -3 .. 3
    CAttrRef ref;
    ref.side = selector & 1;
    ref.partSelector = pick;
    ref.alternativeSelector = pick;
    ref.partOfSpeech = 1;
    CAttrQuery query;
    query.code = kAttrQueryPos;
    query.partOfSpeech = 1;
    object.DebugText(1);
    object.GetCompoundText();
    object.CountAlternatives(ref);
    object.IsAttr(ref, query);
    object.HasAttr(ref, query);
    object.GetAttrValue(ref, 40);
    object.GetWordInfo(ref);
    object.AgreesWith(object, 64, 64);
    object.SetAttr(ref, query);
    object.SubtractAttr(ref, query);
    object.SetAttrValue(ref, 57, CVarDyn::ConstructStr("x"));
    if constexpr (std::is_same_v<T, CTranslationSlot>) {
        object.PreferAttr(ref, query, 2);
        object.ApplyDictionaryData(ref, nullptr, true);
    } else {
        object.ApplyDictionaryData(nullptr, true);
    }
    object.DebugText(0);
}

template <typename T, typename Read, typename Write>
void RoundTrip(const uint8_t* data, size_t size, Read read, Write write) {
    CArchiveMemoryStream input(data, size);
    CArchiveReader reader(input);
    T object;
    if (!read(reader, object)) return;

    CArchiveMemoryStream first;
    CArchiveWriter firstWriter(first);
    write(firstWriter, object);

    CArchiveMemoryStream again(first.GetBytes());
    CArchiveReader againReader(again);
    T copy;
    if (!read(againReader, copy) || again.GetRemaining() != 0) std::abort();
    CArchiveMemoryStream second;
    CArchiveWriter secondWriter(second);
    write(secondWriter, copy);
    if (second.GetBytes() != first.GetBytes()) std::abort();
    Exercise(copy, size != 0 ? data[size - 1] : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoundTrip<CTranslationUnit>(data, size, ArchiveReadUnitRef, ArchiveWriteUnitRef);
    RoundTrip<CTranslationSlot>(data, size, ArchiveReadTranslationSlot,
                                ArchiveWriteTranslationSlot);
    return 0;
}
