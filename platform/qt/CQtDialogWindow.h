#pragma once

#include "platform/framework/CDialog.h"
#include "platform/framework/DialogTemplate.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QSize>

#include <functional>
#include <map>
#include <vector>

class QWidget;

// A borderless read-only edit box: only the program writes it, and the user may select its text.
// It shows its text as the dialog's labels do, without an edit field's inner margins, so that a
// value fills the box's whole width and stands on the line of the labels beside it.
class CQtTextBox : public QLabel {
    Q_OBJECT
public:
    explicit CQtTextBox(QWidget* parent);
    ~CQtTextBox() override = default;
};

// A dialog's widgets built from its template, and the control access its data exchange and
// handlers use. Positions come from dialog units through the dialog font's base units.
class CQtDialogWindow : public QDialog, public CDialogWindow {
    Q_OBJECT
public:
    // Icon controls take their picture from icons (by resource id); no picture when it is empty.
    CQtDialogWindow(
        CDialog& dlg, const DialogTemplate& tmpl, QWidget* owner, const std::function<QPixmap(int)>& icons);
    ~CQtDialogWindow() override = default;

    // The font a template names: IPA P Gothic for the Japanese Gothic it asks for, the named
    // family otherwise, the system font when neither is installed; at the template's size.
    static QFont DialogFont(const DialogTemplate& tmpl);
    // The same for a font name and point size (9 when not positive).
    static QFont DialogFont(const std::string& fontName, int pointSize);
    // Horizontal and vertical base units of a font, as dialog base units are defined:
    // ((width of "A".."Z" and "a".."z") / 26 + 1) / 2, and the font's height.
    static QSize BaseUnits(const QFont& font);
    // Dialog units to pixels: units * base / 4 horizontally and units * base / 8 vertically,
    // rounded to the nearest pixel.
    static int UnitsToPixelsX(int units, const QSize& base);
    static int UnitsToPixelsY(int units, const QSize& base);

    // The widget built for a control id, or null.
    QWidget* Control(int id) const;
    // Every control widget in creation order.
    const std::vector<QWidget*>& Controls() const { return m_controls; }

    // Lets slider changes reach the dialog and sends one change per slider in creation order,
    // as the sliders' first drawing does.
    void StartNotifications();

    std::string GetDlgItemText(int id) const override;
    void SetDlgItemText(int id, const std::string& text) override;
    int IsDlgButtonChecked(int id) const override;
    void CheckDlgButton(int id, int check) override;
    void SetSliderRange(int id, int minPos, int maxPos, bool redraw) override;
    void SetSliderPos(int id, int pos, bool redraw) override;
    int GetSliderPos(int id) const override;
    void GotoDlgCtrl(int id) override;
    void EndDialog(int result) override;
    CRect GetOwnerWindowRect() const override;
    CRect GetClientRect() const override;
    void MoveWindow(int x, int y) override;

    // Centres the dialog's client area on its owner's, or on the screen's work area when it has no
    // owner, unless the dialog's code has moved it already.
    void PlaceOverOwner();

    // Focuses the first enabled tab stop, selecting an edit box's text.
    void FocusFirstTabStop();

public slots:
    // Esc and the close box: the dialog's cancel handler decides.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateControl(const ControlTemplate& ctl, const std::function<QPixmap(int)>& icons);
    void OnButtonClicked(int id);

    CDialog& m_dlg;
    QSize m_baseUnits;
    std::map<int, QWidget*> m_byId;
    std::vector<QWidget*> m_controls;
    std::vector<int> m_sliderIds;
    bool m_bNotify = false;
    bool m_bShown = false;
    bool m_bEnded = false;
};
