#include "app/qt/ResourceImages.h"

#include <QPixmap>

QImage PixelImageToQImage(const PixelImage& image, int transparentIndex, int left, int width)
{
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

QIcon ResourceIcon(int id)
{
    QIcon icon;
    for (int size : {16, 32}) {
        if (const PixelImage* image = FindIcon(id, size))
            icon.addPixmap(QPixmap::fromImage(PixelImageToQImage(*image)));
    }
    return icon;
}
