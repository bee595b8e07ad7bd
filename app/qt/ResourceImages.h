#pragma once

#include "res/Resources.h"

#include <QIcon>
#include <QImage>

// A resource picture as an image; pixels of colour index transparentIndex (none when -1) are
// left transparent.
QImage PixelImageToQImage(const PixelImage& image, int transparentIndex = -1, int left = 0, int width = -1);

// The icon with that resource id in both its sizes; a null icon when there is none.
QIcon ResourceIcon(int id);
