/*
 * Checks CArchive's binary layout and its error paths. Integers are written little-endian, and
 * strings get a length prefix that grows from one byte to a marked 16-bit or 32-bit form. Strings
 * marked as UTF-16 are read back as UTF-8. Reading checks stated lengths against the bytes left
 * before allocating, and a bounded ReadString refuses a longer string without consuming it. A
 * file-backed archive is exercised through the POSIX file system and through a CFile whose writes
 * fail, with errors raised as CArchiveException with a cause.
 */
#include "platform/framework/CArchive.h"

#include "platform/posix/PosixFileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(CArchive, IntegersAreLittleEndian)
{
    Bytes out;
    CArchive ar(&out);
    ar << std::uint8_t{0xAB} << std::uint16_t{0x1234} << std::int32_t{-2} << std::uint32_t{0x89ABCDEF};
    // -2 as a 32-bit value is FE FF FF FF, low byte first.
    EXPECT_EQ(out, (Bytes{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89}));

    CArchive in(out.data(), out.size());
    std::uint8_t b = 0;
    std::uint16_t w = 0;
    std::int32_t i = 0;
    std::uint32_t d = 0;
    in >> b >> w >> i >> d;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(CArchive, WriterUsesTheShortestLengthForm)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte, and 0xFF followed by a 16-bit length covers up to 65533.
    // The 16-bit value 0xFFFE begins the UTF-16 marker and 0xFFFF escapes to the 32-bit form, so
    // 65534 already needs the seven-byte prefix.
    const Case cases[] = {
        {0, {0}},
        {12, {12}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'q');
        Bytes out;
        CArchive ar(&out);
        ar << text;
        ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix)
            << c.length;
        // And it reads back.
        CArchive in(out.data(), out.size());
        std::string back;
        in >> back;
        EXPECT_EQ(back, text);
    }
}

