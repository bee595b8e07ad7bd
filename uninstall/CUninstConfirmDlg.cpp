#include "CUninstConfirmDlg.h"

#include "CUninstResultDlg.h"
#include "CenterDialog.h"
#include "Notice.h"
#include "RemoveUserData.h"
#include "UninstResource.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/posix/XdgDesktop.h"

CUninstConfirmDlg::CUninstConfirmDlg(CRegistry& registry)
    : CDialog(IDD_UNINST_CONFIRM)
    , m_registry(registry)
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
    CXdgDesktop desktop;
    CRecoveryFolder recovery;
    CUninstResultDlg result(RemoveUserData(m_registry, desktop, recovery));
    result.DoModal();
    EndDialog(IDOK);
}
