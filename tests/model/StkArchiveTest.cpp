// The .stk framing on its own: numbers, string and count prefixes, object tags and the running
// index, and the refusals of a bounded reader.
#include "model/StkArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tickora;

namespace {

// Checks the byte layout of the archive from both sides: a writer builds an image, the image is
// compared with bytes spelled out by hand, and a reader then takes the same image back until it is
// at its end. Writer and reader each keep a running index shared by classes and objects, so tags
// must be read in the order they were written. The later tests feed hand-made images straight to
// the reader and expect CStkFormatError. Expected bytes come from one helper that turns a list of
// ints into a string.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    // Each int is narrowed to one byte, and push_back keeps zero bytes that a C string literal
    // would end at.
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace

TEST(StkArchive, NumbersAreLittleEndianAndTimesSigned32)
{
    CStkArchiveWriter w;
    w.WriteWord(0x1234);
    w.WriteDword(0xA1B2C3D4u);
    w.WriteInt(-2);
    w.WriteDouble(1.0);
    w.WriteTime(-1);
    // The fields follow one another without padding: 2 + 4 + 4 + 8 + 4 = 22 bytes. The double 1.0
    // is 0x3FF0000000000000, so its six zero bytes come first and F0 3F last.
    EXPECT_EQ(w.Image(), Bytes({0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xFE, 0xFF, 0xFF, 0xFF, 0,
                                0,    0,    0,    0,    0,    0xF0, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF}));
    CStkArchiveReader r(w.Image());
    EXPECT_EQ(r.ReadWord(), 0x1234);
    EXPECT_EQ(r.ReadDword(), 0xA1B2C3D4u);
    EXPECT_EQ(r.ReadInt(), -2);
    EXPECT_EQ(r.ReadDouble(), 1.0);
    EXPECT_EQ(r.ReadTime(), -1);
    EXPECT_TRUE(r.AtEnd());
}

TEST(StkArchive, TimesBeyond32BitsAreRefusedWhenWriting)
{
    CStkArchiveWriter w;
    w.WriteTime(2147483647);  // 2038-01-19 03:14:07 UTC still fits
    // 2147483648 is 2^31, one past the largest signed 32-bit value. The writer throws here, where
    // a plain narrowing would store a date in 1901.
    EXPECT_THROW(w.WriteTime(2147483648LL), CStkFormatError);
    EXPECT_THROW(w.WriteTime(-2147483649LL), CStkFormatError);
}

TEST(StkArchive, StringLengthPrefixesAtTheirBoundaries)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Up to 254 the length is a single byte. From 255 an FF is followed by a word, so 300 = 0x012C
    // gives FF 2C 01. From 65534 on, FF FF FF is followed by a dword: the word FFFE cannot be a
    // length because FF FE FF marks a wide-character string.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {300, Bytes({0xFF, 0x2C, 0x01})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        CStkArchiveWriter w;
        w.WriteString(text);
        // A wrong total length ends the test here, before the prefix is cut out and compared.
        ASSERT_EQ(w.Image().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(w.Image().substr(0, c.prefix.size()), c.prefix) << c.length;
        CStkArchiveReader r(w.Image());
        EXPECT_EQ(r.ReadString(), text) << c.length;
        EXPECT_TRUE(r.AtEnd()) << c.length;
    }
}

