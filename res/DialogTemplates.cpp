#include "res/Resources.h"

#include "res/Resource.h"

namespace {

// The dialogs' font; positions and sizes below are dialog units of it.
const char kDialogFont[] = "ＭＳ Ｐゴシック";
constexpr int kDialogPointSize = 9;

// Every dialog is a modal pop-up with a caption and a system menu.
const DialogTemplate& AboutBox()
{
    static const DialogTemplate dlg{
        IDD_ABOUTBOX,
        "Gridwickのﾊﾞｰｼﾞｮﾝ情報",
        kDialogFont,
        kDialogPointSize,
        191,
        43,
        {
            {ControlKind::Icon, -1, "128", 11, 8, 20, 20, 0},
            // The two lines are as wide as their texts in the dialog font (IPA P Gothic is wider
            // than the font the layout was drawn for); they end short of the button's column or
            // lie below it.
            {ControlKind::Static, -1, "Gridwick Version 1.0.0.0", 40, 10, 84, 8, kNoPrefix | kGroup},
            {ControlKind::Static, -1, "Copyright (C) 2000 the Gridwick authors", 40, 25, 140, 8, kGroup},
            {ControlKind::PushButton, IDOK, "OK", 126, 7, 50, 14, kDefaultButton | kGroup | kTabStop},
        },
    };
    return dlg;
}

// No Cancel button: Esc and the close box cancel it.
const DialogTemplate& BoardSizeDialog()
{
    static const DialogTemplate dlg{
        IDD_BOARD_SIZE,
        "盤面ｻｲｽﾞの入力",
        kDialogFont,
        kDialogPointSize,
        123,
        91,
        {
            {ControlKind::GroupBox, -1, "縦横の大きさ", 7, 7, 109, 54, 0},
            {ControlKind::Static, -1, "横のｻｲｽﾞ", 23, 23, 30, 8, 0},
            {ControlKind::Edit, IDC_BOARD_WIDTH, "", 64, 19, 32, 14, kBorder | kTabStop | kAutoHScroll},
            {ControlKind::Static, -1, "縦のｻｲｽﾞ", 23, 43, 30, 8, 0},
            {ControlKind::Edit, IDC_BOARD_HEIGHT, "", 64, 41, 32, 14, kBorder | kTabStop | kAutoHScroll},
            {ControlKind::PushButton, IDOK, "OK", 37, 70, 50, 14, kDefaultButton | kTabStop},
        },
    };
    return dlg;
}

// Only the check boxes and the sliders are tab stops: OK and Cancel are reached with Enter and
// Esc or the mouse, and the three text boxes only show what the sliders say.
const DialogTemplate& DisplaySettingsDialog()
{
    static const DialogTemplate dlg{
        IDD_DISPLAY_SETTINGS,
        "表示設定",
        kDialogFont,
        kDialogPointSize,
        183,
        253,
        {
            {ControlKind::CheckBox, IDC_LINK_WH, "縦横をﾘﾝｸさせる", 14, 20, 64, 10, kTabStop},
            {ControlKind::Slider, IDC_PIT_W, "", 33, 47, 77, 15, kTabStop},
            {ControlKind::Slider, IDC_PIT_H, "", 33, 88, 77, 15, kTabStop},
            {ControlKind::Slider, IDC_TIME, "", 33, 155, 77, 17, kTabStop},
            {ControlKind::CheckBox, IDC_DRAW_CELL_LINE, "ﾏｽ目の外枠を描く", 14, 196, 69, 10, kTabStop},
            {ControlKind::CheckBox, IDC_FORCE_AUTO_UPDATE, "ﾌｫｰｶｽを失っても自動更新を続ける", 14, 210, 119,
                10, kTabStop},
            {ControlKind::PushButton, IDOK, "OK", 37, 231, 45, 14, kDefaultButton},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 100, 231, 45, 14, 0},
            {ControlKind::GroupBox, -1, "横ｻｲｽﾞ", 20, 35, 141, 33, 0},
            {ControlKind::GroupBox, -1, "縦ｻｲｽﾞ", 20, 75, 141, 33, 0},
            {ControlKind::Static, -1, "小", 25, 51, 8, 8, 0},
            {ControlKind::Static, -1, "大", 111, 51, 8, 8, 0},
            {ControlKind::Static, -1, "小", 25, 92, 8, 8, 0},
            {ControlKind::Static, -1, "大", 111, 92, 8, 8, 0},
            {ControlKind::Static, -1, "＊全体を画面内に表示できるときは適用されません", 18, 117, 154, 9, 0},
            {ControlKind::GroupBox, -1, "自動更新の間隔", 7, 140, 168, 35, 0},
            {ControlKind::Static, -1, "速", 25, 159, 8, 8, 0},
            {ControlKind::Static, -1, "遅", 111, 158, 8, 8, 0},
            {ControlKind::Edit, IDC_TIME_TEXT, "", 125, 158, 15, 12, kReadOnly | kRightAlign},
            {ControlKind::Static, -1, "秒毎", 144, 158, 15, 8, 0},
            {ControlKind::Edit, IDC_PIT_W_TEXT, "", 125, 51, 14, 12, kReadOnly | kRightAlign},
            {ControlKind::Static, -1, "dot", 144, 51, 10, 8, 0},
            {ControlKind::Edit, IDC_PIT_H_TEXT, "", 125, 92, 14, 12, kReadOnly | kRightAlign},
            {ControlKind::Static, -1, "dot", 144, 92, 10, 8, 0},
            {ControlKind::GroupBox, -1, "ﾏｽ目の最小ｻｲｽﾞの設定", 7, 7, 168, 126, 0},
            {ControlKind::GroupBox, -1, "その他", 7, 182, 168, 42, 0},
        },
    };
    return dlg;
}

} // namespace

const DialogTemplate* FindDialogTemplate(int id)
{
    switch (id) {
    case IDD_ABOUTBOX:
        return &AboutBox();
    case IDD_BOARD_SIZE:
        return &BoardSizeDialog();
    case IDD_DISPLAY_SETTINGS:
        return &DisplaySettingsDialog();
    default:
        return nullptr;
    }
}
