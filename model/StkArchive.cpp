// Reading and writing the .stk archive framing over an in-memory image.
#include "model/StkArchive.h"

#include <array>
#include <bit>
#include <limits>

namespace tickora {

namespace {

// Object tags are 16 bits wide: the 0x8000 bit marks a reference to a class by its index, and
// 0x7FFF is an escape after which a DWORD carries the index, with the class flag moved to its top
// bit.
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;

// Every class a document may hold; anything else in a file is refused.
constexpr std::array<const StkClass*, 4> kKnownClasses{&kStkCategoryClass, &kStkColumnProfileClass,
                                                       &kStkColumnInfoClass, &kStkTransactionClass};

}  // namespace

// ---- reader ----

void CStkArchiveReader::Fail(const std::string& what, StkFault fault) const
{
    // The offset is the current read position, so it lies just past an item that was already
    // taken.
    throw CStkFormatError(what + " at offset " + std::to_string(m_pos), fault);
}

// Takes what the inline reader passes on: the 0xFF escape, and texts that run past the end, which
// fail here. A text of 300 bytes is stored as FF 2C 01 and then its bytes.
std::string_view CStkArchiveReader::ReadLongStringView()
{
    std::uint32_t length = ReadByte();
    if (length == 0xFF) {
        length = ReadWord();
        // 0xFFFE marks a wide-character string, which this program never writes.
        if (length == 0xFFFE)
            Fail("wide-character string");
        if (length == 0xFFFF)
            length = ReadDword();
    }
    // Needed before substr, which would quietly shorten the text and let m_pos run past the image.
    Need(length);
    const std::string_view text = m_image.substr(m_pos, length);
    m_pos += length;
    return text;
}

std::uint32_t CStkArchiveReader::CheckCount(std::uint64_t count, std::size_t itemBytes) const
{
    if (itemBytes == 0)
        itemBytes = 1;
    // Dividing the bytes left avoids the overflow that count * itemBytes could have. With 100
    // bytes left and items of at least 8, 12 passes and 13 is refused.
    if (count > Remaining() / itemBytes)
        Fail("count " + std::to_string(count) + " larger than the data left");
    return static_cast<std::uint32_t>(count);
}

std::uint32_t CStkArchiveReader::ReadCount(std::size_t itemBytes)
{
    std::uint64_t count = ReadWord();
    if (count == 0xFFFF)
        count = ReadDword();
    return CheckCount(count, itemBytes);
}

std::uint32_t CStkArchiveReader::ReadDwordCount(std::size_t itemBytes)
{
    return CheckCount(ReadDword(), itemBytes);
}

std::uint32_t CStkArchiveReader::ReadIntCount(std::size_t itemBytes)
{
    const std::int32_t count = ReadInt();
    // Tested before the cast, which would turn -1 into a huge count and a misleading message.
    if (count < 0)
        Fail("negative count");
    return CheckCount(static_cast<std::uint64_t>(count), itemBytes);
}

std::uint32_t CStkArchiveReader::ReadObjectCount(const StkClass& expected, std::size_t itemBytes,
                                                 std::size_t tagOffset)
{
    std::uint64_t count = ReadWord();
    if (count == 0xFFFF)
        count = ReadDword();
    const std::size_t itemSize = itemBytes == 0 ? 1 : itemBytes;
    // Only a count about to be refused gets this closer look; the size test keeps the two-byte
    // peek inside the image. The position does not move, and an ordinary tag falls through to
    // CheckCount, which then refuses the count.
    if (count > Remaining() / itemSize && count > 0 && Remaining() >= tagOffset + 2) {
        // NULLs and references are shorter than the objects the count was checked against:
        // say what was found instead of only that the count is too large.
        const std::size_t at = m_pos + tagOffset;
        const auto tag =
            static_cast<std::uint16_t>(static_cast<std::uint8_t>(m_image[at]) |
                                       static_cast<std::uint8_t>(m_image[at + 1]) << 8);
        if (tag == kNullTag)
            Fail("empty entry in a list of " + std::string(expected.name));
        if (tag != kNewClassTag && tag != kBigObjectTag && (tag & kClassTag) == 0)
            Fail("reference to an object already read in a list of " + std::string(expected.name));
    }
    return CheckCount(count, itemBytes);
}

bool CStkArchiveReader::ReadObjectTag(const StkClass& expected)
{
    const std::uint16_t tag = ReadWord();
    if (tag == kNullTag)
        return false;
    // The first object of a file must bring its class; anything else here means the bytes
    // were never a portfolio.
    if (m_classIndex.empty() && tag != kNewClassTag) {
        // Steps back over the tag so that the reported offset is where the class table should
        // begin.
        m_pos -= 2;
        Fail("no class table where the first object begins (tag " + std::to_string(tag) + ")",
             StkFault::NotADocument);
    }

    const StkClass* cls = nullptr;
    std::uint32_t classIndex = 0;
    if (tag == kNewClassTag) {
        const std::uint16_t schema = ReadWord();
        const std::uint16_t nameLength = ReadWord();
        Need(nameLength);
        const std::string_view name = m_image.substr(m_pos, nameLength);
        m_pos += nameLength;
        for (const StkClass* known : kKnownClasses)
            if (known->name == name)
                cls = known;
        if (!cls)
            Fail("unknown class '" + std::string(name) + "'");
        if (schema != cls->schema)
            Fail("class " + std::string(name) + " with schema " + std::to_string(schema));
        // The writer introduces a class once and refers to it by index afterwards. Refusing a
        // second introduction also bounds m_classIndex by the number of known classes.
        for (const auto& entry : m_classIndex)
            if (entry.second == cls)
                Fail("class " + std::string(name) + " introduced twice");
        // The class takes an index before its object does. In a new file the first class gets 1
        // and its first object 2; the next object of that class arrives with tag 0x8001 and gets
        // 3, so another new class would get 4.
        classIndex = m_nextIndex;
        m_classIndex.emplace_back(m_nextIndex++, cls);
    } else {
        std::uint32_t index = 0;
        bool isClass = false;
        // Tested ahead of the class bit, because 0x7FFF lacks that bit and would pass for an
        // object reference.
        if (tag == kBigObjectTag) {
            const std::uint32_t big = ReadDword();
            isClass = (big & kBigClassTag) != 0;
            index = big & ~kBigClassTag;
        } else {
            isClass = (tag & kClassTag) != 0;
            index = tag & ~kClassTag;
        }
        // The writer stores every object once, so a reference to an object already read
        // would make one object owned by two lists.
        if (!isClass)
            Fail("reference to an object already read");
        for (const auto& entry : m_classIndex)
            if (entry.first == index)
                cls = entry.second;
        if (!cls)
            Fail("reference to an unknown class index " + std::to_string(index));
        classIndex = index;
    }
    if (cls != &expected && cls->name != expected.name)
        Fail("object of class " + std::string(cls->name) + " where " + std::string(expected.name) +
             " belongs");
    if (m_nextIndex >= kMaxObjectIndex)
        Fail("too many objects");
    // Counted although objects are not remembered: the indexes of later classes depend on it.
    ++m_nextIndex;  // the object itself
    // The next object of this class is most likely referred to the same way.
    if (classIndex < kBigObjectTag) {
        m_pLastClass = &expected;
        m_nLastClassTag = static_cast<std::uint16_t>(kClassTag | classIndex);
    } else {
        m_pLastClass = nullptr;
    }
    return true;
}

void CStkArchiveReader::FailRunSize(std::size_t nBytes)
{
    // Not a CStkFormatError, so code that catches those for bad files does not take this for a
    // damaged one.
    throw std::logic_error("a run of " + std::to_string(nBytes) + " bytes read another size");
}

void CStkArchiveReader::FailEmptyEntry(const StkClass& expected) const
{
    Fail("empty entry in a list of " + std::string(expected.name));
}

// ---- writer ----

void CStkArchiveWriter::AppendLittleEndian(std::uint64_t v, int nBytes)
{
    char bytes[8];
    // Shifting gives the same bytes on every machine: 0x1234 becomes 34 12. The buffer limits
    // nBytes to 8.
    for (int i = 0; i < nBytes; ++i)
        bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    m_out.append(bytes, static_cast<std::size_t>(nBytes));
}

void CStkArchiveWriter::WriteWord(std::uint16_t v)
{
    AppendLittleEndian(v, 2);
}

void CStkArchiveWriter::WriteDword(std::uint32_t v)
{
    AppendLittleEndian(v, 4);
}

void CStkArchiveWriter::WriteDouble(double v)
{
    AppendLittleEndian(std::bit_cast<std::uint64_t>(v), 8);
}

void CStkArchiveWriter::WriteTime(std::int64_t t)
{
    if (t < std::numeric_limits<std::int32_t>::min() ||
        t > std::numeric_limits<std::int32_t>::max())
        throw CStkFormatError("a date after January 2038 cannot be stored in this file format");
    WriteInt(static_cast<std::int32_t>(t));
}

void CStkArchiveWriter::WriteString(std::string_view s)
{
    const std::size_t n = s.size();
    if (n > 0xFFFFFFFFu)
        throw CStkFormatError("text too long to store");
    // The limits mirror the reader's escapes. 254 bytes still fit the one-byte length and 255
    // needs the WORD; 65533 is the last length a WORD may hold, since 0xFFFE would read as the
    // wide-character mark and 0xFFFF as the DWORD escape.
    if (n < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<std::uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDword(static_cast<std::uint32_t>(n));
    }
    m_out.append(s);
}

void CStkArchiveWriter::WriteCount(std::size_t n)
{
    if (n > 0xFFFFFFFFu)
        throw CStkFormatError("list too long to store");
    // Counts have no wide-character mark, so 65534 is still a plain WORD here, unlike in
    // WriteString.
    if (n < 0xFFFF) {
        WriteWord(static_cast<std::uint16_t>(n));
    } else {
        WriteWord(0xFFFF);
        WriteDword(static_cast<std::uint32_t>(n));
    }
}

void CStkArchiveWriter::WriteObjectTag(const StkClass& c)
{
    for (const auto& [cls, index] : m_classIndex) {
        if (cls->name != c.name)
            continue;
        // The limit must be strict: index 0x7FFF with the class bit set would give 0xFFFF, the tag
        // of a new class.
        if (index < kBigObjectTag) {
            WriteWord(static_cast<std::uint16_t>(kClassTag | index));
        } else {
            WriteWord(kBigObjectTag);
            WriteDword(kBigClassTag | index);
        }
        // Advances exactly as the reader does; a missed step would shift the index of every class
        // introduced later.
        ++m_nextIndex;  // the object
        return;
    }
    WriteWord(kNewClassTag);
    WriteWord(c.schema);
    WriteWord(static_cast<std::uint16_t>(c.name.size()));
    m_out.append(c.name);
    // Keeps the address of c, so c must outlive the writer. The class and then its first object
    // each take an index.
    m_classIndex.emplace_back(&c, m_nextIndex++);
    ++m_nextIndex;  // the object
}

}  // namespace tickora
