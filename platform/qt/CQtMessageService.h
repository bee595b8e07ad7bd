#pragma once

#include "platform/framework/Services.h"

#include <QFont>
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
