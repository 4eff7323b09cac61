// The framing of a .stk portfolio file: little-endian fixed-width numbers, length-prefixed
// strings, the counts, and tagged object references numbered by one running index per file.
//
// The reader works on a bounded in-memory image. A .stk file comes from anywhere, so every
// length and count is checked against the bytes that are left before anything is allocated,
// and anything the writer never produces (back references, unknown classes, other schemas) is
// refused. Errors are thrown as CStkFormatError and turned into a result by the document layer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// What a refused image is: a damaged portfolio, a portfolio of a newer version, or no portfolio
// at all (a version word no version ever had, no class table where one must begin).
enum class StkFault {
    Damaged,
    NewerVersion,
    NotADocument
};

class CStkFormatError : public std::runtime_error {
public:
    explicit CStkFormatError(const std::string& what, StkFault fault = StkFault::Damaged)
        : std::runtime_error(what), m_fault(fault)
    {}
    StkFault Fault() const { return m_fault; }

private:
    StkFault m_fault;
};

// A class written as a tagged object: its name and schema, exactly as stored.
struct StkClass {
    std::string_view name;
    std::uint16_t schema;
};

// The four classes the document writes as objects; each is stored with schema 1.
inline constexpr StkClass kStkCategoryClass{"CCategory", 1};
inline constexpr StkClass kStkColumnProfileClass{"CColumnProfile", 1};
inline constexpr StkClass kStkColumnInfoClass{"CColumnInfo", 1};
inline constexpr StkClass kStkTransactionClass{"CTransaction", 1};

class CStkArchiveReader {
public:
    explicit CStkArchiveReader(std::string_view image) : m_image(image) {}

    // The fixed-width items, inline: a large file holds hundreds of thousands of them.
    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(Take(1)[0]); }
    std::uint16_t ReadWord() { return Load<std::uint16_t>(Take(2)); }
    std::uint32_t ReadDword() { return Load<std::uint32_t>(Take(4)); }
    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadDword()); }
    double ReadDouble() { return std::bit_cast<double>(Load<std::uint64_t>(Take(8))); }
    std::int64_t ReadTime() { return ReadInt(); }  // the stored 32-bit signed seconds, widened
    // A run of fixed-width items that is there in full: read without a check per item.
    class CRun {
    public:
        std::uint16_t ReadWord() { return Next<std::uint16_t>(); }
        std::uint32_t ReadDword() { return Next<std::uint32_t>(); }
        std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadDword()); }
        double ReadDouble() { return std::bit_cast<double>(Next<std::uint64_t>()); }
        std::int64_t ReadTime() { return ReadInt(); }

    private:
        friend class CStkArchiveReader;
        explicit CRun(const unsigned char* p) : m_p(p) {}
        template <class T>
        T Next()
        {
            const T v = Load<T>(m_p);
            m_p += sizeof(T);
            return v;
        }
        const unsigned char* m_p;
    };

    // Reads kBytes of fixed-width items of a record with read(source), a callable taking a
    // CRun or the reader: from a run when that many bytes are left, else item by item from the
    // reader itself, so a short file fails where and as it would anyway.
    template <std::size_t kBytes, class F>
    void ReadFixed(F&& read)
    {
        if (Remaining() < kBytes) {
            read(*this);
            return;
        }
        const unsigned char* start = Peek();
        CRun run(start);
        read(run);
        if (run.m_p != start + kBytes)
            FailRunSize(kBytes);
        m_pos += kBytes;
    }

    std::string ReadString() { return std::string(ReadStringView()); }
    // The same into a string that is there already, so a record's member is filled without a
    // temporary.
    void ReadString(std::string& out) { out.assign(ReadStringView()); }
    // The text as it stands in the image, valid while the image is. Most texts are short: the
    // usual one-byte length is read inline.
    std::string_view ReadStringView()
    {
        if (Remaining() >= 1) {
            const std::size_t length = static_cast<unsigned char>(m_image[m_pos]);
            if (length < 0xFF && length < Remaining()) {
                const std::string_view text = m_image.substr(m_pos + 1, length);
                m_pos += 1 + length;
                return text;
            }
        }
        return ReadLongStringView();
    }

    // The general count (WORD, or 0xFFFF and a DWORD). itemBytes is the least number of bytes
    // one item can take; a count that cannot fit in the bytes left is refused here.
    std::uint32_t ReadCount(std::size_t itemBytes);
    // A count stored as a plain DWORD or int (the symbol count, the tranche count); negative
    // ints and counts that cannot fit are refused.
    std::uint32_t ReadDwordCount(std::size_t itemBytes);
    std::uint32_t ReadIntCount(std::size_t itemBytes);
    // The count of a list of objects of class `expected`, whose entries begin tagOffset bytes
    // before their object tag (the id of an id map). A count that cannot fit is refused with
    // what stands where the first entry's tag must be, when that is a NULL or a reference.
    std::uint32_t ReadObjectCount(const StkClass& expected, std::size_t itemBytes,
                                  std::size_t tagOffset = 0);

    // An object reference in a slot that holds objects of class `expected`. Returns false for
    // NULL; true when a new object of that class follows (its fields are next in the stream).
    // Refuses back references, unknown classes, other schemas and classes of another slot.
    bool ReadObjectTag(const StkClass& expected);
    // The same for a slot where NULL is not allowed (lists and maps). The usual entry of a
    // long list, a short reference to the class the previous object had, is taken inline.
    void ReadNonNullObjectTag(const StkClass& expected)
    {
        if (&expected == m_pLastClass && Remaining() >= 2 && m_nextIndex < kMaxObjectIndex &&
            Load<std::uint16_t>(Peek()) == m_nLastClassTag) {
            m_pos += 2;
            ++m_nextIndex;  // the object itself
            return;
        }
        if (!ReadObjectTag(expected))
            FailEmptyEntry(expected);
    }

    std::size_t Remaining() const { return m_image.size() - m_pos; }
    std::size_t Position() const { return m_pos; }
    bool AtEnd() const { return m_pos == m_image.size(); }
    [[noreturn]] void Fail(const std::string& what, StkFault fault = StkFault::Damaged) const;

