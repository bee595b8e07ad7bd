#pragma once

#include "platform/framework/CDialog.h"

// The result dialog: IDS_UNINST_DONE when everything was removed, otherwise a wider dialog that
// says some data could not be deleted (IDS_UNINST_PARTIAL).
class CUninstResultDlg : public CDialog {
public:
    explicit CUninstResultDlg(bool complete);

    bool OnInitDialog() override;
};
