/*
 * Tests the main-frame resources returned by the lookup functions: the menu tree, string-table
 * prompts, accelerators, the tool bar with its pixel image, the icons and the document string. The
 * first group checks the resources against one another by symbolic id. Menu commands are checked
 * against their prompts, tool-bar buttons against the menu, and accelerator keys against the key
 * names written in menu texts. The second group compares the menu, strings and accelerators with
 * tables of numeric ids and texts written out in full. CollectCommands flattens the menu tree so
 * that several tests can visit every command.
 */
#include "res/Resources.h"

#include "res/Resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Walks depth first and pre-order, appending only Command items. Popups and separators are not
// appended, but their children are still searched. The pointers point into the menu's own vectors,
// so they are valid only while that resource is.
void CollectCommands(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& out)
{
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command)
            out.push_back(&item);
        // Recurses for every item whatever its kind; an item with no children adds nothing.
        CollectCommands(item.items, out);
    }
}

TEST(ResourcesTest, EveryMenuAndToolBarCommandHasAPrompt)
{
    const std::vector<MenuItem>* menu = FindMenu(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    std::vector<const MenuItem*> commands;
    CollectCommands(*menu, commands);
    // Sixteen is the number of non-separator entries in kExpectedMenu below: 21 entries less 5
    // separators.
    ASSERT_EQ(commands.size(), 16u);
    std::set<unsigned> ids;
    for (const MenuItem* item : commands) {
        // Names the item's text in any failure raised inside this loop iteration.
        SCOPED_TRACE(item->text);
        ids.insert(item->id);
        // LoadString takes an int while menu ids are unsigned.
        const std::string prompt = LoadString(static_cast<int>(item->id));
        EXPECT_FALSE(prompt.empty());
        // A break at position 0 means the status-bar text before it is empty. A prompt with no
        // break at all (npos) passes here, so prompts without a tool tip are allowed for menu
        // commands.
        EXPECT_NE(prompt.find('\n'), 0u) << "the status-bar part is empty";
    }
    for (unsigned id : FindToolBar(IDR_MAINFRAME)->buttons) {
        if (id == ID_SEPARATOR)
            continue;
        // Every tool-bar button other than a separator must also be one of the menu commands
        // collected above.
        EXPECT_TRUE(ids.count(id)) << id << " is on the tool bar but not in the menu";
        // A button's tool tip is the part after the line break.
        const std::string prompt = LoadString(static_cast<int>(id));
        const std::size_t breakAt = prompt.find('\n');
        // Buttons, unlike menu commands, must have the break. There must also be at least one
        // character after it: for "…\n開く", breakAt + 1 is less than the size.
        ASSERT_NE(breakAt, std::string::npos) << id;
        EXPECT_LT(breakAt + 1, prompt.size()) << id;
    }
    // All sixteen recent-file commands share one prompt without a tool tip; direct printing has none.
    for (int id = ID_FILE_MRU_FILE1; id <= static_cast<int>(ID_FILE_MRU_LAST); ++id)
        EXPECT_EQ(LoadString(id), "指定のﾌｧｲﾙを開く") << id;
    // HasString tells an absent id from one whose text is empty. The next lines show that an
    // absent id loads as "".
    EXPECT_FALSE(HasString(ID_FILE_PRINT_DIRECT));
    // The id one past ID_FILE_MRU_LAST has no string, so the prompted range ends exactly there.
    EXPECT_FALSE(HasString(ID_FILE_MRU_LAST + 1));
    EXPECT_EQ(LoadString(ID_FILE_PRINT_DIRECT), "");
}

// The File popup has 12 entries. The recent-file placeholder is at index 9, between separators at
// 8 and 10, and exit comes last.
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
    // Grayed must be true for the placeholder and false for every other command in the whole menu.
    for (const MenuItem* item : commands)
        EXPECT_EQ(item->grayed, item->id == ID_FILE_MRU_FILE1) << item->text;
}

TEST(ResourcesTest, AcceleratorsMapTheKeysOfTheMenu)
{
    const std::vector<Accelerator>* table = FindAccelerators(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    using Key = std::tuple<unsigned, int, unsigned>;
    // A set of (flags, key, command) triples, so order does not matter here. The size check
    // further down catches duplicate entries that the set would merge.
    std::set<Key> actual;
    for (const Accelerator& acc : *table)
        actual.insert({acc.flags, acc.key, acc.command});
    // Both kinds of entry carry FVIRTKEY and FNOINVERT; only the letter keys add FCONTROL.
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
        // The key name is whatever follows the tab in the menu text; a text without a tab gives
        // "".
        const std::string keyName = tab == std::string::npos ? "" : item->text.substr(tab + 1);
        std::string fromTable;
        for (const Accelerator& acc : *table) {
            if (acc.command != item->id)
                continue;
            // Rebuilds the key name from the table. Control entries become "Ctrl+" and the letter.
            // Other entries become "F" and a number counted from VK_F5: VK_F6 gives 6 - 5 + 5 = 6,
            // so "F6". A command without an accelerator leaves fromTable empty, so its text must
            // have no tab part.
            fromTable = (acc.flags & FCONTROL) != 0 ? std::string("Ctrl+") + static_cast<char>(acc.key)
                                                    : "F" + std::to_string(acc.key - VK_F5 + 5);
        }
        EXPECT_EQ(keyName, fromTable) << item->text;
    }
}