TEST(StkArchive, CountsUseAWordThenTheLongForm)
{
    struct Case {
        std::size_t n;
        std::string bytes;
    };
    // The word FFFF announces a dword count, so 0xFFFE is the largest count that fits the short
    // form and 0xFFFF itself already needs six bytes.
    const Case cases[] = {
        {0, Bytes({0, 0})},
        {0xFFFE, Bytes({0xFE, 0xFF})},
        {0xFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
        {0x12345, Bytes({0xFF, 0xFF, 0x45, 0x23, 0x01, 0})},
    };
    for (const auto& c : cases) {
        CStkArchiveWriter w;
        w.WriteCount(c.n);
        EXPECT_EQ(w.Image(), c.bytes) << c.n;
        // ReadCount takes the least size of an entry and refuses a count that the remaining bytes
        // cannot hold. Padding with n zero bytes makes a count of n one-byte entries just
        // acceptable.
        std::string image = w.Image() + std::string(c.n, '\0');
        CStkArchiveReader r(image);
        EXPECT_EQ(r.ReadCount(1), c.n);
    }
}

TEST(StkArchive, ClassTagsShareOneRunningIndexWithObjects)
{
    CStkArchiveWriter w;
    w.WriteObjectTag(kStkCategoryClass);     // class 1, object 2
    w.WriteObjectTag(kStkCategoryClass);     // object 3
    w.WriteObjectTag(kStkTransactionClass);  // class 4, object 5
    w.WriteNull();
    w.WriteObjectTag(kStkTransactionClass);  // object 6
    w.WriteObjectTag(kStkCategoryClass);     // object 7
    // A class seen for the first time is written as FFFF, schema, name length and name. Later
    // objects carry only 0x8000 plus the class index, low byte first: class 4 becomes 04 80. A
    // null pointer is the word 0.
    const std::string expected = Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CCategory" +
                                 Bytes({0x01, 0x80}) + Bytes({0xFF, 0xFF, 1, 0, 12, 0}) +
                                 "CTransaction" + Bytes({0, 0, 0x04, 0x80, 0x01, 0x80});
    EXPECT_EQ(w.Image(), expected);

    CStkArchiveReader r(w.Image());
    EXPECT_TRUE(r.ReadObjectTag(kStkCategoryClass));
    EXPECT_TRUE(r.ReadObjectTag(kStkCategoryClass));
    EXPECT_TRUE(r.ReadObjectTag(kStkTransactionClass));
    // The null entry gives false instead of an error, and the reader carries on with the next tag.
    EXPECT_FALSE(r.ReadObjectTag(kStkTransactionClass));
    EXPECT_TRUE(r.ReadObjectTag(kStkTransactionClass));
    EXPECT_TRUE(r.ReadObjectTag(kStkCategoryClass));
    EXPECT_TRUE(r.AtEnd());
}

// The entries of a long list after the first are taken by a shorter way: they must still
// count as objects of the running index and be refused for what the first would be refused.
TEST(StkArchive, ListEntriesAfterTheFirstAreCheckedLikeTheFirst)
{
    CStkArchiveWriter w;
    for (int i = 0; i < 3; ++i)
        w.WriteObjectTag(kStkTransactionClass);  // class 1, objects 2-4
    for (int i = 0; i < 2; ++i)
        w.WriteObjectTag(kStkCategoryClass);  // class 5 (found only if objects counted), 6-7
    // Going back to both classes needs the right indexes on both sides: 0x8001 for the
    // transactions and 0x8005 for the categories.
    w.WriteObjectTag(kStkTransactionClass);
    w.WriteObjectTag(kStkCategoryClass);
    CStkArchiveReader r(w.Image());
    for (int i = 0; i < 3; ++i)
        r.ReadNonNullObjectTag(kStkTransactionClass);
    for (int i = 0; i < 2; ++i)
        r.ReadNonNullObjectTag(kStkCategoryClass);
    r.ReadNonNullObjectTag(kStkTransactionClass);
    r.ReadNonNullObjectTag(kStkCategoryClass);
    EXPECT_TRUE(r.AtEnd());

    // A category (class 1, object 2), then a list of transactions (class 3, objects 4 and 5).
    const std::string list = Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CCategory" +
                             Bytes({0xFF, 0xFF, 1, 0, 12, 0}) + "CTransaction" +
                             Bytes({0x03, 0x80});
    struct Case {
        const char* why;
        std::string next;
        const char* error;
    };
    // Each ending takes the place of a fourth tag after the list. 0x0005 has no high bit and so
    // names object 5, the last transaction, while 0x8001 is a valid class index but belongs to
    // CCategory.
    const Case cases[] = {
        {"NULL", Bytes({0, 0}), "empty entry in a list of CTransaction"},
        {"a back reference", Bytes({0x05, 0x00}), "reference to an object already read"},
        {"the class of another list", Bytes({0x01, 0x80}),
         "object of class CCategory where CTransaction belongs"},
        {"half a tag", Bytes({0x03}), "unexpected end of file"},
    };
    for (const auto& c : cases) {
        const std::string image = list + c.next;
        CStkArchiveReader bad(image);
        bad.ReadNonNullObjectTag(kStkCategoryClass);
        bad.ReadNonNullObjectTag(kStkTransactionClass);
        bad.ReadNonNullObjectTag(kStkTransactionClass);
        // The message is checked as well as the type, so that an entry refused for the wrong
        // reason also fails.
        try {
            bad.ReadNonNullObjectTag(kStkTransactionClass);
            ADD_FAILURE() << c.why << " was accepted";
        } catch (const CStkFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.why << ": " << e.what();
        }
    }
}

// The short tag for index 0x7FFF would be 0x8000 + 0x7FFF = 0xFFFF, which already means a new
// class. The word 7FFF followed by a dword is used instead.
TEST(StkArchive, ClassFirstWrittenPastIndex0x7FFFUsesTheBigTag)
{
    CStkArchiveWriter w;
    w.WriteObjectTag(kStkCategoryClass);  // index 1, object 2
    // 0x7FFC more objects starting at index 3 end at 0x7FFE, which leaves 0x7FFF as the next free
    // index for the new class.
    for (int i = 0; i < 0x7FFC; ++i)
        w.WriteObjectTag(kStkCategoryClass);  // objects 3 .. 0x7FFE
    w.WriteObjectTag(kStkTransactionClass);   // class 0x7FFF, object 0x8000
    w.WriteObjectTag(kStkTransactionClass);   // needs the big tag
    // The last six bytes are the big tag alone: the word 0x7FFF, then the dword 0x80007FFF, whose
    // top bit marks a class index as 0x8000 does in the short form.
    const std::string tail = w.Image().substr(w.Image().size() - 6);
    EXPECT_EQ(tail, Bytes({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}));

    CStkArchiveReader r(w.Image());
    for (int i = 0; i < 0x7FFD; ++i)
        ASSERT_TRUE(r.ReadObjectTag(kStkCategoryClass));
    EXPECT_TRUE(r.ReadObjectTag(kStkTransactionClass));
    EXPECT_TRUE(r.ReadObjectTag(kStkTransactionClass));
    EXPECT_TRUE(r.AtEnd());
}

TEST(StkArchive, HostileFramingIsRefused)
{
    const std::string category = Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CCategory";
    struct Case {
        const char* why;
        std::string image;
        std::function<void(CStkArchiveReader&)> read;
    };
    // Two reads serve both kinds of image: a bad first tag throws at once, while images that start
    // with a valid category pass the first read and throw on the second. The class is held by
    // reference and must outlive the table.
    auto tag = [](const StkClass& c) {
        return [&c](CStkArchiveReader& r) {
            r.ReadObjectTag(c);
            r.ReadObjectTag(c);
        };
    };
    // Lengths and counts are measured against the bytes left: the huge string claims 0x7FFFFFFF
    // bytes and has none. Among the tags, 0x8002 is refused because index 2 is an object and not a
    // class, and the big tag with dword 2 because it lacks the top bit and so refers to an object.
    const Case cases[] = {
        {"word past the end", Bytes({1}), [](CStkArchiveReader& r) { r.ReadWord(); }},
        {"double past the end", Bytes({1, 2, 3, 4, 5, 6, 7}),
         [](CStkArchiveReader& r) { r.ReadDouble(); }},
        {"string longer than the file", Bytes({5, 'a', 'b'}),
         [](CStkArchiveReader& r) { r.ReadString(); }},
        {"huge string length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         [](CStkArchiveReader& r) { r.ReadString(); }},
        {"wide-character string marker", Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x01, 'a', 0}),
         [](CStkArchiveReader& r) { r.ReadString(); }},
        {"count beyond the bytes left", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}),
         [](CStkArchiveReader& r) { r.ReadCount(2); }},
        {"negative int count", Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
         [](CStkArchiveReader& r) { r.ReadIntCount(1); }},
        {"dword count beyond the bytes left", Bytes({3, 0, 0, 0, 1, 2}),
         [](CStkArchiveReader& r) { r.ReadDwordCount(1); }},
        {"unknown class", Bytes({0xFF, 0xFF, 1, 0, 4, 0}) + "CFoo", tag(kStkCategoryClass)},
        {"known class with another schema", Bytes({0xFF, 0xFF, 2, 0, 9, 0}) + "CCategory",
         tag(kStkCategoryClass)},
        {"class name past the end", Bytes({0xFF, 0xFF, 1, 0, 40, 0}) + "CCategory",
         tag(kStkCategoryClass)},
        {"class of another slot", category, tag(kStkTransactionClass)},
        {"back reference to an object", category + Bytes({0x02, 0x00}), tag(kStkCategoryClass)},
        {"big back reference to an object", category + Bytes({0xFF, 0x7F, 2, 0, 0, 0}),
         tag(kStkCategoryClass)},
        {"class index never introduced", Bytes({0x05, 0x80}), tag(kStkCategoryClass)},
        {"class index naming an object", category + Bytes({0x02, 0x80}), tag(kStkCategoryClass)},
        {"class introduced twice", category + category, tag(kStkCategoryClass)},
        {"NULL in a list", Bytes({0, 0}),
         [](CStkArchiveReader& r) { r.ReadNonNullObjectTag(kStkCategoryClass); }},
    };
    for (const auto& c : cases) {
        // A new reader for each case starts its index afresh, so no case depends on the one
        // before.
        CStkArchiveReader r(c.image);
        EXPECT_THROW(c.read(r), CStkFormatError) << c.why;
    }
}