private:
    void Need(std::size_t n) const
    {
        if (n > Remaining())
            Fail("unexpected end of file");
    }
    const unsigned char* Peek() const
    {
        return reinterpret_cast<const unsigned char*>(m_image.data() + m_pos);
    }
    // The next n bytes, which must be there.
    const unsigned char* Take(std::size_t n)
    {
        Need(n);
        const unsigned char* p = Peek();
        m_pos += n;
        return p;
    }
    // One unaligned load; the file is little-endian whatever the machine is.
    template <class T>
    static T Load(const unsigned char* p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::big) {
            T swapped = 0;
            for (std::size_t i = 0; i < sizeof v; ++i)
                swapped = static_cast<T>(swapped << 8 | ((v >> (8 * i)) & 0xFF));
            v = swapped;
        }
        return v;
    }
    std::string_view ReadLongStringView();
    [[noreturn]] void FailEmptyEntry(const StkClass& expected) const;
    // A reader of a run that does not read exactly its size: a fault of the program itself.
    [[noreturn]] static void FailRunSize(std::size_t nBytes);
    std::uint32_t CheckCount(std::uint64_t count, std::size_t itemBytes) const;

    std::string_view m_image;
    std::size_t m_pos = 0;
    // Index 0 is NULL. Each new class and each new object takes the next index; only the
    // indexes of classes are remembered (a file holds at most the four known ones).
    std::uint32_t m_nextIndex = 1;
    std::vector<std::pair<std::uint32_t, const StkClass*>> m_classIndex;
    // Indexes beyond this cannot be produced by any file that fits in memory; the check keeps
    // the index table from growing on a forged count.
    static constexpr std::uint32_t kMaxObjectIndex = 0x7FFFFFFFu;
    // The class of the object read last and the short tag that refers to it (none while
    // m_pLastClass is null).
    const StkClass* m_pLastClass = nullptr;
    std::uint16_t m_nLastClassTag = 0;
};

class CStkArchiveWriter {
public:
    void Reserve(std::size_t bytes) { m_out.reserve(bytes); }
    void WriteByte(std::uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    void WriteWord(std::uint16_t v);
    void WriteDword(std::uint32_t v);
    void WriteInt(std::int32_t v) { WriteDword(static_cast<std::uint32_t>(v)); }
    void WriteDouble(double v);
    // Throws CStkFormatError when the time does not fit the stored 32-bit seconds (after
    // 2038-01-19 or before 1901-12-13): wrapping it would store a different date.
    void WriteTime(std::int64_t t);
    void WriteString(std::string_view s);
    void WriteCount(std::size_t n);
    void WriteNull() { WriteWord(0); }
    // The tag of a new object of class c: the full class tag the first time c is written in
    // this file, a short reference to the class's index afterwards.
    void WriteObjectTag(const StkClass& c);

    const std::string& Image() const { return m_out; }
    std::string Take() { return std::move(m_out); }

private:
    void AppendLittleEndian(std::uint64_t v, int nBytes);

    std::string m_out;
    std::uint32_t m_nextIndex = 1;
    std::vector<std::pair<const StkClass*, std::uint32_t>> m_classIndex;
};

}  // namespace tickora
