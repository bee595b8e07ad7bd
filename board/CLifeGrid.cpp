/*
 * Reads the grid suffix after a rule's colon: its first letter picks the shape, the rest may hold
 * only digits, ',', '+', '-', '*' and blanks, and the grid wraps when a shape other than the plane
 * has a non-zero size outside a shift.
 */
#include "board/CLifeGrid.h"

namespace {

bool IsGridBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimGrid(std::string_view s)
{
    while (!s.empty() && IsGridBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsGridBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<CLifeGrid> CLifeGrid::Parse(std::string_view rule)
{
    CLifeGrid grid;
    // Without a colon the result is the default plane with an empty spelling.
    const std::size_t colon = rule.find(':');
    if (colon == std::string_view::npos)
        return grid;
    const std::string_view suffix = TrimGrid(rule.substr(colon + 1));
    if (suffix.empty())
        return std::nullopt;
    switch (suffix.front()) {
    case 'P':
    case 'p':
        grid.m_shape = Shape::Plane;
        break;
    case 'T':
    case 't':
        grid.m_shape = Shape::Torus;
        break;
    case 'K':
    case 'k':
        grid.m_shape = Shape::KleinBottle;
        break;
    case 'C':
    case 'c':
        grid.m_shape = Shape::CrossSurface;
        break;
    case 'S':
    case 's':
        grid.m_shape = Shape::Sphere;
        break;
    default:
        return std::nullopt;
    }
    // One or two sizes, a size followed by a shift or a twist: digits, ',', '+', '-', '*'.
    bool anySize = false;
    bool inShift = false;
    for (const char c : suffix.substr(1)) {
        if (c >= '0' && c <= '9') {
            // Digits after '+' or '-' up to the next ',' are a shift and do not count: "T0+7,0"
            // does not wrap, "T0+7,20" does.
            anySize = anySize || (!inShift && c != '0');
        } else if (c == ',') {
            inShift = false;
        } else if (c == '+' || c == '-') {
            inShift = true;
        } else if (c != '*' && !IsGridBlank(c)) {
            return std::nullopt;
        }
    }
    // The spelling views the caller's text, so it stays valid only while that text lives.
    grid.m_spelling = suffix;
    grid.m_bWraps = grid.m_shape != Shape::Plane && anySize;
    return grid;
}
