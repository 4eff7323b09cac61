// Which addresses the program hands to a browser: http:// or https:// with a host, and no
// blank or control character anywhere. Addresses come from the Server Parameters file, from
// quote servers and from symbols, so anything else (file:, javascript:, a command) is refused.
#pragma once

#include <string_view>

namespace tickora {

bool IsWebAddress(std::string_view address);

}  // namespace tickora
