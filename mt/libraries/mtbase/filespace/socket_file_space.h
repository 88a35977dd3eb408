// CXSocketFileSpace: raw TCP byte streams named "SOCKET:" host ":" port.
//
// Open connects to host and port as a client; Create listens on the host's
// address and port, waits without time limit for one client, and gives the
// connection (the listening socket is closed then). The host "*" stands for
// "localhost" and is looked up through the system's name lookup (IPv4);
// the port is read as the decimal number at the start of its text (blanks
// skipped, an optional sign, digits up to the first other character) and
// must be 1 to 65535. Only text type 0 is accepted. The stream's name is
// the name as given. No framing: a stream carries exactly the bytes given
// to its transfers.
//
// The space is not registered by the registry's constructor: a program
// that wants sockets calls CXFileSpaceRegistry::RegisterSocketSpace once at
// start-up.
//
// Failures (CMTXFileException; through the registry an Open or Create
// failure shows as 11002 "File not found : " + name):
//   10009 "Only binary mode sockets are supported yet."  text type not 0
//   10009 "not a socket name"           Open of another kind of name
//   11001 "not a socket name"           Create of another kind of name
//   11001 "Unknown IP address"          the lookup found nothing
//   11001 "Invalid Socket"              the lookup gave 255.255.255.255
//   11001 "Invalid socket number"       port 0, above 65535, or missing
//   11001 "Unable to create socket!"
//   11001 "Sockets not available"       the connection was refused
//   11001 "Unable to bind the socket to the address"
//   11001 "Unable to listen on the socket"
//   11001 "No communication established with client"
//   10009 "Not supported"               every operation on stored files
//                                       (Exists included)
// ResolveName accepts a "SOCKET:" name unchanged; FindFiles finds nothing.
//
// CXSocketFile, the stream:
//   ReadBlock receives at most once into a 1024-byte buffer and gives what
//     it holds (possibly fewer bytes than asked); 0 once the peer closed,
//     which also sets AtEnd. A receive error throws 11001 "Error reading
//     from a socket".
//   GetByte gives 0xFFFF at the end; GetUnit receives until it has two
//     bytes (low byte first), 0xFFFF when the end comes first.
//   WriteBlock sends every byte before it returns the count; PutByte and
//     PutUnit send theirs the same way. A send error (the peer gone)
//     throws 11001 "Error writing to a socket : " and the name; no signal
//     is raised.
//   Seeking, position, size, views, locks, truncation, ReadAllToBlob and
//     CXFile::ReadAllText throw 10009 "Not supported for this file type!".
// A stream is used by one thread at a time; its destructor closes the
// connection.
#pragma once

#include "mt/libraries/mtbase/filespace/stream_file_space.h"

namespace MTBase {

class CXSocketFileSpace : public CXStreamFileSpace {
  public:
    CXSocketFileSpace();

    CXFile Open(const CStr& name, bool buffered, int32_t textType, bool readOnly,
                int32_t shareMode) override;
    CXFile Create(const CStr& name, bool buffered, int32_t textType) override;
    bool ResolveName(const CStr& directory, CStr& name) override;
};

}  // namespace MTBase
