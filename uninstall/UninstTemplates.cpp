/*
 * Builds the uninstaller's three dialog templates and looks them up by resource id. Each Make
 * function loads its captions and texts from the string table. FindUninstDialogTemplate keeps one
 * CPerLanguage holder per template, created on the first call, and returns the first one whose id
 * matches.
 */
#include "uninstall/UninstTemplates.h"

#include "platform/framework/StringTable.h"
#include "res/Resource.h"
#include "uninstall/UninstResource.h"

namespace {

const char* const kFont = kTemplateGothic;

DialogTemplate MakeConfirm()
{
    // Sizes are in dialog units at 9 points. The 203 by 149 box holds a 189 by 120 read-only
    // notice above two 50-wide buttons at x 41 and 112, which leaves a margin of 41 on each side
    // (203 - 162).
    return {
        IDD_UNINST_CONFIRM,
        LoadString(IDS_UNINST_CAPTION),
        kFont,
        9,
        203,
        149,
        {
            {ControlKind::PushButton, 1, LoadString(IDS_DLG_OK), 41, 130, 50, 14, kDefaultButton | kTabStop},
            {ControlKind::PushButton, 2, LoadString(IDS_DLG_CANCEL), 112, 130, 50, 14, kTabStop},
            {ControlKind::Edit, IDC_UNINST_NOTICE, "", 7, 5, 189, 120,
                kMultiLine | kReadOnly | kAutoHScroll | kVScroll | kBorder},
        },
    };
}

DialogTemplate MakeResult()
{
    return {
        IDD_UNINST_RESULT,
        LoadString(IDS_UNINST_RESULT_CAPTION),
        kFont,
        9,
        74,
        59,
        {
            {ControlKind::PushButton, 1, LoadString(IDS_DLG_OK), 12, 40, 50, 14, kDefaultButton | kTabStop},
            {ControlKind::Static, -1, LoadString(IDS_UNINST_DONE), 16, 18, 41, 10, kGroup},
        },
    };
}

// Same layout, wide enough for the longer message, the button kept in the middle.
DialogTemplate MakeResultPartial()
{
    return {
        IDD_UNINST_RESULT_PARTIAL,
        LoadString(IDS_UNINST_RESULT_CAPTION),
        kFont,
        9,
        164,
        59,
        {
            {ControlKind::PushButton, 1, LoadString(IDS_DLG_OK), 57, 40, 50, 14, kDefaultButton | kTabStop},
            {ControlKind::Static, -1, LoadString(IDS_UNINST_PARTIAL), 16, 18, 132, 10, kGroup},
        },
    };
}

} // namespace

const DialogTemplate* FindUninstDialogTemplate(int id)
{
    static CPerLanguage<DialogTemplate> confirm(MakeConfirm);
    static CPerLanguage<DialogTemplate> result(MakeResult);
    static CPerLanguage<DialogTemplate> resultPartial(MakeResultPartial);
    for (CPerLanguage<DialogTemplate>* t : {&confirm, &result, &resultPartial}) {
        // The returned pointer is into a static holder, so it stays valid after the call; any
        // other id gives nullptr.
        if (t->Get().id == id)
            return &t->Get();
    }
    return nullptr;
}