TEST(CArchive, UnicodeStringsComeBackAsUtf8)
{
    struct Case {
        Bytes bytes;
        std::string text;
    };
    // After the UTF-16 marker, the length counts 16-bit units, not bytes. The second case's 4
    // units hold one character, a surrogate pair and a lone high surrogate, and that surrogate
    // comes back as '?'.
    const Case cases[] = {
        {{0xFF, 0xFE, 0xFF, 2, 'O', 0, 'K', 0}, "OK"},
        // 盤 (U+76E4), then U+1F600 as a surrogate pair, then a lone high surrogate.
        {{0xFF, 0xFE, 0xFF, 4, 0xE4, 0x76, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8}, "盤\xF0\x9F\x98\x80?"},
        // The length after the marker in its 16-bit and 32-bit forms.
        {{0xFF, 0xFE, 0xFF, 0xFF, 1, 0, 'A', 0}, "A"},
        {{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'z', 0}, "z"},
    };
    for (const Case& c : cases) {
        CArchive in(c.bytes.data(), c.bytes.size());
        std::string text;
        in >> text;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

TEST(CArchive, StatedLengthBeyondTheDataIsAnEarlyEndBeforeAnyAllocation)
{
    // With a tiny allocation limit, an allocation attempt would raise the memory error instead.
    CScopedHook<std::uint64_t> limit(CArchive::s_nStringLimitForTesting, 8);
    // Each case states more bytes than follow, in each prefix form. All must end as endOfFile, so
    // the length is checked against the data before the limit of 8 is tried.
    const Bytes cases[] = {
        {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 'a', 'b'},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80},
        {0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 'c'},
        {200, 'a'},
    };
    for (const Bytes& bytes : cases) {
        CArchive in(bytes.data(), bytes.size());
        std::string text;
        try {
            in >> text;
            ADD_FAILURE() << "read a string from " << bytes.size() << " bytes";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
    // Twenty bytes are stated and present, which passes the data check, so only then does the
    // limit of 8 raise memory.
    const Bytes fits{20, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q',
        'r', 's', 't'};
    CArchive in(fits.data(), fits.size());
    std::string text;
    try {
        in >> text;
        ADD_FAILURE() << "a string above the limit was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::memory);
    }
}

// A bounded read refuses a longer stated length before reading or allocating any of it where the
// data could supply it, and ends early where it could not, however far beyond the bound.
TEST(CArchive, BoundedStringReadRefusesALongerLengthUnread)
{
    CScopedHook<std::uint64_t> limit(CArchive::s_nStringLimitForTesting, 4);
    struct Case {
        Bytes bytes;
        bool accepted;
        std::string text;
        std::uint64_t remaining; // after the read
    };
    Bytes longText{6};
    longText.insert(longText.end(), 6, 'x');
    // A refused read consumes only the prefix: 6 of 7 bytes remain after the one-byte length, and
    // 8 of 12 after the UTF-16 marker and its length. The bound of 3 counts UTF-16 units, not
    // bytes, so 'ab' in 4 bytes passes.
    const Case cases[] = {
        {{3, 'a', 'b', 'c', '!'}, true, "abc", 1},
        {longText, false, "", 6},
        {{0xFF, 0xFE, 0xFF, 4, 'a', 0, 'b', 0, 'c', 0, 'd', 0}, false, "", 8},
        {{0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b', 0}, true, "ab", 0},
    };
    for (const Case& c : cases) {
        CArchive in(c.bytes.data(), c.bytes.size());
        std::string text;
        EXPECT_EQ(in.ReadString(text, 3), c.accepted) << c.text;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(in.GetRemaining(), c.remaining);
    }

    // Lengths the data cannot supply end the read as endOfFile, whether they are within the bound,
    // like {2, 'a'}, or far beyond it, and the target string stays empty.
    const Bytes pastTheEnd[] = {
        {6, 'x', 'x', 'x', 'x', 'x'},
        {2, 'a'},
        {0xFF, 0xFD, 0xFF, 'a'},
        {0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 'a'},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b'},
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80},
    };
    for (const Bytes& bytes : pastTheEnd) {
        CArchive in(bytes.data(), bytes.size());
        std::string text;
        try {
            in.ReadString(text, 3);
            ADD_FAILURE() << "a length past the end was read, " << bytes.size() << " bytes";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << bytes.size() << " bytes";
        }
        EXPECT_EQ(text, "");
    }
}

// A file-backed archive buffers, reads across buffer boundaries and never past the size it was
// given.
TEST(CArchive, FileArchiveReadsAcrossBuffersAndStopsAtTheStatedSize)
{
    CTempDir dir;
    const std::string path = dir / "archive";
    std::ofstream(path).close();
    Bytes data(200000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 31 + i / 256);
    // The final Flush pushes the archive's buffered bytes into the file before the callback
    // returns.
    const CFileError stored = AfxGetFileSystem().Replace(path, [&](CFile& file) {
        CArchive out(file, CArchive::store);
        out.Write(data.data(), 65530);
        out << std::string(300, 's');
        out.Write(data.data(), 1000);
        out.Write(data.data(), data.size());
        out.Flush();
        return CFileError::none;
    });
    ASSERT_EQ(stored, CFileError::none);
    // The 300-byte string takes a 3-byte prefix, 0xFF and a 16-bit length, which the expected size
    // counts.
    const std::uint64_t written = 65530 + 3 + 300 + 1000 + data.size();
    std::uint64_t size = 0;
    CFileError error = CFileError::none;
    std::unique_ptr<CFile> file = AfxGetFileSystem().OpenRead(path, &size, &error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(size, written);

    // The archive is given 10 bytes fewer than the file holds, so reads must stop there even
    // though the file has more.
    CArchive in(*file, CArchive::load, written - 10);
    Bytes first(65530);
    in.Read(first.data(), first.size());
    EXPECT_EQ(first, Bytes(data.begin(), data.begin() + 65530));
    std::string s;
    in >> s;
    EXPECT_EQ(s, std::string(300, 's'));
    Bytes second(1000);
    in.Read(second.data(), second.size());
    EXPECT_EQ(second, Bytes(data.begin(), data.begin() + 1000));
    EXPECT_EQ(in.GetRemaining(), data.size() - 10);
    Bytes rest(data.size());
    // Asking for the whole last block passes the stated size and throws. The next read still
    // returns the block from its start, so the failed read consumed nothing.
    EXPECT_THROW(in.Read(rest.data(), rest.size()), CArchiveException);
    rest.resize(data.size() - 10);
    in.Read(rest.data(), rest.size());
    EXPECT_EQ(rest, Bytes(data.begin(), data.end() - 10));
    std::uint8_t b = 0;
    // With the stated size used up, even one more byte throws.
    EXPECT_THROW(in >> b, CArchiveException);
}

// A file that refuses writes, as a full disk does: the archive raises the file system's error.
TEST(CArchive, WriteThatTheFileRefusesRaisesAFileError)
{
    class FullFile : public CFile {
    public:
        CFileError Read(void*, std::size_t, std::size_t* got) override
        {
            *got = 0;
            return CFileError::other;
        }
        // Every write fails with noRoom.
        CFileError Write(const void*, std::size_t) override { return CFileError::noRoom; }
    };
    FullFile file;
    CArchive out(file, CArchive::store);
    // This integer does not raise, so the refusal surfaces only at Flush, carrying the file
    // system's error.
    out << std::uint32_t{1};
    try {
        out.Flush();
        ADD_FAILURE() << "flush succeeded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::fileError);
        EXPECT_EQ(e.m_error, CFileError::noRoom);
    }
}

} // namespace
