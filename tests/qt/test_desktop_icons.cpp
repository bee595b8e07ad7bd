// The hicolor icons as the desktop reads them: PNG files that an independent decoder (Qt's)
// reads back to the pictures drawn from the icon resource.
#include "app/DesktopRegistration.h"
#include "platform/system/PngEncoder.h"
#include "res/DesktopIcons.h"
#include "res/Resource.h"
#include "res/Resources.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Decodes PNG bytes with Qt's own reader; bytes Qt cannot read give a null image, which the tests
// check before using it.
QImage Decode(const std::string& png)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

// Makes a resource colour an opaque QRgb, alpha 255, so a rendered pixel matches only when it has
// the same colour and is fully opaque.
QRgb ResourceColor(const PixelImage& icon, int x, int y)
{
    const COLORREF c = icon.ColorAt(x, y);
    return qRgba(GetRValue(c), GetGValue(c), GetBValue(c), 255);
}

TEST(DesktopIcons, EveryIconFileDecodesToItsSize)
{
    const auto files = GridwickIconFiles();
    // Two files are expected for each size in DesktopIconSizes.
    ASSERT_EQ(files.size(), 2 * DesktopIconSizes().size());
    for (const CXdgFile& file : files) {
        SCOPED_TRACE(file.m_strPath);
        const QImage image = Decode(file.m_strContent);
        ASSERT_FALSE(image.isNull());
        const int size = image.width();
        EXPECT_EQ(image.height(), size);
        // The path must hold a folder named after the decoded size: a 48-pixel image needs
        // "/48x48/" somewhere in it.
        EXPECT_NE(file.m_strPath.find("/" + std::to_string(size) + "x" + std::to_string(size) + "/"),
            std::string::npos);
    }
}

TEST(DesktopIcons, ApplicationIconIsTheResourceIconScaledByAWholeFactor)
{
    for (const int size : DesktopIconSizes()) {
        SCOPED_TRACE(size);
        // Sizes divisible by 32 scale the 32-pixel resource icon and others the 16-pixel one: 64
        // is 32 doubled, 48 is 16 tripled.
        const int n = size % 32 == 0 ? 32 : 16;
        const PixelImage* icon = FindIcon(IDR_MAINFRAME, n);
        ASSERT_NE(icon, nullptr);
        const RgbaImage drawn = RenderApplicationIcon(size);
        const QImage image = Decode(EncodePng(drawn.width, drawn.height, drawn.pixels))
                                 .convertToFormat(QImage::Format_ARGB32);
        int mismatches = 0;
        // Each pixel samples the resource icon by nearest neighbour with integer division: at size
        // 48 with n 16, x 0 to 2 all read resource column 0 and x 3 reads column 1.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                mismatches += image.pixel(x, y) != ResourceColor(*icon, x * n / size, y * n / size);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(DesktopIcons, BoardIconIsASheetOnATransparentGroundHoldingTheGlider)
{
    for (const int size : DesktopIconSizes()) {
        SCOPED_TRACE(size);
        const RgbaImage drawn = RenderBoardFileIcon(size);
        const QImage image = Decode(EncodePng(drawn.width, drawn.height, drawn.pixels))
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), size);
        // The points are fractions of the size, so the same checks hold at every size.
        EXPECT_EQ(qAlpha(image.pixel(0, size / 2)), 0) << "left of the sheet";
        EXPECT_EQ(qAlpha(image.pixel(size - 1, 0)), 0) << "the folded corner";
        EXPECT_EQ(image.pixel(size / 4, size / 8), qRgb(255, 255, 255)) << "the sheet";
        int red = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                red += image.pixel(x, y) == qRgb(255, 0, 0);
        // The glider's five cells of 2 x 2 units of the small icon.
        const int unit = size / (size % 32 == 0 ? 32 : 16);
        // For size 64 the unit is 2, so 5 × 4 × 2 × 2 = 80 red pixels are expected.
        EXPECT_EQ(red, 5 * 4 * unit * unit);
    }
    // A size outside the drawn set, 24 here, yields an empty pixel buffer.
    EXPECT_TRUE(RenderBoardFileIcon(24).pixels.empty()) << "not one of the theme's sizes drawn";
}

} // namespace
