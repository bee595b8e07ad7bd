/*
 * Builds a Qt dialog's widgets from a dialog template and answers the framework's control calls on
 * them. The constructor picks the template's font and derives base units from it. It then turns
 * each control's dialog-unit rectangle into pixels, builds the widget through CreateControl,
 * records it in creation order and by id, and chains the tab order through the controls that take
 * tab focus. Button clicks and Esc go to the CDialog's handlers. After EndDialog sets m_bEnded,
 * clicks and slider notifications are dropped. Slider notifications stay off until the first show,
 * when StartNotifications turns them on and reports each slider once.
 */
#include "platform/qt/CQtDialogWindow.h"
#include "platform/qt/PlaceWindow.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {

// The stand-in here for the Japanese proportional Gothic the templates ask for.
const char* const kGothicStandIn = "IPAPGothic";

// A static control's text as shown: "&" marks a mnemonic and is not drawn, "&&" is one "&".
QString StaticDisplayText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    // Example: "Save && &Quit" gives "Save & Quit": on the first '&' of "&&" the index skips ahead
    // and the second '&' is appended, while the '&' before 'Q' is skipped. A lone trailing '&' is
    // dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                ++i;
            else
                continue;
        }
        shown.append(text[i]);
    }
    return shown;
}

// Edit boxes take CR LF line breaks and show them as lines.
QString EditDisplayText(const QString& text)
{
    // Only CR LF pairs become line breaks; a lone CR is kept as it is.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

int MulDiv(int number, int numerator, int denominator)
{
    // The product is taken in 64 bits so that number * numerator cannot overflow int, then rounded
    // half away from zero. Example: MulDiv(10, 7, 4) = (70 + 2) / 4 = 18, and MulDiv(-10, 7, 4) =
    // (-70 - 2) / 4 = -18.
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    const long long rounded = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(rounded);
}

} // namespace

CQtTextBox::CQtTextBox(QWidget* parent)
    : QLabel(parent)
{
    // Plain text keeps a '<' in a value from being read as markup. With no margin or indent, the
    // text starts at the box's left edge, as a label's does. The user can select it with the mouse
    // but cannot edit it.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
}

QFont CQtDialogWindow::DialogFont(const DialogTemplate& tmpl)
{
    return DialogFont(tmpl.fontName, tmpl.pointSize);
}

QFont CQtDialogWindow::DialogFont(const std::string& fontName, int pointSize)
{
    const QString wanted = fontName == kTemplateGothic ? QString(kGothicStandIn) : ToQt(fontName);
    QFont font(wanted);
    // QFontInfo reports the family actually matched; when that is not the one asked for, it is not
    // installed and the system font is used instead.
    if (QFontInfo(font).family().compare(wanted, Qt::CaseInsensitive) != 0)
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize > 0 ? pointSize : 9);
    return font;
}

QSize CQtDialogWindow::BaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabet
        = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Example: if the alphabet is 312 pixels wide, 312 / 26 = 12 and (12 + 1) / 2 = 6.
    return QSize((alphabet / 26 + 1) / 2, metrics.height());
}

int CQtDialogWindow::UnitsToPixelsX(int units, const QSize& base)
{
    // Example: with a base width of 6, 50 units give (300 + 2) / 4 = 75 pixels.
    return MulDiv(units, base.width(), 4);
}

int CQtDialogWindow::UnitsToPixelsY(int units, const QSize& base)
{
    // Example: with a base height of 13, 14 units give (182 + 4) / 8 = 23 pixels, since 22.75
    // rounds up.
    return MulDiv(units, base.height(), 8);
}

CQtDialogWindow::CQtDialogWindow(
    CDialog& dlg, const DialogTemplate& tmpl, QWidget* owner, const std::function<QPixmap(int)>& icons)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_dlg(dlg)
{
    setWindowTitle(ToQt(tmpl.caption));
    setFont(DialogFont(tmpl));
    m_baseUnits = BaseUnits(font());
    const QSize size(UnitsToPixelsX(tmpl.cx, m_baseUnits), UnitsToPixelsY(tmpl.cy, m_baseUnits));
    // Qt's Wayland title bar offers maximize whatever the window's flags say, and a compositor
    // ends a client whose window does not take the size it configured for the maximized state
    // (a protocol error). There the dialog may grow, its controls where they are; elsewhere its
    // size is fixed and no maximize is offered.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        setMinimumSize(size);
        resize(size);
    } else {
        setFixedSize(size);
    }

    // The tab order follows the template's order. Controls without tab focus (click-only or no
    // focus) are left out of the chain.
    QWidget* previousTabStop = nullptr;
    for (const ControlTemplate& ctl : tmpl.controls) {
        QWidget* widget = CreateControl(ctl, icons);
        widget->setGeometry(UnitsToPixelsX(ctl.x, m_baseUnits), UnitsToPixelsY(ctl.y, m_baseUnits),
            UnitsToPixelsX(ctl.cx, m_baseUnits), UnitsToPixelsY(ctl.cy, m_baseUnits));
        m_controls.push_back(widget);
        // A control with id -1 cannot be found by Control. For a duplicate id, emplace keeps the
        // first widget.
        if (ctl.id != -1)
            m_byId.emplace(ctl.id, widget);
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previousTabStop != nullptr)
                QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
    }
    // A group box is only a frame drawn around its neighbours: keep it under them and out of the
    // way of their mouse input.
    for (QWidget* widget : m_controls) {
        // This runs after every control exists, so a group box also goes under the controls
        // created after it.
        if (qobject_cast<QGroupBox*>(widget) != nullptr)
            widget->lower();
    }
}

