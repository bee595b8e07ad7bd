#pragma once

#include "platform/CDialog.h"

class CRegistry;

// The confirmation dialog: shows the notice; OK removes Gridwick's registry data and reports
// the outcome in the result dialog; Cancel, Esc and the close box leave the registry alone.
class CUninstConfirmDlg : public CDialog {
public:
    explicit CUninstConfirmDlg(CRegistry& registry);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CRegistry& m_registry;
};
