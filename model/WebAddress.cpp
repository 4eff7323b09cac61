/*
 * Accepts an address by its scheme, in either letter case, its characters and a non-empty part
 * after the scheme.
 */
#include "model/WebAddress.h"

#include "model/CharClass.h"

namespace tickora {

bool IsWebAddress(std::string_view address)
{
    std::size_t schemeLength = 0;
    if (StartsWithNoCaseAscii(address, "http://"))
        schemeLength = 7;
    else if (StartsWithNoCaseAscii(address, "https://"))
        schemeLength = 8;
    else
        return false;
    for (char c : address) {
        // Without the cast, bytes above 0x7F could be negative and count as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    }
    const std::string_view rest = address.substr(schemeLength);
    return !rest.substr(0, rest.find_first_of("/?#")).empty();
}

}  // namespace tickora
