/*
 * Builds the program's pictures from text. Each picture is a list of rows with one lowercase
 * hexadecimal digit per pixel; PixelImage::IndexAt turns a digit into a palette index and
 * PaletteColor turns that into a colour. FindToolBar joins the button pictures side by side into
 * one bitmap and pairs it with the button command list, while FindIcon serves a 32-pixel and a
 * 16-pixel icon. Each resource is built once, on the first call, in a function-local static and
 * handed out by pointer, so the pointers stay valid until the program ends.
 */
#include "res/Resources.h"

#include "res/Resource.h"

#include <array>
#include <iterator>

namespace {

// Every picture row must have exactly kButtonWidth characters, and kButtonHeight fixes how many
// rows each picture in the table holds.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

// The tool bar's pictures in button order: '7' is the button face, '0' black, '8' dark grey,
// 'f' white, 'b' yellow, '3' dark yellow, 'a' green.
const char* const kToolBarImages[][kButtonHeight] = {
    // A blank page with a folded corner.
    {
        "7777777777777777",
        "7770000000077777",
        "7770ffffff0f0777",
        "7770ffffff0ff077",
        "7770ffffff000007",
        "7770ffffffffff07",
        "7770ffffffffff07",
        "7770ffffffffff07",
        "7770ffffffffff07",
        "7770ffffffffff07",
        "7770ffffffffff07",
        "7770ffffffffff07",
        "7770ffffffffff07",
        "7770000000000007",
        "7777777777777777",
    },
    // A yellow folder opening towards the viewer.
    {
        "7777777777777777",
        "7777777777777777",
        "7777777777777777",
        "7000007777777777",
        "70bfbf0000000777",
        "70fbfbfbfbfb0777",
        "70bfbfbfbfbf0777",
        "70fbfbfbfbfb0777",
        "70bfbf0000000000",
        "70fbf03333333330",
        "70bf033333333307",
        "70f0333333333077",
        "7003333333330777",
        "7000000000000777",
        "7777777777777777",
    },
    // A floppy disk.
    {
        "7777777777777777",
        "7000000000000007",
        "7033ffffffff3307",
        "7033ffffffff3307",
        "7033ffffffff3307",
        "7033ffffffff3307",
        "7033333333333307",
        "7033333333333307",
        "7033077777703307",
        "7033077007703307",
        "7033077007703307",
        "7033077777703307",
        "7033333333333307",
        "7000000000000007",
        "7777777777777777",
    },
    // A black triangle pointing right: one step.
    {
        "7777777777777777",
        "7777777777777777",
        "7777707777777777",
        "7777700777777777",
        "7777700077777777",
        "7777700007777777",
        "7777700000777777",
        "7777700000077777",
        "7777700000777777",
        "7777700007777777",
        "7777700077777777",
        "7777700777777777",
        "7777707777777777",
        "7777777777777777",
        "7777777777777777",
    },
    // Two grey triangles pointing right: running on.
    {
        "7777777777777777",
        "7777777777777777",
        "7787777787777777",
        "7788777788777777",
        "7788877788877777",
        "7788887788887777",
        "7788888788888777",
        "7788888888888877",
        "7788888788888777",
        "7788887788887777",
        "7788877788877777",
        "7788777788777777",
        "7787777787777777",
        "7777777777777777",
        "7777777777777777",
    },
    // A black square.
    {
        "7777777777777777",
        "7777777777777777",
        "7777777777777777",
        "7770000000000777",
        "7770000000000777",
        "7770000000000777",
        "7770000000000777",
        "7770000000000777",
        "7770000000000777",
        "7770000000000777",
        "7770000000000777",
        "7770000000000777",
        "7777777777777777",
        "7777777777777777",
        "7777777777777777",
    },
    // A printer with a sheet in it.
    {
        "7777777777777777",
        "7777000000000777",
        "77770fffffff0777",
        "77770fffffff0777",
        "77770fffffff0777",
        "7000000000000007",
        "7077777777777707",
        "7077777777777a07",
        "7077777777777707",
        "7000000000000007",
        "77770fffffff0777",
        "7777000000000777",
        "7777777777777777",
        "7777777777777777",
        "7777777777777777",
    },
    // A yellow question mark.
    {
        "7777777777777777",
        "7777700000777777",
        "77770bbbbb077777",
        "7770bb000bb07777",
        "7770bb0770bb0777",
        "77770077770bb077",
        "7777777770bb0777",
        "777777770bb07777",
        "77777770bb077777",
        "77777770bb077777",
        "7777777700777777",
        "77777770bb077777",
        "77777770bb077777",
        "7777777700777777",
        "7777777777777777",
    },
};

// A glider of red cells on black.
const char* const kIcon32[32] = {
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000009999900000000000000",
    "00000000000009999900000000000000",
    "00000000000009999900000000000000",
    "00000000000009999900000000000000",
    "00000000000009999900000000000000",
    "00000000000000000000000000000000",
    "00000000000000000009999900000000",
    "00000000000000000009999900000000",
    "00000000000000000009999900000000",
    "00000000000000000009999900000000",
    "00000000000000000009999900000000",
    "00000000000000000000000000000000",
    "00000009999909999909999900000000",
    "00000009999909999909999900000000",
    "00000009999909999909999900000000",
    "00000009999909999909999900000000",
    "00000009999909999909999900000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
    "00000000000000000000000000000000",
};

// The 16-pixel icon, written with the same digits as kIcon32; FindIcon gives it out for size 16.
const char* const kIcon16[16] = {
    "0000000000000000",
    "0000000000000000",
    "0000000000000000",
    "0000000000000000",
    "0000000990000000",
    "0000000990000000",
    "0000000000000000",
    "0000000000990000",
    "0000000000990000",
    "0000000000000000",
    "0000990990990000",
    "0000990990990000",
    "0000000000000000",
    "0000000000000000",
    "0000000000000000",
    "0000000000000000",
};

// Copies height row pointers into strings, so rows must hold that many entries. width is stored as
// given and is not compared with the rows' lengths.
PixelImage MakeImage(const char* const* rows, int width, int height)
{
    PixelImage image{width, height, {}};
    image.rows.assign(rows, rows + height);
    return image;
}

// The eight pictures side by side, as one bitmap.
PixelImage MakeToolBarBitmap()
{
    // std::size of the outer array counts the pictures: eight here, so the bitmap is 16 * 8 = 128
    // pixels wide.
    constexpr int count = static_cast<int>(std::size(kToolBarImages));
    // Rows start empty, and each gains one picture's row in table order, so picture i fills
    // columns 16 * i to 16 * i + 15.
    PixelImage bitmap{kButtonWidth * count, kButtonHeight, std::vector<std::string>(kButtonHeight)};
    for (int y = 0; y < kButtonHeight; ++y) {
        for (const auto& image : kToolBarImages)
            bitmap.rows[y] += image[y];
    }
    return bitmap;
}

} // namespace

