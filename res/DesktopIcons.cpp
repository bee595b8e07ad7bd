#include "res/DesktopIcons.h"

#include "res/Resource.h"
#include "res/Resources.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kTransparent = 0x00000000u;
constexpr std::uint32_t kSheet = 0xFFFFFFFFu;
constexpr std::uint32_t kOutline = 0x808080FFu;
constexpr std::uint32_t kFold = 0xC0C0C0FFu;

bool IsDesktopIconSize(int size)
{
    const auto& sizes = DesktopIconSizes();
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

// A picture on a grid of unit squares, each colour 0xRRGGBBAA.
struct UnitGrid {
    int size;
    std::vector<std::uint32_t> units;

    explicit UnitGrid(int n)
        : size(n)
        , units(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), kTransparent)
    { }
    std::uint32_t& At(int x, int y) { return units[static_cast<std::size_t>(y * size + x)]; }
};

std::uint32_t Opaque(COLORREF color)
{
    return (static_cast<std::uint32_t>(GetRValue(color)) << 24)
        | (static_cast<std::uint32_t>(GetGValue(color)) << 16)
        | (static_cast<std::uint32_t>(GetBValue(color)) << 8) | 0xFFu;
}

// Copies a square part of the resource icon to the grid at (left, top).
void PutIcon(UnitGrid& grid, const PixelImage& icon, int from, int count, int left, int top)
{
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < count; ++x)
            grid.At(left + x, top + y) = Opaque(icon.ColorAt(from + x, from + y));
}

// Each unit of the grid becomes a square of size / grid.size pixels.
RgbaImage Scale(const UnitGrid& grid, int size)
{
    const int factor = size / grid.size;
    RgbaImage image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t unit
                = grid.units[static_cast<std::size_t>((y / factor) * grid.size + x / factor)];
            std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(unit >> 24);
            pixel[1] = static_cast<std::uint8_t>(unit >> 16);
            pixel[2] = static_cast<std::uint8_t>(unit >> 8);
            pixel[3] = static_cast<std::uint8_t>(unit);
        }
    }
    return image;
}

// The grid of the resource icon to draw from: 16 units for odd multiples of 16, else 32.
int GridSizeFor(int size)
{
    return size % 32 == 0 ? 32 : 16;
}

} // namespace

const std::vector<int>& DesktopIconSizes()
{
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
    return sizes;
}

RgbaImage RenderApplicationIcon(int size)
{
    if (!IsDesktopIconSize(size))
        return {};
    const int n = GridSizeFor(size);
    const PixelImage* icon = FindIcon(IDR_MAINFRAME, n);
    if (icon == nullptr)
        return {};
    UnitGrid grid(n);
    PutIcon(grid, *icon, 0, n, 0, 0);
    return Scale(grid, size);
}

RgbaImage RenderBoardFileIcon(int size)
{
    if (!IsDesktopIconSize(size))
        return {};
    const int n = GridSizeFor(size);
    const PixelImage* icon = FindIcon(IDR_MAINFRAME, 16);
    if (icon == nullptr)
        return {};

    // The sheet: columns n/8 to n - n/8 - 1 over all rows, its top right corner folded down
    // into a grey flap; outlines grey.
    UnitGrid grid(n);
    const int left = n / 8;
    const int right = n - n / 8 - 1;
    const int fold = n / 4;
    const int foldLeft = right - fold;
    for (int y = 0; y < n; ++y) {
        for (int x = left; x <= right; ++x) {
            const int diagonal = x - foldLeft; // the cut runs through (foldLeft, 0) and (right, fold)
            if (x > foldLeft && y < diagonal)
                continue;
            const bool inFlap = x >= foldLeft && y <= fold;
            const bool flapEdge = inFlap && (x == foldLeft || y == fold || y == diagonal);
            const bool sheetEdge = x == left || y == n - 1 || (y == 0 && x <= foldLeft) || x == right;
            grid.At(x, y) = (flapEdge || sheetEdge) ? kOutline : inFlap ? kFold : kSheet;
        }
    }

    // The board: the glider of the small icon, the whole 16-unit picture's middle half on the
    // 16-unit sheet, its whole middle on the 32-unit one.
    if (n == 32)
        PutIcon(grid, *icon, 2, 12, 10, 12);
    else
        PutIcon(grid, *icon, 3, 10, 3, 5);
    return Scale(grid, size);
}
