#pragma once

#include "platform/framework/CDialog.h"
#include "platform/framework/DialogTemplate.h"

#include <map>
#include <string>
#include <vector>

// An in-memory dialog window. Built from a template it knows the template's controls and their
// kinds, and records every access to any other id as an error; built without one, it makes up a
// control for each id on first use. Sliders behave like the host's: a new range starting at
// 0..99, the position kept inside the range, and a change of position (by the program, the user
// or a new range) reported to the attached dialog's OnControlNotify, while setting the position
// a slider already has reports nothing.
class FakeDialogWindow : public CDialogWindow {
public:
    static constexpr int kDefaultSliderMin = 0;
    static constexpr int kDefaultSliderMax = 99;

    explicit FakeDialogWindow(const DialogTemplate* pTemplate = nullptr);

    // Slider changes go to pDlg (null: to nobody).
    void Attach(CDialog* pDlg) { m_pDlg = pDlg; }

    std::string GetDlgItemText(int id) const override;
    void SetDlgItemText(int id, const std::string& text) override;
    int IsDlgButtonChecked(int id) const override;
    void CheckDlgButton(int id, int check) override;
    void SetSliderRange(int id, int minPos, int maxPos, bool redraw) override;
    void SetSliderPos(int id, int pos, bool redraw) override;
    int GetSliderPos(int id) const override;
    void GotoDlgCtrl(int id) override;
    void EndDialog(int result) override;

    // What a user does. Clicking a check box toggles it; dragging a slider moves it like
    // SetSliderPos; OK and Cancel go to the attached dialog's OnOK and OnCancel.
    void TypeText(int id, const std::string& text) { SetDlgItemText(id, text); }
    void ClickCheckBox(int id) { CheckDlgButton(id, IsDlgButtonChecked(id) != 0 ? 0 : 1); }
    void DragSlider(int id, int pos) { SetSliderPos(id, pos, true); }
    void PressOK();
    void PressCancel();

    int GetSliderMin(int id) const;
    int GetSliderMax(int id) const;
    // The control with the focus, or 0.
    int GetFocusId() const { return m_nFocusId; }
    // The control whose whole text is selected, or 0; typing clears the selection.
    int GetSelectedId() const { return m_nSelectedId; }
    bool IsEnded() const { return m_bEnded; }
    // The result of the first EndDialog; 0 while the dialog runs.
    int GetResult() const { return m_nResult; }
    // Ids of the sliders whose changes were reported, in order.
    const std::vector<int>& GetNotifications() const { return m_notifications; }
    // One line for each access to a control the template does not hold, or of the wrong kind.
    const std::vector<std::string>& GetErrors() const { return m_errors; }

private:
    struct Control {
        ControlKind kind = ControlKind::Static;
        std::string text;
        int check = 0;
        int minPos = kDefaultSliderMin;
        int maxPos = kDefaultSliderMax;
        int pos = 0;
    };

    // The control id of the given kind, or null (with an error recorded) when there is none.
    Control* Find(int id, ControlKind kind, const char* operation);
    const Control* Find(int id, ControlKind kind, const char* operation) const;
    // Moves a slider, keeping it in its range, and reports a change.
    void MoveSlider(int id, Control& slider, int pos);

    bool m_bFromTemplate = false;
    std::map<int, Control> m_controls;
    CDialog* m_pDlg = nullptr;
    int m_nFocusId = 0;
    int m_nSelectedId = 0;
    bool m_bEnded = false;
    int m_nResult = 0;
    std::vector<int> m_notifications;
    mutable std::vector<std::string> m_errors;
};