// The tool bar has eleven entries, three of them separators. That leaves eight buttons, each with
// a 16 x 15 picture, laid side by side in a 128-pixel-wide bitmap.
TEST(ResourcesTest, ToolBarButtonsAndImages)
{
    const ToolBarResource* bar = FindToolBar(IDR_MAINFRAME);
    ASSERT_NE(bar, nullptr);
    const std::vector<unsigned> expected
        = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_RUN_STEP, ID_RUN_AUTO_START,
            ID_RUN_AUTO_STOP, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR, ID_APP_ABOUT};
    // Comparing the whole vector checks both the order of the buttons and where the separators
    // fall.
    EXPECT_EQ(bar->buttons, expected);
    EXPECT_EQ(bar->buttonWidth, 16);
    EXPECT_EQ(bar->buttonHeight, 15);
    const PixelImage& bitmap = bar->bitmap;
    ASSERT_EQ(bitmap.width, 128);
    ASSERT_EQ(bitmap.height, 15);
    ASSERT_EQ(bitmap.rows.size(), 15u);
    // Each row holds one character per pixel, and every character must be a lower-case hex digit.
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
        // More than ten drawn pixels per picture, so no picture is blank or nearly so.
        EXPECT_GT(drawn, 10) << "image " << image;
        // The bottom-left pixel of each picture must be face.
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
    // The set must be exactly these two colours, so the step picture has no third colour.
    EXPECT_EQ(colours(3), (std::set<COLORREF>{RGB(0, 0, 0), RGB(192, 192, 192)}));
    EXPECT_EQ(colours(4), (std::set<COLORREF>{RGB(128, 128, 128), RGB(192, 192, 192)}));
    // For the about picture, only the presence of yellow is required; other colours may appear.
    EXPECT_TRUE(colours(7).count(RGB(255, 255, 0)));
}

TEST(ResourcesTest, IconIsRedCellsOnBlackInBothSizes)
{
    // Both icon sizes must be square, with row count and row lengths matching the size.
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
        // Exactly black and red, and both must appear.
        EXPECT_EQ(used, (std::set<COLORREF>{RGB(0, 0, 0), RGB(255, 0, 0)})) << size;
    }
    // A size with no image, and an id with no icon, both give nullptr rather than a nearest match.
    EXPECT_EQ(FindIcon(IDR_MAINFRAME, 48), nullptr);
    EXPECT_EQ(FindIcon(129, 32), nullptr);
}

TEST(ResourcesTest, DocumentStringHasItsSevenFields)
{
    // Joined with line breaks, these seven fields are the text that kExpectedStrings lists for id
    // 128. Field 1 is empty.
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
    // An index past the last field gives "".
    EXPECT_EQ(GetDocStringField(7), "");
    EXPECT_EQ(LoadString(AFX_IDS_APP_TITLE), "Gridwick");
    EXPECT_EQ(LoadString(AFX_IDS_IDLEMESSAGE), "ﾚﾃﾞｨ");
}

} // namespace

