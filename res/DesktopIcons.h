#pragma once

#include <cstdint>
#include <vector>

// Gridwick's icons for the desktop's icon theme, drawn from its icon resource (the glider of
// IDR_MAINFRAME) at the theme's usual sizes.

// An 8-bit RGBA picture, rows top to bottom, 4 bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The square sizes drawn, in pixels: 16, 32, 48, 64, 128 and 256. Each is a whole multiple of
// the 16- or 32-pixel resource icon, so that every pixel of the resource becomes a sharp square.
const std::vector<int>& DesktopIconSizes();

// The application icon: the resource icon scaled up by a whole factor, the 16-pixel picture for
// sizes that are odd multiples of 16, the 32-pixel one otherwise. An empty picture for a size
// not in DesktopIconSizes.
RgbaImage RenderApplicationIcon(int size);

// The board file icon: a white sheet with a folded corner and a grey outline on a transparent
// ground, holding the glider of the resource icon on its black board. An empty picture for a
// size not in DesktopIconSizes.
RgbaImage RenderBoardFileIcon(int size);
