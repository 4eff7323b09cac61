// The key derivation behind the document guard, checked against published vectors, and the
// stored form.
#include "model/StkCredentials.h"
#include "model/Base64.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Derives keys with PBKDF2 and compares them in hex with known results, then takes the stored
// credentials through protecting, parsing and matching. The entered text is the Base64 of user and
// password, and the stored text holds the iteration count, salt and hash between dollar signs.
// Matching also accepts the earlier form, in which the Base64 text itself was stored. Tests with a
// fixed salt can build and alter a stored text piece by piece.
std::string Hex(std::string_view bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: where char is signed, a byte from 0x80 up would be negative and
    // index in front of the digits. 0xfb gives f, then b.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

}  // namespace

// One SHA-256 block gives 32 bytes, so the 40-byte key needs a second block, of which only the
// first 8 bytes are kept.
TEST(StkCredentials, Pbkdf2Vectors)
{
    EXPECT_EQ(Hex(Pbkdf2HmacSha256("password", "salt", 1, 32)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(Hex(Pbkdf2HmacSha256("password", "salt", 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // Longer than one block of output.
    EXPECT_EQ(Hex(Pbkdf2HmacSha256("passwordPASSWORDpassword",
                                   "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40)),
              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

TEST(StkCredentials, ProtectedFormChecksTheEnteredTextOnly)
{
    const std::string entered = Base64Encode("alice:secret");
    const std::string stored = ProtectCredentialsWithSalt(entered, "0123456789abcdef", 1000);
    EXPECT_TRUE(IsProtectedCredentials(stored));
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    EXPECT_EQ(stored.find(entered), std::string::npos);
    EXPECT_TRUE(CredentialsMatch(stored, entered));
    // One capital letter in the password is enough to fail the match.
    EXPECT_FALSE(CredentialsMatch(stored, Base64Encode("alice:Secret")));
    EXPECT_FALSE(CredentialsMatch(stored, ""));
    // A fresh salt each time: the same password does not give the same stored text.
    EXPECT_NE(ProtectCredentials(entered, 1000), ProtectCredentials(entered, 1000));
    EXPECT_TRUE(CredentialsMatch(ProtectCredentials(entered, 1000), entered));
    EXPECT_EQ(ProtectCredentials(""), "");
}

TEST(StkCredentials, EarlierBase64FormAndDamagedForms)
{
    const std::string old = Base64Encode("bob:pw");
    EXPECT_FALSE(IsProtectedCredentials(old));
    EXPECT_TRUE(CredentialsMatch(old, old));
    EXPECT_FALSE(CredentialsMatch(old, Base64Encode("bob:PW")));
    EXPECT_FALSE(CredentialsMatch("", ""));  // an unguarded document is never "matched"

    const std::string good = ProtectCredentialsWithSalt(old, "saltsalt", 1000);
    // Entries ending in the hash of the good form, cut out after its last dollar sign, differ from
    // it only in the count or the salt.
    const std::string damaged[] = {
        "$pbkdf2-sha256$",
        "$pbkdf2-sha256$1000$c2FsdHNhbHQ=",
        "$pbkdf2-sha256$0$c2FsdHNhbHQ=$" + good.substr(good.rfind('$') + 1),
        "$pbkdf2-sha256$99999999999$c2FsdHNhbHQ=$" + good.substr(good.rfind('$') + 1),
        "$pbkdf2-sha256$1000001$c2FsdHNhbHQ=$" + good.substr(good.rfind('$') + 1),
        "$pbkdf2-sha256$10000000$c2FsdHNhbHQ=$" + good.substr(good.rfind('$') + 1),
        "$pbkdf2-sha256$1000$$" + good.substr(good.rfind('$') + 1),
        "$pbkdf2-sha256$1000$c2FsdHNhbHQ=$AAAA",
        "$pbkdf2-sha256$1x00$c2FsdHNhbHQ=$" + good.substr(good.rfind('$') + 1),
        "$md5$abc",
    };
    for (const auto& d : damaged)
        EXPECT_FALSE(CredentialsMatch(d, old)) << d;
    // The undamaged form still matches, so the refusals above come from the damage and not from
    // the hash they borrow.
    EXPECT_TRUE(CredentialsMatch(good, old));
}

TEST(StkCredentials, IterationCountsUpToTheMaximumAreRead)
{
    const std::string hash = ProtectCredentialsWithSalt("x", "saltsalt", 1);
    // The marker takes positions 0 to 14 and the count starts at 15, so a search from 16 skips
    // both dollar signs of the marker and finds the one after the count.
    const std::string tail = hash.substr(hash.find('$', 16));  // "$<salt>$<hash>"
    // 1000000 is the largest count accepted, and 4294967296 is 2^32, one more than 32 bits can
    // hold.
    struct Case {
        const char* count;
        bool read;
    } cases[] = {
        {"1", true},  {"100000", true}, {"1000000", true}, {"1000001", false},
        {"0", false}, {"-1", false},    {"", false},       {"4294967296", false},
    };
    for (const auto& c : cases) {
        ProtectedCredentials form;
        // The parser is asked directly because the hash was made with one iteration: a match under
        // another count would fail even if the count had been read.
        EXPECT_EQ(ParseProtectedCredentials("$pbkdf2-sha256$" + std::string(c.count) + tail, form),
                  c.read)
            << c.count;
    }
}