// The tables below are the program's texts as its users and the shell are meant to see them,
// written out in full with their numeric ids; every code point counts (half-width katakana stay
// half-width). They are deliberately not built from the resource data they check.
namespace {

// One item inside a popup, given with the caption of the popup it belongs to.
struct ExpectedMenuEntry {
    const char* popup;
    unsigned id; // 0: a separator
    const char* text;
};

// Entries are in menu order, popup by popup. The test below formats both sides as "popup | id |
// text" and compares the sequences.
const ExpectedMenuEntry kExpectedMenu[] = {
    {"ﾌｧｲﾙ(&F)", 57600, "新規作成(&N)\tCtrl+N"},
    {"ﾌｧｲﾙ(&F)", 57601, "開く(&O)...\tCtrl+O"},
    {"ﾌｧｲﾙ(&F)", 57603, "上書き保存(&S)\tCtrl+S"},
    {"ﾌｧｲﾙ(&F)", 57604, "名前を付けて保存(&A)..."},
    {"ﾌｧｲﾙ(&F)", 0, ""},
    {"ﾌｧｲﾙ(&F)", 57607, "印刷(&P)...\tCtrl+P"},
    {"ﾌｧｲﾙ(&F)", 57609, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
    {"ﾌｧｲﾙ(&F)", 57606, "ﾌﾟﾘﾝﾀの設定(&R)..."},
    {"ﾌｧｲﾙ(&F)", 0, ""},
    {"ﾌｧｲﾙ(&F)", 57616, "最近使ったﾌｧｲﾙ"},
    {"ﾌｧｲﾙ(&F)", 0, ""},
    {"ﾌｧｲﾙ(&F)", 57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
    {"表示(&V)", 59392, "ﾂｰﾙ ﾊﾞｰ(&T)"},
    {"表示(&V)", 59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
    {"表示(&V)", 0, ""},
    {"表示(&V)", 32773, "表示設定(&D)"},
    {"実行(&G)", 32776, "1世代進める(&O)\tF5"},
    {"実行(&G)", 0, ""},
    {"実行(&G)", 32774, "自動更新開始(&A)\tF6"},
    {"実行(&G)", 32775, "自動更新停止(&S)\tF7"},
    {"ﾍﾙﾌﾟ(&H)", 57664, "Gridwick のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

// One string-table entry: its id and the exact UTF-8 text expected for it.
struct ExpectedString {
    int id;
    const char* text;
};

// Every command prompt (status-bar text, then after "\n" the tool tip) and every other text of the
// string table that the program shows.
const ExpectedString kExpectedStrings[] = {
    {57600, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {57601, "既存のﾌｧｲﾙを開く\n開く"},
    {57603, "作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {57604, "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
    {57607, "作業中のﾌｧｲﾙを印刷\n印刷"},
    {57609, "印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {57606, "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更\n印刷設定"},
    {57616, "指定のﾌｧｲﾙを開く"},
    {57623, "指定のﾌｧｲﾙを開く"},
    {57631, "指定のﾌｧｲﾙを開く"},
    {57665, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {59392, "ﾂｰﾙ ﾊﾞｰの 表示/非表示\nﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {59393, "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
    {32773, "表示に関する設定を行う\n表示の設定"},
    {32776, "世代を1世代進める\n1世代進める"},
    {32774, "世代を自動的に進める\n自動更新開始"},
    {32775, "世代の自動的な更新を停止する\n自動更新停止"},
    {57664, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {100, "OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"},
    {128, "Gridwick\n\nGridwick\nGridwick ﾌｧｲﾙ (*.gwk)\n.gwk\nGridwick.Document\nGridwick Document"},
    {57344, "Gridwick"},
    {57345, "ﾚﾃﾞｨ"},
    {59142, "ｶﾅ"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {61707, "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。"},
};

} // namespace

// Every top-level item must be a popup holding only leaf items. A separator is reported as id 0
// with empty text, whatever its stored id and text.
TEST(ResourceTexts, MenuHoldsEveryEntryWithItsTextIdAndPlace)
{
    const std::vector<MenuItem>* menu = FindMenu(128);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> actual;
    for (const MenuItem& popup : *menu) {
        EXPECT_EQ(popup.kind, MenuItem::Kind::Popup) << popup.text;
        for (const MenuItem& item : popup.items) {
            const bool separator = item.kind == MenuItem::Kind::Separator;
            actual.push_back(popup.text + " | " + std::to_string(separator ? 0u : item.id) + " | "
                + (separator ? std::string() : item.text));
            // Nesting deeper than one level fails here.
            EXPECT_TRUE(item.items.empty()) << item.text;
        }
    }
    std::vector<std::string> expected;
    for (const ExpectedMenuEntry& entry : kExpectedMenu)
        expected.push_back(std::string(entry.popup) + " | " + std::to_string(entry.id) + " | " + entry.text);
    // Comparing the vectors checks count and order, so a missing, extra or moved entry fails.
    EXPECT_EQ(actual, expected);
}

TEST(ResourceTexts, StringTableHoldsEveryPromptAndMessageCodePointForCodePoint)
{
    // EXPECT_EQ compares bytes, so a half-width katakana where a full-width one is expected, or
    // the reverse, fails.
    for (const ExpectedString& entry : kExpectedStrings) {
        EXPECT_TRUE(HasString(entry.id)) << entry.id;
        EXPECT_EQ(LoadString(entry.id), entry.text) << entry.id;
    }
}

// Unlike the set comparison in the earlier test, this one also requires the table's entry order.
TEST(ResourceTexts, AcceleratorsAreTheSevenVirtualKeysWithoutFlashingTheMenu)
{
    struct Key {
        bool ctrl;
        int key;
        unsigned command;
    };
    // Virtual-key codes: letters are their upper-case codes, F5 to F7 are 0x74 to 0x76.
    const Key expected[] = {{true, 'N', 57600}, {true, 'O', 57601}, {true, 'P', 57607}, {true, 'S', 57603},
        {false, 0x74, 32776}, {false, 0x75, 32774}, {false, 0x76, 32775}};
    const std::vector<Accelerator>* table = FindAccelerators(128);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), std::size(expected));
    for (std::size_t i = 0; i < table->size(); ++i) {
        const Accelerator& acc = (*table)[i];
        SCOPED_TRACE(i);
        // Every entry has 0x01 and 0x02; entries marked ctrl add 0x08.
        EXPECT_EQ(acc.flags, 0x01u | 0x02u | (expected[i].ctrl ? 0x08u : 0u)); // virtual key, no flash
        EXPECT_EQ(acc.key, expected[i].key);
        EXPECT_EQ(acc.command, expected[i].command);
    }
}
