/*
 * Builds the main window's menu bar and accelerator table as plain data and hands them out by
 * resource id. The three small helpers build one entry each, MakeMainMenu assembles the pop-ups
 * with their texts looked up by string id, and MainMenu keeps the result in a per-language holder.
 * The accelerator table is a single static list, since keys carry no text. FindMenu and
 * FindAccelerators answer only IDR_MAINFRAME and give null for any other id.
 */
#include "res/Resources.h"

#include "res/Resource.h"

#include <utility>

namespace {

// The label is looked up when the entry is built, so an id with no string gives an empty label;
// the entry holds no sub-items.
MenuItem Command(unsigned id, int textId, bool grayed = false)
{
    return {MenuItem::Kind::Command, id, LoadString(textId), grayed, {}};
}

MenuItem Separator()
{
    // Separators carry id 0 and no text, which is what MenuItem expects of them.
    return {MenuItem::Kind::Separator, 0, {}, false, {}};
}

MenuItem Popup(int textId, std::vector<MenuItem> items)
{
    // The entry list is moved into the pop-up, and the pop-up's own id stays 0 because only
    // commands carry one.
    return {MenuItem::Kind::Popup, 0, LoadString(textId), false, std::move(items)};
}

// The recent-file entry is a greyed placeholder: the host puts the list in its place.
std::vector<MenuItem> MakeMainMenu()
{
    // Pop-ups appear on the bar in this order, each entry in the order listed.
    return {
        Popup(IDS_MENU_FILE,
            {
                Command(ID_FILE_NEW, IDS_MENU_FILE_NEW),
                Command(ID_FILE_OPEN, IDS_MENU_FILE_OPEN),
                Command(ID_FILE_SAVE, IDS_MENU_FILE_SAVE),
                Command(ID_FILE_SAVE_AS, IDS_MENU_FILE_SAVE_AS),
                Separator(),
                Command(ID_FILE_PRINT, IDS_MENU_FILE_PRINT),
                Command(ID_FILE_PRINT_PREVIEW, IDS_MENU_FILE_PRINT_PREVIEW),
                Command(ID_FILE_PRINT_SETUP, IDS_MENU_FILE_PRINT_SETUP),
                Separator(),
                Command(ID_FILE_MRU_FILE1, IDS_MENU_FILE_MRU, true),
                Separator(),
                Command(ID_APP_EXIT, IDS_MENU_APP_EXIT),
            }),
        Popup(IDS_MENU_VIEW,
            {
                Command(ID_VIEW_TOOLBAR, IDS_MENU_VIEW_TOOLBAR),
                Command(ID_VIEW_STATUS_BAR, IDS_MENU_VIEW_STATUS_BAR),
                Separator(),
                Command(ID_VIEW_DISPLAY_SETTINGS, IDS_MENU_VIEW_DISPLAY_SETTINGS),
            }),
        Popup(IDS_MENU_RUN,
            {
                Command(ID_RUN_STEP, IDS_MENU_RUN_STEP),
                Separator(),
                Command(ID_RUN_AUTO_START, IDS_MENU_RUN_AUTO_START),
                Command(ID_RUN_AUTO_STOP, IDS_MENU_RUN_AUTO_STOP),
            }),
        Popup(IDS_MENU_HELP,
            {
                Command(ID_APP_ABOUT, IDS_MENU_APP_ABOUT),
            }),
    };
}

const std::vector<MenuItem>& MainMenu()
{
    // MakeMainMenu is passed as the builder rather than called here, so building and string lookup
    // are left to CPerLanguage.
    static CPerLanguage<std::vector<MenuItem>> menu(MakeMainMenu);
    return menu.Get();
}

constexpr unsigned kCtrlKey = FVIRTKEY | FCONTROL | FNOINVERT;
constexpr unsigned kPlainKey = FVIRTKEY | FNOINVERT;

// Every entry is a virtual key that does not flash the menu bar.
const std::vector<Accelerator>& MainAccelerators()
{
    // Built once on first call and never rebuilt; letters are the upper-case codes the framework
    // expects.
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
    // The pointer refers to a function-local static, so it stays valid after the call returns.
    return id == IDR_MAINFRAME ? &MainMenu() : nullptr;
}

const std::vector<Accelerator>* FindAccelerators(int id)
{
    return id == IDR_MAINFRAME ? &MainAccelerators() : nullptr;
}
