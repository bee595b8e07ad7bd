/*
 * Guesses the format of pattern text: first from the text itself, by header lines and then by the
 * characters its lines use, and only when those fail from the file extension, with a .lif or .life
 * file split between the two Life formats by its first content line.
 */
#include "board/PatternFormats.h"
#include "board/PatternText.h"

#include <cstdint>
#include <string>

namespace {

bool LooksLikeRleHeader(std::string_view text)
{
    CPatternLines lines(text);
    std::string_view s;
    while (lines.NextContent(s)) {
        // Only the first content line is looked at: it must start with x or y followed, after
        // blanks, by '='.
        if (LowerPatternChar(s.front()) != 'x' && LowerPatternChar(s.front()) != 'y')
            return false;
        std::string_view rest = TrimPatternText(s.substr(1));
        return !rest.empty() && rest.front() == '=';
    }
    return false;
}

bool LooksLikePlaintext(std::string_view text)
{
    bool cells = false;
    CPatternLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        // Lines starting with '!' are skipped; every other character must be '.', 'O', '*' or a
        // blank, and at least one of the three marks is needed.
        if (!line.empty() && line.front() == '!')
            continue;
        for (const char c : line) {
            if (c == '.' || c == 'O' || c == '*')
                cells = true;
            else if (!IsPatternBlank(c))
                return false;
        }
    }
    return cells;
}

bool LooksLikeRleBody(std::string_view text)
{
    bool cells = false;
    CPatternLines lines(text);
    std::string_view s;
    while (lines.NextContent(s)) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            // A body is accepted only when a '!' ends it after at least one b, o or $; letters A
            // to X and p to y are allowed but do not count as cells.
            if (c == '!')
                return cells;
            if (c == 'b' || c == 'o' || c == '$')
                cells = true;
            else if (!IsPatternDigit(c) && !IsPatternBlank(c) && c != '.' && !(c >= 'A' && c <= 'X')
                && !(c >= 'p' && c <= 'y'))
                return false;
        }
    }
    return false;
}

} // namespace

std::optional<PatternFormat> DetectPatternFormat(std::string_view text, std::string_view extension)
{
    text = SkipByteOrderMark(text);
    // Only the first 64 characters, trimmed, are searched for a Life 1.06 or 1.05 header.
    const std::string_view head = TrimPatternText(text.substr(0, 64));
    if (StartsWithNoCase(head, "#Life 1.06"))
        return PatternFormat::Life106;
    if (StartsWithNoCase(head, "#Life 1.05"))
        return PatternFormat::Life105;
    // The checks run in order, so text that reads both as plaintext and as an RLE body is taken as
    // plaintext.
    if (LooksLikeRleHeader(text))
        return PatternFormat::Rle;
    if (LooksLikePlaintext(text))
        return PatternFormat::Plaintext;
    if (LooksLikeRleBody(text))
        return PatternFormat::Rle;

    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    std::string ext;
    for (const char c : extension)
        ext += LowerPatternChar(c);
    if (ext == "rle")
        return PatternFormat::Rle;
    if (ext == "cells")
        return PatternFormat::Plaintext;
    if (ext == "lif" || ext == "life") {
        // Without its header line: pairs of numbers are Life 1.06, rows of cells Life 1.05.
        CPatternLines lines(text);
        std::string_view s;
        std::int64_t n = 0;
        // A file with no content line is taken as Life 1.06.
        if (!lines.NextContent(s))
            return PatternFormat::Life106;
        return TakePatternNumber(s, n) ? PatternFormat::Life106 : PatternFormat::Life105;
    }
    return std::nullopt;
}