// Digits '0' to '9' give 0 to 9, and 'a' to 'f' give 10 to 15: 'b' gives 'b' - 'a' + 10 = 11. x
// and y must lie inside the picture.
int PixelImage::IndexAt(int x, int y) const
{
    const char c = rows[y][x];
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

COLORREF PixelImage::ColorAt(int x, int y) const
{
    return PaletteColor(IndexAt(x, y));
}

// Index 0 is black and 15 is white, matching the '0' and 'f' of the pictures. The mask below maps
// any index into 0 to 15, so 17 gives entry 1.
COLORREF PaletteColor(int index)
{
    static constexpr std::array<COLORREF, 16> palette = {
        RGB(0, 0, 0),
        RGB(128, 0, 0),
        RGB(0, 128, 0),
        RGB(128, 128, 0),
        RGB(0, 0, 128),
        RGB(128, 0, 128),
        RGB(0, 128, 128),
        RGB(192, 192, 192),
        RGB(128, 128, 128),
        RGB(255, 0, 0),
        RGB(0, 255, 0),
        RGB(255, 255, 0),
        RGB(0, 0, 255),
        RGB(255, 0, 255),
        RGB(0, 255, 255),
        RGB(255, 255, 255),
    };
    return palette[static_cast<std::size_t>(index & 15)];
}

const ToolBarResource* FindToolBar(int id)
{
    static const ToolBarResource toolBar{
        kButtonWidth,
        kButtonHeight,
        {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_RUN_STEP, ID_RUN_AUTO_START,
            ID_RUN_AUTO_STOP, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT},
        MakeToolBarBitmap(),
    };
    // The command list holds eight entries besides its three ID_SEPARATOR ones, as many as
    // kToolBarImages has pictures. Any id other than IDR_MAINFRAME gives nullptr.
    return id == IDR_MAINFRAME ? &toolBar : nullptr;
}

const PixelImage* FindIcon(int id, int size)
{
    // Both icons are built on the first call, whatever id and size it asks for.
    static const PixelImage large = MakeImage(kIcon32, 32, 32);
    static const PixelImage small = MakeImage(kIcon16, 16, 16);
    if (id != IDR_MAINFRAME)
        return nullptr;
    if (size == 32)
        return &large;
    if (size == 16)
        return &small;
    // Sizes other than 32 and 16 give nullptr, and no scaled copy is made, so callers must ask for
    // one of the two.
    return nullptr;
}
