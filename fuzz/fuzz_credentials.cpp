// fuzz-deps: tk_model
// A document's stored password guard is outside input: whatever the parser accepts has a
// count within bounds and a 32-byte hash, and only cheap counts are run through the hash.
#include "model/StkCredentials.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ProtectedCredentials form;
    if (ParseProtectedCredentials(text, form)) {
        if (form.iterations < 1 || form.iterations > kMaxCredentialIterations)
            std::abort();
        if (form.hash.size() != 32 || form.salt.empty())
            std::abort();
        if (form.iterations <= 64 && CredentialsMatch(text, "YWxpY2U6c2VjcmV0")) {
            // Matching means the hash of that exact text was stored: check it really was.
            if (ProtectCredentialsWithSalt("YWxpY2U6c2VjcmV0", form.salt, form.iterations) != text)
                std::abort();
        }
    } else if (IsProtectedCredentials(text) && CredentialsMatch(text, text)) {
        std::abort();  // a damaged guard matches nothing
    }
    return 0;
}
