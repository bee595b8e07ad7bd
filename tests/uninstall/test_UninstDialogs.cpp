/*
 * Checks the uninstaller's user-facing side: the notice text, the dialog centring arithmetic, the
 * confirm and result dialog flow, and the dialog templates in both languages. The flow tests seed
 * a memory registry and a fake desktop in SetUp, script each expected dialog in order with
 * ScriptedDialogRunner, and check what the cleanup left. Each handler presses a button, and
 * AllExpectedRan fails if a scripted dialog never appeared.
 */
#include "platform/framework/StringTable.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/system/MemoryRegistry.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeDesktopIntegration.h"
#include "tests/support/fakes/ScriptedDialogRunner.h"
#include "uninstall/CUninstConfirmDlg.h"
#include "uninstall/CenterDialog.h"
#include "uninstall/Notice.h"
#include "uninstall/RemoveDesktopData.h"
#include "uninstall/RemoveRegistryData.h"
#include "uninstall/UninstResource.h"
#include "uninstall/UninstTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iconv.h>
#include <iterator>

namespace {

// Converts UTF-8 to code page 932 with iconv. The buffer is twice the input plus slack, since a
// code page 932 character takes at most two bytes and its UTF-8 form at least one; the unused tail
// is cut off afterwards.
std::string ToCp932(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    std::string out(in.size() * 2 + 16, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<size_t>(-1)) << "a character has no code page 932 form";
    out.resize(out.size() - outLeft);
    return out;
}

TEST(UninstNotice, IsTenLinesJoinedByCrLfWithoutATrailingBreak)
{
    std::string text;
    BuildNoticeText(text);
    // rfind at position 0 only matches at the start, so the notice must begin with the header line
    // and a blank line.
    EXPECT_EQ(text.rfind("------------ Uninstaller for Gridwick ------------\r\n\r\n", 0), 0u);
    EXPECT_TRUE(text.ends_with("。"));
    // Lines start at one and each break adds one, so ten lines means nine breaks, each \n preceded
    // by \r; ending on 。 shows there is no trailing break.
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(text[i - 1], '\r');
            ++lines;
        }
    }
    EXPECT_EQ(lines, 10);
}

TEST(UninstNotice, MatchesItsCodePage932BytesExactly)
{
    // The expected bytes come from the test data folder; the converted notice must match them byte
    // for byte.
    std::ifstream in(GW_TEST_DATA_DIR "/uninst_notice.cp932", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    BuildNoticeText(text);
    EXPECT_EQ(ToCp932(text), expected);
}

TEST(UninstCenterDialog, CentresTheClientSizeOnTheReferenceTruncatingTowardZero)
{
    struct Case {
        CRect reference;
        int width, height;
        CPoint expected;
    };
    // The expected values fit ((left + right) - size) / 2 with C++ division truncating toward
    // zero: (0 + 1921 - 400) / 2 = 760 and (-100 + 20 - 31) / 2 = -111 / 2 = -55.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 400, 300, {760, 390}},
        {{0, 0, 1921, 1081}, 400, 300, {760, 390}},
        {{-7, -9, 0, 0}, 2, 0, {-4, -4}}, // -9 / 2 is -4, not -5
        {{-100, -50, 20, 10}, 31, 11, {-55, -25}},
    };
    for (const Case& c : cases) {
        const CPoint p = CenterDialogPosition(c.reference, c.width, c.height);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

class UninstDialogFlow : public ::testing::Test {
protected:
    // Creates the three class-root keys the uninstaller knows and the profile's Config with a
    // value, then installs every uninstaller desktop file, content "ours", into the fake with the
    // association.
    void SetUp() override
    {
        HKEY key = 0;
        for (const char* path : {kUninstExtensionKey, kUninstProgIdKey, kUninstClsidKey}) {
            ASSERT_EQ(registry.CreateKey(HKEY_CLASSES_ROOT, path, &key), ERROR_SUCCESS);
            registry.CloseKey(key);
        }
        ASSERT_EQ(registry.CreateKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config", &key),
            ERROR_SUCCESS);
        registry.SetIntValue(key, "DevMinPitW", 10);
        registry.CloseKey(key);
        std::vector<CXdgFile> files;
        for (const std::string& path : UninstDesktopFiles())
            files.push_back({path, "ours"});
        std::vector<std::string> created;
        desktop.Install(files, kAssociation, created);
    }

    // Members initialise in declaration order, so kAssociation exists before SetUp uses it and
    // state's folder exists before recovery is built on it.
    const CXdgAssociation kAssociation{kUninstDesktopId, kUninstBoardMimeType, kUninstInstalledDesktopId};
    CMemoryRegistry registry;
    FakeDesktopIntegration desktop;
    const CTempDir state{"gw_state"};
    CRecoveryFolder recovery{state.Str()};
    ScriptedDialogRunner runner{FindUninstDialogTemplate};
};

TEST_F(UninstDialogFlow, OkRemovesEverythingAndReportsCompletion)
{
    std::string shownNotice;
    runner.Expect(IDD_UNINST_CONFIRM, [&](CDialog&, FakeDialogWindow& wnd) {
        // The shown notice is captured here and compared with BuildNoticeText afterwards; OK must
        // have the focus.
        shownNotice = wnd.GetDlgItemText(IDC_UNINST_NOTICE);
        EXPECT_EQ(wnd.GetFocusId(), IDOK);
        wnd.PressOK();
    });
    runner.Expect(IDD_UNINST_RESULT, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    CUninstConfirmDlg dlg(registry, desktop, recovery);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.AllExpectedRan());
    std::string notice;
    BuildNoticeText(notice);
    EXPECT_EQ(shownNotice, notice);
    // Only the shared CLSID and Software keys stay; the maker's key went with the profile key.
    const std::vector<std::string> left{"HKEY_CLASSES_ROOT\\CLSID", "HKEY_CURRENT_USER\\Software"};
    EXPECT_EQ(registry.Dump(), left);
    EXPECT_FALSE(desktop.IsAnyLeft(UninstDesktopFiles(), kAssociation));
}

TEST_F(UninstDialogFlow, CancelLeavesTheRegistryUntouched)
{
    const auto before = registry.Dump();
    runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressCancel(); });
    CUninstConfirmDlg dlg(registry, desktop, recovery);
    // Cancel returns IDCANCEL and no result dialog follows; the registry dump and the fake's file
    // count stay as they were.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(runner.AllExpectedRan());
    EXPECT_EQ(registry.Dump(), before);
    EXPECT_EQ(desktop.m_files.size(), UninstDesktopFiles().size());
}

