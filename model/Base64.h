// Standard Base64 (RFC 2045 alphabet and padding, no line breaks), used for HTTP Basic
// credentials and for credential texts that earlier versions kept in settings and documents.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickora {

std::string Base64Encode(std::string_view data);

// Decodes a whole Base64 text. Fails (nullopt) on a character outside the alphabet, a length
// that is not a multiple of 4, or padding anywhere but in the last one or two places — a
// damaged text is an error, never a read past its end.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace tickora
