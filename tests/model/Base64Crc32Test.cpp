#include "model/Base64.h"
#include "model/Crc32.h"

#include <gtest/gtest.h>

using namespace tickora;

TEST(Base64, StandardVectors)
{
    struct Case {
        std::string plain;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"Ren\xe9:pw", "UmVu6Tpwdw=="},  // bytes >= 0x80 are unsigned values
        {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.plain) << c.text;
    }
}

TEST(Base64, DamagedTextIsAnErrorNotARead)
{
    const char* bad[] = {
        "YWJ",       // length not a multiple of 4
        "Y",         // a single character
        "YW*j",      // outside the alphabet
        "YQ==YWJj",  // padding before the end
        "Y===",      // too much padding
        "=QID",      // padding first
        "YW=j",      // '=' in the third place only
        "YWJj\n",    // line break
        "YR==",      // stray bits below the padding
    };
    for (const char* t : bad)
        EXPECT_FALSE(Base64Decode(t).has_value()) << t;
}

TEST(Crc32, StandardVectors)
{
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(Crc32(std::string_view("\0", 1)), 0xD202EF8Du);
}
