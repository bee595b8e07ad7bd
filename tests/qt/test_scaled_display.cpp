// The board view on a scaled screen, run once per scale (CTest sets QT_SCALE_FACTOR): what the
// screen shows is whole device pixels, and a click anywhere toggles the cell drawn under it.
#include "platform/qt/CViewWidget.h"

#include "board/CGridwickDoc.h"
#include "tests/support/Xdotool.h"
#include "view/CGridwickView.h"
#include "view/CScrollMapper.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// A 400 x 220 view in a larger window that fits the screen at 300 %, placed at (3, 17) so that at 1.25
// and 1.5 its corner falls between device pixels.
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
        // The offscreen platform's grab takes as many device pixels as the window is logical
        // pixels wide and high: a window that much larger shows all of the view.
        const double ratio = OnOffscreen() ? QApplication::primaryScreen()->devicePixelRatio() : 1.0;
        m_window->setGeometry(
            0, 0, static_cast<int>(std::ceil(420 * ratio)), static_cast<int>(std::ceil(250 * ratio)));
        // The pointer that xdotool moves would show in the grabs.
        m_window->setCursor(Qt::BlankCursor);
        m_widget = new CViewWidget(m_window.get());
        m_widget->setGeometry(3, 17, 400, 220);
        m_widget->AttachView(&m_view);
        if (OnWayland()) {
            // Wayland lets no program place its window: full screen, the compositor puts it at
            // the output's corner, where the window's pixels are the screen's.
            m_window->showFullScreen();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return m_window->size() == QApplication::primaryScreen()->size(); }, 10000));
        } else {
            m_window->show();
        }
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
        if (OnWayland()) {
            // Qt draws on Wayland when the compositor asks for the next frame: what waits is
            // drawn and handed to the compositor now. The compositor shows it at a frame of its
            // own, later on a busy machine (a window just made full screen shows at its old size
            // for a while): the screen counts once two looks in a row agree.
            m_window->repaint();
            QImage shot = Screenshot();
            for (int i = 0; i < 20; ++i) {
                QTest::qWait(100);
                m_window->repaint();
                QImage again = Screenshot();
                if (again == shot)
                    break;
                shot = std::move(again);
            }
            return shot;
        }
        return QApplication::primaryScreen()
            ->grabWindow(m_window->winId())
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

    // A left click on device pixel at of the window's image, as a pointer at screen-pixel
    // precision gives it: it enters at the window, where the platform's events enter, and Qt
    // delivers it to the widget under it, rounding what it rounds on the way.
    void ClickDevicePixel(QPoint at)
    {
        if (!OnOffscreen()) {
            ClickWithXdotool(at);
            return;
        }
        QWindow* window = m_window->windowHandle();
        const QPointF local(at.x() / m_ratio, at.y() / m_ratio);
        const QPointF global = window->mapToGlobal(local);
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
            Qt::NoModifier, 0);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
            Qt::NoModifier, 0);
    }

    static bool OnXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
    static bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
    static bool OnOffscreen() { return !OnXServer() && !OnWayland(); }

    // The compositor's output as it shows it (Weston's screenshooter), once what was drawn has
    // reached it.
    static QImage Screenshot()
    {
        QTest::qWait(50);
        QTemporaryDir folder;
        QProcess shooter;
        shooter.setWorkingDirectory(folder.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!QTest::qWaitFor([&] { return shooter.state() == QProcess::NotRunning; }, 10000))
            return QImage();
        const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
        if (shots.size() != 1)
            return QImage();
        return QImage(folder.filePath(shots.front())).convertToFormat(QImage::Format_RGB32);
    }

    // A real click of the X server's pointer, moved by xdotool onto the device pixel, which the
    // window's corner at the screen's corner makes a pixel of the screen; then the events and the
    // paint they cause. Under Weston nested in the X server, the compositor's pointer follows the
    // X server's, a device pixel of its output to a pixel of the X screen.
    void ClickWithXdotool(QPoint at)
    {
        if (OnXServer()) {
            ASSERT_EQ(m_window->windowHandle()->position(), QPoint(0, 0));
        }
        PaintCounter paints;
        m_widget->viewport()->installEventFilter(&paints);
        const XdotoolRun run = Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
            QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000));
        // The paint reaches the server in the same round of events; one more round for its reply.
        QTest::qWait(20);
    }

    // Counts the paints of the object it filters.
    struct PaintCounter : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return QObject::eventFilter(watched, event);
        }
        int count = 0;
    };

    CGridwickDoc m_doc;
    CGridwickView m_view;
    std::unique_ptr<QWidget> m_window;
    CViewWidget* m_widget = nullptr; // owned by m_window
    double m_ratio = 1.0;
};

