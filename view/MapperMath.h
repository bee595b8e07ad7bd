#pragma once

#include <cmath>
#include <limits>

// Conversions shared by the coordinate mappers. Degenerate sizes (a device or world extent of 0)
// make the mapping formulas divide by zero; these keep every conversion to a narrower type defined.

// Truncates toward zero into an int. NaN gives 0; values beyond the int range give its nearest end.
inline int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// base + trunc(v), as the mappers convert a world distance to a device coordinate; saturates at
// the int range instead of overflowing.
inline int OffsetTrunc(int base, double v)
{
    return TruncToInt(static_cast<double>(base) + std::trunc(v));
}

// A world distance along an axis in device pixels: perUnit pixels a world unit where that is set
// (above 0), else in proportion to the device size that the world extent spans. Multiplication
// comes before division.
inline double WorldToDevSpan(double world, int devSize, float extent, double perUnit)
{
    return perUnit > 0.0 ? world * perUnit : world * devSize / extent;
}

// The inverse: a device distance along an axis in world units.
inline double DevToWorldSpan(double dev, int devSize, float extent, double perUnit)
{
    return perUnit > 0.0 ? dev / perUnit : extent * dev / devSize;
}

// Rounds to float. A finite value beyond float's range becomes an infinity of its sign instead of
// an undefined conversion; NaN stays NaN.
inline float ToFloat(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax)
        return std::numeric_limits<float>::infinity();
    if (v < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Scroll-bar position 0..1000 for an offset within a scroll range; 0 when the range is 0 or NaN.
inline int ScrollPosFromOffset(double offset, double range)
{
    if (range == 0.0 || std::isnan(range))
        return 0;
    return TruncToInt(offset * 1000.0 / range);
}