TEST_F(UninstDialogFlow, DataLeftBehindIsReportedInTheWideResultDialog)
{
    // Config refusing full access keeps the profile key, yet the extension key is still removed
    // and the partial result dialog appears.
    registry.RefuseFullAccess(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config");
    runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    runner.Expect(IDD_UNINST_RESULT_PARTIAL, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    CUninstConfirmDlg dlg(registry, desktop, recovery);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.AllExpectedRan());
    EXPECT_TRUE(registry.KeyExists(HKEY_CURRENT_USER, kUninstProfileKey));
    EXPECT_FALSE(registry.KeyExists(HKEY_CLASSES_ROOT, kUninstExtensionKey));
}

TEST_F(UninstDialogFlow, DesktopFilesLeftBehindAreReportedInTheWideResultDialog)
{
    // The fake refuses every removal, so the partial dialog appears even though the registry
    // cleanup succeeds.
    desktop.m_bRefuseRemove = true;
    runner.Expect(IDD_UNINST_CONFIRM, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    runner.Expect(IDD_UNINST_RESULT_PARTIAL, [](CDialog&, FakeDialogWindow& wnd) { wnd.PressOK(); });
    CUninstConfirmDlg dlg(registry, desktop, recovery);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(runner.AllExpectedRan());
    // The registry data went all the same.
    EXPECT_FALSE(registry.KeyExists(HKEY_CURRENT_USER, kUninstProfileKey));
}

TEST(UninstTemplates, ResultTextsSayWhatHappened)
{
    const DialogTemplate* done = FindUninstDialogTemplate(IDD_UNINST_RESULT);
    const DialogTemplate* partial = FindUninstDialogTemplate(IDD_UNINST_RESULT_PARTIAL);
    ASSERT_NE(done, nullptr);
    ASSERT_NE(partial, nullptr);
    // controls[1] holds the result text in both templates, and the partial dialog must be wider
    // than the plain one.
    EXPECT_EQ(done->controls[1].text, "完了しました。");
    EXPECT_EQ(partial->controls[1].text, "一部のデータを削除できませんでした。");
    EXPECT_GT(partial->cx, done->cx);
}

// With the English texts chosen, the dialogs and the notice speak English, the notice in ten lines
// as well.
TEST(UninstTemplates, EnglishTextsWhenChosen)
{
    // Templates are fetched under English but read only after the default language is restored, so
    // a failing assertion can't leave English for other tests. Templates already fetched must keep
    // their texts across the switch, while a new lookup at the end gives the default texts again.
    ASSERT_TRUE(SetLanguage("en"));
    std::string notice;
    BuildNoticeText(notice);
    const DialogTemplate* confirm = FindUninstDialogTemplate(IDD_UNINST_CONFIRM);
    const DialogTemplate* done = FindUninstDialogTemplate(IDD_UNINST_RESULT);
    const DialogTemplate* partial = FindUninstDialogTemplate(IDD_UNINST_RESULT_PARTIAL);
    SetLanguage(kDefaultLanguage);
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(done, nullptr);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(confirm->controls[1].text, "Cancel");
    EXPECT_EQ(done->caption, "Result");
    EXPECT_EQ(done->controls[1].text, "Completed.");
    EXPECT_EQ(partial->controls[1].text, "Some data could not be removed.");
    // Nine breaks make ten lines, as in the default notice.
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 9);
    EXPECT_TRUE(notice.ends_with("Press \"OK\" to remove it."));
    // Japanese again afterwards.
    EXPECT_EQ(FindUninstDialogTemplate(IDD_UNINST_RESULT)->controls[1].text, "完了しました。");
}

} // namespace
