#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes an 8-bit RGBA picture, rows top to bottom, 4 bytes a pixel, as a PNG file image:
// with a palette (and its transparency) when the picture has at most 256 colours, as RGBA
// otherwise. The data is stored uncompressed (deflate's stored blocks): the pictures are icons
// of a few colours, and no compression library is needed. Answers an empty string when the sizes do not match
// rgba.size() or are not positive.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
