// The program in the language it is given: English through and through when GRIDWICK_LANG=en
// chose the English texts, Japanese whatever the locale otherwise, Qt's own dialogs included;
// and message boxes that break their lines where a line may end.
#include "app/qt/CQtMainWindow.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/Services.h"
#include "platform/framework/StringTable.h"
#include "platform/qt/CQtMessageService.h"
#include "platform/qt/CViewWidget.h"
#include "platform/qt/QtText.h"
#include "res/Resource.h"
#include "tests/qt/GridwickHarness.h"
#include "tests/qt/ModalScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>

namespace {

void PressEscape(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Escape);
}

void Reject(QWidget* dialog)
{
    qobject_cast<QDialog*>(dialog)->reject();
}

// Every text a widget and its children show or may show: titles, labels, buttons, group boxes,
// tabs, list entries, headers, tool tips, and the texts of their actions.
QStringList TextsOf(QWidget* root)
{
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        texts << w->windowTitle() << w->toolTip() << w->statusTip();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            texts << edit->placeholderText();
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view != nullptr && view->model() != nullptr) {
            const QAbstractItemModel* model = view->model();
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                texts << model->headerData(column, Qt::Horizontal).toString();
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                    texts << model->index(row, column, view->rootIndex()).data().toString();
            }
        }
    }
    for (QAction* action : root->findChildren<QAction*>())
        texts << action->text() << action->toolTip() << action->statusTip() << action->iconText();
    texts.removeAll(QString());
    return texts;
}

// The static texts and check boxes of a dialog built from a template whose text does not fit.
QStringList ClippedTexts(QWidget* dialog)
{
    QStringList clipped;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // Texts that are the same in Japanese stand in boxes drawn for them; under some locales the
        // desktop's fonts draw them a pixel wider.
        if (label->text() == QStringLiteral("dot")
            || label->text().startsWith(QStringLiteral("Gridwick Version"))
            || label->text().startsWith(QStringLiteral("Copyright")))
            continue;
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            clipped << label->text();
    }
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        if (box->sizeHint().width() > box->width())
            clipped << box->text();
    }
    return clipped;
}

// The texts with a Japanese character in them: CJK punctuation, kana, ideographs, full-width and
// half-width forms.
QStringList JapaneseAmong(const QStringList& texts)
{
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30FF}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return texts.filter(japanese);
}

// A folder with a board file of 121 bytes and a text file, as the file dialogs show them.
class FilesFolder {
public:
    FilesFolder()
    {
        QFile board(m_dir.filePath(QStringLiteral("glider.gwk")));
        EXPECT_TRUE(board.open(QIODevice::WriteOnly));
        board.write(QByteArray(121, '\0'));
        QFile note(m_dir.filePath(QStringLiteral("note.txt")));
        EXPECT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("text\n");
    }
    std::string Path() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
};

// The detail view's texts of a file dialog's entry named name, once the folder is read.
QStringList EntryTexts(QWidget* w, const QString& name)
{
    auto* dialog = qobject_cast<QFileDialog*>(w);
    dialog->setViewMode(QFileDialog::Detail);
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr)
        return {};
    const QAbstractItemModel* model = tree->model();
    QStringList texts;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
                if (model->index(row, 0, tree->rootIndex()).data().toString() != name)
                    continue;
                texts.clear();
                for (int column = 0; column < model->columnCount(tree->rootIndex()); ++column)
                    texts << model->index(row, column, tree->rootIndex()).data().toString();
                // The size and type come in after the name.
                return !texts.value(2).isEmpty();
            }
            return false;
        },
        5000))
        << FromQt(name) << ": " << texts.join(u'|').toStdString() << " among " << [&] {
               QStringList names;
               for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row)
                   names << model->index(row, 0, tree->rootIndex()).data().toString();
               return names.join(u'|').toStdString();
           }();
    return texts;
}

// The language chosen before the program is put together, as main chooses it, and Japanese
// again afterwards.
class ChosenLanguage {
public:
    explicit ChosenLanguage(std::string_view code) { SetLanguage(code); }
    ~ChosenLanguage() { SetLanguage(kDefaultLanguage); }
};

class ProgramInLanguage : public ::testing::Test {
protected:
    explicit ProgramInLanguage(std::string_view code)
        : m_chosen(code)
    { }

    // Started on a new board, the board-size dialog's texts kept in m_texts.
    void Start()
    {
        ModalScript script;
        script.Expect(LoadString(IDS_BOARD_SIZE_CAPTION), [this](QWidget* dialog) {
            m_texts << TextsOf(dialog);
            PressEscape(dialog);
        });
        ASSERT_TRUE(m_gw.Start());
        ASSERT_TRUE(script.Done());
        m_window = m_gw.Window();
        ASSERT_NE(m_window, nullptr);
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }

