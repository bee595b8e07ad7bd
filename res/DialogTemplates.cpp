#include "res/Resources.h"

#include "res/Resource.h"

namespace {

// The dialogs' font; positions and sizes below are dialog units of it.
const char* const kDialogFont = kTemplateGothic;
constexpr int kDialogPointSize = 9;

std::string T(int id)
{
    return LoadString(id);
}

// Every dialog is a modal pop-up with a caption and a system menu.
DialogTemplate MakeAboutBox()
{
    return {
        IDD_ABOUTBOX,
        T(IDS_ABOUT_CAPTION),
        kDialogFont,
        kDialogPointSize,
        191,
        43,
        {
            {ControlKind::Icon, -1, "128", 11, 8, 20, 20, 0},
            // The two lines are as wide as their texts in the dialog font (IPA P Gothic is wider
            // than the font the layout was drawn for); they end short of the button's column or
            // lie below it.
            {ControlKind::Static, -1, T(IDS_ABOUT_VERSION), 40, 10, 84, 8, kNoPrefix | kGroup},
            {ControlKind::Static, -1, T(IDS_ABOUT_COPYRIGHT), 40, 25, 140, 8, kGroup},
            {ControlKind::PushButton, IDOK, T(IDS_DLG_OK), 126, 7, 50, 14,
                kDefaultButton | kGroup | kTabStop},
        },
    };
}

// No Cancel button: Esc and the close box cancel it.
DialogTemplate MakeBoardSizeDialog()
{
    return {
        IDD_BOARD_SIZE,
        T(IDS_BOARD_SIZE_CAPTION),
        kDialogFont,
        kDialogPointSize,
        123,
        91,
        {
            {ControlKind::GroupBox, -1, T(IDS_BOARD_SIZE_GROUP), 7, 7, 109, 54, 0},
            {ControlKind::Static, -1, T(IDS_BOARD_SIZE_WIDTH), 23, 23, 30, 8, 0},
            {ControlKind::Edit, IDC_BOARD_WIDTH, "", 64, 19, 32, 14, kBorder | kTabStop | kAutoHScroll},
            {ControlKind::Static, -1, T(IDS_BOARD_SIZE_HEIGHT), 23, 43, 30, 8, 0},
            {ControlKind::Edit, IDC_BOARD_HEIGHT, "", 64, 41, 32, 14, kBorder | kTabStop | kAutoHScroll},
            {ControlKind::PushButton, IDOK, T(IDS_DLG_OK), 37, 70, 50, 14, kDefaultButton | kTabStop},
        },
    };
}

// Only the check boxes and the sliders are tab stops: OK and Cancel are reached with Enter and
// Esc or the mouse, and the three text boxes only show what the sliders say.
DialogTemplate MakeDisplaySettingsDialog()
{
    return {
        IDD_DISPLAY_SETTINGS,
        T(IDS_SETTINGS_CAPTION),
        kDialogFont,
        kDialogPointSize,
        183,
        253,
        {
            {ControlKind::CheckBox, IDC_LINK_WH, T(IDS_SETTINGS_LINK_WH), 14, 20, 64, 10, kTabStop},
            {ControlKind::Slider, IDC_PIT_W, "", 33, 47, 77, 15, kTabStop},
            {ControlKind::Slider, IDC_PIT_H, "", 33, 88, 77, 15, kTabStop},
            {ControlKind::Slider, IDC_TIME, "", 33, 155, 77, 17, kTabStop},
            {ControlKind::CheckBox, IDC_DRAW_CELL_LINE, T(IDS_SETTINGS_DRAW_CELL_LINE), 14, 196, 69, 10,
                kTabStop},
            {ControlKind::CheckBox, IDC_FORCE_AUTO_UPDATE, T(IDS_SETTINGS_FORCE_AUTO_UPDATE), 14, 210, 119,
                10, kTabStop},
            {ControlKind::PushButton, IDOK, T(IDS_DLG_OK), 37, 231, 45, 14, kDefaultButton},
            {ControlKind::PushButton, IDCANCEL, T(IDS_DLG_CANCEL), 100, 231, 45, 14, 0},
            {ControlKind::GroupBox, -1, T(IDS_SETTINGS_PIT_W_GROUP), 20, 35, 141, 33, 0},
            {ControlKind::GroupBox, -1, T(IDS_SETTINGS_PIT_H_GROUP), 20, 75, 141, 33, 0},
            {ControlKind::Static, -1, T(IDS_SETTINGS_SMALL), 25, 51, 8, 8, 0},
            {ControlKind::Static, -1, T(IDS_SETTINGS_LARGE), 111, 51, 8, 8, 0},
            {ControlKind::Static, -1, T(IDS_SETTINGS_SMALL), 25, 92, 8, 8, 0},
            {ControlKind::Static, -1, T(IDS_SETTINGS_LARGE), 111, 92, 8, 8, 0},
            {ControlKind::Static, -1, T(IDS_SETTINGS_FIT_NOTE), 18, 117, 154, 9, 0},
            {ControlKind::GroupBox, -1, T(IDS_SETTINGS_TIME_GROUP), 7, 140, 168, 35, 0},
            {ControlKind::Static, -1, T(IDS_SETTINGS_FAST), 25, 159, 8, 8, 0},
            {ControlKind::Static, -1, T(IDS_SETTINGS_SLOW), 111, 158, 8, 8, 0},
            {ControlKind::Edit, IDC_TIME_TEXT, "", 125, 158, 15, 12, kReadOnly | kRightAlign},
            {ControlKind::Static, -1, T(IDS_SETTINGS_SECONDS), 144, 158, 15, 8, 0},
            {ControlKind::Edit, IDC_PIT_W_TEXT, "", 125, 51, 14, 12, kReadOnly | kRightAlign},
            {ControlKind::Static, -1, T(IDS_SETTINGS_DOT), 144, 51, 10, 8, 0},
            {ControlKind::Edit, IDC_PIT_H_TEXT, "", 125, 92, 14, 12, kReadOnly | kRightAlign},
            {ControlKind::Static, -1, T(IDS_SETTINGS_DOT), 144, 92, 10, 8, 0},
            {ControlKind::GroupBox, -1, T(IDS_SETTINGS_PITCH_GROUP), 7, 7, 168, 126, 0},
            {ControlKind::GroupBox, -1, T(IDS_SETTINGS_OTHER_GROUP), 7, 182, 168, 42, 0},
        },
    };
}

} // namespace

const DialogTemplate* FindDialogTemplate(int id)
{
    static CPerLanguage<DialogTemplate> about(MakeAboutBox);
    static CPerLanguage<DialogTemplate> boardSize(MakeBoardSizeDialog);
    static CPerLanguage<DialogTemplate> displaySettings(MakeDisplaySettingsDialog);
    switch (id) {
    case IDD_ABOUTBOX:
        return &about.Get();
    case IDD_BOARD_SIZE:
        return &boardSize.Get();
    case IDD_DISPLAY_SETTINGS:
        return &displaySettings.Get();
    default:
        return nullptr;
    }
}
