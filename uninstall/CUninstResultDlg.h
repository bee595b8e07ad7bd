#pragma once

#include "platform/framework/CDialog.h"

// The result dialog: "完了しました。" when everything was removed, otherwise a wider dialog that
// says some data could not be deleted.
class CUninstResultDlg : public CDialog {
public:
    explicit CUninstResultDlg(bool complete);

    bool OnInitDialog() override;
};
