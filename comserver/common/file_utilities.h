// File and folder services of the program.
#pragma once

#include <string>

namespace comserver {

// The folder of the running program, without a trailing separator. The first
// call computes it (GetProgramFolderUncached) and every later call returns
// the same text; concurrent first calls wait for the one computation.
std::string GetProgramFolder();

// The folder of the running program as the system reports it now: the
// executable's path with symbolic links resolved, cut at its last "/"; the
// whole path when it holds none, and empty when the system cannot tell.
std::string GetProgramFolderUncached();

// The whole file read as UTF-16LE text: a leading FF FE pair is skipped, the
// rest is read as little-endian units whatever it holds, a last odd byte
// forms a unit with a zero byte, and the text ends at the first zero unit.
// Throws SystemErrorException "CFile::Open" when the file cannot be opened
// and "CFile::Read" when reading fails.
std::u16string ReadTextFile(const std::string& path);

}  // namespace comserver
