/*
 * Turns resource pictures, which hold palette indices, into Qt images and icons.
 * PixelImageToQImage maps each index through PaletteColor into an ARGB image, leaving one chosen
 * index transparent. ResourceIcon gathers the 16- and 32-pixel versions that FindIcon has.
 * PixelPerfectIcon fills an icon with nearest-neighbour enlargements, one for each quarter step
 * from 4/4 to 16/4.
 */
#include "app/qt/ResourceImages.h"

#include <QPixmap>

QImage PixelImageToQImage(const PixelImage& image, int transparentIndex, int left, int width)
{
    // A negative width takes every column from left to the right edge.
    if (width < 0)
        width = image.width - left;
    QImage result(width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = image.IndexAt(left + x, y);
            if (index == transparentIndex) {
                result.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            const COLORREF colour = PaletteColor(index);
            result.setPixel(x, y, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        }
    }
    return result;
}

QIcon PixelPerfectIcon(const QImage& picture)
{
    QIcon icon;
    // The icon answers a request with the pixmap of exactly the size asked for when it has one;
    // only then does Qt not scale it smoothly.
    for (int quarters = 4; quarters <= 16; ++quarters) {
        // Rounds each quarter step to the nearest pixel: a 16-pixel picture at quarters 5 gives
        // (80 + 2) / 4 = 20.
        const QSize size((picture.width() * quarters + 2) / 4, (picture.height() * quarters + 2) / 4);
        icon.addPixmap(
            QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    return icon;
}

QIcon ResourceIcon(int id)
{
    QIcon icon;
    for (int size : {16, 32}) {
        if (const PixelImage* image = FindIcon(id, size))
            icon.addPixmap(QPixmap::fromImage(PixelImageToQImage(*image)));
    }
    return icon;
}
