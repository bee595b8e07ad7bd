#pragma once

#include <string>
#include <vector>

// A dialog as a resource script holds it: positions and sizes in dialog units, texts in UTF-8.
// Each program keeps its own templates and hands the dialog runner a lookup by id.

enum class ControlKind {
    PushButton, // DefaultButton style marks the default one
    CheckBox, // auto check box
    Edit, // edit box
    Static, // static text
    GroupBox,
    Slider, // horizontal trackbar, no ticks
    Icon, // static icon; text holds the icon's resource id in decimal
};

// Style flags of a control template.
enum ControlStyle : unsigned {
    kTabStop = 1u << 0,
    kDefaultButton = 1u << 1,
    kBorder = 1u << 2,
    kReadOnly = 1u << 3,
    kMultiLine = 1u << 4,
    kAutoHScroll = 1u << 5,
    kVScroll = 1u << 6,
    kRightAlign = 1u << 7,
    kGroup = 1u << 8,
    kNoPrefix = 1u << 9, // "&" is shown as it stands
};

struct ControlTemplate {
    ControlKind kind;
    int id; // -1 for controls without one
    std::string text;
    int x, y, cx, cy;
    unsigned style;
};

// Controls are listed in creation order, which is also the tab order.
struct DialogTemplate {
    int id;
    std::string caption;
    std::string fontName; // as the template names it
    int pointSize;
    int cx, cy;
    std::vector<ControlTemplate> controls;
};
