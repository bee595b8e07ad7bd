#pragma once

#include "platform/framework/CDialog.h"

class CWnd;

// Asks for the size of a new board: rows and columns, each a whole number from 10 to 2000.
class CBoardSizeDlg : public CDialog {
public:
    // Both fields start at 0; the caller sets them before DoModal and reads them after IDOK.
    explicit CBoardSizeDlg(CWnd* pParent = nullptr);
    ~CBoardSizeDlg() override;

    // Height first, then width: the height box is validated before the width box is looked at.
    void DoDataExchange(CDataExchange* pDX) override;

    // Rows of the board.
    int m_nBoardHeight = 0;
    // Columns of the board.
    int m_nBoardWidth = 0;
};
