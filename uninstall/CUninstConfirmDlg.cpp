/*
 * Runs the uninstall confirmation. On init it centres the dialog and fills the notice box. On OK
 * it removes the per-user data, shows the complete or partial result modally, and only after that
 * closes itself with IDOK.
 */
#include "uninstall/CUninstConfirmDlg.h"

#include "uninstall/CUninstResultDlg.h"
#include "uninstall/CenterDialog.h"
#include "uninstall/Notice.h"
#include "uninstall/RemoveUserData.h"
#include "uninstall/UninstResource.h"

CUninstConfirmDlg::CUninstConfirmDlg(
    CRegistry& registry, CDesktopIntegration& desktop, CRecoveryStore& recovery)
    : CDialog(IDD_UNINST_CONFIRM)
    , m_registry(registry)
    , m_desktop(desktop)
    , m_recovery(recovery)
{ }

bool CUninstConfirmDlg::OnInitDialog()
{
    CenterDialog(*m_pDlgWnd);
    std::string notice;
    BuildNoticeText(notice);
    m_pDlgWnd->SetDlgItemText(IDC_UNINST_NOTICE, notice);
    return true;
}

void CUninstConfirmDlg::OnOK()
{
    CUninstResultDlg result(RemoveUserData(m_registry, m_desktop, m_recovery));
    result.DoModal();
    EndDialog(IDOK);
}
