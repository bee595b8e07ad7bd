// The board view in its Qt window and on paper: pixels on screen, the printed page, and the
// print service's jobs.
#include "platform/qt/CPainterDC.h"
#include "platform/qt/CQtPrintService.h"
#include "platform/qt/CViewWidget.h"

#include "board/CGridwickDoc.h"
#include "platform/framework/AfxRes.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeMessageService.h"
#include "view/CGridwickView.h"
#include "view/CScrollMapper.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// The board view, noting the contexts it draws into.
class ObservedView : public CGridwickView {
public:
    void OnDraw(CDC* pDC) override
    {
        ++m_nDraws;
        m_bLastPrinting = pDC->m_bPrinting;
        m_nLastPaperWidth = pDC->GetDeviceCaps(PHYSICALWIDTH);
        CGridwickView::OnDraw(pDC);
    }

    int m_nDraws = 0;
    bool m_bLastPrinting = false;
    int m_nLastPaperWidth = 0;
};

void MakeBoard(CGridwickDoc& doc, int width, int height)
{
    doc.m_nWidth = width;
    doc.m_nHeight = height;
    doc.AllocateBoard();
    ASSERT_TRUE(doc.IsBoardReady());
}

unsigned char& Cell(CGridwickDoc& doc, int x, int y)
{
    return doc.m_pCells[y * doc.m_nWidth + x];
}

// A view of a board in a shown window with a 500 x 400 client area.
class BoardWindowTest : public ::testing::Test {
protected:
    void Show(int width, int height)
    {
        MakeBoard(m_doc, width, height);
        m_view.SetDocument(&m_doc);
        m_widget = std::make_unique<CViewWidget>();
        m_widget->AttachView(&m_view);
        m_widget->resize(500, 400);
        m_widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_widget.get()));
        m_view.OnInitialUpdate();
    }

    // Paints until the scroll bars have settled, and answers the client area's pixels.
    QImage Paint()
    {
        QImage image;
        for (int i = 0; i < 3; ++i) {
            image = m_widget->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QApplication::processEvents();
        }
        return image;
    }

    void TearDown() override
    {
        if (m_widget)
            m_widget->AttachView(nullptr);
        m_widget.reset();
    }

    CGridwickDoc m_doc;
    ObservedView m_view;
    std::unique_ptr<CViewWidget> m_widget;
};

