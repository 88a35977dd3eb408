// Test helpers: short constructors of generic values, memory streams and
// checks of the library's exceptions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/memory_file.h"
#include "mt/libraries/mtbase/streams/xfile.h"

namespace MTBase::testing {

inline CGeneric Num(double value) {
    return CGenericNumber::ConstructFromDouble(value);
}
inline CGeneric Str(const char16_t* text) {
    return CGenericString::ConstructFromText(CUniStr(text));
}
inline CSymbol Sym(const char16_t* name) {
    return CSymbol::ConstructFromWide(name);
}

// A proper list of `items`, first item first.
inline CGenericList ListOf(std::initializer_list<CGeneric> items) {
    std::vector<CGeneric> in(items);
    CGenericList list;
    for (auto it = in.rbegin(); it != in.rend(); ++it)
        list = CGenericList::ConstructCons(*it, list);
    return list;
}

inline CXFile NewMemoryStream() {
    return CXFile(new CXMemoryFile(CStr("generic_test"), kXFileBinary));
}

// A memory stream holding `bytes`, positioned at its start.
inline CXFile StreamOf(const std::vector<uint8_t>& bytes) {
    CXFile stream = NewMemoryStream();
    if (!bytes.empty()) stream.WriteBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SeekFromStart(0);
    return stream;
}

// The whole content of `stream`; the position moves to its end.
inline std::vector<uint8_t> BytesOf(CXFile& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    stream.SeekFromStart(0);
    if (!bytes.empty()) stream.ReadBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

inline std::vector<uint8_t> BinaryOf(const CGeneric& value) {
    CXFile stream = NewMemoryStream();
    value.WriteBinary(stream);
    return BytesOf(stream);
}

inline CGeneric ReadBack(const std::vector<uint8_t>& bytes) {
    CXFile stream = StreamOf(bytes);
    CGeneric value;
    value.ReadBinary(stream);
    return value;
}

inline std::string Narrow(const CUniStr& text) {
    return std::string(text.ToCStrLossy().GetText());
}

// Runs `action` and checks that it throws a CMTSimpleException (or
// subclass) with `code` and, when given, `message`.
template <class TAction>
void ExpectMTError(TAction action, int32_t code, const char16_t* message = nullptr) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected code " << code;
    } catch (const CMTSimpleException& error) {
        EXPECT_EQ(error.GetCode(), code);
        if (message != nullptr) {
            EXPECT_EQ(Narrow(error.GetMessage()), Narrow(CUniStr(message)));
        }
    }
}

}  // namespace MTBase::testing
