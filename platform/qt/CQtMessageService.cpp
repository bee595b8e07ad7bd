#include "platform/qt/CQtMessageService.h"

#include "platform/framework/AfxTypes.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <QMessageBox>
#include <algorithm>

namespace {

QMessageBox::Icon IconOf(unsigned type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Whether a line may end after c: after a blank, a question mark, and the Japanese commas and
// full stops (ideographic, full-width and half-width).
bool BreaksAfter(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'?':
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF61:
    case 0xFF64:
        return true;
    default:
        return false;
    }
}

// Qt wraps a long text anywhere a line may break by Unicode's rules, which in Japanese is between
// any two letters, in the middle of a word. The box shows its text instead in a label of its own,
// in the place of Qt's, with each line that is wider than where the box starts wrapping broken
// after its blanks and punctuation (BreakLines); the box's text stays as it was given.
void ShowWholeLines(QMessageBox& box, const QWidget* owner)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid != nullptr && label != nullptr ? grid->indexOf(label) : -1;
    if (index < 0)
        return;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    const int width = std::min(screenWidth / 2, 500) - CQtMessageService::kIconAndMargins;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    auto* lines
        = new QLabel(CQtMessageService::BreakLines(label->text(), QFontMetrics(box.font()), width), &box);
    lines->setObjectName(QStringLiteral("gw_msgbox_lines"));
    lines->setTextFormat(Qt::PlainText);
    lines->setAlignment(label->alignment());
    lines->setTextInteractionFlags(label->textInteractionFlags());
    lines->setContentsMargins(label->contentsMargins());
    label->hide();
    grid->addWidget(lines, row, column, rows, columns);
}

} // namespace

QString CQtMessageService::BreakLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QString broken;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0)
            broken += u'\n';
        const QString& line = lines[n];
        if (metrics.horizontalAdvance(line) <= width) {
            broken += line;
            continue;
        }
        // Pieces that end where a line may end, gathered greedily into lines that fit.
        // A name in double quotes (a file's) is never broken.
        QString current;
        qsizetype start = 0;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u'"')
                quoted = !quoted;
            if ((quoted || !BreaksAfter(line[i])) && i + 1 < line.size())
                continue;
            const QString piece = line.mid(start, i + 1 - start);
            start = i + 1;
            if (!current.isEmpty() && metrics.horizontalAdvance(current + piece) > width) {
                broken += current;
                broken += u'\n';
                current.clear();
            }
            current += piece;
        }
        broken += current;
    }
    return broken;
}

int CQtMessageService::MessageBox(const std::string& text, unsigned type)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = m_mainWindow.data();
    QMessageBox box(IconOf(type), ToQt(m_strTitle), QString(), QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    if (!m_font && m_fontSource)
        m_font = m_fontSource();
    if (m_font)
        box.setFont(*m_font);
    box.setText(ToQt(text));
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    ShowWholeLines(box, owner);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return (type & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    }
}
