/*
 * Models a dialog's controls as a map keyed by id. Every accessor goes through Find, which checks
 * that the id exists and that its kind fits; without a template it makes up the control on first
 * write, and with one it records an error instead. Slider moves all pass through MoveSlider, which
 * clamps the position, records the id and calls the attached dialog's OnControlNotify. Writing
 * text clears the selection that GotoDlgCtrl sets.
 */
#include "tests/support/fakes/FakeDialogWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Edit boxes and static texts both hold text; a check box is a kind of button.
bool KindFits(ControlKind actual, ControlKind wanted)
{
    if (actual == wanted)
        return true;
    // Only a request for Edit is widened; a CheckBox request on a PushButton, for example, is
    // refused.
    if (wanted == ControlKind::Edit)
        return actual == ControlKind::Static || actual == ControlKind::GroupBox
            || actual == ControlKind::PushButton || actual == ControlKind::CheckBox;
    return false;
}

} // namespace

FakeDialogWindow::FakeDialogWindow(const DialogTemplate* pTemplate)
{
    if (pTemplate == nullptr)
        return;
    m_bFromTemplate = true;
    for (const ControlTemplate& ctl : pTemplate->controls) {
        // Negative ids are skipped, so any later access to them counts as a missing control.
        if (ctl.id < 0)
            continue;
        Control& control = m_controls[ctl.id];
        control.kind = ctl.kind;
        if (ctl.kind != ControlKind::Slider)
            control.text = ctl.text;
    }
}

FakeDialogWindow::Control* FakeDialogWindow::Find(int id, ControlKind kind, const char* operation)
{
    // Without a template, the first write to an unknown id creates it with the kind asked for; in
    // every other case the const Find does the lookup and the kind check.
    if (!m_bFromTemplate && m_controls.count(id) == 0) {
        Control& control = m_controls[id];
        control.kind = kind;
        return &control;
    }
    // std::as_const picks the const overload so the checks stay in one place; the pointer it
    // returns points into m_controls, which this object holds.
    return const_cast<Control*>(std::as_const(*this).Find(id, kind, operation));
}

const FakeDialogWindow::Control* FakeDialogWindow::Find(int id, ControlKind kind, const char* operation) const
{
    auto it = m_controls.find(id);
    if (it == m_controls.end()) {
        // A control made up on first use starts empty, so reading one needs no entry.
        if (m_bFromTemplate)
            m_errors.push_back(std::string(operation) + ": no control " + std::to_string(id));
        return nullptr;
    }
    if (!KindFits(it->second.kind, kind)) {
        m_errors.push_back(
            std::string(operation) + ": control " + std::to_string(id) + " is of another kind");
        return nullptr;
    }
    return &it->second;
}

std::string FakeDialogWindow::GetDlgItemText(int id) const
{
    const Control* control = Find(id, ControlKind::Edit, "GetDlgItemText");
    return control != nullptr ? control->text : std::string();
}

void FakeDialogWindow::SetDlgItemText(int id, const std::string& text)
{
    if (Control* control = Find(id, ControlKind::Edit, "SetDlgItemText"))
        control->text = text;
    // Any text write, TypeText included, ends a selection on that control: GotoDlgCtrl(5) followed
    // by SetDlgItemText(5, "x") leaves GetSelectedId() at 0.
    if (m_nSelectedId == id)
        m_nSelectedId = 0;
}

int FakeDialogWindow::IsDlgButtonChecked(int id) const
{
    const Control* control = Find(id, ControlKind::CheckBox, "IsDlgButtonChecked");
    return control != nullptr ? control->check : 0;
}

void FakeDialogWindow::CheckDlgButton(int id, int check)
{
    if (Control* control = Find(id, ControlKind::CheckBox, "CheckDlgButton"))
        control->check = check;
}

void FakeDialogWindow::MoveSlider(int id, Control& slider, int pos)
{
    const int bounded = std::max(slider.minPos, std::min(pos, slider.maxPos));
    // With a range of 0..99, a pos of 150 becomes 99 and -3 becomes 0; a position that does not
    // change is neither recorded nor reported.
    if (bounded == slider.pos)
        return;
    slider.pos = bounded;
    m_notifications.push_back(id);
    if (m_pDlg != nullptr)
        m_pDlg->OnControlNotify(id, CDialog::kSliderChanged);
}

void FakeDialogWindow::SetSliderRange(int id, int minPos, int maxPos, bool)
{
    Control* slider = Find(id, ControlKind::Slider, "SetSliderRange");
    if (slider == nullptr)
        return;
    // A reversed range collapses onto its lower bound, as the host's slider does.
    slider->minPos = minPos;
    // A reversed range such as 10..5 becomes 10..10.
    slider->maxPos = std::max(minPos, maxPos);
    // Re-applying the current position clamps it into the new range and reports only if that moves
    // it; position 50 under a new range of 0..20 becomes 20 and is reported.
    MoveSlider(id, *slider, slider->pos);
}

void FakeDialogWindow::SetSliderPos(int id, int pos, bool)
{
    if (Control* slider = Find(id, ControlKind::Slider, "SetSliderPos"))
        MoveSlider(id, *slider, pos);
}

int FakeDialogWindow::GetSliderPos(int id) const
{
    const Control* slider = Find(id, ControlKind::Slider, "GetSliderPos");
    return slider != nullptr ? slider->pos : 0;
}

int FakeDialogWindow::GetSliderMin(int id) const
{
    const Control* slider = Find(id, ControlKind::Slider, "GetSliderMin");
    return slider != nullptr ? slider->minPos : kDefaultSliderMin;
}

int FakeDialogWindow::GetSliderMax(int id) const
{
    const Control* slider = Find(id, ControlKind::Slider, "GetSliderMax");
    return slider != nullptr ? slider->maxPos : kDefaultSliderMax;
}

void FakeDialogWindow::GotoDlgCtrl(int id)
{
    if (m_bFromTemplate && m_controls.find(id) == m_controls.end())
        m_errors.push_back("GotoDlgCtrl: no control " + std::to_string(id));
    // The focus and the selection still move to an unknown id; only the error is recorded.
    m_nFocusId = id;
    m_nSelectedId = id;
}

void FakeDialogWindow::EndDialog(int result)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_nResult = result;
}

void FakeDialogWindow::PressOK()
{
    // Once the dialog has ended, the buttons no longer reach it, so pressing OK after Cancel does
    // not run OnOK.
    if (m_pDlg != nullptr && !m_bEnded)
        m_pDlg->OnOK();
}

void FakeDialogWindow::PressCancel()
{
    if (m_pDlg != nullptr && !m_bEnded)
        m_pDlg->OnCancel();
}
