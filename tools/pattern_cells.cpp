// Opens each pattern file named on the command line as Gridwick does (compressed or not, format
// by contents then extension) and prints one line per file, tab-separated: the file as named, the
// width and height of its live cells' extent, the number of cells in any state but 0, and the rule
// as written (B3/S23 where the file names none). A file that does not open as a pattern gets, in
// place of the three numbers, why: "too large", "damaged", "not a pattern" or "board file".
// Exit status 0 when every file was read, 1 otherwise, 2 for a wrong call.

#include "board/PatternFile.h"
#include "board/PatternFormats.h"
#include "platform/posix/PosixFileSystem.h"

#include <cstdio>
#include <string>

namespace {

void PrintRow(const std::string& path, const std::string& numbers, std::string_view rule)
{
    const std::string row = path + "\t" + numbers + "\t" + std::string(rule) + "\n";
    std::fwrite(row.data(), 1, row.size(), stdout);
}

// Reads path and prints its row; false when it was not read as a pattern.
bool Survey(const std::string& path)
{
    std::string text;
    bool gzip = false;
    switch (ReadPatternFileText(path, text, &gzip)) {
    case PatternFileRead::Board:
        PrintRow(path, "board file\t\t", {});
        return false;
    case PatternFileRead::TooLarge:
        PrintRow(path, "too large\t\t", {});
        return false;
    case PatternFileRead::Damaged:
        PrintRow(path, "damaged\t\t", {});
        return false;
    case PatternFileRead::Text:
        break;
    }
    CPattern pattern;
    const PatternError error = ReadPatternText(text, PatternExtensionOf(path), pattern);
    const std::string_view rule = pattern.m_rule.empty() ? std::string_view("B3/S23") : pattern.m_rule;
    switch (error) {
    case PatternError::None:
        break;
    case PatternError::TooLarge:
        PrintRow(path, "too large\t\t", rule);
        return false;
    case PatternError::Damaged:
        PrintRow(path, "damaged\t\t", rule);
        return false;
    case PatternError::NotPattern:
        PrintRow(path, "not a pattern\t\t", {});
        return false;
    }
    int left = pattern.m_nWidth;
    int right = -1;
    int top = pattern.m_nHeight;
    int bottom = -1;
    long long live = 0;
    for (int y = 0; y < pattern.m_nHeight; ++y)
        for (int x = 0; x < pattern.m_nWidth; ++x)
            if (pattern.At(x, y) != 0) {
                ++live;
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y > bottom ? y : bottom;
            }
    const int width = live == 0 ? 0 : right - left + 1;
    const int height = live == 0 ? 0 : bottom - top + 1;
    PrintRow(path, std::to_string(width) + "\t" + std::to_string(height) + "\t" + std::to_string(live), rule);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s PATTERN-FILE...\n", argv[0]);
        return 2;
    }
    CPosixFileSystem files;
    AfxFileSystemHook() = &files;
    bool all = true;
    for (int i = 1; i < argc; ++i)
        all = Survey(argv[i]) && all;
    AfxFileSystemHook() = nullptr;
    return all ? 0 : 1;
}
