/*
 * Tests the board file that CGridwickDoc reads and writes. A file holds a length-prefixed magic
 * "Gridwick0000", 16-bit width and height, a 32-bit generation, then width x height cell bytes,
 * all little-endian. The magic may be in any of the archive's string forms, whose prefixes are
 * built by hand below. The fixture gives each test an app with an in-memory registry, a temporary
 * directory, and a fake message service whose recorded boxes the tests compare. Builder helpers
 * make files, which are opened through OnOpenDocument. Each open is then checked for its result,
 * messages, sizes, generation, path and recent-file list.
 */
#include "board/CGridwickDoc.h"

#include "platform/framework/AfxTypes.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CWinApp.h"
#include "platform/system/MemoryRegistry.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeMessageService.h"

#include "tests/board/AllocationBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// Messages are compared byte for byte: this one has full-width "ファイル", while the next has
// half-width "ﾌｧｲﾙ".
constexpr const char* kNotBoardFile = "Gridwick用のファイルではありません。";
constexpr const char* kUnexpectedFormat = "予期しないﾌｧｲﾙ形式です。";

void Append(Bytes& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
}
// Writes the low byte first. Bits above 16 are dropped: 2000 gives D0 07.
void Append16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Writes the four bytes low byte first, so a negative generation is stored in two's complement.
void Append32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Writes each ASCII character as one 16-bit little-endian unit.
void AppendUtf16(Bytes& b, const std::string& ascii)
{
    for (char c : ascii)
        Append16(b, static_cast<unsigned char>(c));
}

// The fields after the magic string: sizes, generation and width x height cell bytes with the
// value (x + y) % 4 each.
Bytes BoardFields(unsigned width, unsigned height, std::int32_t generation)
{
    Bytes b;
    Append16(b, width);
    Append16(b, height);
    Append32(b, static_cast<std::uint32_t>(generation));
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            b.push_back(static_cast<unsigned char>((x + y) % 4));
    return b;
}

Bytes BoardFile(unsigned width, unsigned height, std::int32_t generation)
{
    // Braces make a one-element vector holding 12, the one-byte length of the 12-character magic,
    // not twelve zero bytes. The header is therefore 1 + 12 + 2 + 2 + 4 = 21 bytes, and cells
    // start at offset 21.
    Bytes b{12};
    Append(b, "Gridwick0000");
    Bytes fields = BoardFields(width, height, generation);
    b.insert(b.end(), fields.begin(), fields.end());
    return b;
}

