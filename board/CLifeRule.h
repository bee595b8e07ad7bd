#pragma once

#include <optional>
#include <string>
#include <string_view>

// A two-state Life rule on the eight neighbours: the neighbour counts (0 to 8) at which a dead
// cell is born and those at which a live cell survives. Conway's rule is B3/S23.
class CLifeRule {
public:
    // Bit n of birth and survival stands for a count of n; bits above 8 are dropped.
    constexpr CLifeRule(unsigned birth, unsigned survival)
        : m_nBirth(birth & kCounts)
        , m_nSurvival(survival & kCounts)
    { }

    static constexpr CLifeRule Conway() { return CLifeRule(1u << 3, (1u << 2) | (1u << 3)); }

    bool IsConway() const { return *this == Conway(); }
    bool IsBorn(int count) const { return (m_nBirth >> count & 1u) != 0; }
    bool Survives(int count) const { return (m_nSurvival >> count & 1u) != 0; }
    unsigned Birth() const { return m_nBirth; }
    unsigned Survival() const { return m_nSurvival; }
    bool operator==(const CLifeRule&) const = default;

    // The rule a spelling names, blanks and case aside: "B3/S23", "B3S23", "S23/B3", "23/3"
    // (survival before birth), "Life", "Conway", "Conway's Life"; an empty spelling is Conway's.
    // A grid suffix (from a colon on) is not part of the rule. None for anything else, a named
    // rule of more states ("LifeHistory") included. Reads spelling in place, whatever its length.
    static std::optional<CLifeRule> Parse(std::string_view spelling);
    // "B3/S23": birth then survival counts in increasing order.
    std::string Format() const;

private:
    static constexpr unsigned kCounts = 0x1FF;
    unsigned m_nBirth;
    unsigned m_nSurvival;
};
