#pragma once

#include <cstdlib>

// Visits the pixels of a one-pixel line from (x0, y0) towards (x1, y1) in drawing order, the
// end pixel excluded, the way a line with the default pen covers them (Bresenham, with steps
// along the major axis).
template <class Visit> void ForEachLinePixel(int x0, int y0, int x1, int y1, Visit visit)
{
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    if (dx >= dy) {
        int err = dx / 2;
        int y = y0;
        for (int x = x0, i = 0; i < dx; x += sx, ++i) {
            visit(x, y);
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        int err = dy / 2;
        int x = x0;
        for (int y = y0, i = 0; i < dy; y += sy, ++i) {
            visit(x, y);
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}