// Used only to shorten a file, cutting it at the given byte count.
Bytes Truncated(Bytes b, std::size_t size)
{
    b.resize(size);
    return b;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BoardFileTest : public ::testing::Test {
protected:
    BoardFileTest()
    {
        // Sets up the app's profile settings against an in-memory registry. The open tests later
        // read the recent-file list from this app.
        m_app.SetSystemServices({.m_pRegistry = std::make_shared<CMemoryRegistry>()});
        m_app.LoadStdProfileSettings(4);
    }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_dir + "/" + name;
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static Bytes ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // istreambuf_iterator reads raw bytes, zeros included; {} is the end iterator.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Serializes into a byte vector through CArchive, with no file involved.
    static Bytes Store(CGridwickDoc& doc)
    {
        Bytes out;
        CArchive ar(&out);
        doc.Serialize(ar);
        return out;
    }

    // m_dir is initialised from m_tempDir, so m_tempDir must be declared before it.
    CTempDir m_tempDir{"gw_boardfile"};
    const std::string m_dir = m_tempDir.Str();
    CWinApp m_app;
    FakeMessageService m_messages;
};

TEST_F(BoardFileTest, TenByTenBoardIsWrittenAsTheDocumentedBytes)
{
    CGridwickDoc doc;
    doc.m_nWidth = 10;
    doc.m_nHeight = 10;
    doc.AllocateBoard();
    doc.SetCell(1, 1, 1);
    doc.SetCell(2, 1, 1);
    doc.m_nGeneration = 3;

    // Ten by ten: 21 header bytes plus 100 cells make 121 bytes. Cells (1,1) and (2,1) sit at 21 +
    // 1 * 10 + 1 = 32 and 33.
    Bytes expected{12, 'G', 'r', 'i', 'd', 'w', 'i', 'c', 'k', '0', '0', '0', '0', 10, 0, 10, 0, 3, 0, 0, 0};
    expected.resize(121, 0);
    expected[32] = 1;
    expected[33] = 1;
    EXPECT_EQ(Store(doc), expected);

    const std::string path = m_dir + "/ten.gwk";
    // Saving to disk must give the same bytes as serializing to memory, with no message shown.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(BoardFileTest, ReadingAndWritingAgainGivesTheSameBytes)
{
    // Odd sizes, a negative generation and cell bytes from 0 to 255.
    Bytes file = BoardFile(2000, 10, -123456);
    // Fills every cell from offset 21 with i * 7 wrapped to a byte, so cell values other than 0
    // and 1 appear.
    for (std::size_t i = 21; i < file.size(); ++i)
        file[i] = static_cast<unsigned char>(i * 7);
    const std::string path = Write("round.gwk", file);
    CGridwickDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(path), CDocument::OpenResult::Opened);
    EXPECT_EQ(doc.m_nWidth, 2000);
    EXPECT_EQ(doc.m_nHeight, 10);
    EXPECT_EQ(doc.m_nGeneration, -123456);
    EXPECT_EQ(doc.m_pCells[0], file[21]);
    // GetCell is compared with "byte nonzero". The last cell, (1999, 9), is the file's last byte.
    EXPECT_TRUE(doc.GetCell(1999, 9) == (file.back() != 0));
    // Storing again gives the file back exactly, so cell bytes above 1 survive the round trip.
    EXPECT_EQ(Store(doc), file);
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(BoardFileTest, BytesAfterTheLastCellAreIgnored)
{
    const Bytes file = BoardFile(10, 12, 4);
    const std::string path = Write("tail.gwk", Concat(file, Bytes{1, 2, 3, 'x'}));
    CGridwickDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(path), CDocument::OpenResult::Opened);
    // The stored bytes lack the four trailing bytes, which were read past and dropped.
    EXPECT_EQ(Store(doc), file);
}

TEST_F(BoardFileTest, BoardlessDocumentWritesNothing)
{
    CGridwickDoc doc;
    // A document with no board serializes to zero bytes.
    EXPECT_TRUE(Store(doc).empty());
}

// Every damaged, foreign and odd file, opened through the life cycle.
TEST_F(BoardFileTest, DamagedAndForeignFiles)
{
    using Result = CDocument::OpenResult;
    const Bytes fields = BoardFields(10, 10, 7);
    auto withMagic = [&](Bytes magic) { return Concat(std::move(magic), fields); };
    // FF FE FF marks a UTF-16 magic. The length that follows takes the same forms as for a
    // one-byte-per-character magic.
    Bytes utf16Short{0xFF, 0xFE, 0xFF, 12};
    AppendUtf16(utf16Short, "Gridwick0000");
    Bytes utf16Word{0xFF, 0xFE, 0xFF, 0xFF, 12, 0};
    AppendUtf16(utf16Word, "Gridwick0000");
    Bytes utf16Long{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 12, 0, 0, 0};
    AppendUtf16(utf16Long, "Gridwick0000");
    // 0xFF then a 16-bit length; three 0xFF bytes then a 32-bit length.
    Bytes wordForm{0xFF, 12, 0};
    Append(wordForm, "Gridwick0000");
    Bytes longForm{0xFF, 0xFF, 0xFF, 12, 0, 0, 0};
    Append(longForm, "Gridwick0000");
    // States 17 characters, but the magic read ends at the zero byte, so it still matches.
    Bytes zeroEnded{17};
    Append(zeroEnded, std::string("Gridwick0000\0junk", 17));
    Bytes lowerCase{12};
    Append(lowerCase, "gridwick0000");
    Bytes prefixOnly{11};
    Append(prefixOnly, "Gridwick000");
    Bytes oneTooMany{13};
    Append(oneTooMany, "Gridwick0000X");
    // The longest magic read, and one character more, both ending in zeros after the magic.
    Bytes longestRead{0xFF, 255, 0};
    Append(longestRead, "Gridwick0000");
    longestRead.resize(3 + 255, 0);
    // 0,1 is a 16-bit length of 256, and the file supplies all 256 bytes.
    Bytes beyondLongest{0xFF, 0, 1};
    Append(beyondLongest, "Gridwick0000");
    beyondLongest.resize(3 + 256, 0);

    struct Case {
        const char* name;
        Bytes file;
        Result result;
        std::vector<std::string> messages;
        int width;
        int height;
        int generation;
    };
    // An Opened case takes the file's sizes and generation. A Rejected case leaves an empty 100 x
    // 100 board at generation 0 and an OK-only box. A Failed case leaves no board, with both sizes
    // 0. A generation of 7 in a failed case shows that the generation was read before the cells
    // ran out.
    const Case cases[] = {
        {"magic in the one-byte form", BoardFile(10, 10, 7), Result::Opened, {}, 10, 10, 7},
        {"magic in the 16-bit form", withMagic(wordForm), Result::Opened, {}, 10, 10, 7},
        {"magic in the 32-bit form", withMagic(longForm), Result::Opened, {}, 10, 10, 7},
        {"UTF-16 magic, one-byte length", withMagic(utf16Short), Result::Opened, {}, 10, 10, 7},
        {"UTF-16 magic, 16-bit length", withMagic(utf16Word), Result::Opened, {}, 10, 10, 7},
        {"UTF-16 magic, 32-bit length", withMagic(utf16Long), Result::Opened, {}, 10, 10, 7},
        {"magic ends at its first zero byte", withMagic(zeroEnded), Result::Opened, {}, 10, 10, 7},
        {"smallest and largest sizes", BoardFile(2000, 10, 0), Result::Opened, {}, 2000, 10, 0},
        {"magic of 255 characters, zero after the 12th", withMagic(longestRead), Result::Opened, {}, 10, 10,
            7},

        {"magic in lower case", withMagic(lowerCase), Result::Rejected, {kNotBoardFile}, 100, 100, 0},
        {"magic one character short", withMagic(prefixOnly), Result::Rejected, {kNotBoardFile}, 100, 100, 0},
        {"magic of 13 characters starting with the magic", withMagic(oneTooMany), Result::Rejected,
            {kNotBoardFile}, 100, 100, 0},
        // A stated length beyond the longest magic that the file can supply is a wrong magic,
        // whatever follows.
        {"magic of 256 characters, zero after the 12th", withMagic(beyondLongest), Result::Rejected,
            {kNotBoardFile}, 100, 100, 0},
        {"width 9", BoardFile(9, 10, 7), Result::Rejected, {kUnexpectedFormat}, 100, 100, 0},
        {"width 2001", Truncated(BoardFile(2001, 10, 7), 25), Result::Rejected, {kUnexpectedFormat}, 100, 100,
            0},
        {"height 9", BoardFile(10, 9, 7), Result::Rejected, {kUnexpectedFormat}, 100, 100, 0},
        {"height 2001", Truncated(BoardFile(10, 2001, 7), 25), Result::Rejected, {kUnexpectedFormat}, 100,
            100, 0},
        {"sizes 0", BoardFile(0, 0, 7), Result::Rejected, {kUnexpectedFormat}, 100, 100, 0},

        {"only the magic's length", Bytes{12}, Result::Failed, {kUnexpectedFormat}, 0, 0, 0},
        {"ends in the magic", Truncated(BoardFile(10, 10, 7), 8), Result::Failed, {kUnexpectedFormat}, 0, 0,
            0},
        {"ends in the width", Truncated(BoardFile(10, 10, 7), 14), Result::Failed, {kUnexpectedFormat}, 0, 0,
            0},
        {"ends in the height", Truncated(BoardFile(10, 10, 7), 16), Result::Failed, {kUnexpectedFormat}, 0, 0,
            0},
        {"ends in the generation", Truncated(BoardFile(10, 10, 7), 20), Result::Failed, {kUnexpectedFormat},
            0, 0, 0},
        {"lacks the last cell", Truncated(BoardFile(10, 10, 7), 120), Result::Failed, {kUnexpectedFormat}, 0,
            0, 7},
        {"ends in a 16-bit length", Bytes{0xFF, 12}, Result::Failed, {kUnexpectedFormat}, 0, 0, 0},
        {"ends in a 32-bit length", Bytes{0xFF, 0xFF, 0xFF, 12, 0}, Result::Failed, {kUnexpectedFormat}, 0, 0,
            0},
        {"ends after the UTF-16 marker", Bytes{0xFF, 0xFE, 0xFF}, Result::Failed, {kUnexpectedFormat}, 0, 0,
            0},
        {"UTF-16 magic short of its last character", Truncated(utf16Short, utf16Short.size() - 1),
            Result::Failed, {kUnexpectedFormat}, 0, 0, 0},
        // A stated length that the file cannot supply is an early end, whatever its form.
        {"16-bit length of 65533", withMagic(Bytes{0xFF, 0xFD, 0xFF, 'G'}), Result::Failed,
            {kUnexpectedFormat}, 0, 0, 0},
        {"32-bit length of 2^31", withMagic(Bytes{0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}), Result::Failed,
            {kUnexpectedFormat}, 0, 0, 0},
        {"32-bit length of 2^32 - 1", withMagic(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
            Result::Failed, {kUnexpectedFormat}, 0, 0, 0},
        {"UTF-16 16-bit length of 65533", withMagic(Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}),
            Result::Failed, {kUnexpectedFormat}, 0, 0, 0},
        {"UTF-16 length of 2^31", withMagic(Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}),
            Result::Failed, {kUnexpectedFormat}, 0, 0, 0},
        // 256 characters in a file of 255 after the length: one short, however far the bound.
        {"magic of 256 characters in 255 bytes", Truncated(beyondLongest, beyondLongest.size() - 1),
            Result::Failed, {kUnexpectedFormat}, 0, 0, 0},
        {"0 bytes", Bytes{}, Result::Opened, {}, 0, 0, 55},
    };
    // Each case gets its own file name, so no case reads another's bytes.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("case" + std::to_string(n++) + ".gwk", c.file);
        m_messages.m_messages.clear();
        CGridwickDoc doc;
        // A preset generation and path show what an open changes. Generation 55 stays only for the
        // empty file, and a rejected open clears the path.
        doc.m_nGeneration = 55;
        doc.SetPathName(m_dir + "/before.gwk", false);
        EXPECT_EQ(doc.OnOpenDocument(path), c.result);
        EXPECT_EQ(m_messages.Texts(), c.messages);
        if (c.result == Result::Rejected) {
            for (const FakeMessageService::Message& m : m_messages.m_messages)
                EXPECT_EQ(m.type, MB_OK);
        }
        EXPECT_EQ(doc.m_nWidth, c.width);
        EXPECT_EQ(doc.m_nHeight, c.height);
        // A board is present exactly when the width is nonzero.
        EXPECT_EQ(doc.IsBoardReady(), c.width != 0);
        EXPECT_EQ(doc.m_nGeneration, c.generation);
        if (c.result == Result::Rejected) {
            // An empty board, untitled, not modified and not remembered.
            for (int i = 0; i < 100 * 100; ++i)
                ASSERT_EQ(doc.m_pCells[i], 0);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(doc.GetPathName(), "");
            const std::vector<std::string>& recent = m_app.GetRecentFiles();
            // A rejected file must not be added to the recent files.
            EXPECT_EQ(std::find(recent.begin(), recent.end(), path), recent.end());
        }
        if (c.result == Result::Opened) {
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(doc.GetPathName(), path);
            ASSERT_FALSE(m_app.GetRecentFiles().empty());
            // An opened file becomes the first recent entry.
            EXPECT_EQ(m_app.GetRecentFiles().front(), path);
        }
    }
}