TEST_F(BoardWindowTest, StretchedBoardPaintsCellsAndGridWhereTheMapperSays)
{
    Show(30, 20);
    Cell(m_doc, 1, 0) = 1;
    Cell(m_doc, 3, 1) = 2;
    Cell(m_doc, 4, 1) = 3;
    Cell(m_doc, 29, 19) = 200; // drawn as a cell of value 1
    QImage image = Paint();
    ASSERT_EQ(image.size(), QSize(500, 400));
    EXPECT_FALSE(m_widget->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(m_widget->verticalScrollBar()->isVisible());

    // Cell (1, 0) covers x 16 to 33 and y 0 to 20, right and bottom excluded.
    EXPECT_EQ(image.pixel(16, 0), kRed);
    EXPECT_EQ(image.pixel(32, 19), kRed);
    EXPECT_EQ(image.pixel(15, 0), kWhite);
    EXPECT_EQ(image.pixel(33, 0), kWhite);
    EXPECT_EQ(image.pixel(16, 20), kWhite);
    EXPECT_EQ(image.pixel(50, 20), kGreen); // cell (3, 1)
    EXPECT_EQ(image.pixel(82, 39), kBlue); // cell (4, 1): x 66 to 83
    EXPECT_EQ(image.pixel(483, 380), kRed); // cell (29, 19): x 483 to 500, y 380 to 400
    EXPECT_EQ(image.pixel(499, 399), kRed);

    m_view.m_bDrawCellLine = 1;
    m_widget->Invalidate(false);
    image = Paint();
    // Lines along the top and left edges of every cell, none along the far edges.
    for (int y = 0; y < 400; y += 20)
        EXPECT_EQ(image.pixel(250, y), kBlack) << "row line at " << y;
    for (int x : {0, 16, 33, 50, 66, 83, 483})
        EXPECT_EQ(image.pixel(x, 210), kBlack) << "column line at " << x;
    EXPECT_EQ(image.pixel(499, 0), kBlack);
    EXPECT_EQ(image.pixel(0, 399), kBlack);
    EXPECT_EQ(image.pixel(499, 210), kWhite);
    EXPECT_EQ(image.pixel(258, 399), kWhite);
    EXPECT_EQ(image.pixel(17, 1), kRed);
    EXPECT_EQ(image.pixel(16, 1), kBlack);
}

// Ticks invalidate only where cells changed: what the window shows after several of them, each
// flushed to the screen, is pixel for pixel what a full repaint draws.
TEST_F(BoardWindowTest, TicksLeaveTheScreenAsAFullRepaintWouldDrawIt)
{
    Show(45, 35);
    m_view.m_bDrawCellLine = 1;
    // A glider, a blinker and a block, cells of several values, on cells 11 or 12 pixels wide.
    for (const auto& [x, y] : {std::pair{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}})
        Cell(m_doc, x, y) = 1;
    for (int x = 30; x < 33; ++x)
        Cell(m_doc, x, 25) = 3;
    for (const auto& [x, y] : {std::pair{40, 10}, {41, 10}, {40, 11}, {41, 11}})
        Cell(m_doc, x, y) = 2;
    Paint();
    QScreen* screen = m_widget->screen();
    ASSERT_NE(screen, nullptr);
    auto shown = [&] {
        return screen->grabWindow(m_widget->winId(), 0, 0, 500, 400)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage first = shown();

    for (int tick = 0; tick < 6; ++tick) {
        m_view.OnTimer(1);
        QApplication::processEvents();
    }
    m_view.StopAutoUpdate(false);
    ASSERT_EQ(m_doc.m_nGeneration, 6);
    const QImage afterTicks = shown();
    EXPECT_NE(afterTicks, first);

    const QImage full = m_widget->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(full.size(), QSize(500, 400));
    EXPECT_EQ(afterTicks, full);
}

TEST_F(BoardWindowTest, ClicksAndDoubleClicksToggleTheCellOnScreen)
{
    Show(30, 20);
    Paint();
    QTest::mouseClick(m_widget->viewport(), Qt::LeftButton, {}, QPoint(17, 19));
    EXPECT_EQ(Cell(m_doc, 1, 0), 1);
    EXPECT_EQ(Paint().pixel(20, 10), kRed);

    // A double click is two toggles.
    const QPoint at = m_widget->viewport()->mapTo(m_widget.get(), QPoint(17, 19));
    QTest::mouseDClick(m_widget->windowHandle(), Qt::LeftButton, {}, at, 1000);
    EXPECT_EQ(Cell(m_doc, 1, 0), 1);
    QTest::mouseClick(m_widget->viewport(), Qt::LeftButton, {}, QPoint(17, 19), 1000);
    EXPECT_EQ(Cell(m_doc, 1, 0), 0);
    EXPECT_EQ(Paint().pixel(20, 10), kWhite);
}

TEST_F(BoardWindowTest, ScrollBarsScrollTheBoardThroughTheView)
{
    Show(100, 100);
    Cell(m_doc, 1, 0) = 1;
    Cell(m_doc, 2, 1) = 3;
    Paint();
    QScrollBar* hbar = m_widget->horizontalScrollBar();
    ASSERT_TRUE(hbar->isVisible());
    ASSERT_TRUE(m_widget->verticalScrollBar()->isVisible());
    EXPECT_EQ(m_widget->GetClientRect().right, 500 - m_widget->verticalScrollBar()->width());

    hbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FLOAT_EQ(theBoardMapper.m_fScrollX, 1.0f);
    const float range = theBoardMapper.m_fRegionW - theBoardMapper.m_fViewW;
    EXPECT_EQ(hbar->value(), static_cast<int>(1000.0 / range));
    QImage image = Paint();
    // Column 1 now starts at the left edge, about ten pixels wide.
    EXPECT_EQ(image.pixel(0, 0), kRed);
    EXPECT_EQ(image.pixel(8, 8), kRed);
    EXPECT_EQ(image.pixel(12, 0), kWhite);
    EXPECT_EQ(image.pixel(12, 12), kBlue);

    // Three lines per wheel notch, vertically.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, {},
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_widget->viewport(), &wheel);
    EXPECT_FLOAT_EQ(theBoardMapper.m_fScrollY, 3.0f);

    hbar->triggerAction(QAbstractSlider::SliderToMinimum);
    m_widget->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(hbar->value(), 0);
    EXPECT_EQ(Paint().pixel(12, 0), kRed);
}

// The window goes away either with the view still in it (the window's own destructor) or after
// the frame has taken the view out; either way the global mapper lets go of it, and the next view
// sets up on a new window without touching the old one.
TEST_F(BoardWindowTest, TheMapperLetsGoOfAWindowThatGoesAway)
{
    for (const bool detachFirst : {false, true}) {
        Show(100, 100);
        Paint();
        ASSERT_EQ(theBoardMapper.m_pWnd, m_widget.get());
        if (detachFirst)
            m_widget->AttachView(nullptr);
        m_widget.reset();
        EXPECT_EQ(theBoardMapper.m_pWnd, nullptr) << detachFirst;
        EXPECT_EQ(theBoardMapper.m_pDC, nullptr) << detachFirst;

        CGridwickDoc doc;
        MakeBoard(doc, 60, 60);
        CGridwickView next;
        next.SetDocument(&doc);
        next.OnInitialUpdate();
        m_doc.FreeBoard();
    }
}

// Every cell of a 100 x 50 board, values 1 to 3, on a page whose printable square is 3840 x 3840
// pixels at (150, 150).
TEST(BoardPrinting, PageShowsEveryCellInTheSquareWithItsOutline)
{
    CGridwickDoc doc;
    MakeBoard(doc, 100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            Cell(doc, x, y) = static_cast<unsigned char>(1 + (x + y) % 3);
    ObservedView view;
    view.SetDocument(&doc);
    view.OnInitialUpdate();

    QImage page(4000, 4000, QImage::Format_RGB32);
    page.fill(kWhite);
    {
        QPainter painter(&page);
        CPrintInfo info;
        info.SetMaxPage(1);
        CQtPrintService::RunJob(view, painter, CPrinterCaps{150, 150, 5100, 6600, 600, 600}, info, nullptr);
    }
    EXPECT_EQ(view.m_nDraws, 1);
    EXPECT_TRUE(view.m_bLastPrinting);

    const QRgb colours[3] = {kRed, kGreen, kBlue};
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            const int x0 = 150 + 3840 * x / 100;
            const int x1 = 150 + 3840 * (x + 1) / 100;
            const int y0 = 150 + 3840 * y / 50;
            const int y1 = 150 + 3840 * (y + 1) / 50;
            ASSERT_TRUE(x1 - x0 == 38 || x1 - x0 == 39);
            ASSERT_TRUE(y1 - y0 == 76 || y1 - y0 == 77);
            // The far corner of every cell, the last column and row included, and just inside
            // its near corner (the outline covers the first row and column of the page).
            ASSERT_EQ(page.pixel(x1 - 1, y1 - 1), colours[(x + y) % 3]) << x << "," << y;
            ASSERT_EQ(page.pixel(x0 + 1, y0 + 1), colours[(x + y) % 3]) << x << "," << y;
        }
    }
    for (int i = 150; i < 3990; i += 7) {
        ASSERT_EQ(page.pixel(i, 150), kBlack) << "top at " << i;
        ASSERT_EQ(page.pixel(3990, i), kBlack) << "right at " << i;
        ASSERT_EQ(page.pixel(i, 3990), kBlack) << "bottom at " << i;
        ASSERT_EQ(page.pixel(150, i), kBlack) << "left at " << i;
    }
    EXPECT_EQ(page.pixel(3990, 3990), kWhite);
    EXPECT_EQ(page.pixel(149, 149), kWhite);
    EXPECT_EQ(page.pixel(3991, 2000), kWhite);
}

