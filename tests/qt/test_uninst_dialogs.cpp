// The uninstaller's dialogs through the real dialog runner: the notice, OK removing the data and
// reporting it, Esc leaving everything in place.
#include "platform/posix/FolderRegistry.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/posix/XdgDesktop.h"
#include "platform/qt/CQtDialogRunner.h"
#include "tests/qt/ModalScript.h"
#include "tests/support/TempDir.h"
#include "uninstall/CUninstConfirmDlg.h"
#include "uninstall/Notice.h"
#include "uninstall/RemoveRegistryData.h"
#include "uninstall/UninstResource.h"
#include "uninstall/UninstTemplates.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Saves a picture of a dialog when GW_SHOT_DIR names a folder.
void Shoot(QWidget* dialog, const char* name)
{
    // The variable is read on every call; when it is unset or empty no picture is saved, and
    // otherwise name plus ".png" is written into that folder.
    const QByteArray dir = qgetenv("GW_SHOT_DIR");
    if (!dir.isEmpty())
        dialog->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Members are built in declaration order, so home exists before registry and recovery take its
// path. They are destroyed in reverse order, so installed goes before runner while runner still
// exists.
class UninstQtDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test, so no test runs without its own temporary home.
        ASSERT_TRUE(home.isValid());
        HKEY key = 0;
        // Creates both keys the uninstaller is expected to remove, so each test can check
        // afterwards whether they are still there. Only their existence matters, so each handle is
        // closed at once.
        ASSERT_EQ(registry.CreateKey(HKEY_CLASSES_ROOT, kUninstExtensionKey, &key), ERROR_SUCCESS);
        registry.CloseKey(key);
        ASSERT_EQ(registry.CreateKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config", &key),
            ERROR_SUCCESS);
        registry.CloseKey(key);
    }

    QTemporaryDir home;
    CFolderRegistry registry{home.path().toStdString()};
    CXdgDesktop desktop;
    CRecoveryFolder recovery{home.path().toStdString() + "/state"};
    CQtDialogRunner runner{FindUninstDialogTemplate};
    const CScopedHook<CDialogRunner*> installed{AfxGetDialogRunner, AfxSetDialogRunner, &runner};
};

TEST_F(UninstQtDialogs, OkShowsTheNoticeRemovesTheDataAndReportsCompletion)
{
    // The dialog's edit holds LF line ends, so the expected text gets its CRLF pairs turned into
    // LF before the comparison.
    std::string notice;
    BuildNoticeText(notice);
    ModalScript script;
    // The steps are listed in the order the dialogs should appear: the confirmation first, then
    // the result. Done, checked after DoModal, tells whether every step ran.
    script
        .Expect("Uninstaller for Gridwick",
            [&](QWidget* dialog) {
                auto* edit = qobject_cast<QPlainTextEdit*>(DialogControl(dialog, IDC_UNINST_NOTICE));
                ASSERT_NE(edit, nullptr);
                EXPECT_TRUE(edit->isReadOnly());
                EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
                EXPECT_EQ(edit->toPlainText().toStdString(),
                    QString::fromUtf8(notice).replace("\r\n", "\n").toStdString());
                // OK must have the focus, so that the Return below presses OK and not some other
                // control.
                EXPECT_EQ(QApplication::focusWidget(), DialogControl(dialog, IDOK));
                Shoot(dialog, "uninst_confirm");
                QTest::keyClick(dialog, Qt::Key_Return);
            })
        .Expect("結果", [](QWidget* dialog) {
            const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
            // The result dialog must hold exactly one label, the completion message.
            ASSERT_EQ(labels.size(), 1);
            EXPECT_EQ(labels[0]->text().toStdString(), "完了しました。");
            Shoot(dialog, "uninst_result");
            qobject_cast<QPushButton*>(DialogControl(dialog, IDOK))->click();
        });
    CUninstConfirmDlg dlg(registry, desktop, recovery);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Done());
    // OK has removed both keys created in SetUp.
    EXPECT_FALSE(registry.KeyExists(HKEY_CLASSES_ROOT, kUninstExtensionKey));
    EXPECT_FALSE(registry.KeyExists(HKEY_CURRENT_USER, kUninstMakerKey));
}

TEST_F(UninstQtDialogs, EscapeLeavesTheRegistryAlone)
{
    ModalScript script;
    script.Expect(
        "Uninstaller for Gridwick", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    CUninstConfirmDlg dlg(registry, desktop, recovery);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(registry.KeyExists(HKEY_CLASSES_ROOT, kUninstExtensionKey));
    EXPECT_TRUE(registry.KeyExists(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config"));
}

} // namespace

int main(int argc, char** argv)
{
    // The QApplication must exist before any widget is made, and it lives until every test has
    // run.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
