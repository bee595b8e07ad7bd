/*
 * Checks how a pattern file on disk becomes text. ReadPatternFileText inflates gzip files, whether
 * they hold one member or several, reports through its flag whether the bytes were compressed, and
 * uses its result to tell broken, oversized and non-text files apart. The cases write real files
 * into a temporary directory through WriteFile. One test drives CGzipInflater directly to show
 * that its output stops at its bound. PatternExtensionOf is checked for the extension that remains
 * once a trailing .gz is dropped.
 */
#include "board/PatternFile.h"

#include "board/PatternFormats.h"
#include "board/PatternGzip.h"
#include "tests/support/Gzip.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* kGliderRle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";

// Writes in binary mode so gzip bytes and line ends reach the file unchanged, then returns the
// path for the reader.
std::string WriteFile(const CTempDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(PatternFile, AGzipCompressedPatternReadsAsItsText)
{
    CTempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The glider text is split after its 20th byte and each half is compressed as its own member,
    // so the reader must join the two halves back into the whole text.
    const std::string half = std::string(kGliderRle).substr(0, 20);
    const Case cases[] = {
        {"glider.rle.gz", GzipText(kGliderRle)},
        // gzip writes one member per file it was given; a file of several holds their texts in turn.
        {"two members.rle.gz", GzipText(half) + GzipText(std::string(kGliderRle).substr(20))},
        {"padded.rle.gz", GzipText(kGliderRle) + std::string(8, '\0')},
        {"glider.rle", kGliderRle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        bool gzip = false;
        EXPECT_EQ(ReadPatternFileText(WriteFile(dir, c.name, c.bytes), text, &gzip), PatternFileRead::Text);
        EXPECT_EQ(text, kGliderRle);
        // The flag reports compression: every .gz name here holds gzip bytes, and the plain .rle
        // name does not.
        EXPECT_EQ(gzip, std::string(c.name).ends_with(".gz"));
    }
}

TEST(PatternFile, ABrokenCompressedFileIsDamaged)
{
    CTempDir dir;
    const std::string whole = GzipText(kGliderRle);
    std::string flipped = whole;
    flipped[flipped.size() - 6] ^= 0x55; // the checksum no longer matches
    // A member cut short inside its trailer, one whose checksum fails, and a gzip header start
    // followed by bytes that are no compressed stream must all read as Damaged rather than as
    // partial text.
    for (const std::string& bytes :
        {whole.substr(0, whole.size() - 5), flipped, std::string("\x1F\x8B\x08 nothing")}) {
        std::string text;
        EXPECT_EQ(
            ReadPatternFileText(WriteFile(dir, "broken.rle.gz", bytes), text), PatternFileRead::Damaged);
    }
}

TEST(PatternFile, ExpandingPastTheLimitStopsAtTheLimit)
{
    // 80 MiB of one byte compresses to about 80 KB.
    CTempDir dir;
    const std::string path = WriteFile(dir, "bomb.rle.gz", GzipText(std::string(80u << 20, 'b')));
    std::string text;
    EXPECT_EQ(ReadPatternFileText(path, text), PatternFileRead::TooLarge);
    // Text ends at most one byte past the limit, so the reader stops inflating as soon as the
    // bound is exceeded instead of holding all 80 MiB.
    EXPECT_LE(text.size(), kMaxPatternFileBytes + 1);

    // Nothing is inflated once the bound is passed, however much input follows.
    CGzipInflater inflater(1000);
    const std::string bomb = GzipText(std::string(100000, 'o'));
    std::string small;
    EXPECT_EQ(inflater.Feed(bomb, small), CGzipInflater::Result::TooLarge);
    EXPECT_LE(small.size(), 1001u);
    const std::size_t stopped = small.size();
    // A second Feed after TooLarge must append nothing, so the inflater stays stopped.
    inflater.Feed(bomb, small);
    EXPECT_EQ(small.size(), stopped);
}

TEST(PatternFile, BoardFilesAndTheExtensionsOfCompressedPatterns)
{
    CTempDir dir;
    std::string text;
    // Bytes that are not pattern text, an empty file and a missing file all give Board.
    EXPECT_EQ(ReadPatternFileText(WriteFile(dir, "b.gwk", std::string("\x0CGridwick0000", 13)), text),
        PatternFileRead::Board);
    EXPECT_EQ(ReadPatternFileText(WriteFile(dir, "empty.rle", ""), text), PatternFileRead::Board);
    EXPECT_EQ(ReadPatternFileText(dir / "missing.rle", text), PatternFileRead::Board);

    // The .gz suffix is dropped whatever its case, and the extension before it keeps its own case.
    // A dot in a directory name is not taken as an extension.
    EXPECT_EQ(PatternExtensionOf("/p/glider.rle.gz"), ".rle");
    EXPECT_EQ(PatternExtensionOf("/p/GUN.LIF.GZ"), ".LIF");
    EXPECT_EQ(PatternExtensionOf("/p.d/glider"), "");
    EXPECT_EQ(PatternExtensionOf("glider.cells"), ".cells");
}

} // namespace