TEST_F(BoardFileTest, EmptyFileOpensWithoutABoardAndSavesAsEmptyAgain)
{
    // An empty file opens without a board.
    const std::string path = Write("empty.gwk", {});
    CGridwickDoc doc;
    ASSERT_EQ(doc.OnOpenDocument(path), CDocument::OpenResult::Opened);
    ASSERT_FALSE(doc.IsBoardReady());
    // Writing three bytes between open and save means an empty result afterwards shows that the
    // save rewrote the file.
    Write("empty.gwk", {'o', 'l', 'd'});
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(ReadAll(path).empty());
}

// A magic that states a length of 2^31 in a sparse file that holds that much is a wrong magic,
// decided before anything of it is read or allocated: any allocation for it above 4 KiB would
// fail the open with the memory message instead.
TEST_F(BoardFileTest, HugeMagicInALargeSparseFileIsRejectedUnread)
{
    Bytes head{0xFF, 0xFF, 0xFF};
    Append32(head, 0x80000000u);
    const std::string path = Write("sparse.gwk", head);
    // The file becomes 2^31 + 7 + 21 bytes long. That covers the stated magic and the fields, so
    // running out of file cannot be the reason for the rejection.
    fs::resize_file(path, (std::uint64_t{1} << 31) + head.size() + 21);
    CScopedHook<std::uint64_t> limit(CArchive::s_nStringLimitForTesting, 4096);
    CGridwickDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(path), CDocument::OpenResult::Rejected);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kNotBoardFile});
    // A rejected open leaves the ready 100 x 100 default board, unlike a failed one.
    EXPECT_EQ(doc.m_nWidth, 100);
    EXPECT_EQ(doc.m_nHeight, 100);
    EXPECT_TRUE(doc.IsBoardReady());
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST_F(BoardFileTest, BoardThatCannotBeAllocatedFailsTheOpen)
{
    // The file is 2000 x 2000 cells.
    const std::string path = Write("big.gwk", BoardFile(2000, 2000, 1));
    CScopedHook<CGridwickDoc::BoardAllocator> allocator(
        CGridwickDoc::s_pfnAllocateBoard, &AllocateWithinBudget);
    // The default board of the read is allocated, the file's own board is not.
    g_allocationsLeft = 2;
    CGridwickDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(path), CDocument::OpenResult::Failed);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"ﾒﾓﾘが足りないため、盤面を用意できません。"});
    // The failed open leaves no board and no path.
    EXPECT_FALSE(doc.IsBoardReady());
    EXPECT_EQ(doc.GetPathName(), "");
}

} // namespace
