/*
 * Maps the engine's gender codes to the shared name constants; the returned views refer to string
 * literals, so they stay valid indefinitely.
 */
#include "comserver/catalogues/field_vocabulary.h"

namespace comserver {

std::u16string_view GenderCodeToName(uint32_t code) {
    switch (code) {
        case 1:
            return kGender_Masculine;
        case 2:
            return kGender_Feminine;
        case 3:
            return kGender_Neuter;
        case 4:
            return kGender_Both;
        default:
            return {};
    }
}

}  // namespace comserver
