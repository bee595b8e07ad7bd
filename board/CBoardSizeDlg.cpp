#include "board/CBoardSizeDlg.h"

#include "res/Resource.h"

namespace {
constexpr int kMinSize = 10;
constexpr int kMaxSize = 2000;
} // namespace

CBoardSizeDlg::CBoardSizeDlg(CWnd* pParent)
    : CDialog(IDD_BOARD_SIZE, pParent)
{ }

CBoardSizeDlg::~CBoardSizeDlg() = default;

void CBoardSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BOARD_HEIGHT, m_nBoardHeight);
    DDV_MinMaxInt(pDX, m_nBoardHeight, kMinSize, kMaxSize);
    DDX_Text(pDX, IDC_BOARD_WIDTH, m_nBoardWidth);
    DDV_MinMaxInt(pDX, m_nBoardWidth, kMinSize, kMaxSize);
}
