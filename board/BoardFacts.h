#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What makes a board and its file, in one place: the document, its size dialog, the pattern
// readers and the test that tells a board file from a pattern file all use these.

// Every board is kMinBoardSide to kMaxBoardSide cells wide and high.
constexpr int kMinBoardSide = 10;
constexpr int kMaxBoardSide = 2000;

// A board file starts with this magic, written as an archive string: its length in one byte, then
// its characters.
constexpr std::string_view kBoardFileMagic = "Gridwick0000";
// Longest magic read: the magic is compared as text ending at its first zero byte, so a longer
// one may still match, but a stated length beyond this is a wrong magic without reading it. A
// stated length that the file cannot supply is an early end, however long.
constexpr std::uint64_t kMaxBoardFileMagicChars = 255;

// True when magic, the archive string read first from a file, is the board file's magic: compared
// as text, which ends at its first zero byte.
inline bool IsBoardFileMagic(const std::string& magic)
{
    return std::string_view(magic.c_str()) == kBoardFileMagic;
}

// True when head, the first bytes of a file (at least 1 + kBoardFileMagic.size() of them, or the
// whole file), may start a board file: it is empty, starts with the magic, or states a length in
// the archive's longer form (0xFF first), whose string may still be the magic followed by a zero
// byte. Such a file is opened as a board file, which reports whatever keeps it from opening.
inline bool MayStartBoardFile(std::string_view head)
{
    if (head.empty())
        return true;
    const auto first = static_cast<unsigned char>(head[0]);
    return first == 0xFF
        || (first == kBoardFileMagic.size() && head.substr(1, kBoardFileMagic.size()) == kBoardFileMagic);
}
