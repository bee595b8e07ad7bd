#pragma once

#include "board/PatternFormats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The pieces of text that every pattern reader takes apart the same way: blanks, numbers, lines
// and the comment that marks a whole-board copy. For the readers and writers of board/ only.

// Numbers in a pattern are taken up to this bound; anything larger lies outside every board
// anyway, so counts and coordinates never overflow.
constexpr std::int64_t kPatternNumberCap = std::int64_t{1} << 40;

// The comment that marks a copy of a whole board, before its size and generation.
constexpr std::string_view kWholeBoardMark = "Gridwick whole board ";

inline bool IsPatternBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline bool IsPatternDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline char LowerPatternChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// s without blanks and line ends at either end.
inline std::string_view TrimPatternText(std::string_view s)
{
    while (!s.empty() && (IsPatternBlank(s.front()) || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (IsPatternBlank(s.back()) || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

inline bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (LowerPatternChar(s[i]) != LowerPatternChar(prefix[i]))
            return false;
    return true;
}

// text without a UTF-8 byte order mark at its start.
inline std::string_view SkipByteOrderMark(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

// Splits text into lines at any line end: "\n", "\r\n" or a lone "\r".
class CPatternLines {
public:
    explicit CPatternLines(std::string_view text)
        : m_text(text)
    { }
    // The next line without its end; false after the last.
    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        const std::size_t end = m_text.find_first_of("\r\n", m_pos);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_pos, stop - m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        if (end != std::string_view::npos && m_text[end] == '\r' && m_pos < m_text.size()
            && m_text[m_pos] == '\n')
            ++m_pos;
        return true;
    }
    // The next line that holds something besides blanks and is no '#' comment, trimmed; false
    // after the last.
    bool NextContent(std::string_view& content)
    {
        std::string_view line;
        while (Next(line)) {
            content = TrimPatternText(line);
            if (!content.empty() && content.front() != '#')
                return true;
        }
        return false;
    }
    // Where the next line starts.
    std::size_t Position() const { return m_pos; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A whole signed number at the front of s, capped to +-kPatternNumberCap; s loses it. False when
// s does not start with one.
inline bool TakePatternNumber(std::string_view& s, std::int64_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || !IsPatternDigit(s[i]))
        return false;
    std::int64_t v = 0;
    for (; i < s.size() && IsPatternDigit(s[i]); ++i)
        v = std::min(v * 10 + (s[i] - '0'), kPatternNumberCap);
    value = negative ? -v : v;
    s.remove_prefix(i);
    return true;
}

// The comment "Gridwick whole board W x H, generation G" (blanks around it allowed) gives its
// three numbers; false for any other comment, or sizes outside the boards.
bool ParseWholeBoardMark(std::string_view comment, int& width, int& height, int& generation);

// "Gridwick whole board W x H, generation G".
std::string WholeBoardComment(int width, int height, int generation);

// Sets the rule of pattern from its spelling as written (grid suffix included), a part of the
// text read that pattern then refers to.
void SetPatternRule(CPattern& pattern, std::string_view written);
