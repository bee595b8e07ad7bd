#pragma once

#include "platform/framework/CDialog.h"

class CDesktopIntegration;
class CRecoveryStore;
class CRegistry;

// The confirmation dialog: shows the notice; OK removes Gridwick's registry data, desktop files
// and kept boards and reports the outcome in the result dialog; Cancel, Esc and the close box leave both
// alone.
class CUninstConfirmDlg : public CDialog {
public:
    CUninstConfirmDlg(CRegistry& registry, CDesktopIntegration& desktop, CRecoveryStore& recovery);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CRegistry& m_registry;
    CDesktopIntegration& m_desktop;
    CRecoveryStore& m_recovery;
};
