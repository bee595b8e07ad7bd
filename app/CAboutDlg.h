#pragma once

#include "platform/framework/CDialog.h"

// The about box (template 100): the icon, the version and the copyright line, and OK. Nothing
// in it is set at run time.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

    void DoDataExchange(CDataExchange* pDX) override;
};