QWidget* CQtDialogWindow::CreateControl(const ControlTemplate& ctl, const std::function<QPixmap(int)>& icons)
{
    const bool tabStop = (ctl.style & kTabStop) != 0;
    // A control without the tab-stop style can still take focus by a click, but Tab passes over
    // it.
    const Qt::FocusPolicy inputFocus = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    const QString text = ToQt(ctl.text);
    QWidget* widget = nullptr;
    switch (ctl.kind) {
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault((ctl.style & kDefaultButton) != 0);
        button->setFocusPolicy(inputFocus);
        const int id = ctl.id;
        // The id is captured by value, so each button reports its own id through OnButtonClicked.
        connect(button, &QPushButton::clicked, this, [this, id] { OnButtonClicked(id); });
        widget = button;
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, this);
        box->setFocusPolicy(inputFocus);
        widget = box;
        break;
    }
    case ControlKind::Edit: {
        // Multi-line edits become a QPlainTextEdit. Auto horizontal scroll turns wrapping off, and
        // the vertical bar is either always shown or never shown, per the style.
        if ((ctl.style & kMultiLine) != 0) {
            auto* edit = new QPlainTextEdit(EditDisplayText(text), this);
            edit->setReadOnly((ctl.style & kReadOnly) != 0);
            if ((ctl.style & kAutoHScroll) != 0) {
                edit->setLineWrapMode(QPlainTextEdit::NoWrap);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            }
            edit->setVerticalScrollBarPolicy(
                (ctl.style & kVScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            if ((ctl.style & kBorder) == 0)
                edit->setFrameShape(QFrame::NoFrame);
            edit->setFocusPolicy(inputFocus);
            widget = edit;
        } else if ((ctl.style & (kReadOnly | kBorder)) == kReadOnly) {
            auto* box = new CQtTextBox(this);
            box->setText(text);
            // Text starts at the box's top, as on the labels of the same template line.
            box->setAlignment(
                ((ctl.style & kRightAlign) != 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            box->setFocusPolicy(inputFocus);
            widget = box;
        } else {
            auto* edit = new QLineEdit(text, this);
            edit->setReadOnly((ctl.style & kReadOnly) != 0);
            edit->setFrame((ctl.style & kBorder) != 0);
            edit->setAlignment(
                ((ctl.style & kRightAlign) != 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            edit->setFocusPolicy(inputFocus);
            widget = edit;
        }
        break;
    }
    case ControlKind::Static: {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        // With kNoPrefix the '&' characters are shown as written.
        label->setText((ctl.style & kNoPrefix) != 0 ? text : StaticDisplayText(text));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFocusPolicy(Qt::NoFocus);
        widget = label;
        break;
    }
    case ControlKind::GroupBox: {
        auto* group = new QGroupBox(text, this);
        group->setFocusPolicy(Qt::NoFocus);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = group;
        break;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setTickPosition(QSlider::NoTicks);
        // A new slider's range is 0 to 100, paged by a fifth of it, until the dialog sets another.
        slider->setRange(0, 100);
        slider->setPageStep(20);
        slider->setSingleStep(1);
        slider->setFocusPolicy(inputFocus);
        const int id = ctl.id;
        // The creation order recorded here is the order in which StartNotifications reports the
        // sliders.
        m_sliderIds.push_back(id);
        connect(slider, &QSlider::valueChanged, this, [this, id] {
            // A value set during OnInitDialog, before the first show, reaches no handler, and
            // nothing is reported once the dialog has ended.
            if (m_bNotify && !m_bEnded)
                m_dlg.OnControlNotify(id, CDialog::kSliderChanged);
        });
        widget = slider;
        break;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(this);
        if (icons)
            label->setPixmap(icons(std::atoi(ctl.text.c_str())));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFocusPolicy(Qt::NoFocus);
        widget = label;
        break;
    }
    }
    if (ctl.id != -1)
        widget->setObjectName(QStringLiteral("ctl%1").arg(ctl.id));
    return widget;
}

QWidget* CQtDialogWindow::Control(int id) const
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void CQtDialogWindow::OnButtonClicked(int id)
{
    // A click arriving after EndDialog must not run a handler a second time.
    if (m_bEnded)
        return;
    if (id == IDOK)
        m_dlg.OnOK();
    else if (id == IDCANCEL)
        m_dlg.OnCancel();
    else
        m_dlg.OnCmdMsg(static_cast<unsigned>(id), nullptr);
}

void CQtDialogWindow::reject()
{
    // Once the dialog has ended, Qt's own reject closes the window. Before that, OnCancel decides,
    // and the dialog stays open unless it calls EndDialog.
    if (m_bEnded) {
        QDialog::reject();
        return;
    }
    m_dlg.OnCancel();
}

void CQtDialogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Notifications start only on the first show, not each time the dialog is shown again.
    if (!m_bShown) {
        m_bShown = true;
        StartNotifications();
    }
}

void CQtDialogWindow::StartNotifications()
{
    m_bNotify = true;
    for (int id : m_sliderIds) {
        // A handler may end the dialog while the sliders are being reported; the remaining ones
        // are skipped.
        if (m_bEnded)
            break;
        m_dlg.OnControlNotify(id, CDialog::kSliderChanged);
    }
}

std::string CQtDialogWindow::GetDlgItemText(int id) const
{
    QWidget* widget = Control(id);
    // A CQtTextBox is a QLabel, so the label branch returns its text as stored. An ordinary label
    // returns its shown text, with the '&' marks already removed. A multi-line edit returns its
    // line breaks as "\n".
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return FromQt(line->text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return FromQt(text->toPlainText());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return FromQt(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return FromQt(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return FromQt(group->title());
    return {};
}

void CQtDialogWindow::SetDlgItemText(int id, const std::string& text)
{
    QWidget* widget = Control(id);
    const QString value = ToQt(text);
    // CQtTextBox must be tested before QLabel, so that a read-only value keeps its '&' characters
    // instead of passing through StaticDisplayText.
    if (auto* box = qobject_cast<CQtTextBox*>(widget)) {
        box->setText(value);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(value);
        // A new text is shown from its start.
        line->setCursorPosition(0);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(EditDisplayText(value));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(StaticDisplayText(value));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    }
}

int CQtDialogWindow::IsDlgButtonChecked(int id) const
{
    auto* box = qobject_cast<QAbstractButton*>(Control(id));
    // Any button kind is read here, but only a QCheckBox can be set by CheckDlgButton. An unknown
    // id reads as 0.
    return box != nullptr && box->isChecked() ? 1 : 0;
}

void CQtDialogWindow::CheckDlgButton(int id, int check)
{
    if (auto* box = qobject_cast<QCheckBox*>(Control(id)))
        box->setChecked(check != 0);
}

void CQtDialogWindow::SetSliderRange(int id, int minPos, int maxPos, bool)
{
    auto* slider = qobject_cast<QSlider*>(Control(id));
    if (slider == nullptr)
        return;
    slider->setRange(minPos, maxPos);
    // A slider pages by a fifth of its range (at least one position) and steps by one.
    const long long fifth = (static_cast<long long>(maxPos) - minPos) / 5;
    slider->setPageStep(fifth > 0 ? static_cast<int>(fifth) : 1);
    slider->setSingleStep(1);
}

void CQtDialogWindow::SetSliderPos(int id, int pos, bool)
{
    if (auto* slider = qobject_cast<QSlider*>(Control(id)))
        slider->setValue(pos);
}

int CQtDialogWindow::GetSliderPos(int id) const
{
    auto* slider = qobject_cast<QSlider*>(Control(id));
    return slider != nullptr ? slider->value() : 0;
}

void CQtDialogWindow::GotoDlgCtrl(int id)
{
    QWidget* widget = Control(id);
    if (widget == nullptr)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    // Focus is set before the whole text is selected, so typing or copying acts on all of it.
    if (auto* box = qobject_cast<CQtTextBox*>(widget))
        box->setSelection(0, static_cast<int>(box->text().size()));
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        text->selectAll();
}

void CQtDialogWindow::FocusFirstTabStop()
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* widget = m_controls[i];
        // When no control is enabled and takes tab focus, the focus is left unchanged.
        if ((widget->focusPolicy() & Qt::TabFocus) == 0 || !widget->isEnabled())
            continue;
        widget->setFocus(Qt::TabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->selectAll();
        return;
    }
}

void CQtDialogWindow::EndDialog(int result)
{
    // Only the first result counts; done ends the dialog's event loop with that result.
    if (m_bEnded)
        return;
    m_bEnded = true;
    done(result);
}

CRect CQtDialogWindow::GetOwnerWindowRect() const
{
    QRect rect;
    // The owner's top-level frame is used. Without an owner, the primary screen's whole area is
    // used; without a screen, the rectangle is empty.
    if (QWidget* owner = parentWidget())
        rect = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        rect = screen->geometry();
    // Right and bottom are built from left plus width, so they are exclusive, unlike QRect::right
    // and QRect::bottom.
    return CRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

CRect CQtDialogWindow::GetClientRect() const
{
    return CRect{0, 0, width(), height()};
}

void CQtDialogWindow::PlaceOverOwner()
{
    // WA_Moved is set once the dialog's code has called move, for example through MoveWindow in
    // OnInitDialog, so that position is kept.
    if (testAttribute(Qt::WA_Moved))
        return;
    if (const QWidget* owner = parentWidget())
        PlaceClientAreaCentred(*this, owner->window()->geometry());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        PlaceClientAreaCentred(*this, screen->availableGeometry());
}

void CQtDialogWindow::MoveWindow(int x, int y)
{
    move(x, y);
}
