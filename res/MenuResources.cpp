#include "res/Resources.h"

#include "res/Resource.h"

#include <utility>

namespace {

MenuItem Command(unsigned id, const char* text, bool grayed = false)
{
    return {MenuItem::Kind::Command, id, text, grayed, {}};
}

MenuItem Separator()
{
    return {MenuItem::Kind::Separator, 0, {}, false, {}};
}

MenuItem Popup(const char* text, std::vector<MenuItem> items)
{
    return {MenuItem::Kind::Popup, 0, text, false, std::move(items)};
}

// The recent-file entry is a greyed placeholder: the host puts the list in its place.
const std::vector<MenuItem>& MainMenu()
{
    static const std::vector<MenuItem> menu = {
        Popup("ﾌｧｲﾙ(&F)",
            {
                Command(ID_FILE_NEW, "新規作成(&N)\tCtrl+N"),
                Command(ID_FILE_OPEN, "開く(&O)...\tCtrl+O"),
                Command(ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S"),
                Command(ID_FILE_SAVE_AS, "名前を付けて保存(&A)..."),
                Separator(),
                Command(ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"),
                Command(ID_FILE_PRINT_PREVIEW, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"),
                Command(ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)..."),
                Separator(),
                Command(ID_FILE_MRU_FILE1, "最近使ったﾌｧｲﾙ", true),
                Separator(),
                Command(ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"),
            }),
        Popup("表示(&V)",
            {
                Command(ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)"),
                Command(ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"),
                Separator(),
                Command(ID_VIEW_DISPLAY_SETTINGS, "表示設定(&D)"),
            }),
        Popup("実行(&G)",
            {
                Command(ID_RUN_STEP, "1世代進める(&O)\tF5"),
                Separator(),
                Command(ID_RUN_AUTO_START, "自動更新開始(&A)\tF6"),
                Command(ID_RUN_AUTO_STOP, "自動更新停止(&S)\tF7"),
            }),
        Popup("ﾍﾙﾌﾟ(&H)",
            {
                Command(ID_APP_ABOUT, "Gridwick のﾊﾞｰｼﾞｮﾝ情報(&A)..."),
            }),
    };
    return menu;
}

constexpr unsigned kCtrlKey = FVIRTKEY | FCONTROL | FNOINVERT;
constexpr unsigned kPlainKey = FVIRTKEY | FNOINVERT;

// Every entry is a virtual key that does not flash the menu bar.
const std::vector<Accelerator>& MainAccelerators()
{
    static const std::vector<Accelerator> table = {
        {kCtrlKey, 'N', ID_FILE_NEW},
        {kCtrlKey, 'O', ID_FILE_OPEN},
        {kCtrlKey, 'P', ID_FILE_PRINT},
        {kCtrlKey, 'S', ID_FILE_SAVE},
        {kPlainKey, VK_F5, ID_RUN_STEP},
        {kPlainKey, VK_F6, ID_RUN_AUTO_START},
        {kPlainKey, VK_F7, ID_RUN_AUTO_STOP},
    };
    return table;
}

} // namespace

const std::vector<MenuItem>* FindMenu(int id)
{
    return id == IDR_MAINFRAME ? &MainMenu() : nullptr;
}

const std::vector<Accelerator>* FindAccelerators(int id)
{
    return id == IDR_MAINFRAME ? &MainAccelerators() : nullptr;
}
