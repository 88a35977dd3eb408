// Archive of translation units and slots: the bytes are read as one unit
// record (its class byte picks a pair or a compound) or, when that fails,
// as one slot record. Whatever reads back is written, read again and
// written again: both writes must be the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/dictionary/units/translation_archive.h"

namespace {

using namespace MTBase;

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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoundTrip<CTranslationUnit>(data, size, ArchiveReadUnitRef, ArchiveWriteUnitRef);
    RoundTrip<CTranslationSlot>(data, size, ArchiveReadTranslationSlot,
                                ArchiveWriteTranslationSlot);
    return 0;
}
