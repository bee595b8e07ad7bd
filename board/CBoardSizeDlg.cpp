/*
 * Dialog that exchanges the board's two sides with their edit boxes, checking each against
 * kMinBoardSide and kMaxBoardSide, height before width.
 */
#include "board/CBoardSizeDlg.h"

#include "board/BoardFacts.h"
#include "res/Resource.h"

CBoardSizeDlg::CBoardSizeDlg(CWnd* pParent)
    : CDialog(IDD_BOARD_SIZE, pParent)
{ }

CBoardSizeDlg::~CBoardSizeDlg() = default;

void CBoardSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BOARD_HEIGHT, m_nBoardHeight);
    DDV_MinMaxInt(pDX, m_nBoardHeight, kMinBoardSide, kMaxBoardSide);
    DDX_Text(pDX, IDC_BOARD_WIDTH, m_nBoardWidth);
    DDV_MinMaxInt(pDX, m_nBoardWidth, kMinBoardSide, kMaxBoardSide);
}
