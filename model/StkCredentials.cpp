// The stored credential form over libcrypto's PBKDF2, random bytes and constant-time compare.
#include "model/StkCredentials.h"

#include "model/Base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <climits>
#include <random>

namespace tickora {

namespace {

constexpr std::string_view kProtectedPrefix = "$pbkdf2-sha256$";
constexpr std::uint32_t kMinIterations = 1;
constexpr std::size_t kHashBytes = 32;

bool ConstantTimeEqual(std::string_view a, std::string_view b)
{
    // The sizes must agree first, as CRYPTO_memcmp reads the same number of bytes from both; its
    // running time does not show where they differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// Use out only after true: the iteration count is written before it is checked, while salt and
// hash are set only once everything has passed.
bool ParseProtectedCredentials(std::string_view stored, ProtectedCredentials& out)
{
    if (stored.substr(0, kProtectedPrefix.size()) != kProtectedPrefix)
        return false;
    stored.remove_prefix(kProtectedPrefix.size());
    // After the prefix the text reads like 100000$salt$hash, so here d1 is 6 and d2 ends the salt.
    const std::size_t d1 = stored.find('$');
    if (d1 == std::string_view::npos)
        return false;
    const std::size_t d2 = stored.find('$', d1 + 1);
    if (d2 == std::string_view::npos)
        return false;
    const std::string_view iter = stored.substr(0, d1);
    const auto [ptr, ec] = std::from_chars(iter.data(), iter.data() + iter.size(), out.iterations);
    // The end pointer test refuses "1000x"; a number too large for 32 bits already comes back as
    // an error.
    if (ec != std::errc() || ptr != iter.data() + iter.size() || out.iterations < kMinIterations ||
        out.iterations > kMaxCredentialIterations)
        return false;
    auto salt = Base64Decode(stored.substr(d1 + 1, d2 - d1 - 1));
    auto hash = Base64Decode(stored.substr(d2 + 1));
    if (!salt || !hash || salt->empty() || hash->size() != kHashBytes)
        return false;
    out.salt = std::move(*salt);
    out.hash = std::move(*hash);
    return true;
}

std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                             std::uint32_t iterations, std::size_t keyLength)
{
    std::string out(keyLength, '\0');
    // libcrypto takes these sizes as int, so larger values are refused before the casts. An empty
    // result means failure.
    if (password.size() > INT_MAX || salt.size() > INT_MAX || iterations > INT_MAX ||
        keyLength > INT_MAX)
        return {};
    const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()),
                                     static_cast<int>(salt.size()), static_cast<int>(iterations),
                                     EVP_sha256(), static_cast<int>(keyLength),
                                     reinterpret_cast<unsigned char*>(out.data()));
    return ok == 1 ? out : std::string();
}

bool IsProtectedCredentials(std::string_view stored)
{
    // Looks at the first character only, so a damaged protected form still counts as protected and
    // is never compared as plain text.
    return !stored.empty() && stored.front() == '$';
}

std::string ProtectCredentialsWithSalt(std::string_view credentialText, std::string_view salt,
                                       std::uint32_t iterations)
{
    // Hashing an empty text would turn an unguarded document into a guarded one.
    if (credentialText.empty())
        return {};
    const std::string hash = Pbkdf2HmacSha256(credentialText, salt, iterations, kHashBytes);
    return std::string(kProtectedPrefix) + std::to_string(iterations) + "$" + Base64Encode(salt) +
           "$" + Base64Encode(hash);
}

std::string ProtectCredentials(std::string_view credentialText, std::uint32_t iterations)
{
    std::string salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) !=
        1) {
        // libcrypto could not seed itself: the kernel's generator still gives a usable salt.
        std::random_device rd;
        // Each draw fills four bytes, so the salt size must stay a multiple of 4 for salt[i + j]
        // to remain in range.
        for (std::size_t i = 0; i < salt.size(); i += 4) {
            const std::uint32_t r = rd();
            for (std::size_t j = 0; j < 4; ++j)
                salt[i + j] = static_cast<char>(r >> (8 * j));
        }
    }
    return ProtectCredentialsWithSalt(credentialText, salt, iterations);
}

bool CredentialsMatch(std::string_view stored, std::string_view entered)
{
    // Empty stored credentials match nothing here, not even an empty entry, so a caller has to
    // treat an unguarded document separately.
    if (!IsProtectedCredentials(stored))
        return !stored.empty() && ConstantTimeEqual(stored, entered);
    ProtectedCredentials form;
    if (!ParseProtectedCredentials(stored, form))
        return false;
    // Repeats the derivation with the stored salt and iteration count, since only the same inputs
    // give the same hash. A failed derivation returns empty and counts as no match.
    const std::string hash = Pbkdf2HmacSha256(entered, form.salt, form.iterations, kHashBytes);
    return !hash.empty() && ConstantTimeEqual(hash, form.hash);
}

}  // namespace tickora