TEST(BoardPrinting, PrinterCapabilitiesComeFromThePageLayout)
{
    CQtPrintService service;
    QPrinter& printer = service.GetPrinter();
    service.SetPdfOutput("unused.pdf");
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0.125, 0.25, 0.125, 0.25), QPageLayout::Inch);
    ASSERT_EQ(printer.resolution(), 1200);
    const CPrinterCaps caps = CPrinterCaps::FromPrinter(printer);
    EXPECT_EQ(caps.m_nOffsetX, 150);
    EXPECT_EQ(caps.m_nOffsetY, 300);
    EXPECT_EQ(caps.m_nWidth, 10200);
    EXPECT_EQ(caps.m_nHeight, 13200);
    EXPECT_EQ(caps.m_nAspectX, caps.m_nAspectY);
    EXPECT_GT(caps.m_nAspectX, 0);
}

class PrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        MakeBoard(m_doc, 40, 30);
        Cell(m_doc, 5, 5) = 1;
        m_view.SetDocument(&m_doc);
        m_view.OnInitialUpdate();
    }

    QString PdfPath() const { return m_dir.filePath("board.pdf"); }

    QTemporaryDir m_dir;
    CGridwickDoc m_doc;
    ObservedView m_view;
    CQtPrintService m_service;
    const CScopedHook<CPrintService*> m_installed{AfxGetPrintService, AfxSetPrintService, &m_service};
    FakeMessageService m_messages;
};

TEST_F(PrintServiceTest, DirectPrintingWritesOnePageThroughTheView)
{
    m_service.SetPdfOutput(PdfPath().toStdString());
    ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_DIRECT));
    EXPECT_TRUE(m_messages.m_messages.empty());
    EXPECT_EQ(m_view.m_nDraws, 1);
    EXPECT_TRUE(m_view.m_bLastPrinting);
    EXPECT_EQ(m_view.m_nLastPaperWidth, CPrinterCaps::FromPrinter(m_service.GetPrinter()).m_nWidth);

    QFile pdf(PdfPath());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.contains("/Count 1"));
}

TEST_F(PrintServiceTest, WithoutAPrinterDirectPrintingSaysSoAndPrintsNothing)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_DIRECT));
    ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{"プリンタがインストールされていません。"});
    EXPECT_EQ(m_view.m_nDraws, 0);
    EXPECT_TRUE(m_service.GetPrinter().outputFileName().isEmpty());
}

TEST_F(PrintServiceTest, PreviewDrawsThePageThroughTheView)
{
    m_service.SetPdfOutput(PdfPath().toStdString());
    bool sawPreview = false;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && m_view.m_nDraws > 0) {
            sawPreview = true;
            dialog->reject();
        }
    });
    closer.start();
    QTimer::singleShot(5000, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    ASSERT_TRUE(RunCommand(m_view, ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(sawPreview);
    EXPECT_TRUE(m_view.m_bLastPrinting);
    EXPECT_GT(m_view.m_nLastPaperWidth, 0);
    EXPECT_FALSE(QFile::exists(PdfPath()));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
