/*
 * Moves values between a dialog's members and the controls of its shown window, and runs dialogs
 * modally through one globally installed runner. DoModal hands the dialog to the runner, whose
 * OnInitDialog call loads the controls with UpdateData(false). OnOK saves with UpdateData(true)
 * and ends with IDOK only when no DDX_ or DDV_ call failed. Each UpdateData passes a fresh
 * CDataExchange through DoDataExchange, where the first failure stops every later step.
 */
#include "platform/framework/CDialog.h"

#include "platform/framework/AfxRes.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/Services.h"
#include "platform/framework/StringTable.h"

#include <climits>
#include <string>

namespace {

// Null until AfxSetDialogRunner is called; DoModal then answers IDCANCEL.
CDialogRunner* g_dialogRunner = nullptr;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A whole number as an edit box may hold it: blanks, an optional sign, decimal digits, blanks.
// Anything else, or a value outside the range of int, is no whole number.
bool ParseWholeNumber(const std::string& text, int& value)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t firstDigit = i;
    // Gathering stops one past INT_MAX, which only INT_MIN may use; nothing can overflow.
    long long magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
        ++i;
    }
    // Text with no digits at all, as in "", "  " or "-", is no number.
    if (i == firstDigit)
        return false;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // Anything after the trailing blanks, as in "12a" or "1 2", makes the parse fail.
    if (i != text.size())
        return false;
    const long long result = negative ? -magnitude : magnitude;
    // Example: "-2147483648" gathers 2147483648 and becomes INT_MIN, while "2147483648" gathers
    // the same value and is refused here.
    if (result > INT_MAX)
        return false;
    value = static_cast<int>(result);
    return true;
}

CDialogWindow* WindowOf(CDataExchange* pDX)
{
    // Null when the dialog is not shown, and every exchange then does nothing.
    return pDX->m_pDlg != nullptr ? pDX->m_pDlg->m_pDlgWnd : nullptr;
}

} // namespace

void AfxSetDialogRunner(CDialogRunner* runner)
{
    g_dialogRunner = runner;
}

CDialogRunner* AfxGetDialogRunner()
{
    return g_dialogRunner;
}

void CDataExchange::Fail()
{
    // The focus moves only while saving, and only when some control was prepared; id 0 means none
    // was.
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        if (CDialogWindow* wnd = WindowOf(this))
            wnd->GotoDlgCtrl(m_idLastControl);
    }
    m_bFailed = true;
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    CDialogWindow* wnd = WindowOf(pDX);
    if (pDX->m_bFailed || wnd == nullptr)
        return;
    // Recording the id first lets Fail, and a following DDV_MinMaxInt, point at this edit box.
    pDX->PrepareCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        wnd->SetDlgItemText(id, std::to_string(value));
        return;
    }
    int parsed = 0;
    // On text that is no number, value keeps its old contents.
    if (!ParseWholeNumber(wnd->GetDlgItemText(id), parsed)) {
        AfxMessageBox(LoadString(AFX_IDP_PARSE_INT), MB_OK | MB_ICONWARNING);
        pDX->Fail();
        return;
    }
    value = parsed;
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue)
{
    // Checks only while saving, against the value the preceding DDX_ call stored, and fails on the
    // control that call prepared.
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate)
        return;
    if (value >= minValue && value <= maxValue)
        return;
    AfxMessageBox(FormatString(AFX_IDP_PARSE_INT_RANGE, {std::to_string(minValue), std::to_string(maxValue)}),
        MB_OK | MB_ICONWARNING);
    pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    CDialogWindow* wnd = WindowOf(pDX);
    if (pDX->m_bFailed || wnd == nullptr)
        return;
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        value = wnd->IsDlgButtonChecked(id) != 0 ? 1 : 0;
        return;
    }
    // A check box knows the states 0 to 2 only; anything else is shown, and kept, as unchecked.
    if (value < 0 || value > 2)
        value = 0;
    wnd->CheckDlgButton(id, value);
}

void DDX_Slider(CDataExchange* pDX, int id, int& value)
{
    CDialogWindow* wnd = WindowOf(pDX);
    if (pDX->m_bFailed || wnd == nullptr)
        return;
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = wnd->GetSliderPos(id);
    else
        wnd->SetSliderPos(id, value, true);
}

CDialog::CDialog(int templateId, CWnd* pParent)
    : m_nIDTemplate(templateId)
    , m_pParentWnd(pParent)
{ }

int CDialog::DoModal()
{
    CDialogRunner* runner = AfxGetDialogRunner();
    if (runner == nullptr)
        return IDCANCEL;
    return runner->RunModal(*this);
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(CDataExchange*) { }

void CDialog::OnOK()
{
    // A failed exchange leaves the dialog open with the faulty control focused.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CDialog::EndDialog(int result)
{
    // Does nothing before the runner attaches the window or after it detaches it.
    if (m_pDlgWnd != nullptr)
        m_pDlgWnd->EndDialog(result);
}
