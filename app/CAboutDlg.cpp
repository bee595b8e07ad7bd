/*
 * Builds the about box from its dialog template, with no run-time data.
 */
#include "app/CAboutDlg.h"

#include "res/Resource.h"

CAboutDlg::CAboutDlg()
    : CDialog(IDD_ABOUTBOX)
{ }

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}
