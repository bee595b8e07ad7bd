#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/StringTable.h"

#include <string>
#include <vector>

// Gridwick's resources as plain data, addressed by id the way a resource script holds them.
// Texts are UTF-8, from the chosen language's string table (platform/framework/StringTable.h); "\t" in a menu
// text separates the key name, "\n" in a prompt the tool tip, and "&" marks the mnemonic letter
// that follows it. Menus and dialog templates are built in the chosen language at their first use
// in it.

// One field of the document string 128, counted from 0 (window title, document name, file-new
// name, filter name, filter extension, registry type id, registry type name); empty when absent.
std::string GetDocStringField(int index);

// A menu entry: a command, a separator or a pop-up holding entries of its own.
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind;
    unsigned id; // command id; 0 for separators and pop-ups
    std::string text;
    bool grayed;
    std::vector<MenuItem> items; // pop-ups only
};

// The pop-ups of the menu bar with that id; null when there is no such menu.
const std::vector<MenuItem>* FindMenu(int id);

// An accelerator; its flags and keys are the framework's (platform/framework/AfxTypes.h): letters are their
// upper-case ASCII codes.
struct Accelerator {
    unsigned flags; // FVIRTKEY with FCONTROL, FSHIFT, FALT, FNOINVERT as set
    int key; // virtual-key code
    unsigned command;
};

// The accelerator table with that id; null when there is none.
const std::vector<Accelerator>* FindAccelerators(int id);

// A 16-colour picture: each row a string of palette indices written as hexadecimal digits
// ('0' to 'f'), top row first.
struct PixelImage {
    int width;
    int height;
    std::vector<std::string> rows;

    // The palette index of a pixel inside the image.
    int IndexAt(int x, int y) const;
    COLORREF ColorAt(int x, int y) const;
};

// The standard 16-colour palette: black, the eight dark colours, light grey (7), dark grey (8)
// and the bright colours up to white (15).
COLORREF PaletteColor(int index);
// Index of light grey, the face of a button: tool bar pixels of this colour show the bar's own
// background.
constexpr int kButtonFaceIndex = 7;

struct ToolBarResource {
    int buttonWidth;
    int buttonHeight;
    // Commands from left to right; ID_SEPARATOR (0) marks a separator, which has no image.
    std::vector<unsigned> buttons;
    // One image per button that is not a separator, in button order, side by side.
    PixelImage bitmap;
};

// The tool bar with that id; null when there is none.
const ToolBarResource* FindToolBar(int id);

// The icon with that id in the size asked for (32 or 16 pixels square); null when there is none.
const PixelImage* FindIcon(int id, int size);

// The dialog template with that id; null when there is none.
const DialogTemplate* FindDialogTemplate(int id);
