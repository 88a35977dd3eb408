// CProcedureOperands: the two operand tables of a compiled rule procedure
// (node addresses and constants) and their stored form, the operand block
// of a procedure image's record (procedure_image.h).
//
// Both tables reserve entry 0: an operand index 0 means "no operand" and
// the first real entry has index 1. A table holding nothing has count 0;
// once something is added its count is the number of entries plus one.
// Indexes are unsigned 16-bit in the byte code. A table asked for room for
// n entries that it lacks grows to n + 16.
//
// Operand block (all 16-bit numbers unsigned little-endian):
//   nA                        stored node addresses: count - 1, or 0
//   nA x { L, L bytes }       entries 1 .. nA, each in its stored form
//   nC                        stored constants, the same rule
//   nC x { L, L bytes }
// Stored node address: 0x10, tagged items, 0x86. Items, in this order and
// each only when its field is not 0:
//   0x80 kind arg arg2        one per path step, in path order
//   0x81 b                    part
//   0x83 4 bytes              pair index (read back as its low 16 bits,
//                             signed, so -1, -2 and -3 survive)
//   0x84 4 bytes              translation index (likewise)
//   0x85 b                    translation-name byte
//   0x82 b                    side
// A reader skips a byte that is no known tag and stops at 0x86 or when
// fewer than two bytes remain.
// Stored constant: a type byte, then for types 1 and 3 the value as 4
// bytes little-endian (read back as type 1), for types 2 and 4 the text
// and a 0 byte (read back as type 2), for any other type nothing (read
// back as the empty value). An empty stored form is the empty value.
//
// Status: 0 sound; 1 a stored block whose counts or lengths run past its
// end; 3000 out of memory (the table concerned is emptied); 3001 a stored
// node address not starting with 0x10 (an empty address takes its place);
// 3002 an index past the end was asked for; 3050 a stored entry or the
// block would exceed 65,535 bytes, or a table 65,535 entries. The status
// is sticky: once it is not 0 nothing more is added, and Write gives the
// empty block.
//
// Copies share the address paths and the constants' texts. Not
// thread-safe; images are only read once loaded, so readers may share one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mt/engine/core/node_address.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

inline constexpr int32_t kOperandsDamaged = 1;
inline constexpr int32_t kOperandsBadAddress = 3001;
inline constexpr int32_t kOperandsIndexOutOfRange = 3002;
inline constexpr int32_t kOperandsTooLarge = 3050;

// The largest stored entry or block, and the largest table.
inline constexpr uint32_t kOperandsMaxStored = 65535;

class CProcedureOperands : public CObjectState {
  public:
    CProcedureOperands() = default;
    CProcedureOperands(const CProcedureOperands& other) { Assign(other); }
    CProcedureOperands& operator=(const CProcedureOperands& other) {
        Assign(other);
        return *this;
    }

    // Empties both tables and copies every entry of `other`, then its
    // status. A copy that cannot be made leaves status 3000.
    void Assign(const CProcedureOperands& other);

    // Interning: 0 for the empty address (empty path, every field 0) or
    // the empty constant (type 0), or when the status is not 0 or room
    // cannot be made; else the index of the first equal entry, else the
    // index of the value appended. Addresses are equal when their paths
    // have the same steps and every field is equal; constants by
    // CVarDyn::Equals.
    uint16_t AddNodeAddress(const CNodeAddress& address);
    uint16_t AddConstant(const CVarDyn& value);

    // The entry at an index. 0 gives the shared empty entry without an
    // error; an index at or past the count gives it and sets status 3002.
    // The reference lives until the table next changes.
    const CNodeAddress& GetNodeAddress(uint32_t index);
    CVarDyn GetConstant(uint32_t index);
    // As above without touching the status: null for index 0 or one past
    // the end.
    const CNodeAddress* FindNodeAddress(uint32_t index) const;
    const CVarDyn* FindConstant(uint32_t index) const;

    uint32_t GetNodeAddressCount() const { return addresses_.count; }
    uint32_t GetConstantCount() const { return constants_.count; }

    // Appends the operand block to `out`: the block above, or nothing (an
    // empty block) when the status is not 0. An entry or a block over
    // 65,535 bytes sets status 3050 and writes nothing.
    void Write(std::vector<uint8_t>& out);
    // Reads an operand block into empty tables; nothing when the status is
    // not 0 or the block is empty. A count or entry length that runs past
    // the block sets status 1 (the entries read so far stay).
    void Read(const uint8_t* block, size_t size);

    // The stored forms of single entries (above).
    static void WriteNodeAddress(const CNodeAddress& address, std::vector<uint8_t>& out);
    static void WriteConstant(const CVarDyn& value, std::vector<uint8_t>& out);
    // False for a form that does not start with 0x10 or whose item is cut
    // (`out` is then the empty address).
    static bool ReadNodeAddress(const uint8_t* form, size_t size, CNodeAddress& out);
    // False for a form whose value is cut (`out` is then the empty value).
    static bool ReadConstant(const uint8_t* form, size_t size, CVarDyn& out);

    static bool AddressesEqual(const CNodeAddress& a, const CNodeAddress& b);

  private:
    // One table: `items` holds the allocated slots (its size is the
    // capacity); `count` of them are in use.
    template <typename T>
    struct Table {
        CArrayDyn<T> items;
        uint32_t count = 0;
    };

    // Makes room for n entries (n + 16 when growing); false, with the table
    // emptied and status 3000, when the allocation fails.
    template <typename T>
    bool MakeRoom(Table<T>& table, uint32_t n);
    template <typename T, typename Equal>
    uint16_t Intern(Table<T>& table, const T& value, Equal equal);
    template <typename T, typename Writer>
    bool WriteTable(const Table<T>& table, Writer write, std::vector<uint8_t>& out);
    // Reads one table's count and entries; false when the block overruns.
    template <typename T, typename Reader>
    bool ReadTable(Table<T>& table, const uint8_t* block, size_t size, size_t& at, Reader read);

    Table<CNodeAddress> addresses_;
    Table<CVarDyn> constants_;
};

}  // namespace MTBase
