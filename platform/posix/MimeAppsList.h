#pragma once

#include <string>
#include <vector>

// The text of a mimeapps.list and the edits of a type's default association in its
// [Default Applications] group. An edit changes the type's line alone (adding the line, or the
// group, when missing): every other line stays byte for byte as the user wrote it, its line end
// ("\n" or "\r\n") included, and a last line without a line end stays without one.
class CMimeAppsList {
public:
    explicit CMimeAppsList(const std::string& text);

    // The desktop entries that the type's default names, in order.
    std::vector<std::string> Defaults(const std::string& mimeType) const;
    // Puts ids in front of the type's default, before whatever it named already.
    void AddDefault(const std::string& mimeType, const std::vector<std::string>& ids);
    // Takes desktopId out of the type's default, and preferredId with it when that stands just
    // before it, as written, so that the rest of the value stays as the user wrote it. A line left
    // empty goes, and its group with it when the group is last and nothing but blank lines is left
    // in it. False, changing nothing, when the default does not name desktopId.
    bool RemoveDefault(
        const std::string& mimeType, const std::string& desktopId, const std::string& preferredId);

    bool IsEmpty() const { return m_lines.empty(); }
    std::string Text() const;

private:
    // Each line with its own line end, or none for a last line without one.
    std::vector<std::string> m_lines;
};

// The lines of a text, each with its own line end ("\n", "\r\n", or none for a last line without
// one), so that joining them gives the text back byte for byte.
std::vector<std::string> SplitLinesKeepingEnds(const std::string& text);
// The text without the blanks (space, tab, CR, LF) at either end.
std::string TrimBlanks(const std::string& text);
