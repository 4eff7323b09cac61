// The protected form of a document's credentials, and the hashes it is built from.
//
// A guarded document keeps a salted one-way hash (PBKDF2-HMAC-SHA256) of the credential text
// that the authentication prompt produces (Base64 of user name, ':' and password). Files of
// earlier versions kept that Base64 text itself; it is still accepted on open and replaced by the
// hash when the document is saved again. The guard only gates opening in this program: the rest
// of the file is not encrypted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tickora {

// PBKDF2 (RFC 8018) with HMAC-SHA256 as the pseudo-random function, computed by libcrypto.
std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                             std::uint32_t iterations, std::size_t keyLength);

// Iterations used for newly protected credentials.
inline constexpr std::uint32_t kCredentialIterations = 100000;

// A stored guard may ask for at most this many iterations; more counts as a damaged file, so a
// forged document cannot freeze the window for a minute at every attempt.
inline constexpr std::uint32_t kMaxCredentialIterations = 1000000;

// The parts of the protected form "$pbkdf2-sha256$<iterations>$<salt>$<hash>".
struct ProtectedCredentials {
    std::uint32_t iterations = 0;
    std::string salt;
    std::string hash;
};
// Reads the protected form; false for anything damaged (wrong prefix, a count of 0 or above the
// maximum, a salt or hash that is not Base64, a hash that is not 32 bytes).
bool ParseProtectedCredentials(std::string_view stored, ProtectedCredentials& out);

// True when the stored text is the protected form (it starts with a '$', which the Base64
// alphabet of the earlier form never holds).
bool IsProtectedCredentials(std::string_view stored);

// The protected form of a credential text; empty stays empty (an unguarded document). The salt is
// 16 random bytes unless one is given (tests pin it).
std::string ProtectCredentials(std::string_view credentialText,
                               std::uint32_t iterations = kCredentialIterations);
std::string ProtectCredentialsWithSalt(std::string_view credentialText, std::string_view salt,
                                       std::uint32_t iterations);

// Whether an entered credential text opens a document whose stored credentials are `stored`:
// the protected form is checked by its hash, the earlier Base64 form by exact comparison.
// A damaged protected form matches nothing.
bool CredentialsMatch(std::string_view stored, std::string_view entered);

}  // namespace tickora
