// The browser link's argument texts: what the program sends, what it reads back from a
// browser's replies and items, and the binary replies.
#include "model/DdeArgs.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

using Args = std::vector<DdeArg>;

}  // namespace

TEST(DdeArgs, EncodingOfEachTypeCode)
{
    // The signature lists one type code for each argument, separated by commas. An absent argument
    // leaves its place empty between the commas, so later ones keep their position, but if all of
    // them are absent the item is an empty text without commas.
    struct Case {
        const char* signature;
        Args args;
        std::string item;
        const char* why;
    } cases[] = {
        {"DW,DW", {0xFFFFFFFFu, 0u}, "0xffffffff,0", "hexadecimal with the prefix, a bare 0"},
        {"QCS,QCS,DW,DW,QCS,QCS,CS",
         {std::string("http://a.test/q?s=\"X\""), DdeArg(), 0xFFFFFFFFu, 0u, DdeArg(), DdeArg(),
          std::string("TKR1")},
         "\"http://a.test/q?s=\\\"X\\\"\",,0xffffffff,0,,,TKR1",
         "WWW_OpenURL as the program sends it"},
        {"BL,BL", {true, false}, "TRUE,FALSE", "flags as words"},
        {"CS", {std::string("a,b")}, "a,b", "a plain text is sent as it is"},
        {"DW,CS", {std::string("not a number"), 5u}, "", "arguments of the wrong kind are absent"},
        {"DW,XX,DW", {1u, 2u, 3u}, "0x1", "an unknown code ends the text"},
        {"QCS,QCS", {}, "", "nothing to send: no item at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeDdeArgs(c.signature, c.args), c.item) << c.why;
}

TEST(DdeArgs, ItemFieldsAreReadByTypeCode)
{
    // One result comes back for each code, not for each field: six fields are read against nine
    // codes, and the last three get default values. Inside the quotes a comma is text and a
    // backslash keeps the quote after it.
    const Args got = ParseDdeItemArgs("\"say \\\"hi\\\", then go\"tail,12,0x10,true,plain, text",
                                      "QCS,DW,DW,BL,CS,CS,DW,QCS,BL");
    // The checks below index up to 8, so a wrong size has to end the test here.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(DdeText(got[0]), "say \"hi\", then gotail")
        << "quotes hold commas; the rest still belongs";
    EXPECT_EQ(DdeNumber(got[1]), 12u);
    // Reading stops at the x, which leaves the leading 0.
    EXPECT_EQ(DdeNumber(got[2]), 0u) << "numbers are read as decimals";
    EXPECT_TRUE(DdeFlag(got[3])) << "TRUE in any case";
    EXPECT_EQ(DdeText(got[4]), "plain");
    EXPECT_EQ(DdeText(got[5]), " text") << "a text field is left as it is";
    EXPECT_EQ(DdeNumber(got[6]), 0u) << "missing fields give 0, empty and false";
    EXPECT_EQ(DdeText(got[7]), "");
    EXPECT_FALSE(DdeFlag(got[8]));

    const Args odd = ParseDdeItemArgs("\"unterminated, still one field", "QCS,DW");
    EXPECT_EQ(DdeText(odd[0]), "unterminated, still one field");
    // A number too large for 32 bits is held at the highest value, and -1 gives the same bits.
    EXPECT_EQ(ParseDdeItemArgs("99999999999,-1", "DW,DW"), (Args{0xFFFFFFFFu, 0xFFFFFFFFu}));
}

TEST(DdeArgs, RepliesSingleNumbersAndFlagsAreBinary)
{
    // A number is four bytes, lowest first, and a flag two. The lengths are given explicitly
    // because a string built from the bare literal would end at its first zero byte.
    EXPECT_EQ(CreateDdeReply("DW", {0x12345678u}), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(CreateDdeReply("BL", {false}), std::string("\0\0", 2));
    EXPECT_EQ(CreateDdeReply("BL", {true}), std::string("\1\0", 2));
    // A text reply is quoted and ends with a zero byte: 12 characters + 2 quotes + 1 zero = 15.
    EXPECT_EQ(CreateDdeReply("QCS", {std::string("/tmp/nstest1")}),
              std::string("\"/tmp/nstest1\"\0", 15));

    EXPECT_EQ(DecodeDdeReply(std::string("\x78\x56\x34\x12", 4), "DW"), (Args{0x12345678u}));
    EXPECT_EQ(DecodeDdeReply("\x01", "DW"), (Args{0u})) << "a short reply is no window";
    // Only the second byte is set, so both bytes of a flag have to be looked at.
    EXPECT_EQ(DecodeDdeReply(std::string("\0\1", 2), "BL"), (Args{true}));
    // With more than one code the reply is read as text fields, not as binary.
    EXPECT_EQ(DecodeDdeReply(std::string("5,\"x\"\0junk", 10), "DW,QCS"),
              (Args{5u, std::string("x")}))
        << "a text reply ends at its zero";
}

TEST(DdeArgs, WhatIsSentReadsBack)
{
    const Args sent{std::string("a \"quoted\", text"), 42u, true, std::string("plain")};
    // The item becomes the escaped text in quotes, then 0x2a, TRUE and plain. The comma and the
    // quotes inside the first text must not split it when it is read back.
    const std::string item = EncodeDdeArgs("QCS,DW,BL,CS", sent);
    const Args got = ParseDdeItemArgs(item, "QCS,DW,BL,CS");
    EXPECT_EQ(DdeText(got[0]), "a \"quoted\", text");
    EXPECT_EQ(DdeNumber(got[1]), 0u) << "sent as 0x2a, read as a decimal: the browser's rule";
    EXPECT_TRUE(DdeFlag(got[2]));
    EXPECT_EQ(DdeText(got[3]), "plain");
}
