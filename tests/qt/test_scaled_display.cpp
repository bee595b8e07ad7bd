// The board view on a scaled screen, run once per scale (CTest sets QT_SCALE_FACTOR): what the
// screen shows is whole device pixels, and a click anywhere toggles the cell drawn under it.
#include "platform/qt/CViewWidget.h"

#include "board/CGridwickDoc.h"
#include "view/CGridwickView.h"
#include "view/CScrollMapper.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// A 500 x 400 view in a larger window, placed at (3, 17) so that at 1.25 and 1.5 its corner
// falls between device pixels.
class ScaledBoardTest : public ::testing::Test {
protected:
    void Show(int width, int height, int pitch, bool lines)
    {
        theBoardMapper = CScrollMapper();
        m_doc.m_nWidth = width;
        m_doc.m_nHeight = height;
        m_doc.AllocateBoard();
        ASSERT_TRUE(m_doc.IsBoardReady());
        m_view.SetDocument(&m_doc);
        m_view.m_nDevMinPitW = m_view.m_nDevMinPitH = pitch;
        m_view.m_bDrawCellLine = lines ? 1 : 0;
        m_window = std::make_unique<QWidget>();
        m_window->resize(1100, 900);
        m_widget = new CViewWidget(m_window.get());
        m_widget->setGeometry(3, 17, 500, 400);
        m_widget->AttachView(&m_view);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_view.OnInitialUpdate();
        m_ratio = m_widget->devicePixelRatio();
        ASSERT_EQ(m_ratio, QApplication::primaryScreen()->devicePixelRatio());
        Shown();
    }

    void TearDown() override
    {
        if (m_widget != nullptr)
            m_widget->AttachView(nullptr);
        m_window.reset();
        m_doc.FreeBoard();
    }

    // The window's pixels on the screen, after any pending paint.
    QImage Shown()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return QApplication::primaryScreen()
            ->grabWindow(m_window->winId(), 0, 0, m_window->width(), m_window->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The client area's device pixels in the screen's image: the viewport's logical rectangle
    // in the window, scaled, without the pixels its edges only partly cover.
    QRect ClientPixels() const
    {
        const QRect logical(
            m_widget->viewport()->mapTo(m_window.get(), QPoint(0, 0)), m_widget->viewport()->size());
        const int left = static_cast<int>(std::ceil(logical.left() * m_ratio));
        const int top = static_cast<int>(std::ceil(logical.top() * m_ratio));
        const int right = static_cast<int>(std::floor((logical.left() + logical.width()) * m_ratio));
        const int bottom = static_cast<int>(std::floor((logical.top() + logical.height()) * m_ratio));
        return QRect(left, top, right - left, bottom - top);
    }

    // A left click whose position is the centre of device pixel at of the window's image, as a
    // pointer at screen-pixel precision gives it.
    void ClickDevicePixel(QPoint at)
    {
        QWidget* viewport = m_widget->viewport();
        const QPointF inWindow((at.x() + 0.5) / m_ratio, (at.y() + 0.5) / m_ratio);
        const QPointF local = inWindow - QPointF(viewport->mapTo(m_window.get(), QPoint(0, 0)));
        const QPointF global = viewport->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(viewport, &release);
    }

    CGridwickDoc m_doc;
    CGridwickView m_view;
    std::unique_ptr<QWidget> m_window;
    CViewWidget* m_widget = nullptr; // owned by m_window
    double m_ratio = 1.0;
};

// The case: a 2000 x 2000 board at pitch 1, scrolled, clicked along a diagonal of device
// pixels that crosses many cell edges; each click turns red exactly the pixels of one cell, and
// the clicked pixel is one of them.
TEST_F(ScaledBoardTest, EveryClickTogglesTheCellDrawnUnderThePointer)
{
    Show(2000, 2000, 1, false);
    // Cells of the minimum pitch: a board 2000 cells wide needs the scroll bars at any scale.
    ASSERT_TRUE(m_widget->horizontalScrollBar()->isVisible());
    EXPECT_NEAR(m_widget->GetClientRect().right / theBoardMapper.m_fViewW, m_ratio, 0.01);
    theBoardMapper.m_fScrollX = 700.3f;
    theBoardMapper.m_fScrollY = 450.6f;
    m_widget->Invalidate(false);
    QImage before = Shown();
    const QRect client = ClientPixels();
    int clicks = 0;
    for (int i = 0; i < 40; ++i) {
        const QPoint at(client.left() + 7 + i * 5, client.top() + 5 + i * 3);
        ClickDevicePixel(at);
        const QImage after = Shown();
        QRect changed;
        for (int y = client.top(); y <= client.bottom(); ++y) {
            for (int x = client.left(); x <= client.right(); ++x) {
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                    ASSERT_EQ(after.pixel(x, y), kRed) << x << "," << y;
                }
            }
        }
        EXPECT_TRUE(changed.contains(at))
            << "click on device pixel " << at.x() << "," << at.y() << " turned red " << changed.x() << ","
            << changed.y() << " " << changed.width() << "x" << changed.height();
        // One cell: 1 or 2 device pixels a side at 1.25 and 1.5, exactly the ratio at 1 and 2.
        EXPECT_LE(changed.width(), static_cast<int>(std::ceil(m_ratio)));
        EXPECT_LE(changed.height(), static_cast<int>(std::ceil(m_ratio)));
        before = after;
        ++clicks;
    }
    EXPECT_EQ(clicks, 40);
}

