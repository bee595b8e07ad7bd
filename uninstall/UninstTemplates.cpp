#include "uninstall/UninstTemplates.h"

#include "uninstall/UninstResource.h"

const char* const kUninstDoneText = "完了しました。";
const char* const kUninstPartialText = "一部のデータを削除できませんでした。";

namespace {

const char* const kFont = "ＭＳ Ｐゴシック";

const DialogTemplate kConfirm{
    IDD_UNINST_CONFIRM,
    "Uninstaller for Gridwick",
    kFont,
    9,
    203,
    149,
    {
        {ControlKind::PushButton, 1, "OK", 41, 130, 50, 14, kDefaultButton | kTabStop},
        {ControlKind::PushButton, 2, "ｷｬﾝｾﾙ", 112, 130, 50, 14, kTabStop},
        {ControlKind::Edit, IDC_UNINST_NOTICE, "", 7, 5, 189, 120,
            kMultiLine | kReadOnly | kAutoHScroll | kVScroll | kBorder},
    },
};

const DialogTemplate kResult{
    IDD_UNINST_RESULT,
    "結果",
    kFont,
    9,
    74,
    59,
    {
        {ControlKind::PushButton, 1, "OK", 12, 40, 50, 14, kDefaultButton | kTabStop},
        {ControlKind::Static, -1, kUninstDoneText, 16, 18, 41, 10, kGroup},
    },
};

// Same layout, wide enough for the longer message, the button kept in the middle.
const DialogTemplate kResultPartial{
    IDD_UNINST_RESULT_PARTIAL,
    "結果",
    kFont,
    9,
    164,
    59,
    {
        {ControlKind::PushButton, 1, "OK", 57, 40, 50, 14, kDefaultButton | kTabStop},
        {ControlKind::Static, -1, kUninstPartialText, 16, 18, 132, 10, kGroup},
    },
};

} // namespace

const DialogTemplate* FindUninstDialogTemplate(int id)
{
    for (const DialogTemplate* t : {&kConfirm, &kResult, &kResultPartial}) {
        if (t->id == id)
            return t;
    }
    return nullptr;
}
