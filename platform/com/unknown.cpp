/*
 * Formats an identifier as braced text, padding each field with zeros to its full width.
 */
#include "platform/com/unknown.h"

#include <cstdio>

namespace platform::com {

std::string IidToString(const Iid& iid) {
    // The text takes 38 characters and a terminator, 39 bytes in all.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(iid.data1), iid.data2, iid.data3, iid.data4[0],
                  iid.data4[1], iid.data4[2], iid.data4[3], iid.data4[4], iid.data4[5],
                  iid.data4[6], iid.data4[7]);
    return text;
}

}  // namespace platform::com
