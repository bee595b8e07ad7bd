// The lock indicators on Wayland: the locks come with the keyboard's modifiers, and, where those
// cannot be heard, with each key event's native modifiers. Under a compositor (run_on_weston.sh),
// xdotool's lock keys themselves.
#include "app/qt/KeyLockState.h"
#include "tests/support/Xdotool.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(KeyLocks, WaylandModifierMasksGiveCapsAndNumLock)
{
    struct Case {
        quint32 mask;
        bool caps;
        bool num;
    };
    // Shift 0x1, Lock 0x2, Control 0x4, Mod1 0x8, Mod2 0x10, Mod4 0x40.
    const Case cases[] = {
        {0x0, false, false},
        {0x2, true, false},
        {0x10, false, true},
        {0x12, true, true},
        {0x1 | 0x4 | 0x8 | 0x40, false, false},
        {0xFFFFFFFF, true, true},
    };
    for (const Case& c : cases) {
        const KeyLockState locks = LocksFromWaylandModifiers(c.mask);
        EXPECT_EQ(locks.caps, c.caps) << c.mask;
        EXPECT_EQ(locks.num, c.num) << c.mask;
        EXPECT_FALSE(locks.scroll) << c.mask;
        EXPECT_FALSE(locks.kana) << c.mask;
    }
}

TEST(KeyLocks, TheWatcherHearsEveryKeyEventAndReportsOnlyChanges)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "on Wayland the watcher hears the keyboard's modifiers instead";
    QWidget target;
    int changes = 0;
    CWaylandKeyLockWatcher watcher([&changes] { ++changes; });
    auto key = [&target](QEvent::Type type, quint32 mask) {
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, 30, 0x61, mask, QStringLiteral("a"));
        QApplication::sendEvent(&target, &event);
    };
    key(QEvent::KeyPress, 0x2);
    EXPECT_EQ(changes, 1);
    key(QEvent::KeyRelease, 0x2 | 0x1);
    EXPECT_EQ(changes, 1);
    key(QEvent::KeyRelease, 0x12);
    EXPECT_EQ(changes, 2);
    key(QEvent::KeyPress, 0);
    EXPECT_EQ(changes, 3);
}

// A lock key pressed and released on a real keyboard, the locks followed with no further key: on,
// then off again. The compositor sends the key that turns a lock off before the modifiers that
// say it is off.
TEST(KeyLocks, LocksTurnedOffReadOffWithNoFurtherKey)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "needs a compositor with xdotool's keyboard (run_on_weston.sh)";
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int changes = 0;
    CWaylandKeyLockWatcher watcher([&changes] { ++changes; });
    auto press = [](const char* key) {
        const XdotoolRun run = Xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
        EXPECT_TRUE(run.ok) << run.error.toStdString();
    };
    struct Lock {
        const char* key;
        bool KeyLockState::*on;
    };
    for (const Lock& lock : {Lock{"Caps_Lock", &KeyLockState::caps}, Lock{"Num_Lock", &KeyLockState::num}}) {
        SCOPED_TRACE(lock.key);
        const bool before = QueryKeyLockState().*lock.on;
        press(lock.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QueryKeyLockState().*lock.on != before; }, 5000));
        press(lock.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QueryKeyLockState().*lock.on == before; }, 5000));
        // Nothing else changes on its own afterwards.
        const int heard = changes;
        QTest::qWait(300);
        EXPECT_EQ(QueryKeyLockState().*lock.on, before);
        EXPECT_EQ(changes, heard);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
