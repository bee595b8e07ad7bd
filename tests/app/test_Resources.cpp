#include "res/Resources.h"

#include "app/Resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

void CollectCommands(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& out)
{
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command)
            out.push_back(&item);
        CollectCommands(item.items, out);
    }
}

std::vector<int> ControlIds(const DialogTemplate& dlg)
{
    std::vector<int> ids;
    for (const ControlTemplate& ctl : dlg.controls)
        ids.push_back(ctl.id);
    return ids;
}

int FirstTabStop(const DialogTemplate& dlg)
{
    for (const ControlTemplate& ctl : dlg.controls) {
        if ((ctl.style & kTabStop) != 0)
            return ctl.id;
    }
    return 0;
}

TEST(ResourcesTest, EveryMenuAndToolBarCommandHasAPrompt)
{
    const std::vector<MenuItem>* menu = FindMenu(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    std::vector<const MenuItem*> commands;
    CollectCommands(*menu, commands);
    ASSERT_EQ(commands.size(), 16u);
    std::set<unsigned> ids;
    for (const MenuItem* item : commands) {
        SCOPED_TRACE(item->text);
        ids.insert(item->id);
        const std::string prompt = LoadString(static_cast<int>(item->id));
        EXPECT_FALSE(prompt.empty());
        EXPECT_NE(prompt.find('\n'), 0u) << "the status-bar part is empty";
    }
    for (unsigned id : FindToolBar(IDR_MAINFRAME)->buttons) {
        if (id == ID_SEPARATOR)
            continue;
        EXPECT_TRUE(ids.count(id)) << id << " is on the tool bar but not in the menu";
        // A button's tool tip is the part after the line break.
        const std::string prompt = LoadString(static_cast<int>(id));
        const std::size_t breakAt = prompt.find('\n');
        ASSERT_NE(breakAt, std::string::npos) << id;
        EXPECT_LT(breakAt + 1, prompt.size()) << id;
    }
    // All sixteen recent-file commands share one prompt without a tool tip; direct printing has none.
    for (int id = ID_FILE_MRU_FILE1; id <= static_cast<int>(ID_FILE_MRU_LAST); ++id)
        EXPECT_EQ(LoadString(id), "指定のﾌｧｲﾙを開く") << id;
    EXPECT_FALSE(HasString(ID_FILE_PRINT_DIRECT));
    EXPECT_FALSE(HasString(ID_FILE_MRU_LAST + 1));
    EXPECT_EQ(LoadString(ID_FILE_PRINT_DIRECT), "");
}

TEST(ResourcesTest, MenuPlaceholderForRecentFilesIsGreyedBetweenSeparators)
{
    const std::vector<MenuItem>& menu = *FindMenu(IDR_MAINFRAME);
    ASSERT_EQ(menu.size(), 4u);
    const std::vector<MenuItem>& file = menu[0].items;
    ASSERT_EQ(file.size(), 12u);
    EXPECT_EQ(file[9].id, ID_FILE_MRU_FILE1);
    EXPECT_EQ(file[9].text, "最近使ったﾌｧｲﾙ");
    EXPECT_TRUE(file[9].grayed);
    EXPECT_EQ(file[8].kind, MenuItem::Kind::Separator);
    EXPECT_EQ(file[10].kind, MenuItem::Kind::Separator);
    EXPECT_EQ(file[11].id, ID_APP_EXIT);
    std::vector<const MenuItem*> commands;
    CollectCommands(menu, commands);
    for (const MenuItem* item : commands)
        EXPECT_EQ(item->grayed, item->id == ID_FILE_MRU_FILE1) << item->text;
}

TEST(ResourcesTest, AcceleratorsMapTheKeysOfTheMenu)
{
    const std::vector<Accelerator>* table = FindAccelerators(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    using Key = std::tuple<unsigned, int, unsigned>;
    std::set<Key> actual;
    for (const Accelerator& acc : *table)
        actual.insert({acc.flags, acc.key, acc.command});
    const unsigned ctrl = FVIRTKEY | FCONTROL | FNOINVERT;
    const unsigned plain = FVIRTKEY | FNOINVERT;
    const std::set<Key> expected = {
        {ctrl, 'N', ID_FILE_NEW},
        {ctrl, 'O', ID_FILE_OPEN},
        {ctrl, 'P', ID_FILE_PRINT},
        {ctrl, 'S', ID_FILE_SAVE},
        {plain, VK_F5, ID_RUN_STEP},
        {plain, VK_F6, ID_RUN_AUTO_START},
        {plain, VK_F7, ID_RUN_AUTO_STOP},
    };
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(table->size(), expected.size());

    // The key names in the menu texts agree with the table.
    std::vector<const MenuItem*> commands;
    CollectCommands(*FindMenu(IDR_MAINFRAME), commands);
    for (const MenuItem* item : commands) {
        const std::size_t tab = item->text.find('\t');
        const std::string keyName = tab == std::string::npos ? "" : item->text.substr(tab + 1);
        std::string fromTable;
        for (const Accelerator& acc : *table) {
            if (acc.command != item->id)
                continue;
            fromTable = (acc.flags & FCONTROL) != 0 ? std::string("Ctrl+") + static_cast<char>(acc.key)
                                                    : "F" + std::to_string(acc.key - VK_F5 + 5);
        }
        EXPECT_EQ(keyName, fromTable) << item->text;
    }
}

TEST(ResourcesTest, ToolBarButtonsAndImages)
{
    const ToolBarResource* bar = FindToolBar(IDR_MAINFRAME);
    ASSERT_NE(bar, nullptr);
    const std::vector<unsigned> expected
        = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_RUN_STEP, ID_RUN_AUTO_START,
            ID_RUN_AUTO_STOP, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT};
    EXPECT_EQ(bar->buttons, expected);
    EXPECT_EQ(bar->buttonWidth, 16);
    EXPECT_EQ(bar->buttonHeight, 15);
    const PixelImage& bitmap = bar->bitmap;
    ASSERT_EQ(bitmap.width, 128);
    ASSERT_EQ(bitmap.height, 15);
    ASSERT_EQ(bitmap.rows.size(), 15u);
    for (const std::string& row : bitmap.rows) {
        ASSERT_EQ(row.size(), 128u);
        EXPECT_EQ(row.find_first_not_of("0123456789abcdef"), std::string::npos) << row;
    }
    // Each picture draws something on the button face, and each keeps a margin of face.
    for (int image = 0; image < 8; ++image) {
        int drawn = 0;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 16; ++x)
                drawn += bitmap.IndexAt(image * 16 + x, y) != kButtonFaceIndex;
        }
        EXPECT_GT(drawn, 10) << "image " << image;
        EXPECT_EQ(bitmap.IndexAt(image * 16, 14), kButtonFaceIndex) << "image " << image;
    }
    // The step button is black on the face, auto-start grey, the help button yellow.
    auto colours = [&](int image) {
        std::set<COLORREF> used;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 16; ++x)
                used.insert(bitmap.ColorAt(image * 16 + x, y));
        }
        return used;
    };
    EXPECT_EQ(colours(3), (std::set<COLORREF>{RGB(0, 0, 0), RGB(192, 192, 192)}));
    EXPECT_EQ(colours(4), (std::set<COLORREF>{RGB(128, 128, 128), RGB(192, 192, 192)}));
    EXPECT_TRUE(colours(7).count(RGB(255, 255, 0)));
}

