#pragma once

#include "platform/framework/Services.h"

#include <QFont>
#include <QFontMetrics>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

// Message boxes as QMessageBox, under the application's title, over the active dialog or the
// main window.
class CQtMessageService : public CMessageService {
public:
    explicit CQtMessageService(std::string title = "Gridwick")
        : m_strTitle(std::move(title))
    { }
    ~CQtMessageService() override = default;

    // The buttons and icon come from the MB_ flags of type; the answer is the IDOK, IDCANCEL,
    // IDYES or IDNO of the button pressed. Esc answers IDCANCEL, or IDOK in a plain MB_OK box.
    int MessageBox(const std::string& text, unsigned type) override;

    void SetMainWindow(QWidget* window) { m_mainWindow = window; }

    // text with its lines longer than width (in metrics' font) broken after blanks and Japanese
    // punctuation outside double quotes, each line as full as fits; a piece wider than width by
    // itself stays whole.
    static QString BreakLines(const QString& text, const QFontMetrics& metrics, int width);
    // What a message box takes beside its text: the icon, the spacing and the margins. A box
    // shows its text with lines broken by BreakLines at the width where Qt would start wrapping
    // it, less this; QMessageBox::text() stays the text given.
    static constexpr int kIconAndMargins = 100;
    // The font of every box and its buttons from now on; the application's font until set.
    // font is asked once, when the first box is shown: finding a font costs start-up time.
    void SetFont(std::function<QFont()> font)
    {
        m_fontSource = std::move(font);
        m_font.reset();
    }

private:
    std::string m_strTitle;
    std::function<QFont()> m_fontSource;
    std::optional<QFont> m_font;
    QPointer<QWidget> m_mainWindow;
};
