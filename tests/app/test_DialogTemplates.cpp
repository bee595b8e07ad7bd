// The three dialog templates, control by control: kind, id, text, position and size in dialog
// units, and style, in creation order (which is also the tab order).
#include "res/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

struct Row {
    ControlKind kind;
    int id;
    std::string text;
    int x, y, cx, cy;
    unsigned style;
};

auto Fields(const Row& r)
{
    return std::tie(r.kind, r.id, r.text, r.x, r.y, r.cx, r.cy, r.style);
}

auto Fields(const ControlTemplate& c)
{
    return std::tie(c.kind, c.id, c.text, c.x, c.y, c.cx, c.cy, c.style);
}

std::string Describe(const Row& r)
{
    return "\"" + r.text + "\" id " + std::to_string(r.id) + " at " + std::to_string(r.x) + ","
        + std::to_string(r.y) + " " + std::to_string(r.cx) + "x" + std::to_string(r.cy) + " style "
        + std::to_string(r.style);
}

// The dialog's frame, font and every control in order.
void ExpectTemplate(int id, const std::string& caption, int cx, int cy, const std::vector<Row>& rows)
{
    const DialogTemplate* dlg = FindDialogTemplate(id);
    ASSERT_NE(dlg, nullptr) << id;
    EXPECT_EQ(dlg->id, id);
    EXPECT_EQ(dlg->caption, caption);
    EXPECT_EQ(dlg->fontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(dlg->pointSize, 9);
    EXPECT_EQ(std::tie(dlg->cx, dlg->cy), std::tie(cx, cy));
    ASSERT_EQ(dlg->controls.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlTemplate& c = dlg->controls[i];
        EXPECT_TRUE(Fields(c) == Fields(rows[i]))
            << "control " << i << ": " << Describe(rows[i]) << " expected, got "
            << Describe(Row{c.kind, c.id, c.text, c.x, c.y, c.cx, c.cy, c.style});
    }
}

using K = ControlKind;

TEST(DialogTemplates, BoardSizeDialog)
{
    ExpectTemplate(130, "盤面ｻｲｽﾞの入力", 123, 91,
        {
            {K::GroupBox, -1, "縦横の大きさ", 7, 7, 109, 54, 0},
            {K::Static, -1, "横のｻｲｽﾞ", 23, 23, 30, 8, 0},
            {K::Edit, 1000, "", 64, 19, 32, 14, kBorder | kTabStop | kAutoHScroll},
            {K::Static, -1, "縦のｻｲｽﾞ", 23, 43, 30, 8, 0},
            {K::Edit, 1001, "", 64, 41, 32, 14, kBorder | kTabStop | kAutoHScroll},
            {K::PushButton, 1, "OK", 37, 70, 50, 14, kDefaultButton | kTabStop},
        });
}

TEST(DialogTemplates, DisplaySettingsDialog)
{
    const unsigned textBox = kReadOnly | kRightAlign; // borderless, no tab stop
    ExpectTemplate(131, "表示設定", 183, 253,
        {
            {K::CheckBox, 1009, "縦横をﾘﾝｸさせる", 14, 20, 64, 10, kTabStop},
            {K::Slider, 1002, "", 33, 47, 77, 15, kTabStop},
            {K::Slider, 1003, "", 33, 88, 77, 15, kTabStop},
            {K::Slider, 1004, "", 33, 155, 77, 17, kTabStop},
            {K::CheckBox, 1011, "ﾏｽ目の外枠を描く", 14, 196, 69, 10, kTabStop},
            {K::CheckBox, 1012, "ﾌｫｰｶｽを失っても自動更新を続ける", 14, 210, 119, 10, kTabStop},
            {K::PushButton, 1, "OK", 37, 231, 45, 14, kDefaultButton},
            {K::PushButton, 2, "ｷｬﾝｾﾙ", 100, 231, 45, 14, 0},
            {K::GroupBox, -1, "横ｻｲｽﾞ", 20, 35, 141, 33, 0},
            {K::GroupBox, -1, "縦ｻｲｽﾞ", 20, 75, 141, 33, 0},
            {K::Static, -1, "小", 25, 51, 8, 8, 0},
            {K::Static, -1, "大", 111, 51, 8, 8, 0},
            {K::Static, -1, "小", 25, 92, 8, 8, 0},
            {K::Static, -1, "大", 111, 92, 8, 8, 0},
            {K::Static, -1, "＊全体を画面内に表示できるときは適用されません", 18, 117, 154, 9, 0},
            {K::GroupBox, -1, "自動更新の間隔", 7, 140, 168, 35, 0},
            {K::Static, -1, "速", 25, 159, 8, 8, 0},
            {K::Static, -1, "遅", 111, 158, 8, 8, 0},
            {K::Edit, 1006, "", 125, 158, 15, 12, textBox},
            {K::Static, -1, "秒毎", 144, 158, 15, 8, 0},
            {K::Edit, 1007, "", 125, 51, 14, 12, textBox},
            {K::Static, -1, "dot", 144, 51, 10, 8, 0},
            {K::Edit, 1008, "", 125, 92, 14, 12, textBox},
            {K::Static, -1, "dot", 144, 92, 10, 8, 0},
            {K::GroupBox, -1, "ﾏｽ目の最小ｻｲｽﾞの設定", 7, 7, 168, 126, 0},
            {K::GroupBox, -1, "その他", 7, 182, 168, 42, 0},
        });
}

TEST(DialogTemplates, AboutBox)
{
    ExpectTemplate(100, "Gridwickのﾊﾞｰｼﾞｮﾝ情報", 191, 43,
        {
            {K::Icon, -1, "128", 11, 8, 20, 20, 0},
            // The two lines are wider than drawn (72 and 74), as wide as their texts in IPA P
            // Gothic, which stands in for the template's font and is wider: the version line
            // ends short of the button's column, the copyright line lies below the button.
            {K::Static, -1, "Gridwick Version 1.0.0.0", 40, 10, 84, 8, kNoPrefix | kGroup},
            {K::Static, -1, "Copyright (C) 2000 the Gridwick authors", 40, 25, 140, 8, kGroup},
            {K::PushButton, 1, "OK", 126, 7, 50, 14, kDefaultButton | kGroup | kTabStop},
        });
    // The picture is the program's icon.
    EXPECT_NE(FindIcon(128, 32), nullptr);
}

TEST(DialogTemplates, OnlyTheThreeDialogsHaveTemplates)
{
    for (int id : {0, 101, 128, 129, 132})
        EXPECT_EQ(FindDialogTemplate(id), nullptr) << id;
}

} // namespace
