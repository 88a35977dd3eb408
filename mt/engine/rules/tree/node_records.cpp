// The archive records of the node kinds: the part of each node record after
// the base record, in parts between the node references (tree_node.h,
// CTreeNodeRep::WriteTo), and the sentence values of the root.
#include "mt/engine/rules/tree/node_records.h"

#include <bitset>
#include <span>

#include "mt/engine/core/archive/archive_records.h"
#include "mt/engine/dictionary/units/translation_archive.h"
#include "mt/engine/dictionary/wordinfo/word_info_archive.h"
#include "mt/engine/rules/tree/aux_node.h"
#include "mt/engine/rules/tree/group_node.h"
#include "mt/engine/rules/tree/number_node.h"
#include "mt/engine/rules/tree/terminal_node.h"
#include "mt/engine/rules/tree/text_node.h"
#include "mt/engine/rules/tree/word_node.h"

using MTBase::CArchiveReader;
using MTBase::CArchiveWriter;

namespace MTBase {

// The values go out in index order with no count before them, so writer and reader depend on the
// same fixed number of items; changing that number changes the record.
CArchiveWriter& ArchiveWriteGlobals(CArchiveWriter& writer, const ::CRootNode::CValues& values) {
    writer.WriteInt32(values.state);
    for (const CVarDyn& value : values.items) ArchiveWriteValue(writer, value);
    return writer;
}

// Reads into a local copy and assigns it only when the whole record was read, so a record that
// breaks off halfway never leaves a mix of old and new values in the caller's object.
bool ArchiveReadGlobals(CArchiveReader& reader, ::CRootNode::CValues& values) {
    ::CRootNode::CValues read;
    bool sound = reader.ReadInt32(read.state);
    // Once one read has failed, the short circuit keeps the remaining values from being read.
    for (CVarDyn& value : read.items) sound = sound && ArchiveReadValue(reader, value);
    if (!sound) {
        // The values are emptied before the failure call, which also receives them and so has the
        // last word on their state.
        values = ::CRootNode::CValues();
        return ArchiveReadFailed(reader, values);
    }
    values = read;
    return true;
}

}  // namespace MTBase

namespace {

// The width of an inflection map in the archive.
constexpr uint32_t kFeatureBits = MTBase::CInflectionMap::kCells * 8;

using AttrFlags = std::bitset<MTBase::kWordAttrValueCount>;

// A group's stored-attribute set as a bit map of 81 bits, without storage
// when no bit is set.
void WriteFlags(CArchiveWriter& writer, const AttrFlags& flags) {
    MTBase::CBitMap map(MTBase::kWordAttrValueCount);
    for (uint32_t i = 0; i < flags.size(); ++i) {
        // Only set bits are passed to the map; this is what keeps the map of an empty set without
        // storage.
        if (flags[i]) map.SetBit(i, true);
    }
    MTBase::ArchiveWriteBitMap(writer, map);
}

bool ReadFlags(CArchiveReader& reader, AttrFlags& flags) {
    // Cleared before the read, so that a failed read leaves an empty set and not the flags from
    // before.
    flags.reset();
    MTBase::CBitMap map;
    if (!MTBase::ArchiveReadBitMap(reader, map, MTBase::kWordAttrValueCount)) return false;
    for (uint32_t i = 0; i < flags.size(); ++i) flags[i] = map.TestBit(i);
    return true;
}

}  // namespace

// A null return ends the record. A word node refers to no other nodes, so everything is written in
// one call and the step is not looked at.
const CTreeNode* CWordNode::WriteTo(CArchiveWriter& writer, uint32_t) const {
    MTBase::ArchiveWriteTranslationSlot(writer, slot);
    return nullptr;
}

CTreeNode* CWordNode::ReadFrom(CArchiveReader& reader, uint32_t) {
    MTBase::ArchiveReadTranslationSlot(reader, slot);
    return nullptr;
}

// Called with steps counting up from 0; a returned node is the next reference to archive, and null
// ends the record. With two references, step 0 writes the two header words and returns refs[0],
// step 1 returns refs[1], and step 2 writes the attributes and the group type.
const CTreeNode* CGroupNode::WriteTo(CArchiveWriter& writer, uint32_t step) const {
    if (step == 0) {
        writer.WriteInt32(reserved);
        writer.WriteInt32(static_cast<int32_t>(refCount));
    }
    // With no references this already fails at step 0, so header and tail are written in the same
    // call.
    if (step < refCount) return &refs[step];
    MTBase::ArchiveWriteAttrValuesRef(writer, sourceAttrs);
    WriteFlags(writer, sourceSet);
    MTBase::ArchiveWriteAttrValuesRef(writer, targetAttrs);
    WriteFlags(writer, targetSet);
    writer.WriteInt32(groupType);
    return nullptr;
}

// Mirrors WriteTo step by step. Null is returned at the end of the record as well as on failure,
// so only the reader's own state tells the two apart.
CTreeNode* CGroupNode::ReadFrom(CArchiveReader& reader, uint32_t step) {
    if (step == 0) {
        int32_t count = 0;
        if (!reader.ReadInt32(reserved) || !reader.ReadCount(count)) return nullptr;
        // The references live in an array of fixed capacity, so the count is checked before it is
        // stored; later steps index refs by it without another check.
        if (count > static_cast<int32_t>(kGroupRefCapacity)) {
            reader.Fail();
            return nullptr;
        }
        refCount = static_cast<uint32_t>(count);
    }
    if (step < refCount) return &refs[step];
    // The operands stand in the order of writing, and the first failed read stops the chain,
    // leaving the later fields as they were.
    if (MTBase::ArchiveReadAttrValuesRef(reader, sourceAttrs) && ReadFlags(reader, sourceSet) &&
        MTBase::ArchiveReadAttrValuesRef(reader, targetAttrs) && ReadFlags(reader, targetSet)) {
        reader.ReadInt32(groupType);
    }
    return nullptr;
}

