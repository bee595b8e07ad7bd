/*
 * Turns rule text into birth and survival bit masks and back: Parse drops any grid suffix, accepts
 * the names of Conway's rule, then reads each digit into whichever mask the letters or slash
 * select; Format writes the masks back in B/S form.
 */
#include "board/CLifeRule.h"

namespace {

bool IsRuleBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char LowerRuleChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether spelling, blanks and case aside, is name.
bool SpellsName(std::string_view spelling, std::string_view name)
{
    std::size_t at = 0;
    // Blanks are skipped and letters lowered, so "Conway's Life" matches "conway'slife"; name must
    // be given in lower case.
    for (const char c : spelling) {
        if (IsRuleBlank(c))
            continue;
        if (at >= name.size() || LowerRuleChar(c) != name[at])
            return false;
        ++at;
    }
    return at == name.size();
}

} // namespace

std::optional<CLifeRule> CLifeRule::Parse(std::string_view spelling)
{
    spelling = spelling.substr(0, spelling.find(':'));
    bool empty = true;
    for (const char c : spelling)
        empty = empty && IsRuleBlank(c);
    if (empty || SpellsName(spelling, "life") || SpellsName(spelling, "conway")
        || SpellsName(spelling, "conway'slife"))
        return Conway();

    // Birth and survival digits, in the B/S or S/B spelling, or S/B without letters.
    unsigned birth = 0;
    unsigned survival = 0;
    unsigned* current = nullptr;
    bool first = true;
    bool lettered = false;
    int part = 0;
    for (const char raw : spelling) {
        if (IsRuleBlank(raw))
            continue;
        const char c = LowerRuleChar(raw);
        // The first non-blank character fixes the spelling: a leading 'b' or 's' means lettered,
        // anything else the unlettered survival-first form.
        if (first)
            lettered = c == 'b' || c == 's';
        first = false;
        if (c == 'b' && lettered)
            current = &birth;
        else if (c == 's' && lettered)
            current = &survival;
        else if (c == '/') {
            ++part;
            // Unlettered, digits before the slash are survival and after it birth: "23/3" gives
            // survival bits 2 and 3 and birth bit 3.
            if (!lettered)
                current = part == 1 ? &birth : nullptr;
        } else if (c >= '0' && c <= '8') {
            if (!lettered && part == 0)
                current = &survival;
            // A digit with no mask selected, as after a second unlettered slash, makes the whole
            // spelling none.
            if (current == nullptr)
                return std::nullopt;
            *current |= 1u << (c - '0');
        } else {
            return std::nullopt;
        }
    }
    if (part > 1)
        return std::nullopt;
    return CLifeRule(birth, survival);
}

std::string CLifeRule::Format() const
{
    std::string text = "B";
    // Conway's rule formats as "B3/S23"; a rule with no counts at all gives "B/S".
    for (int n = 0; n <= 8; ++n)
        if (IsBorn(n))
            text += static_cast<char>('0' + n);
    text += "/S";
    for (int n = 0; n <= 8; ++n)
        if (Survives(n))
            text += static_cast<char>('0' + n);
    return text;
}
