/*
 * Keeps the two operand tables of a procedure image, node addresses and constants, and turns them
 * into a byte block and back. Adding goes through Intern, which hands out one index per distinct
 * value; the code then refers to operands by that index. Place 0 of each table stays unused, as
 * index 0 means no operand. The first serious fault stays in the state, and from then on nothing
 * can be added, written or read until Assign replaces the contents. Write and Read must handle the
 * tables in the same order: addresses, then constants.
 */
#include "mt/engine/rules/image/procedure_operands.h"

#include <cstring>
#include <type_traits>

#include "mt/engine/rules/image/image_bytes.h"

namespace MTBase {
namespace {

// Tags of a stored address. It opens with the start mark and closes with the end mark. Between
// them a step tag is followed by three bytes, a part, side or name tag by one, and a pair or
// translation tag by four.
constexpr uint8_t kAddressStart = 0x10;
constexpr uint8_t kAddressStep = 0x80;
constexpr uint8_t kAddressPart = 0x81;
constexpr uint8_t kAddressSide = 0x82;
constexpr uint8_t kAddressPair = 0x83;
constexpr uint8_t kAddressTranslation = 0x84;
constexpr uint8_t kAddressName = 0x85;
constexpr uint8_t kAddressEnd = 0x86;

// Spare places added at each growth, so that not every new operand needs the heap.
constexpr uint32_t kTableGrowth = 16;

bool IsEmptyAddress(const CNodeAddress& address) {
    return address.path.GetStepCount() == 0 && address.part == 0 && address.side == 0 &&
           address.pairIndex == 0 && address.translationIndex == 0 && address.nameIndex == 0;
}

// One lasting object, so that GetNodeAddress can return a reference even when there is no such
// address.
const CNodeAddress& EmptyAddress() {
    static const CNodeAddress empty;
    return empty;
}

}  // namespace

bool CProcedureOperands::AddressesEqual(const CNodeAddress& a, const CNodeAddress& b) {
    if (a.part != b.part || a.side != b.side || a.pairIndex != b.pairIndex ||
        a.translationIndex != b.translationIndex || a.nameIndex != b.nameIndex) {
        return false;
    }
    const uint32_t steps = a.path.GetStepCount();
    if (steps != b.path.GetStepCount()) return false;
    for (uint32_t i = 0; i < steps; ++i) {
        // The bodies are fetched inside the loop because a path without steps may have none.
        const CNodePathBody& x = *a.path.GetBody();
        const CNodePathBody& y = *b.path.GetBody();
        if (x.GetStepKind(i) != y.GetStepKind(i) || x.GetStepArg(i) != y.GetStepArg(i) ||
            x.GetStepArg2(i) != y.GetStepArg2(i)) {
            return false;
        }
    }
    return true;
}

// Makes sure the table has n places, counting the unused place 0. On failure the whole table is
// dropped, since the array cannot be relied on after a failed growth. Indexes handed out earlier
// then no longer lead anywhere, and the state tells the caller so.
template <typename T>
bool CProcedureOperands::MakeRoom(Table<T>& table, uint32_t n) {
    if (n <= table.items.GetSize()) return true;
    if (table.items.SetSize(n + kTableGrowth)) return true;
    table.items = CArrayDyn<T>();
    table.count = 0;
    state = kObjectStateNoMemory;
    return false;
}

// Returns the index of an equal value, or adds the value at the end. The search is linear from 1.
// In an empty table the first value gets index 1 and the count becomes 2; the next new value gets
// 2. A result of 0 means failure here, which callers can tell from "no operand" only by the state.
template <typename T, typename Equal>
uint16_t CProcedureOperands::Intern(Table<T>& table, const T& value, Equal equal) {
    if (state != kObjectStateSound) return 0;
    for (uint32_t i = 1; i < table.count; ++i) {
        if (equal(table.items.GetAt(i), value)) return static_cast<uint16_t>(i);
    }
    const uint32_t index = table.count == 0 ? 1 : table.count;
    // Indexes are stored as words, so 65,535 is the last one that can be given.
    if (index > UINT16_MAX) {
        state = kOperandsTooLarge;
        return 0;
    }
    if (!MakeRoom(table, index + 1)) return 0;
    *table.items.ElementAt(index) = value;
    // Raised only once the value is in place, so the count never covers a place that has not been
    // filled.
    table.count = index + 1;
    return static_cast<uint16_t>(index);
}

uint16_t CProcedureOperands::AddNodeAddress(const CNodeAddress& address) {
    if (IsEmptyAddress(address)) return 0;
    return Intern(addresses_, address, AddressesEqual);
}

uint16_t CProcedureOperands::AddConstant(const CVarDyn& value) {
    if (value.type == kVarDynEmpty) return 0;
    return Intern(constants_, value,
                  [](const CVarDyn& a, const CVarDyn& b) { return a.Equals(b); });
}

void CProcedureOperands::Assign(const CProcedureOperands& other) {
    // Without this, the resets below would empty the source before it is copied.
    if (this == &other) return;
    state = kObjectStateSound;
    addresses_ = Table<CNodeAddress>();
    constants_ = Table<CVarDyn>();
    // The counts are still 0 here, so if either table gets no room both read as empty and the
    // state is the one MakeRoom set.
    if (!MakeRoom(addresses_, other.addresses_.count) ||
        !MakeRoom(constants_, other.constants_.count)) {
        return;
    }
    for (uint32_t i = 0; i < other.addresses_.count; ++i) {
        *addresses_.items.ElementAt(i) = other.addresses_.items.GetAt(i);
    }
    for (uint32_t i = 0; i < other.constants_.count; ++i) {
        *constants_.items.ElementAt(i) = other.constants_.items.GetAt(i);
    }
    addresses_.count = other.addresses_.count;
    constants_.count = other.constants_.count;
    // A fault in the source is copied along with its operands.
    state = other.state;
}

// Gives null for 0 and for indexes past the end and leaves the state alone, unlike GetNodeAddress.
const CNodeAddress* CProcedureOperands::FindNodeAddress(uint32_t index) const {
    return index != 0 && index < addresses_.count ? &addresses_.items.GetAt(index) : nullptr;
}

const CVarDyn* CProcedureOperands::FindConstant(uint32_t index) const {
    return index != 0 && index < constants_.count ? &constants_.items.GetAt(index) : nullptr;
}

// The reference points into the table, so it must not be kept across an add or an assignment,
// which may move or drop the items.
const CNodeAddress& CProcedureOperands::GetNodeAddress(uint32_t index) {
    if (const CNodeAddress* address = FindNodeAddress(index)) return *address;
    // Index 0 is a regular "no operand". Any other index that is not found is a fault that stays,
    // and Write then gives no block.
    if (index != 0) state = kOperandsIndexOutOfRange;
    return EmptyAddress();
}

CVarDyn CProcedureOperands::GetConstant(uint32_t index) {
    if (const CVarDyn* value = FindConstant(index)) return *value;
    if (index != 0) state = kOperandsIndexOutOfRange;
    return CVarDyn();
}

void CProcedureOperands::WriteNodeAddress(const CNodeAddress& address, std::vector<uint8_t>& out) {
    out.push_back(kAddressStart);
    // The body may be null when the path has no steps.
    if (const CNodePathBody* path = address.path.GetBody()) {
        for (uint32_t i = 0; i < address.path.GetStepCount(); ++i) {
            out.push_back(kAddressStep);
            out.push_back(static_cast<uint8_t>(path->GetStepKind(i)));
            out.push_back(path->GetStepArg(i));
            out.push_back(path->GetStepArg2(i));
        }
    }
    const auto byteItem = [&out](uint8_t tag, int32_t value) {
        // Fields of 0 are left out; the reader starts from an address whose fields are 0, so they
        // come back the same.
        if (value == 0) return;
        out.push_back(tag);
        out.push_back(static_cast<uint8_t>(value));
    };
    byteItem(kAddressPart, address.part);
    if (address.pairIndex != 0) {
        out.push_back(kAddressPair);
        PutImageLong(out, static_cast<uint32_t>(address.pairIndex));
    }
    if (address.translationIndex != 0) {
        out.push_back(kAddressTranslation);
        PutImageLong(out, static_cast<uint32_t>(address.translationIndex));
    }
    byteItem(kAddressName, address.nameIndex);
    byteItem(kAddressSide, address.side);
    out.push_back(kAddressEnd);
}

// Fills out from a stored address. Fields may come in any order and a repeated field keeps its
// last value, while steps are appended as they come. A missing end mark is accepted; a missing
// start mark or a cut field is not.
bool CProcedureOperands::ReadNodeAddress(const uint8_t* form, size_t size, CNodeAddress& out) {
    out = CNodeAddress();
    if (size == 0 || form[0] != kAddressStart) return false;
    size_t at = 1;
    // A tag needs at least one byte after it, so a single leftover byte ends the reading without
    // an error.
    while (at < size && form[at] != kAddressEnd && size - at >= 2) {
        const uint8_t tag = form[at++];
        const size_t left = size - at;
        // A continue goes on to the next tag. A break leaves only the switch and falls into the
        // failure below it, which is how a cut field is refused.
        switch (tag) {
            case kAddressStep:
                if (left < 3) break;
                out.path.AppendStep(form[at], form[at + 1], form[at + 2]);
                at += 3;
                continue;
            case kAddressPart:
                out.part = form[at++];
                continue;
            case kAddressSide:
                out.side = form[at++];
                continue;
            case kAddressName:
                out.nameIndex = form[at++];
                continue;
            case kAddressPair:
            case kAddressTranslation: {
                if (left < 4) break;
                // Only the low word of the four bytes is used, with its sign: -2 is stored as FE
                // FF FF FF, and FE FF reads back as -2.
                const int32_t value = static_cast<int16_t>(GetImageWord(form + at));
                (tag == kAddressPair ? out.pairIndex : out.translationIndex) = value;
                at += 4;
                continue;
            }
            default:
                continue;  // not a tag: skipped
        }
        // A refused form leaves an empty address and not a half-filled one.
        out = CNodeAddress();
        return false;
    }
    return true;
}

void CProcedureOperands::WriteConstant(const CVarDyn& value, std::vector<uint8_t>& out) {
    out.push_back(static_cast<uint8_t>(value.type));
    if (value.type == kVarDynInt || value.type == kVarDynIntFlag) {
        PutImageLong(out, static_cast<uint32_t>(value.value));
    } else if (value.type == kVarDynStr || value.type == kVarDynStrMarker) {
        const char* text = value.text.GetText();
        // The text ends at its first 0 byte, as the reader looks for that byte too. "abc" takes
        // five bytes: the type, three letters and the 0.
        out.insert(out.end(), text, text + std::strlen(text));
        out.push_back(0);
    }
}

bool CProcedureOperands::ReadConstant(const uint8_t* form, size_t size, CVarDyn& out) {
    out = CVarDyn();
    // An entry of length 0 is an empty constant. It still holds its place, so the indexes after it
    // do not shift.
    if (size == 0) return true;
    const uint8_t type = form[0];
    if (type == kVarDynInt || type == kVarDynIntFlag) {
        if (size < 5) return false;
        out = CVarDyn::ConstructInt(static_cast<int32_t>(GetImageLong(form + 1)));
    } else if (type == kVarDynStr || type == kVarDynStrMarker) {
        const auto* text = reinterpret_cast<const char*>(form + 1);
        const void* end = std::memchr(text, 0, size - 1);
        // Text without a closing 0 runs to the end of the form. A form of only the type byte gives
        // an empty text.
        const size_t length = end != nullptr ? static_cast<const char*>(end) - text : size - 1;
        out = CVarDyn::ConstructStr(CStrDyn(text, static_cast<uint32_t>(length)));
    }
    return true;
}

// Writes the number of entries and then each entry behind its length, leaving out place 0: a count
// of 3 writes two entries. Returns false when an entry is too long for its length word; what was
// written by then stays in out for Write to remove.
template <typename T, typename Writer>
bool CProcedureOperands::WriteTable(const Table<T>& table, Writer write,
                                    std::vector<uint8_t>& out) {
    const uint32_t stored = table.count > 1 ? table.count - 1 : 0;
    PutImageWord(out, stored);
    std::vector<uint8_t> entry;
    for (uint32_t i = 1; i <= stored; ++i) {
        entry.clear();
        write(table.items.GetAt(i), entry);
        if (entry.size() > kOperandsMaxStored) return false;
        PutImageWord(out, static_cast<uint32_t>(entry.size()));
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return true;
}

void CProcedureOperands::Write(std::vector<uint8_t>& out) {
    if (state != kObjectStateSound) return;
    // The caller may already have bytes in out. The size limit applies only to what is added after
    // this point, and a failure cuts out back to it.
    const size_t start = out.size();
    if (!WriteTable(addresses_, WriteNodeAddress, out) ||
        !WriteTable(constants_, WriteConstant, out) || out.size() - start > kOperandsMaxStored) {
        out.resize(start);
        state = kOperandsTooLarge;
    }
}

// Reads one table from at and moves at past it. False means that the block's structure is broken
// or memory ran out, and reading cannot go on. An entry whose own content is bad only sets the
// state, because its length still tells where the next one starts.
template <typename T, typename Reader>
bool CProcedureOperands::ReadTable(Table<T>& table, const uint8_t* block, size_t size, size_t& at,
                                   Reader read) {
    if (size - at < 2) return false;
    const uint32_t stored = GetImageWord(block + at);
    at += 2;
    if (stored == 0) return true;
    // Every entry takes at least its two length bytes: a count the block
    // cannot hold is refused before it sizes the table.
    if ((size - at) / 2 < stored) return false;
    if (!MakeRoom(table, stored + 1)) return false;
    table.count = stored + 1;
    for (uint32_t i = 1; i <= stored; ++i) {
        if (size - at < 2) return false;
        const uint32_t length = GetImageWord(block + at);
        at += 2;
        if (size - at < length) return false;
        // A fault already recorded is kept, so the state names the first bad entry.
        if (!read(block + at, length, *table.items.ElementAt(i)) && state == kObjectStateSound) {
            state = std::is_same_v<T, CNodeAddress> ? kOperandsBadAddress : kOperandsDamaged;
        }
        // Moves by the stored length, however much of the entry the reader used.
        at += length;
    }
    return true;
}

void CProcedureOperands::Read(const uint8_t* block, size_t size) {
    // An empty block changes nothing, so operands already present stay.
    if (state != kObjectStateSound || size == 0) return;
    addresses_ = Table<CNodeAddress>();
    constants_ = Table<CVarDyn>();
    size_t at = 0;
    if (!ReadTable(addresses_, block, size, at, ReadNodeAddress) ||
        !ReadTable(constants_, block, size, at, ReadConstant)) {
        // A broken structure outweighs a bad address found earlier, but a lack of memory keeps its
        // own status.
        if (state == kObjectStateSound || state == kOperandsBadAddress) state = kOperandsDamaged;
    }
}

}  // namespace MTBase