// Gives the whole array, including the places from refCount on that are not in use.
std::span<CTreeNode> CGroupNode::GetHeldNodes() {
    return refs;
}

const CTreeNode* CTextNode::WriteTo(CArchiveWriter& writer, uint32_t) const {
    MTBase::ArchiveWriteString(writer, text);
    MTBase::ArchiveWriteAttrValuesRef(writer, sourceAttrs);
    MTBase::ArchiveWriteAttrValuesRef(writer, targetAttrs);
    return nullptr;
}

CTreeNode* CTextNode::ReadFrom(CArchiveReader& reader, uint32_t) {
    if (MTBase::ArchiveReadString(reader, text)) {
        if (MTBase::ArchiveReadAttrValuesRef(reader, sourceAttrs)) {
            MTBase::ArchiveReadAttrValuesRef(reader, targetAttrs);
        }
    }
    return nullptr;
}

const CTreeNode* CAuxNode::WriteTo(CArchiveWriter& writer, uint32_t) const {
    writer.WriteInt32(itemIndex);
    writer.WriteInt32(auxType);
    return nullptr;
}

// The node referred to is archived as a plain index and not as a node reference, so reading needs
// no other node and finishes in one step.
CTreeNode* CAuxNode::ReadFrom(CArchiveReader& reader, uint32_t) {
    if (reader.ReadInt32(itemIndex)) reader.ReadInt32(auxType);
    return nullptr;
}

// The feature maps are stored and not worked out again from the text when read, because
// SubtractAttr may have cleared features that the text alone would bring back.
const CTreeNode* CNumberNode::WriteTo(CArchiveWriter& writer, uint32_t) const {
    MTBase::ArchiveWriteString(writer, text);
    MTBase::ArchiveWriteAttrValuesRef(writer, sourceAttrs);
    MTBase::ArchiveWriteAttrValuesRef(writer, targetAttrs);
    MTBase::ArchiveWriteBitMap(writer, languageFeatures);
    MTBase::ArchiveWriteBitMap(writer, commonFeatures);
    MTBase::ArchiveWriteBitMap(writer, posFeatures);
    writer.WriteInt32(language);
    return nullptr;
}

// Each map is read against the full width of an inflection map, the same limit for all three. The
// language comes last and is read only when everything before it succeeded.
CTreeNode* CNumberNode::ReadFrom(CArchiveReader& reader, uint32_t) {
    if (MTBase::ArchiveReadString(reader, text) &&
        MTBase::ArchiveReadAttrValuesRef(reader, sourceAttrs) &&
        MTBase::ArchiveReadAttrValuesRef(reader, targetAttrs) &&
        MTBase::ArchiveReadBitMap(reader, languageFeatures, kFeatureBits) &&
        MTBase::ArchiveReadBitMap(reader, commonFeatures, kFeatureBits) &&
        MTBase::ArchiveReadBitMap(reader, posFeatures, kFeatureBits)) {
        reader.ReadInt32(language);
    }
    return nullptr;
}

// Same stepping as for a group: the item count and list state at step 0, one child for each step
// below the count, then the sentence values.
const CTreeNode* CRootNode::WriteTo(CArchiveWriter& writer, uint32_t step) const {
    if (step == 0) {
        writer.WriteInt32(static_cast<int32_t>(nodeList.GetSize()));
        writer.WriteInt32(nodeList.state);
    }
    if (step < nodeList.GetSize()) return &nodeList.GetAt(step);
    MTBase::ArchiveWriteGlobals(writer, values);
    return nullptr;
}

// The count is read only at step 0, so itemsToRead_ carries it over to the later calls. Steps must
// come in order from 0 without gaps, since each one adds exactly one item.
CTreeNode* CRootNode::ReadFrom(CArchiveReader& reader, uint32_t step) {
    if (step == 0) {
        int32_t count = 0;
        int32_t state = 0;
        if (!reader.ReadCount(count) || !reader.ReadInt32(state)) return nullptr;
        // The old items go only after both header words were read; a failure before this point
        // leaves the list as it was.
        nodeList.RemoveAll();
        nodeList.state = state;
        itemsToRead_ = static_cast<uint32_t>(count);
    }
    if (step < itemsToRead_) {
        // The list grows by the items read, never by the count alone; the
        // state read is not that of the growth.
        const int32_t listState = nodeList.state;
        nodeList.state = MTBase::kObjectStateSound;
        const bool added = nodeList.Add(CTreeNode());
        // Put back before the result is tested, so the state read from the archive stands even
        // when the growth failed.
        nodeList.state = listState;
        if (!added) {
            reader.FailNoMemory();
            return nullptr;
        }
        // At step k the list has just grown to k + 1 items, so index k is the new, still empty
        // node that is to be filled.
        return nodeList.ElementAt(step);
    }
    // The count is used up; it is cleared so that it does not outlast this record.
    itemsToRead_ = 0;
    MTBase::ArchiveReadGlobals(reader, values);
    return nullptr;
}

std::span<CTreeNode> CRootNode::GetHeldNodes() {
    return {nodeList.ElementAt(0), nodeList.GetSize()};
}

const CTreeNode* CTerminalNode::WriteTo(CArchiveWriter& writer, uint32_t) const {
    writer.WriteByte(start);
    return nullptr;
}

CTreeNode* CTerminalNode::ReadFrom(CArchiveReader& reader, uint32_t) {
    reader.ReadByte(start);
    return nullptr;
}
