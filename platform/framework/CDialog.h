#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/framework/CCmdTarget.h"

#include <string>

class CDialog;
class CWnd;

// The controls of a shown dialog, as its data exchange and handlers see them. The Qt runner
// implements it over the widgets it built from the template; tests fake it.
class CDialogWindow {
public:
    virtual ~CDialogWindow() = default;

    // Text of an edit box or static control, UTF-8.
    virtual std::string GetDlgItemText(int id) const = 0;
    virtual void SetDlgItemText(int id, const std::string& text) = 0;
    // Check boxes: 0 or 1.
    virtual int IsDlgButtonChecked(int id) const = 0;
    virtual void CheckDlgButton(int id, int check) = 0;
    // Sliders. The position is kept inside the range by the slider itself.
    virtual void SetSliderRange(int id, int minPos, int maxPos, bool redraw) = 0;
    virtual void SetSliderPos(int id, int pos, bool redraw) = 0;
    virtual int GetSliderPos(int id) const = 0;
    // Focuses a control and selects all its text.
    virtual void GotoDlgCtrl(int id) = 0;
    // Ends the modal loop; DoModal answers result.
    virtual void EndDialog(int result) = 0;

    // Placing: the owner's outer rectangle in screen coordinates (the desktop's when the dialog
    // has no owner), the dialog's client area (left and top 0), and moving the dialog's outer
    // top-left corner to a screen point, keeping its size and z-order.
    virtual CRect GetOwnerWindowRect() const { return {}; }
    virtual CRect GetClientRect() const { return {}; }
    virtual void MoveWindow(int /*x*/, int /*y*/) { }
};

// Shows a dialog modally from its template and runs its handlers. Installed by the Qt host;
// tests install a scripted one.
class CDialogRunner {
public:
    virtual ~CDialogRunner() = default;
    // Builds the window for dlg.m_nIDTemplate, attaches it (dlg.m_pDlgWnd), calls OnInitDialog,
    // runs until EndDialog, detaches it and answers the result; IDCANCEL when it cannot be shown.
    virtual int RunModal(CDialog& dlg) = 0;
};
void AfxSetDialogRunner(CDialogRunner* runner);
CDialogRunner* AfxGetDialogRunner();

// Data exchange between a dialog's members and its controls. A failed validation marks the
// exchange failed; every later DDX_ and DDV_ call of that exchange then does nothing.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlg, bool saveAndValidate)
        : m_pDlg(pDlg)
        , m_bSaveAndValidate(saveAndValidate)
    { }

    // Remembers the control the next DDV_ call refers to.
    void PrepareCtrl(int id) { m_idLastControl = id; }
    // Shows nothing itself: focuses the last control, selects its text and marks the exchange
    // failed (the DDX_/DDV_ function has shown its message before).
    void Fail();

    CDialog* m_pDlg;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
    int m_idLastControl = 0;
};

// Whole number in an edit box; "整数を入力してください。" when the text is none.
void DDX_Text(CDataExchange* pDX, int id, int& value);
// "%1 から %2 までの整数を入力してください。" with the bounds, when value lies outside them.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Slider(CDataExchange* pDX, int id, int& value);

// A modal dialog on a template of the resources.
class CDialog : public CCmdTarget {
public:
    explicit CDialog(int templateId, CWnd* pParent = nullptr);
    ~CDialog() override = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog through the installed runner: IDOK, IDCANCEL, or IDCANCEL without one.
    virtual int DoModal();

    // Loads the members into the controls; true lets the focus go to the first tab stop.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    // OK: saves and validates; ends with IDOK only when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();
    // A control reported something: a slider moved or was first shown (code kSliderChanged).
    virtual void OnControlNotify(int /*id*/, int /*code*/) { }

    // Exchanges all members with the controls; false when a validation failed.
    bool UpdateData(bool saveAndValidate = true);
    void EndDialog(int result);

    static constexpr int kSliderChanged = 1;

    const int m_nIDTemplate;
    CWnd* m_pParentWnd;
    CDialogWindow* m_pDlgWnd = nullptr; // set by the runner while the dialog is shown
};
