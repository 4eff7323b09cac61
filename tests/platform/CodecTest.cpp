/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, including what
 * becomes of a character that has no byte.
 */
#include "platform/Codec.h"

#include <gtest/gtest.h>

using namespace tickora;

using tickora::FromAnsi;
using tickora::ToAnsi;

TEST(Codec, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // The counter is an int because a char could not reach 256. The bytes include zero and the
    // codes Windows-1252 leaves unassigned, such as 0x81, which still need a character of their
    // own to come back unchanged.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

TEST(Codec, MapsTheWindows1252Range)
{
    struct Case {
        std::string bytes;
        QString text;
        const char* why;
    };
    const Case cases[] = {
        {"\x80", QString(QChar(0x20AC)), "euro sign sits at 0x80"},
        {"\x93quoted\x94", QString(QChar(0x201C)) + "quoted" + QChar(0x201D), "curly quotes"},
        {"caf\xe9", QStringLiteral("caf\u00e9"), "Latin-1 range is unchanged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromAnsi(c.bytes), c.text) << c.why;
        EXPECT_EQ(ToAnsi(c.text), c.bytes) << c.why;
    }
    EXPECT_EQ(ToAnsi(QString(QChar(0x4E2D))), "?") << "unmappable characters become '?'";
}
