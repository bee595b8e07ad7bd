// Printing with no printer installed: the print dialog with PDF output, the printed PDF file
// rendered back, the preview's lines and page count, and print setup.
#include "platform/qt/CQtPrintService.h"

#include "board/CGridwickDoc.h"
#include "platform/framework/AfxRes.h"
#include "platform/framework/CFrameHost.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/CWinApp.h"
#include "platform/system/MemoryRegistry.h"
#include "tests/qt/ModalScript.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "view/CGridwickView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Window titles of Qt's dialogs, untranslated in the tests; the preview's names the job, here
// an untitled board.
const char kPrintTitle[] = "Print";
const char kPreviewTitle[] = "Print Preview: 無題";
const char kPageSetupTitle[] = "Page Setup";
const char kNoPrinter[] = "プリンタがインストールされていません。";

// The board view, counting its draws.
class CountingView : public CGridwickView {
public:
    void OnDraw(CDC* pDC) override
    {
        ++m_nDraws;
        CGridwickView::OnDraw(pDC);
    }
    int m_nDraws = 0;
};

bool IsDark(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

bool IsLight(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24
        && std::abs(qBlue(a) - qBlue(b)) < 24;
}

// Dark runs along a row (vertical false) or column of image that have light pixels on both
// sides: the lines crossing it on a white page.
int LinesAcross(const QImage& image, int at, bool vertical)
{
    const int length = vertical ? image.height() : image.width();
    auto pixel = [&](int i) { return vertical ? image.pixel(at, i) : image.pixel(i, at); };
    int lines = 0;
    for (int i = 1; i < length - 1; ++i) {
        if (!IsLight(pixel(i - 1)) || !IsDark(pixel(i)))
            continue;
        int end = i;
        while (end < length && IsDark(pixel(end)))
            ++end;
        if (end < length && IsLight(pixel(end)))
            ++lines;
        i = end - 1;
    }
    return lines;
}

// The most lines any row (or column) of image crosses.
int MostLinesAcross(const QImage& image, bool vertical)
{
    int most = 0;
    for (int at = 0; at < (vertical ? image.width() : image.height()); ++at)
        most = std::max(most, LinesAcross(image, at, vertical));
    return most;
}

// A board view on a machine without a printer, with the real print service installed.
class NoPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            GTEST_SKIP() << "this machine has a printer";
        ASSERT_TRUE(m_dir.isValid());
        MakeBoard(8, 6);
        m_view.SetDocument(&m_doc);
        m_view.OnInitialUpdate();
        m_service = std::make_unique<CQtPrintService>();
        m_installed.emplace(AfxGetPrintService, AfxSetPrintService, m_service.get());
    }

    void MakeBoard(int width, int height)
    {
        m_doc.m_nWidth = width;
        m_doc.m_nHeight = height;
        m_doc.AllocateBoard();
        ASSERT_TRUE(m_doc.IsBoardReady());
    }
    unsigned char& Cell(int x, int y) { return m_doc.m_pCells[y * m_doc.m_nWidth + x]; }

    QTemporaryDir m_dir;
    CGridwickDoc m_doc;
    CountingView m_view;
    std::unique_ptr<CQtPrintService> m_service;
    std::optional<CScopedHook<CPrintService*>> m_installed;
    FakeMessageService m_messages;
};

TEST_F(NoPrinterTest, PrintDialogOffersPdfOutputAndPagesOneToOne)
{
    bool checked = false;
    ModalScript script;
    script.Expect(kPrintTitle, [&](QWidget* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        if (printers != nullptr && fileName != nullptr && from != nullptr && to != nullptr) {
            checked = true;
            EXPECT_EQ(printers->currentText(), QStringLiteral("Print to File (PDF)"));
            EXPECT_TRUE(fileName->isEnabled());
            EXPECT_EQ(from->minimum(), 1);
            EXPECT_EQ(from->maximum(), 1);
            EXPECT_EQ(from->value(), 1);
            EXPECT_EQ(to->minimum(), 1);
            EXPECT_EQ(to->maximum(), 1);
            EXPECT_EQ(to->value(), 1);
        }
        dialog->close();
    });
    ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(m_messages.m_messages.empty());
    EXPECT_EQ(m_view.m_nDraws, 0);
}