    // What step does to the next dialog, once its texts are kept.
    ModalScript::Action Keep(ModalScript::Action step)
    {
        return [this, step](QWidget* dialog) {
            m_texts << TextsOf(dialog);
            step(dialog);
        };
    }

    ChosenLanguage m_chosen;
    GridwickHarness m_gw;
    CQtMainWindow* m_window = nullptr;
    QStringList m_texts;
};

class EnglishProgram : public ProgramInLanguage {
protected:
    EnglishProgram()
        : ProgramInLanguage("en")
    { }
};

class JapaneseProgram : public ProgramInLanguage {
protected:
    JapaneseProgram()
        : ProgramInLanguage("ja")
    { }
};

// Every window, menu, tool tip, message and Qt dialog that the program opens, as the user opens
// them, has no Japanese character in English.
TEST_F(EnglishProgram, EveryWindowMenuMessageAndQtDialogIsEnglish)
{
    Start();
    EXPECT_FALSE(m_gw.m_program.IsTranslated());
    m_texts << TextsOf(m_window);
    // A modified board: New asks whether to save it.
    QWidget* viewport = m_window->ViewWidget()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center());

    FilesFolder folder;
    QStringList boardEntry;
    QStringList printed;
    ModalScript script;
    script.Expect("Gridwick",
        Keep([](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click(); }));
    QStringList clipped;
    auto keepWhole = [&](QWidget* dialog) {
        clipped << ClippedTexts(dialog);
        Reject(dialog);
    };
    script.Expect("About Gridwick", Keep(keepWhole));
    script.Expect("Display Settings", Keep(keepWhole));
    script.Expect("Open", Keep([&](QWidget* dialog) {
        boardEntry = EntryTexts(dialog, QStringLiteral("glider.gwk"));
        m_texts << TextsOf(dialog);
        PressEscape(dialog);
    }));
    script.Expect("Save As", Keep(PressEscape));
    script.Expect("Print", Keep([](QWidget* dialog) {
        if (auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties")))
            properties->click();
        Reject(dialog);
    }));
    script.Expect("Printer Properties", Keep(Reject));
    script.Expect("Print Preview: Untitled", Keep([](QWidget* dialog) { dialog->close(); }));
    script.Expect("Page Setup", Keep(Reject));
    script.Expect("Gridwick",
        Keep([](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); }));
    m_window->Action(ID_FILE_NEW)->trigger();
    for (unsigned id : {ID_APP_ABOUT, ID_VIEW_DISPLAY_SETTINGS})
        m_window->Action(id)->trigger();
    EXPECT_EQ(m_gw.m_program.m_services.m_fileDialogs.GetOpenFileName(folder.Path(), "Boards and notes", "*"),
        std::nullopt);
    for (unsigned id : {ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        m_window->Action(id)->trigger();
    // A question over Yes and No: a copy that loses the cells' colours.
    AfxMessageBox(LoadString(IDP_COPY_LOSES_VALUES), MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(JapaneseAmong(m_texts).join(u'|').toStdString(), "");
    // The templates' controls hold their English texts whole.
    EXPECT_EQ(clipped.join(u'|').toStdString(), "");
    // The dialogs were looked at: their English texts are among those read.
    for (const char* text :
        {"Save changes to Untitled?", "Board Size", "About Gridwick", "Minimum cell size"})
        EXPECT_TRUE(m_texts.contains(QString::fromUtf8(text))) << text;
    // The file dialog's entry: its size and date in English, its type by its English name.
    ASSERT_EQ(boardEntry.size(), 4) << boardEntry.join(u'|').toStdString();
    EXPECT_EQ(boardEntry[1], QStringLiteral("121 bytes"));
    EXPECT_TRUE(boardEntry[3].contains(QRegularExpression(QStringLiteral("[AP]M$"))))
        << boardEntry[3].toStdString();
}

// Under any locale (the tests run under C.UTF-8 and ja_JP.UTF-8), what Qt formats in the file
// dialog is Japanese: a size in bytes, a date, a type's name from the desktop's MIME database.
TEST_F(JapaneseProgram, FileDialogFormatsSizesDatesAndTypesInJapanese)
{
    Start();
    FilesFolder folder;
    QStringList board;
    QStringList note;
    ModalScript script;
    script.Expect("開く", [&](QWidget* dialog) {
        board = EntryTexts(dialog, QStringLiteral("glider.gwk"));
        note = EntryTexts(dialog, QStringLiteral("note.txt"));
        PressEscape(dialog);
    });
    EXPECT_EQ(
        m_gw.m_program.m_services.m_fileDialogs.GetOpenFileName(folder.Path(), "ﾌｧｲﾙ", "*"), std::nullopt);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(board.size(), 4);
    ASSERT_EQ(note.size(), 4);
    EXPECT_EQ(board[1], QStringLiteral("121 バイト"));
    EXPECT_EQ(note[2], QStringLiteral("平文テキストドキュメント"));
    // A Japanese date: year first, no month's name.
    EXPECT_TRUE(
        board[3].contains(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"))))
        << board[3].toStdString();
}

// Page Setup names every paper in Japanese, and Qt's catalogue leaves none in English words.
TEST_F(JapaneseProgram, PageSetupNamesThePapersInJapanese)
{
    Start();
    QStringList papers;
    ModalScript script;
    script.Expect("ページ設定", [&](QWidget* dialog) {
        for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
            if (combo->objectName() == QStringLiteral("pageSizeCombo")) {
                for (int i = 0; i < combo->count(); ++i)
                    papers << combo->itemText(i);
            }
        }
        Reject(dialog);
    });
    m_window->Action(ID_FILE_PRINT_SETUP)->trigger();
    EXPECT_TRUE(script.Done());
    ASSERT_GT(papers.size(), 50);
    EXPECT_TRUE(papers.contains(QStringLiteral("A4 エクストラ")));
    EXPECT_TRUE(papers.contains(QStringLiteral("スーパー A")));
    // Series and standards keep their letters (A4, JIS B5, ANSI C, PRC 16K, ARCH A); no word does.
    static const QRegularExpression word(
        QStringLiteral("\\b(?!ANSI\\b|JIS\\b|PRC\\b|ARCH\\b)[A-Za-z]{3,}\\b"));
    EXPECT_EQ(papers.filter(word).join(u'|').toStdString(), "");
}

// A long message breaks its lines after its blanks and full stops, never inside a word or a
// quoted name: every line it shows is one of its own, whole.
TEST_F(JapaneseProgram, MessageBoxesBreakLinesOnlyWhereALineMayEnd)
{
    Start();
    const std::string message
        = FormatString(IDP_PATTERN_RULE, {"\"/home/user/patterns/gosper glider gun.rle\"", "B36/S23"});
    QStringList lines;
    int lineCount = 0;
    bool linesFit = true;
    ModalScript script;
    script.Expect("Gridwick", [&](QWidget* box) {
        // The box's text is the message as given; the lines shown are those of its label.
        EXPECT_EQ(qobject_cast<QMessageBox*>(box)->text(), ToQt(message));
        auto* label = box->findChild<QLabel*>(QStringLiteral("gw_msgbox_lines"));
        ASSERT_NE(label, nullptr);
        lines = label->text().split(u'\n');
        const QFontMetrics metrics(label->font());
        for (const QString& line : lines)
            linesFit = linesFit && metrics.horizontalAdvance(line) <= label->contentsRect().width();
        lineCount = label->contentsRect().height() / metrics.lineSpacing();
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    EXPECT_TRUE(script.Done());
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()), ToQt(message).remove(u'\n'));
    EXPECT_TRUE(linesFit) << lines.join(u'|').toStdString();
    EXPECT_EQ(lineCount, lines.size()) << lines.join(u'|').toStdString();
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QChar last = lines[i].back();
        EXPECT_TRUE(last == u' ' || last == QChar(0x3002) || last == QChar(0x3001)) << lines[i].toStdString();
    }
    EXPECT_TRUE(
        lines.join(QString()).contains(QStringLiteral("\"/home/user/patterns/gosper glider gun.rle\"")));
}

TEST(MessageLines, ShortLinesStayAndLongOnesBreakAfterBlanksAndFullStopsOutsideQuotes)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString shortText = QStringLiteral("短い\n二行目");
    EXPECT_EQ(CQtMessageService::BreakLines(shortText, metrics, 400), shortText);
    const QString text = QStringLiteral("\"a b c d e f g h\" は開けません。もう一度確認します。");
    const int width = metrics.horizontalAdvance(QStringLiteral("\"a b c d e f g h\" "));
    EXPECT_EQ(CQtMessageService::BreakLines(text, metrics, width),
        QStringLiteral("\"a b c d e f g h\" \nは開けません。\nもう一度確認します。"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
