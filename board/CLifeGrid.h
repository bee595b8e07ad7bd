#pragma once

#include <optional>
#include <string_view>

// The grid that a rule's suffix names, the way Life programs write a bounded or wrapped universe
// after the rule: "B3/S23:T72,48" is a torus of 72 x 48 cells, "P" a bounded plane, "K" a Klein
// bottle, "C" a cross-surface, "S" a sphere; one or two sizes (0 for unbounded), a shift on a
// torus ("T30+7,20") and a twist on a Klein bottle ("K40*,20").
class CLifeGrid {
public:
    enum class Shape { Plane, Torus, KleinBottle, CrossSurface, Sphere };

    // The grid of rule as written ("B3/S23:T72,48", or the suffix alone after its colon); a
    // plane without a suffix. None when the suffix names no grid.
    static std::optional<CLifeGrid> Parse(std::string_view rule);

    Shape GetShape() const { return m_shape; }
    // The suffix as written, without its colon ("T72,48"); a part of the text parsed. Empty
    // without one.
    std::string_view GetSpelling() const { return m_spelling; }
    // Whether cells leaving one edge come back at another: every shape but the plane, unless all
    // its sizes are 0 (an unbounded plane).
    bool Wraps() const { return m_bWraps; }

private:
    Shape m_shape = Shape::Plane;
    std::string_view m_spelling;
    bool m_bWraps = false;
};
