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
    writer.WriteByte(body->GetClassId());
    return body->WriteTo(writer);
}

bool ArchiveReadUnitRef(CArchiveReader& reader, CTranslationUnit& unit) {
    unit.ReleaseBody();
    unit.state = kObjectStateSound;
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
            reader.Fail();
            return false;
    }
    CTranslationUnit read;
    read.AdoptBody(body);
    if (body == nullptr) {
        unit.state = kObjectStateNoMemory;
        reader.Fail();
        return false;
    }
    if (!body->ReadFrom(reader)) return false;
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

bool ArchiveReadTranslationSlotBody(CArchiveReader& reader, CTranslationSlotRep& body) {
    return reader.ReadInt32(body.state) && ArchiveReadUnitList(reader, body.alternatives) &&
           ArchiveReadByteArray(reader, body.excluded) &&
           ArchiveReadIntArray(reader, body.scores) && reader.ReadInt32(body.chosen) &&
           reader.ReadInt32(body.analysed);
}

CArchiveWriter& ArchiveWriteTranslationSlot(CArchiveWriter& writer, const CTranslationSlot& slot) {
    const CTranslationSlotRep* body = slot.GetRep();
    writer.WriteByte(body != nullptr ? 1 : 0);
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
        if (body == nullptr) {
            slot.state = kObjectStateNoMemory;
            reader.Fail();
            return false;
        }
        if (!ArchiveReadTranslationSlotBody(reader, *body)) return false;
    }
    slot = read;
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
