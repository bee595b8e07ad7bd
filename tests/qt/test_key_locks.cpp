// The lock indicators on Wayland: the locks come with each key event's native modifiers.
#include "app/qt/KeyLockState.h"

#include <QApplication>
#include <QKeyEvent>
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
