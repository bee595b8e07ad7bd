/*
 * Picks the full or the widened partial template from the removal outcome, and centres the dialog
 * when it opens.
 */
#include "uninstall/CUninstResultDlg.h"

#include "uninstall/CenterDialog.h"
#include "uninstall/UninstResource.h"

CUninstResultDlg::CUninstResultDlg(bool complete)
    : CDialog(complete ? IDD_UNINST_RESULT : IDD_UNINST_RESULT_PARTIAL)
{ }

bool CUninstResultDlg::OnInitDialog()
{
    CenterDialog(*m_pDlgWnd);
    return true;
}
