#pragma once

#include "res/Resources.h"

#include <QIcon>
#include <QImage>

// A resource picture as an image; pixels of colour index transparentIndex (none when -1) are
// left transparent.
QImage PixelImageToQImage(const PixelImage& image, int transparentIndex = -1, int left = 0, int width = -1);

// The icon with that resource id in both its sizes; a null icon when there is none.
QIcon ResourceIcon(int id);

// A small picture as an icon that stays sharp at every scale: enlarged pixel for pixel, each
// pixel of the picture becoming the same whole number of screen pixels at 200 % and 300 %, and
// at the scales between every screen pixel taking the picture's pixel under it, so that edges
// stay hard where smooth scaling would blur them. Covers 100 % to 400 % in steps of 25 %.
QIcon PixelPerfectIcon(const QImage& picture);