// A board at pitch 1 (cells of a device pixel or two) and at pitch 10, scrolled by fractions of
// a cell so that cell edges fall between device pixels, clicked along a diagonal of device pixels
// that crosses many cell edges: each click turns red exactly the pixels of one cell, and the
// clicked pixel is one of them.
struct ClickCase {
    int side;
    int pitch;
    float scrollX;
    float scrollY;
};

class ScaledBoardClickTest : public ScaledBoardTest, public ::testing::WithParamInterface<ClickCase> { };

TEST_P(ScaledBoardClickTest, EveryClickTogglesTheCellDrawnUnderThePointer)
{
    const ClickCase c = GetParam();
    Show(c.side, c.side, c.pitch, false);
    // Cells of the minimum pitch: the board needs the scroll bars at any scale.
    ASSERT_TRUE(m_widget->horizontalScrollBar()->isVisible());
    EXPECT_NEAR(m_widget->GetClientRect().right / theBoardMapper.m_fViewW, m_ratio * c.pitch, 0.01 * c.pitch);
    theBoardMapper.m_fScrollX = c.scrollX;
    theBoardMapper.m_fScrollY = c.scrollY;
    m_widget->Invalidate(false);
    QImage before = Shown();
    ASSERT_FALSE(before.isNull());
    const QRect client = ClientPixels();
    const double cell = c.pitch * m_ratio;
    int wrong = 0;
    for (int i = 0; i < 30; ++i) {
        const QPoint at(client.left() + 7 + i * 5, client.top() + 5 + i * 3);
        ClickDevicePixel(at);
        const QImage after = Shown();
        ASSERT_FALSE(after.isNull());
        // A cell clicked a second time turns white again.
        const QRgb toggled = before.pixel(at) == kRed ? kWhite : kRed;
        QRect changed;
        for (int y = client.top(); y <= client.bottom(); ++y) {
            for (int x = client.left(); x <= client.right(); ++x) {
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                    ASSERT_EQ(after.pixel(x, y), toggled) << x << "," << y;
                }
            }
        }
        const bool right = changed.contains(at) && changed.width() <= static_cast<int>(std::ceil(cell))
            && changed.height() <= static_cast<int>(std::ceil(cell));
        EXPECT_TRUE(right) << "click on device pixel " << at.x() << "," << at.y() << " turned red "
                           << changed.x() << "," << changed.y() << " " << changed.width() << "x"
                           << changed.height();
        wrong += right ? 0 : 1;
        before = after;
    }
    std::printf("scale %g, pitch %d: %d of 30 clicks wrong\n", m_ratio, c.pitch, wrong);
}

INSTANTIATE_TEST_SUITE_P(PitchesAndOffsets, ScaledBoardClickTest,
    ::testing::Values(ClickCase{2000, 1, 700.3f, 450.6f}, ClickCase{2000, 1, 1000.5f, 999.75f},
        ClickCase{200, 10, 37.37f, 12.63f}),
    [](const ::testing::TestParamInfo<ClickCase>& param) {
        return "Pitch" + std::to_string(param.param.pitch) + "_" + std::to_string(param.index);
    });

// Cells and grid lines on whole device pixels: every pixel of the client area is pure white,
// red or black, each grid line one device pixel thick, and the cells between them exactly pitch x
// ratio pixels wide where that is whole, else the whole number of pixels below or above it. The
// offset puts the cell edges a float's hair off whole pixels.
TEST_F(ScaledBoardTest, CellsAndGridLinesAreWholeDevicePixels)
{
    Show(100, 100, 10, true);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            m_doc.m_pCells[y * 100 + x] = (x + y) % 3 == 0 ? 1 : 0;
    theBoardMapper.m_fScrollX = 12.6f;
    theBoardMapper.m_fScrollY = 12.6f;
    m_widget->Invalidate(false);
    const QImage shown = Shown();
    ASSERT_FALSE(shown.isNull());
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
                    EXPECT_GE(run, static_cast<int>(std::floor(cell)) - 1) << axis << " at " << i;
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
