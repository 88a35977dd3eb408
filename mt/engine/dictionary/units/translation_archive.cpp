/*
 * Turns translation units, slots and lists of both into binary records and back. A unit record
 * leads through its body's WriteTo or ReadFrom to the words or slots inside, and a slot record
 * leads through its unit list back to units, so nested dictionary entries are handled by
 * recursion. Each reader takes the fields in the order its writer put them out. The readers of
 * handles and slot bodies fill local objects and hand them over at the end, and a failure anywhere
 * travels up through the false results.
 */
#include "mt/engine/dictionary/units/translation_archive.h"

#include <new>

#include "mt/engine/core/archive/archive_records.h"
#include "mt/engine/dictionary/units/translation_compound.h"
#include "mt/engine/dictionary/units/translation_pair.h"

namespace MTBase {
CArchiveWriter& ArchiveWriteUnitBase(CArchiveWriter& writer, const CTranslationUnitBase& unit) {
    writer.WriteInt32(unit.state);
    return writer;
}

bool ArchiveReadUnitBase(CArchiveReader& reader, CTranslationUnitBase& unit) {
    return reader.ReadInt32(unit.state);
}

CArchiveWriter& ArchiveWriteUnitRef(CArchiveWriter& writer, const CTranslationUnit& unit) {
    const CTranslationUnitBase* body = unit.GetBody();
    if (body == nullptr) {
        writer.WriteByte(kUnitClassNone);
        return writer;
    }
    // Contents are written per handle: a body shared by two handles goes out twice and reads back
    // as two separate bodies. The handle's own state is not recorded, unlike a slot handle's.
    writer.WriteByte(body->GetClassId());
    return body->WriteTo(writer);
}

bool ArchiveReadUnitRef(CArchiveReader& reader, CTranslationUnit& unit) {
    // Clearing the handle before the first read means the early returns below need no clean-up of
    // their own.
    unit.ReleaseBody();
    unit.state = kObjectStateSound;
    // The level is held until the function returns, so it spans body->ReadFrom and the units and
    // slots read inside it.
    const CArchiveNesting level(reader);
    uint8_t classId = 0;
    if (!level.IsAllowed() || !reader.ReadByte(classId)) return false;
    CTranslationUnitBase* body = nullptr;
    switch (classId) {
        case kUnitClassNone:
            return true;
        case kUnitClassPair:
            body = new (std::nothrow) CTranslationPair;
            break;
        case kUnitClassCompound:
            body = new (std::nothrow) CTranslationCompound;
            break;
        default:
            // The byte itself was read without error, so the reader has to be failed explicitly
            // here.
            reader.Fail();
            return false;
    }
    // The local handle owns the new body while it is being filled. After the assignment below it
    // goes away, which leaves `unit` as the one owner.
    CTranslationUnit read;
    read.AdoptBody(body);
    // The reader must know of the memory failure before ArchiveReadFailed runs, because that
    // decides which state `unit` is left with.
    if (body == nullptr) reader.FailNoMemory();
    if (body == nullptr || !body->ReadFrom(reader)) return ArchiveReadFailed(reader, unit);
    unit = read;
    return true;
}

CArchiveWriter& ArchiveWriteUnitList(CArchiveWriter& writer,
                                     const CArrayDyn<CTranslationUnit>& units) {
    return ArchiveWriteList(writer, units, ArchiveWriteUnitRef);
}

bool ArchiveReadUnitList(CArchiveReader& reader, CArrayDyn<CTranslationUnit>& units) {
    return ArchiveReadList(reader, units, ArchiveReadUnitRef);
}

CArchiveWriter& ArchiveWriteTranslationSlotBody(CArchiveWriter& writer,
                                                const CTranslationSlotRep& body) {
    writer.WriteInt32(body.state);
    ArchiveWriteUnitList(writer, body.alternatives);
    ArchiveWriteByteArray(writer, body.excluded);
    ArchiveWriteIntArray(writer, body.scores);
    writer.WriteInt32(body.chosen);
    writer.WriteInt32(body.analysed);
    return writer;
}

namespace {

// `to` takes what `from` holds; its reference count stays.
void TakeSlotBody(CTranslationSlotRep& to, CTranslationSlotRep& from) {
    to.state = from.state;
    // Swapping leaves the old arrays in `from`, which is a local object in both uses below and
    // takes them with it on return.
    to.alternatives.Swap(from.alternatives);
    to.excluded.Swap(from.excluded);
    to.scores.Swap(from.scores);
    to.chosen = from.chosen;
    to.analysed = from.analysed;
}

}  // namespace

bool ArchiveReadTranslationSlotBody(CArchiveReader& reader, CTranslationSlotRep& body) {
    CTranslationSlotRep read;
    // The || chain fixes the order of the fields and stops at the first that fails.
    if (!reader.ReadInt32(read.state) || !ArchiveReadUnitList(reader, read.alternatives) ||
        !ArchiveReadByteArray(reader, read.excluded) || !ArchiveReadIntArray(reader, read.scores) ||
        !reader.ReadInt32(read.chosen) || !reader.ReadInt32(read.analysed)) {
        CTranslationSlotRep empty;
        // The defaults go in first, since they include a state that would otherwise overwrite the
        // one set by ArchiveReadFailed.
        TakeSlotBody(body, empty);
        return ArchiveReadFailed(reader, body);
    }
    TakeSlotBody(body, read);
    return true;
}

CArchiveWriter& ArchiveWriteTranslationSlot(CArchiveWriter& writer, const CTranslationSlot& slot) {
    const CTranslationSlotRep* body = slot.GetRep();
    writer.WriteByte(body != nullptr ? 1 : 0);
    // The state is written for an empty handle too, so that record is five bytes long: one for
    // presence and four for the state.
    writer.WriteInt32(slot.state);
    if (body != nullptr) ArchiveWriteTranslationSlotBody(writer, *body);
    return writer;
}

bool ArchiveReadTranslationSlot(CArchiveReader& reader, CTranslationSlot& slot) {
    slot.Release();
    slot.state = kObjectStateSound;
    const CArchiveNesting level(reader);
    uint8_t present = 0;
    int32_t state = 0;
    if (!level.IsAllowed() || !reader.ReadByte(present) || !reader.ReadInt32(state)) {
        return false;
    }
    CTranslationSlot read;
    if (present != 0) {
        CTranslationSlotRep* body = new (std::nothrow) CTranslationSlotRep;
        read.AdoptBody(body);
        if (body == nullptr) reader.FailNoMemory();
        if (body == nullptr || !ArchiveReadTranslationSlotBody(reader, *body)) {
            return ArchiveReadFailed(reader, slot);
        }
    }
    slot = read;
    // The stored state is applied last, after the assignment, so it is the value that stays; until
    // then a failed read cannot leave it in `slot`.
    slot.state = state;
    return true;
}

CArchiveWriter& ArchiveWriteTranslationSlotList(CArchiveWriter& writer,
                                                const CArrayDyn<CTranslationSlot>& slots) {
    return ArchiveWriteList(writer, slots, ArchiveWriteTranslationSlot);
}

bool ArchiveReadTranslationSlotList(CArchiveReader& reader, CArrayDyn<CTranslationSlot>& slots) {
    return ArchiveReadList(reader, slots, ArchiveReadTranslationSlot);
}

}  // namespace MTBase