TEST(ResourcesTest, IconIsRedCellsOnBlackInBothSizes)
{
    for (int size : {32, 16}) {
        const PixelImage* icon = FindIcon(IDR_MAINFRAME, size);
        ASSERT_NE(icon, nullptr) << size;
        ASSERT_EQ(icon->width, size);
        ASSERT_EQ(icon->height, size);
        ASSERT_EQ(icon->rows.size(), static_cast<std::size_t>(size));
        std::set<COLORREF> used;
        for (int y = 0; y < size; ++y) {
            ASSERT_EQ(icon->rows[y].size(), static_cast<std::size_t>(size));
            for (int x = 0; x < size; ++x)
                used.insert(icon->ColorAt(x, y));
        }
        EXPECT_EQ(used, (std::set<COLORREF>{RGB(0, 0, 0), RGB(255, 0, 0)})) << size;
    }
    EXPECT_EQ(FindIcon(IDR_MAINFRAME, 48), nullptr);
    EXPECT_EQ(FindIcon(129, 32), nullptr);
}

TEST(ResourcesTest, DialogTemplatesHoldTheirControlsInCreationOrder)
{
    const DialogTemplate* size = FindDialogTemplate(IDD_BOARD_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(ControlIds(*size), (std::vector<int>{-1, -1, IDC_BOARD_WIDTH, -1, IDC_BOARD_HEIGHT, IDOK}));
    EXPECT_EQ(FirstTabStop(*size), IDC_BOARD_WIDTH);
    EXPECT_EQ(size->caption, "盤面ｻｲｽﾞの入力");
    EXPECT_EQ(std::tie(size->cx, size->cy), std::make_tuple(123, 91));

    const DialogTemplate* settings = FindDialogTemplate(IDD_DISPLAY_SETTINGS);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(ControlIds(*settings),
        (std::vector<int>{IDC_LINK_WH, IDC_PIT_W, IDC_PIT_H, IDC_TIME, IDC_DRAW_CELL_LINE,
            IDC_FORCE_AUTO_UPDATE, IDOK, IDCANCEL, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, IDC_TIME_TEXT, -1,
            IDC_PIT_W_TEXT, -1, IDC_PIT_H_TEXT, -1, -1, -1}));
    EXPECT_EQ(FirstTabStop(*settings), IDC_LINK_WH);
    for (const ControlTemplate& ctl : settings->controls) {
        if (ctl.id == IDC_TIME_TEXT || ctl.id == IDC_PIT_W_TEXT || ctl.id == IDC_PIT_H_TEXT) {
            EXPECT_EQ(ctl.kind, ControlKind::Edit);
            EXPECT_EQ(ctl.style, kReadOnly | kRightAlign) << ctl.id;
        }
        if (ctl.id == IDC_PIT_W || ctl.id == IDC_PIT_H || ctl.id == IDC_TIME) {
            EXPECT_EQ(ctl.kind, ControlKind::Slider) << ctl.id;
        }
    }

    const DialogTemplate* about = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    ASSERT_EQ(about->controls.size(), 4u);
    EXPECT_EQ(about->controls[0].kind, ControlKind::Icon);
    EXPECT_NE(FindIcon(std::stoi(about->controls[0].text), 32), nullptr);
    EXPECT_EQ(about->controls[2].text, "Copyright (C) 2000 the Gridwick authors");
    EXPECT_EQ(about->controls[3].id, IDOK);

    for (const DialogTemplate* dlg : {size, settings, about}) {
        EXPECT_EQ(dlg->fontName, "ＭＳ Ｐゴシック");
        EXPECT_EQ(dlg->pointSize, 9);
    }
    EXPECT_EQ(FindDialogTemplate(129), nullptr);
}

TEST(ResourcesTest, DocumentStringHasItsSevenFields)
{
    const std::vector<std::string> expected = {
        "Gridwick",
        "",
        "Gridwick",
        "Gridwick ﾌｧｲﾙ (*.gwk)",
        ".gwk",
        "Gridwick.Document",
        "Gridwick Document",
    };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetDocStringField(i), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(GetDocStringField(7), "");
    EXPECT_EQ(LoadString(AFX_IDS_APP_TITLE), "Gridwick");
    EXPECT_EQ(LoadString(AFX_IDS_IDLEMESSAGE), "ﾚﾃﾞｨ");
}

} // namespace
