/*
 * Splits a mimeapps.list text into lines that keep their own line ends, and edits one type's entry
 * in the "[Default Applications]" group by rewriting, adding or removing only that line.
 * FindDefaultLine scans the lines once per call and gives the first default group header and the
 * first line for the type. Defaults, AddDefault and RemoveDefault work from that result, and each
 * derives the line end it writes from the neighbouring lines. Text joins the lines back, so
 * untouched lines come out exactly as they were read.
 */
#include "platform/posix/MimeAppsList.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr const char* kDefaultGroup = "[Default Applications]";

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line;
    return text;
}

bool HasLineEnd(const std::string& line)
{
    return !line.empty() && line.back() == '\n';
}

// The line end of a line, or "" for none.
std::string LineEnd(const std::string& line)
{
    if (!HasLineEnd(line))
        return {};
    // A line of "x\r\n" gives "\r\n" and a line of "x\n" gives "\n". A lone "\r" without "\n" was
    // never split off as a line end, so it counts as text.
    return line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
}

// The text's own line end: that of its first line, "\n" when it has none.
std::string TextLineEnd(const std::vector<std::string>& lines)
{
    return lines.empty() || LineEnd(lines.front()).empty() ? "\n" : LineEnd(lines.front());
}

std::vector<std::string> SplitList(const std::string& value)
{
    std::vector<std::string> items;
    std::string item;
    for (const char c : value) {
        if (c == ';') {
            // Blank or space-only items between semicolons are dropped, so "a; ;b" gives {"a",
            // "b"}.
            if (!TrimBlanks(item).empty())
                items.push_back(TrimBlanks(item));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!TrimBlanks(item).empty())
        items.push_back(TrimBlanks(item));
    return items;
}

std::string JoinList(const std::vector<std::string>& items)
{
    std::string value;
    // Every item gets a trailing ';', so {"a", "b"} gives "a;b;". An empty list gives "".
    for (const auto& item : items)
        value += item + ";";
    return value;
}

bool IsGroupHeader(const std::string& line)
{
    const std::string text = TrimBlanks(line);
    return !text.empty() && text.front() == '[';
}

// Where the type's line of the default group is: the group header's index (or -1), the line's
// index (or -1) and its value.
struct DefaultLine {
    int group = -1;
    int line = -1;
    std::string value;
};

DefaultLine FindDefaultLine(const std::vector<std::string>& lines, const std::string& mimeType)
{
    DefaultLine found;
    bool inGroup = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string line = TrimBlanks(lines[static_cast<std::size_t>(i)]);
        if (IsGroupHeader(line)) {
            // Any header other than the default group ends the search inside it. A later repeat of
            // the default header reopens the search, but found.group keeps the first header.
            inGroup = line == kDefaultGroup;
            if (inGroup && found.group < 0)
                found.group = i;
            continue;
        }
        const auto equals = line.find('=');
        // Only the first match counts, and key and value are compared after trimming. For example,
        // " text/plain = a;b " gives the value "a;b".
        if (inGroup && found.line < 0 && equals != std::string::npos
            && TrimBlanks(line.substr(0, equals)) == mimeType) {
            found.line = i;
            found.value = TrimBlanks(line.substr(equals + 1));
        }
    }
    return found;
}

} // namespace

std::vector<std::string> SplitLinesKeepingEnds(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splitting on '\n' alone keeps a "\r\n" pair inside its line. Empty text gives no lines, and
    // a text ending in '\n' adds no empty last line.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // last is never npos here, because a non-blank character was found at first.
    return text.substr(first, last - first + 1);
}

CMimeAppsList::CMimeAppsList(const std::string& text)
    : m_lines(SplitLinesKeepingEnds(text))
{ }

std::string CMimeAppsList::Text() const
{
    return JoinLines(m_lines);
}

std::vector<std::string> CMimeAppsList::Defaults(const std::string& mimeType) const
{
    const DefaultLine found = FindDefaultLine(m_lines, mimeType);
    return found.line < 0 ? std::vector<std::string>{} : SplitList(found.value);
}

