#pragma once

#include "platform/framework/CDocument.h"

#include <cstdint>
#include <string>

// The largest pattern text read, after decompression: a 2000 x 2000 board of live cells in
// Life 1.06 is about 40 MB.
constexpr std::uint64_t kMaxPatternFileBytes = 64u << 20;

// What ReadPatternFileText found at a path.
enum class PatternFileRead {
    Board, // a board file, or one that did not open or read: the board file open reports it
    Text, // the text of a possible pattern, decompressed when the file is gzip-compressed
    TooLarge, // more than kMaxPatternFileBytes of text (the file's own size, or what it expands to)
    Damaged, // a gzip-compressed file whose compressed stream is broken
};

// Reads all of path into text when it may hold a pattern: it opens, does not start as a board
// file (its magic, or any longer form of the magic's length; an empty file is a board file too)
// and holds at most kMaxPatternFileBytes of text. A gzip-compressed file is inflated as it is
// read; inflating stops as soon as the text passes the bound, without reading on. *gzip tells
// whether the file was compressed. The file is opened once: when the board file open is to read
// it (Board, or TooLarge for a file that is not compressed), *board gets it, reading from its
// first byte again, or why it did not open; it stays empty where a read failed midway.
PatternFileRead ReadPatternFileText(
    const std::string& path, std::string& text, bool* gzip = nullptr, COpenedFile* board = nullptr);

// The text that ReadPatternFileText read, as the file it was read from, for the board file open
// to read when the text is no pattern (a plain, uncompressed file).
COpenedFile OpenedFileOfText(std::string text);

// The extension by which a pattern's format is known from path: ".rle" for "glider.rle" and for
// "glider.rle.gz"; empty without one.
std::string PatternExtensionOf(const std::string& path);
