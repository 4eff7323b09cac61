// SHA-256 (FIPS 180-4), HMAC (RFC 2104), PBKDF2 (RFC 8018) and the stored credential form.
#include "model/StkCredentials.h"

#include "model/Base64.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <random>

namespace tickora {

namespace {

constexpr std::array<std::uint32_t, 64> kRound{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// The running state of one hash; kept separate so HMAC can resume from its padded keys.
class Sha256State
{
public:
    void Update(const std::uint8_t* data, std::size_t n)
    {
        m_length += n;
        while (n > 0) {
            const std::size_t take = std::min(n, 64 - m_used);
            std::memcpy(m_block + m_used, data, take);
            m_used += take;
            data += take;
            n -= take;
            if (m_used == 64) {
                Compress(m_block);
                m_used = 0;
            }
        }
    }
    void Update(std::string_view s) { Update(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

    Sha256Digest Finish()
    {
        const std::uint64_t bits = m_length * 8;
        const std::uint8_t pad = 0x80;
        Update(&pad, 1);
        const std::uint8_t zero = 0;
        while (m_used != 56)
            Update(&zero, 1);
        std::uint8_t tail[8];
        for (int i = 0; i < 8; ++i)
            tail[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        Update(tail, 8);
        Sha256Digest out{};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                out[4 * i + j] = static_cast<std::uint8_t>(m_h[i] >> (24 - 8 * j));
        return out;
    }

private:
    void Compress(const std::uint8_t* block)
    {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
                   (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3];
        std::uint32_t e = m_h[4], f = m_h[5], g = m_h[6], h = m_h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) +
                                     ((e & f) ^ (~e & g)) + kRound[i] + w[i];
            const std::uint32_t t2 =
                (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        m_h[0] += a; m_h[1] += b; m_h[2] += c; m_h[3] += d;
        m_h[4] += e; m_h[5] += f; m_h[6] += g; m_h[7] += h;
    }

    std::uint32_t m_h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint8_t m_block[64] = {};
    std::size_t m_used = 0;
    std::uint64_t m_length = 0;
};

// HMAC with the key's inner and outer states prepared once, so each PBKDF2 round costs two
// compressions per block instead of four.
class HmacSha256Key
{
public:
    explicit HmacSha256Key(std::string_view key)
    {
        std::uint8_t block[64] = {};
        if (key.size() > 64) {
            const Sha256Digest d = Sha256(key);
            std::memcpy(block, d.data(), d.size());
        } else {
            std::memcpy(block, key.data(), key.size());
        }
        std::uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = block[i] ^ 0x36;
            opad[i] = block[i] ^ 0x5c;
        }
        m_inner.Update(ipad, 64);
        m_outer.Update(opad, 64);
    }
    Sha256Digest Mac(const std::uint8_t* data, std::size_t n) const
    {
        Sha256State inner = m_inner;
        inner.Update(data, n);
        const Sha256Digest d = inner.Finish();
        Sha256State outer = m_outer;
        outer.Update(d.data(), d.size());
        return outer.Finish();
    }

private:
    Sha256State m_inner, m_outer;
};

constexpr std::string_view kProtectedPrefix = "$pbkdf2-sha256$";
constexpr std::uint32_t kMinIterations = 1;
// A forged file must not be able to make opening take hours.
constexpr std::uint32_t kMaxIterations = 10000000;
constexpr std::size_t kHashBytes = 32;

struct ProtectedForm
{
    std::uint32_t iterations = 0;
    std::string salt;
    std::string hash;
};

bool ParseProtected(std::string_view stored, ProtectedForm& out)
{
    if (stored.substr(0, kProtectedPrefix.size()) != kProtectedPrefix)
        return false;
    stored.remove_prefix(kProtectedPrefix.size());
    const std::size_t d1 = stored.find('$');
    if (d1 == std::string_view::npos)
        return false;
    const std::size_t d2 = stored.find('$', d1 + 1);
    if (d2 == std::string_view::npos)
        return false;
    const std::string_view iter = stored.substr(0, d1);
    const auto [ptr, ec] = std::from_chars(iter.data(), iter.data() + iter.size(), out.iterations);
    if (ec != std::errc() || ptr != iter.data() + iter.size() || out.iterations < kMinIterations ||
        out.iterations > kMaxIterations)
        return false;
    auto salt = Base64Decode(stored.substr(d1 + 1, d2 - d1 - 1));
    auto hash = Base64Decode(stored.substr(d2 + 1));
    if (!salt || !hash || salt->empty() || hash->size() != kHashBytes)
        return false;
    out.salt = std::move(*salt);
    out.hash = std::move(*hash);
    return true;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

}  // namespace

Sha256Digest Sha256(std::string_view data)
{
    Sha256State s;
    s.Update(data);
    return s.Finish();
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message)
{
    return HmacSha256Key(key).Mac(reinterpret_cast<const std::uint8_t*>(message.data()),
                                  message.size());
}

std::string Pbkdf2HmacSha256(std::string_view password, std::string_view salt,
                             std::uint32_t iterations, std::size_t keyLength)
{
    const HmacSha256Key prf(password);
    std::string out;
    out.reserve(keyLength);
    std::string first(salt);
    first.append(4, '\0');
    for (std::uint32_t block = 1; out.size() < keyLength; ++block) {
        first[salt.size()] = static_cast<char>(block >> 24);
        first[salt.size() + 1] = static_cast<char>(block >> 16);
        first[salt.size() + 2] = static_cast<char>(block >> 8);
        first[salt.size() + 3] = static_cast<char>(block);
        Sha256Digest u = prf.Mac(reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
        Sha256Digest t = u;
        for (std::uint32_t i = 1; i < iterations; ++i) {
            u = prf.Mac(u.data(), u.size());
            for (std::size_t j = 0; j < t.size(); ++j)
                t[j] ^= u[j];
        }
        const std::size_t take = std::min(t.size(), keyLength - out.size());
        out.append(reinterpret_cast<const char*>(t.data()), take);
    }
    return out;
}

bool IsProtectedCredentials(std::string_view stored)
{
    return !stored.empty() && stored.front() == '$';
}

std::string ProtectCredentialsWithSalt(std::string_view credentialText, std::string_view salt,
                                       std::uint32_t iterations)
{
    if (credentialText.empty())
        return {};
    const std::string hash = Pbkdf2HmacSha256(credentialText, salt, iterations, kHashBytes);
    return std::string(kProtectedPrefix) + std::to_string(iterations) + "$" + Base64Encode(salt) +
           "$" + Base64Encode(hash);
}

std::string ProtectCredentials(std::string_view credentialText, std::uint32_t iterations)
{
    std::random_device rd;
    std::string salt(16, '\0');
    for (std::size_t i = 0; i < salt.size(); i += 4) {
        const std::uint32_t r = rd();
        for (std::size_t j = 0; j < 4; ++j)
            salt[i + j] = static_cast<char>(r >> (8 * j));
    }
    return ProtectCredentialsWithSalt(credentialText, salt, iterations);
}

bool CredentialsMatch(std::string_view stored, std::string_view entered)
{
    if (!IsProtectedCredentials(stored))
        return !stored.empty() && ConstantTimeEqual(stored, entered);
    ProtectedForm form;
    if (!ParseProtected(stored, form))
        return false;
    const std::string hash = Pbkdf2HmacSha256(entered, form.salt, form.iterations, kHashBytes);
    return ConstantTimeEqual(hash, form.hash);
}

}  // namespace tickora
