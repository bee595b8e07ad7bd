#include "uninstall/CenterDialog.h"

#include "platform/framework/CDialog.h"

CPoint CenterDialogPosition(const CRect& reference, int clientWidth, int clientHeight)
{
    // The sums are taken in 64 bits so that no rectangle overflows; the results fit again.
    const long long x = (static_cast<long long>(reference.left) + reference.right - clientWidth) / 2;
    const long long y = (static_cast<long long>(reference.top) + reference.bottom - clientHeight) / 2;
    return {static_cast<int>(x), static_cast<int>(y)};
}

void CenterDialog(CDialogWindow& dlg)
{
    const CRect client = dlg.GetClientRect();
    const CPoint pos = CenterDialogPosition(dlg.GetOwnerWindowRect(), client.Width(), client.Height());
    dlg.MoveWindow(pos.x, pos.y);
}
