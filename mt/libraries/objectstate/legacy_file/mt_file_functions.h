// The legacy file layer's free functions: location kinds, openers, the
// registered containers, idle-close and the directory search.
//
// Location kinds turn a bare file name into a path by putting a directory in
// front (directories end with "/" unless empty):
//   0  the base directory given to MTFileInitDirectories
//   1  the base directory after MTFileInitDirectories; MTFileSetKindDir1
//   2  empty after MTFileInitDirectories; MTFileSetKindDir2
//   3  none: names stay as given
//   4  the kind-1 directory as it was before the last MTFileInitDirectories
//   5  the temporary directory: $TEMP, else $TMP, else $TMPDIR, else /tmp
//   6  MTFileSetKindDir6
//   7  the alternative resource folder, MTFileSetKindDir7; while it is
//      empty names stay as given, so readers try kind 7 only once it is set
// A name that already holds a folder part ("/" or "\") or a ":" is left as
// given, with every "\" taken as "/".
//
// Every opener returns a file the caller owns (delete it to close it), or
// null when the file cannot be opened; openers of physical files track them
// on the process-wide open-file list, from which MTFileCloseIdleFile closes
// the least recently opened idle file when the system runs out of
// descriptors. All of this state is process-wide and unlocked: one thread
// at a time.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/legacy_file/file_ascii.h"
#include "mt/libraries/objectstate/legacy_file/file_binary_phys.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

bool MTFileInitDirectories(const CStrDyn& base);
CStrDyn MTFileMakePath(int32_t kind, const CStrDyn& name);
CStrDyn MTFileGetKindDir0();
CStrDyn MTFileGetKindDir6();
CStrDyn MTFileGetKindDir7();
void MTFileSetKindDir1(const CStrDyn& dir);
void MTFileSetKindDir2(const CStrDyn& dir);
void MTFileSetKindDir6(const CStrDyn& dir);
void MTFileSetKindDir7(const CStrDyn& dir);

// Physical files for reading and writing, shared, tracked.
CFileBinaryPhys* MTFileOpenBinary(int32_t kind, const CStrDyn& name);
CFileBinaryPhys* MTFileCreateBinary(int32_t kind, const CStrDyn& name);
// For reading: a member of a registered container in the same folder when
// the file is not on disk, else the file itself, read-only and tracked.
// `error` (when given) receives the error code of the open: 0 with a file;
// with null, the code of the file that could not be opened (a member
// listed as a placeholder gives its own error, 3, and no disk file is
// tried for it).
CFileBinary* MTFileOpenRead(int32_t kind, const CStrDyn& name, int32_t* error = nullptr);
// As MTFileOpenRead, but a member of any registered container qualifies; a
// file on disk is opened for reading and writing.
CFileBinary* MTFileOpenReadAnyContainer(int32_t kind, const CStrDyn& name,
                                        int32_t* error = nullptr);

// Text files; `mode` 'b' selects binary mode, anything else text mode.
CFileAscii* MTFileOpenAsciiUpdate(int32_t kind, const CStrDyn& name, char mode);
CFileAscii* MTFileOpenAsciiRead(int32_t kind, const CStrDyn& name, char mode);
CFileAscii* MTFileCreateAscii(int32_t kind, const CStrDyn& name, char mode);

// True when the path names a file on disk; for kind 0 also when its file
// name equals a member name of a registered container.
bool MTFileExists(int32_t kind, const CStrDyn& name);

// Registers the container file `name` (kind 0) once; true when registered.
// A container that is damaged or of another version is refused. The two
// header names of the container registered last are kept process-wide.
bool MTFileRegisterContainer(const CStrDyn& name);
CStrDyn MTFileGetContainerHeaderName1();
CStrDyn MTFileGetContainerHeaderName2();
// Closes and forgets every registered container (process end, tests).
void MTFileUnregisterAllContainers();

// Closes the least recently opened open and suspendable tracked file and
// moves it to the front of the list. At most one file per call.
void MTFileCloseIdleFile();
// Inserts `file` at the front of the open-file list; nothing for null.
void MTFileTrackOpenFile(CMTFile* file);

// Directory search. `pattern` is a folder part and a file-name pattern with
// "*" and "?" (matched without regard to ASCII case). The names are bare
// file names in byte order; an empty name ends the search.
void MTFileFindFirst(const CStrDyn& pattern, CStrDyn& out);
void MTFileFindNext(CStrDyn& out);
void MTFileFindClose();

}  // namespace MTBase
