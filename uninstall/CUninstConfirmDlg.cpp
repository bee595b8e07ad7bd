#include "CUninstConfirmDlg.h"

#include "CUninstResultDlg.h"
#include "CenterDialog.h"
#include "Notice.h"
#include "RemoveDesktopData.h"
#include "RemoveRegistryData.h"
#include "UninstResource.h"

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
    const bool desktopRemoved = RemoveDesktopData(desktop);
    RemoveRegistryData(m_registry);
    CUninstResultDlg result(!IsRegistryDataLeft(m_registry) && desktopRemoved);
    result.DoModal();
    EndDialog(IDOK);
}