// Cells and grid lines on whole device pixels: every pixel of the client area is pure white,
// red or black, each grid line one device pixel thick, and the cells between them pitch x ratio
// pixels wide, a pixel less where that is not whole or where the visible extent, a float, makes
// an edge that should be whole land a hair below it.
TEST_F(ScaledBoardTest, CellsAndGridLinesAreWholeDevicePixels)
{
    Show(100, 100, 10, true);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            m_doc.m_pCells[y * 100 + x] = (x + y) % 3 == 0 ? 1 : 0;
    m_widget->Invalidate(false);
    const QImage shown = Shown();
    // Kept for looking at: the test's home, under the build folder.
    const QString home = qEnvironmentVariable("HOME");
    QDir().mkpath(home);
    shown.save(home + QStringLiteral("/scaled-board-%1.png").arg(m_ratio));
    const QRect client = ClientPixels();
    std::map<QRgb, int> colours;
    for (int y = client.top(); y <= client.bottom(); ++y)
        for (int x = client.left(); x <= client.right(); ++x)
            ++colours[shown.pixel(x, y)];
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_GT(colours[kWhite], 0);
    EXPECT_GT(colours[kRed], 0);
    EXPECT_GT(colours[kBlack], 0);

    const double cell = 10 * m_ratio;
    // Along a row and a column through the middle of cells: black runs of one pixel, and
    // between them runs of the cell's width.
    auto checkLine = [&](int count, auto pixelAt, const char* axis) {
        int run = 0;
        int lines = 0;
        bool inLine = false;
        for (int i = 0; i < count; ++i) {
            const bool black = pixelAt(i) == kBlack;
            if (black) {
                EXPECT_FALSE(inLine) << axis << ": a line two pixels thick at " << i;
                if (lines > 0 && !inLine) {
                    EXPECT_GE(run, static_cast<int>(std::floor(cell)) - 2) << axis << " at " << i;
                    EXPECT_LE(run, static_cast<int>(std::ceil(cell)) - 1) << axis << " at " << i;
                }
                ++lines;
                run = 0;
            } else {
                ++run;
            }
            inLine = black;
        }
        EXPECT_GE(lines, static_cast<int>(count / cell) - 1) << axis;
    };
    const int midRow = client.top() + static_cast<int>(cell * 2.5);
    const int midColumn = client.left() + static_cast<int>(cell * 3.5);
    ASSERT_NE(shown.pixel(client.left() + 1, midRow), kBlack);
    checkLine(
        client.width(), [&](int i) { return shown.pixel(client.left() + i, midRow); }, "row");
    checkLine(
        client.height(), [&](int i) { return shown.pixel(midColumn, client.top() + i); }, "column");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