// Ctrl+P's path to a PDF file: the page holds the board in its square, with its outline, its
// grid lines and every cell in its colour.
TEST_F(NoPrinterTest, PrintingToPdfWritesTheBoardPage)
{
    const int colours[4] = {0, 1, 2, 3};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            Cell(x, y) = static_cast<unsigned char>(colours[(x + 2 * y) % 4]);
    m_view.m_bDrawCellLine = 1;
    const QString pdfPath = m_dir.filePath("board.pdf");
    ModalScript script;
    script.Expect(kPrintTitle, [&](QWidget* dialog) {
        if (auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            fileName->setText(pdfPath);
        qobject_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT));
    ASSERT_TRUE(script.Done());
    EXPECT_TRUE(m_messages.m_messages.empty());
    ASSERT_EQ(m_view.m_nDraws, 1);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(pdfPath), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    // A4 in points, the paper of a machine without a printer.
    const QSizeF points = pdf.pagePointSize(0);
    EXPECT_NEAR(points.width(), 595.3, 1.0);
    EXPECT_NEAR(points.height(), 841.9, 1.0);

    // At 150 dots per inch the printer's 1200 become 8 times fewer.
    const double scale = 150.0 / 1200.0;
    // The renderer leaves unpainted paper transparent: lay the page on white paper.
    const QImage rendered
        = pdf.render(0, QSize(qRound(points.width() * 150 / 72), qRound(points.height() * 150 / 72)));
    QImage page(rendered.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, rendered);
    ASSERT_FALSE(page.isNull());
    const CPrinterCaps caps = CPrinterCaps::FromPrinter(m_service->GetPrinter());
    // The square's corner lies at the physical offset within the printable area; its side is
    // 80 % of the smaller printable side.
    const int printableW = caps.m_nWidth - 2 * caps.m_nOffsetX;
    const int printableH = caps.m_nHeight - 2 * caps.m_nOffsetY;
    const double side = 0.8 * std::min(printableW, printableH) * scale;
    const double left = 2 * caps.m_nOffsetX * scale;
    const double top = 2 * caps.m_nOffsetY * scale;

    // Found on the page: the outline is the box of dark pixels (its corner pixels, only partly
    // covered by the renderer's smoothed lines, may be grey).
    int minX = page.width(), minY = page.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (IsDark(page.pixel(x, y))) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    ASSERT_GE(maxX, 0) << "nothing dark on the page";
    EXPECT_NEAR(minX, left, 1.5);
    EXPECT_NEAR(minY, top, 1.5);
    EXPECT_NEAR(maxX - minX, side, 1.5);
    EXPECT_NEAR(maxY - minY, side, 1.5);
    // A smoothed hairline may share its ink between two neighbouring pixels.
    auto ink = [](QRgb c) { return qRed(c) < 140 && qGreen(c) < 140 && qBlue(c) < 140; };
    auto inked = [&](int x, int y, bool vertical) {
        for (int d = -1; d <= 1; ++d) {
            if (ink(vertical ? page.pixel(x + d, y) : page.pixel(x, y + d)))
                return true;
        }
        return false;
    };
    for (int i = minX + 1; i < maxX; ++i) {
        ASSERT_TRUE(inked(i, minY, false)) << "top at " << i;
        ASSERT_TRUE(inked(i, maxY, false)) << "bottom at " << i;
    }
    for (int i = minY + 1; i < maxY; ++i) {
        ASSERT_TRUE(inked(minX, i, true)) << "left at " << i;
        ASSERT_TRUE(inked(maxX, i, true)) << "right at " << i;
    }

    // Every cell in its colour at its centre; eight columns of six rows stretched to the square.
    const QRgb table[4] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const double cellW = (maxX - minX) / 8.0;
    const double cellH = (maxY - minY) / 6.0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb seen = page.pixel(qRound(minX + (x + 0.5) * cellW), qRound(minY + (y + 0.5) * cellH));
            EXPECT_TRUE(Near(seen, table[(x + 2 * y) % 4]))
                << "cell " << x << "," << y << " is " << std::hex << seen;
        }
    }
    // Grid lines on the top and left edges of every cell, and the outline's far edges.
    const int midRow = qRound(minY + 0.5 * cellH);
    const int midColumn = qRound(minX + 0.5 * cellW);
    int across = 0;
    for (int x = minX; x <= maxX + 1; ++x)
        across += ink(page.pixel(x, midRow)) && !ink(page.pixel(x - 1, midRow)) ? 1 : 0;
    EXPECT_EQ(across, 9);
    int down = 0;
    for (int y = minY; y <= maxY + 1; ++y)
        down += ink(page.pixel(midColumn, y)) && !ink(page.pixel(midColumn, y - 1)) ? 1 : 0;
    EXPECT_EQ(down, 7);
}