void CMimeAppsList::AddDefault(const std::string& mimeType, const std::vector<std::string>& ids)
{
    const DefaultLine found = FindDefaultLine(m_lines, mimeType);
    const std::string eol = TextLineEnd(m_lines);
    // The new ids go in front of whatever the line held. With ids {"a.desktop"} and an existing
    // value "b.desktop;", the line becomes "type=a.desktop;b.desktop;", and it keeps its own line
    // end.
    const std::string ourLine = mimeType + "=" + JoinList(ids);
    if (found.line >= 0) {
        std::string& line = m_lines[static_cast<std::size_t>(found.line)];
        line = ourLine + found.value + LineEnd(line);
    } else if (found.group >= 0) {
        std::string& header = m_lines[static_cast<std::size_t>(found.group)];
        // When the header is the last line and has no line end, it takes one and the new line
        // becomes the endless last line instead.
        const bool endless = !HasLineEnd(header);
        if (endless)
            header += eol;
        m_lines.insert(m_lines.begin() + found.group + 1, endless ? ourLine : ourLine + eol);
    } else {
        // A last line without a line end stays the last one without.
        const bool endless = !m_lines.empty() && !HasLineEnd(m_lines.back());
        if (endless)
            m_lines.back() += eol;
        m_lines.push_back(kDefaultGroup + eol);
        m_lines.push_back(endless ? ourLine : ourLine + eol);
    }
}

bool CMimeAppsList::RemoveDefault(
    const std::string& mimeType, const std::string& desktopId, const std::string& preferredId)
{
    const DefaultLine found = FindDefaultLine(m_lines, mimeType);
    std::vector<std::string> items = SplitList(found.value);
    const auto ours = std::find(items.begin(), items.end(), desktopId);
    if (ours == items.end())
        return false;
    // With items {pref, ours, x}, first points at pref, so both go. If ours is first in the list,
    // only ours goes.
    const auto first = ours != items.begin() && *(ours - 1) == preferredId ? ours - 1 : ours;
    // Our part goes as it was written, so that the rest of the value stays as the user wrote it.
    const std::string ourPart = JoinList(std::vector<std::string>(first, ours + 1));
    std::string value = found.value;
    // The ';' check keeps "b;" from matching inside "ab;". When the part is not found as written,
    // such as ours being last without a trailing ';' in "a;ours", the value is rebuilt from the
    // remaining items.
    const auto at = value.find(ourPart);
    items.erase(first, ours + 1);
    if (at != std::string::npos && (at == 0 || value[at - 1] == ';'))
        value.erase(at, ourPart.size());
    else
        value = JoinList(items);
    auto eraseLines = [this](std::size_t from, std::size_t to) {
        // eraseLines must see the old last line before it is erased, because that line's missing
        // end is what gets copied onto the new last line.
        const bool endlessTail = to == m_lines.size() && !HasLineEnd(m_lines[to - 1]);
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(from),
            m_lines.begin() + static_cast<std::ptrdiff_t>(to));
        // The line that is last now ends as the last one did.
        if (endlessTail && !m_lines.empty())
            m_lines.back().resize(m_lines.back().size() - LineEnd(m_lines.back()).size());
    };
    // found.line is not -1 here, because the type was found among the items and the items come
    // only from a found line.
    const auto lineIndex = static_cast<std::size_t>(found.line);
    if (!items.empty()) {
        std::string& line = m_lines[lineIndex];
        line = mimeType + "=" + value + LineEnd(line);
    } else {
        eraseLines(lineIndex, lineIndex + 1);
        // The group goes with our line when it is the last one and nothing else is left in it.
        const auto group = static_cast<std::size_t>(found.group);
        bool emptyTail = true;
        for (std::size_t i = group + 1; i < m_lines.size(); ++i)
            emptyTail = emptyTail && TrimBlanks(m_lines[i]).empty();
        // The header and any trailing blank lines below it are erased together.
        if (emptyTail)
            eraseLines(group, m_lines.size());
    }
    return true;
}
