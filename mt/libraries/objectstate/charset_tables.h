// Byte maps between the character sets of CStrDyn::ConvertCharset: 0 the
// DOS code page 437 repertoire, 1 Windows-1252 (the engine's own), 2 the Mac
// OS Roman repertoire.
//
// Each map sends a byte to the byte of the same character in the target
// set, or to a look-alike where the target set lacks it (box drawing of set
// 0 becomes "+", "-" or a broken bar, letters lose their accents, anything
// else without a look-alike becomes "?"). The pairs 1-2 and 2-1 are left as
// the identity, as the engine has always had them.
#pragma once

#include <cstdint>

namespace MTBase::DynCharTables {

// The 256-byte map for the pair, or null when the pair leaves text
// unchanged (equal sets, 1-2, 2-1, unknown sets). Built on first use.
const uint8_t* CharsetTable(int from, int to);

}  // namespace MTBase::DynCharTables