// A template whose frames are never made, for the document's type and extension.
class NoFrameHost : public CFrameHost {
public:
    std::unique_ptr<CFrameWnd> CreateFrame(CDocument&, CView&) override { return nullptr; }
    void ShowFrame(CFrameWnd&, bool) override { }
    void CloseFrame(CFrameWnd&) override { }
};

// The job takes the board's name: the print dialog proposes the board's name with .pdf in the
// board's folder (the working folder while it is untitled or its folder is gone), the PDF is
// written there and its Title is the board's name.
TEST_F(NoPrinterTest, PrintingToPdfNamesTheFileAndTheTitleAfterTheBoard)
{
    struct Case {
        const char* name;
        QString board; // below the board folder; empty while untitled
        QString pdf; // below the board folder, or the working folder with inWorkingFolder
        bool inWorkingFolder;
        QString title;
    };
    const QString gone = QStringLiteral("gone/glider.gwk");
    const Case cases[] = {
        {"board file", QStringLiteral("glider.gwk"), QStringLiteral("glider.pdf"), false,
            QStringLiteral("glider.gwk")},
        {"extension in capitals and a blank", QStringLiteral("Glider Gun.GWK"),
            QStringLiteral("Glider Gun.pdf"), false, QStringLiteral("Glider Gun.GWK")},
        {"no extension", QStringLiteral("glider"), QStringLiteral("glider.pdf"), false,
            QStringLiteral("glider")},
        {"untitled", QString(), QStringLiteral("無題.pdf"), true, QStringLiteral("無題")},
        {"folder gone", gone, QStringLiteral("glider.pdf"), true, QStringLiteral("glider.gwk")},
    };
    NoFrameHost host;
    CSingleDocTemplate docTemplate(
        "Gridwick\n\nGridwick\nGridwick (*.gwk)\n.gwk\nGridwick.Document\nGridwick Document", nullptr,
        nullptr, host);
    m_doc.SetDocTemplate(&docTemplate);
    QTemporaryDir boards;
    QTemporaryDir working;
    ASSERT_TRUE(boards.isValid() && working.isValid());
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.board.isEmpty())
            m_doc.ClearPathName();
        else
            m_doc.SetPathName(boards.filePath(c.board).toStdString(), false);
        const QString expected = (c.inWorkingFolder ? working : boards).filePath(c.pdf);
        QString proposed;
        ModalScript script;
        script.Expect(kPrintTitle, [&](QWidget* dialog) {
            if (auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                proposed = fileName->text();
            qobject_cast<QDialog*>(dialog)->accept();
        });
        ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT));
        ASSERT_TRUE(script.Done());
        EXPECT_EQ(proposed, expected);
        EXPECT_EQ(m_service->GetPrinter().docName(), c.title);
        EXPECT_TRUE(m_messages.m_messages.empty());
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(expected), QPdfDocument::Error::None);
        EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), c.title);
    }
    m_doc.SetDocTemplate(nullptr);
    QDir::setCurrent(saved);
}

TEST_F(NoPrinterTest, DirectPrintingSaysNoPrinterIsInstalledWhateverPrinterItNames)
{
    for (const char* name : {"", "lp-office"}) {
        SCOPED_TRACE(name);
        m_messages.m_messages.clear();
        if (*name != '\0') {
            EXPECT_TRUE(m_service->SelectPrinter(name));
        }
        ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_DIRECT));
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kNoPrinter});
        EXPECT_EQ(m_view.m_nDraws, 0);
    }
}

// With no printer, the preview and print setup work on PDF output, on the locale's paper.
TEST_F(NoPrinterTest, PreviewAndPrintSetupWorkOnThePdfPrinter)
{
    struct Case {
        const char* locale;
        QPageSize::PageSizeId paper;
    };
    const QLocale saved;
    for (const Case& c : {Case{"ja_JP", QPageSize::A4}, Case{"en_US", QPageSize::Letter}}) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        CQtPrintService service;
        const CScopedHook installed(AfxGetPrintService, AfxSetPrintService, &service);
        m_view.m_nDraws = 0;
        {
            ModalScript script;
            script.Expect(kPreviewTitle, [](QWidget* dialog) { dialog->close(); });
            ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_PREVIEW));
        }
        EXPECT_GE(m_view.m_nDraws, 1);
        EXPECT_EQ(service.GetPrinter().outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(service.GetPrinter().pageLayout().pageSize().id(), c.paper);

        // Print setup shows the PDF printer's paper and keeps what the user picks there for
        // the next preview.
        QString paperShown;
        {
            ModalScript script;
            script.Expect(kPageSetupTitle, [&](QWidget* dialog) {
                auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                if (paper != nullptr) {
                    paperShown = paper->currentText();
                    paper->setCurrentIndex(paper->findText(QStringLiteral("A5")));
                }
                qobject_cast<QDialog*>(dialog)->accept();
            });
            service.PrintSetup();
        }
        EXPECT_EQ(paperShown, QPageSize(c.paper).name());
        {
            ModalScript script;
            script.Expect(kPreviewTitle, [](QWidget* dialog) { dialog->close(); });
            ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_PREVIEW));
        }
        EXPECT_EQ(service.GetPrinter().pageLayout().pageSize().id(), QPageSize::A5);
        EXPECT_TRUE(m_messages.m_messages.empty());
    }
    QLocale::setDefault(saved);
}

// Shown scaled down from the printer's 1200 dots per inch, the grid lines and the outline stay
// one screen pixel wide: every column and row line crosses the page.
TEST_F(NoPrinterTest, PreviewShowsEveryGridLineAndTheOutline)
{
    MakeBoard(20, 20);
    m_view.OnInitialUpdate();
    m_view.m_bDrawCellLine = 1;
    QImage shown;
    ModalScript script;
    script.Expect(kPreviewTitle, [&](QWidget* dialog) {
        dialog->resize(700, 900);
        QTest::qWait(100);
        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
            shown = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        dialog->close();
    });
    ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_PREVIEW));
    ASSERT_TRUE(script.Done());
    ASSERT_FALSE(shown.isNull());
    // Twenty lines on the left or top edges of the cells and the outline's far edge.
    EXPECT_EQ(MostLinesAcross(shown, false), 21);
    EXPECT_EQ(MostLinesAcross(shown, true), 21);
}

// The stored page count chooses one or two pages; the user's switch is stored again.
TEST_F(NoPrinterTest, PreviewShowsTheStoredPageCountAndStoresTheUsersChoice)
{
    struct Case {
        int stored;
        QPrintPreviewWidget::ViewMode shown;
        const char* press; // the action the user presses
        int storedAfter;
    };
    const Case cases[] = {
        {0, QPrintPreviewWidget::SinglePageView, "facingModeAction", 2},
        {1, QPrintPreviewWidget::SinglePageView, "facingModeAction", 2},
        {2, QPrintPreviewWidget::FacingPagesView, "singleModeAction", 1},
        {2, QPrintPreviewWidget::FacingPagesView, nullptr, 2},
        {0, QPrintPreviewWidget::SinglePageView, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << (c.press ? c.press : "nothing"));
        CWinApp app;
        app.SetRegistry(std::make_shared<CMemoryRegistry>());
        app.SetRegistryKey("SAVOKI.");
        app.m_nNumPreviewPages = c.stored;
        QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::AllPagesView;
        ModalScript script;
        script.Expect(kPreviewTitle, [&](QWidget* dialog) {
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            if (preview != nullptr)
                mode = preview->viewMode();
            if (c.press != nullptr) {
                // The tool bar button, as the user clicks it.
                auto* action = dialog->findChild<QAction*>(QString::fromLatin1(c.press));
                auto* toolBar = dialog->findChild<QToolBar*>();
                QWidget* button
                    = action != nullptr && toolBar != nullptr ? toolBar->widgetForAction(action) : nullptr;
                if (button != nullptr)
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    ADD_FAILURE() << "no button for " << c.press;
            }
            dialog->close();
        });
        ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_PREVIEW));
        ASSERT_TRUE(script.Done());
        EXPECT_EQ(mode, c.shown);
        EXPECT_EQ(app.m_nNumPreviewPages, c.storedAfter);
        app.SaveStdProfileSettings();
        EXPECT_EQ(app.GetProfileInt("Settings", "PreviewPages", 0), c.storedAfter);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
