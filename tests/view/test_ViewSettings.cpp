/*
 * Checks that CGridwickView loads its six "Config" profile settings when it is built and writes
 * them back when it is destroyed. The fixture installs a memory registry on a CWinApp under the
 * "SAVOKI." key. That registry logs each write as name=value, in order. Each test also starts with
 * a fresh theBoardMapper, whose fit one test reads. The cases are missing values, nonzero
 * booleans, out-of-range integers and a view with no application object.
 */
#include "tests/view/ViewFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// A memory registry that logs the names of the values written, in order.
class WriteLoggingRegistry : public CMemoryRegistry {
public:
    std::vector<std::string> m_writes;

protected:
    LONG DoSetValue(const CKeyPath& path, const std::string& name, const CRegValue& value) override
    {
        // The write is logged before it is forwarded, so it appears in the log even if the base
        // then rejects it.
        m_writes.push_back(name + "=" + std::to_string(value.m_nValue));
        return CMemoryRegistry::DoSetValue(path, name, value);
    }
};

class ViewSettings : public ::testing::Test {
protected:
    ViewSettings()
    {
        theBoardMapper = CScrollMapper();
        app.SetRegistry(registry);
        app.SetRegistryKey("SAVOKI.");
    }

    std::shared_ptr<WriteLoggingRegistry> registry = std::make_shared<WriteLoggingRegistry>();
    CWinApp app;
};

TEST_F(ViewSettings, MissingValuesGiveTheDefaultsAndAllSixAreStoredInOrder)
{
    {
        CGridwickView view;
        EXPECT_EQ(view.m_bDevMinPitLinkWH, 0);
        EXPECT_EQ(view.m_nDevMinPitW, 10);
        EXPECT_EQ(view.m_nDevMinPitH, 10);
        EXPECT_EQ(view.m_nAutoUpdateTime, 1000);
        EXPECT_FALSE(view.m_bAutoUpdating);
        EXPECT_EQ(view.m_bDrawCellLine, 0);
        EXPECT_EQ(view.m_bForceAutoUpdate, 0);
        EXPECT_TRUE(registry->m_writes.empty());
    }
    // The view is destroyed at the closing brace above, and only then do its six writes arrive, in
    // this fixed order.
    EXPECT_THAT(registry->m_writes,
        ElementsAre("DevMinPitLinkWH=0", "DevMinPitW=10", "DevMinPitH=10", "AutoUpdateTime=1000",
            "DrawCellLine=0", "ForceAutoUpdate=0"));
}

TEST_F(ViewSettings, StoredBooleansReadAsNonZeroAndAreStoredAsOne)
{
    app.WriteProfileInt("Config", "DrawCellLine", 5);
    app.WriteProfileInt("Config", "ForceAutoUpdate", -1);
    // An explicit 0 stays 0; only nonzero values are turned into 1.
    app.WriteProfileInt("Config", "DevMinPitLinkWH", 0);
    {
        CGridwickView view;
        EXPECT_EQ(view.m_bDrawCellLine, 1);
        EXPECT_EQ(view.m_bForceAutoUpdate, 1);
        EXPECT_EQ(view.m_bDevMinPitLinkWH, 0);
    }
    // A default of -7 tells a missing value apart from a stored one.
    EXPECT_EQ(app.GetProfileInt("Config", "DrawCellLine", -7), 1);
    EXPECT_EQ(app.GetProfileInt("Config", "ForceAutoUpdate", -7), 1);
    EXPECT_EQ(app.GetProfileInt("Config", "DevMinPitLinkWH", -7), 0);
}

TEST_F(ViewSettings, OutOfRangeIntegersAreUsedAndStoredUnchanged)
{
    app.WriteProfileInt("Config", "DevMinPitW", 500);
    app.WriteProfileInt("Config", "AutoUpdateTime", 50);
    {
        FakeWnd wnd;
        CGridwickDoc doc;
        doc.m_nWidth = 100;
        doc.m_nHeight = 100;
        doc.AllocateBoard();
        CGridwickView view;
        view.AttachWindow(&wnd);
        view.SetDocument(&doc);
        EXPECT_EQ(view.m_nDevMinPitW, 500);

        // The fit uses it: one column of 500 pixels.
        view.OnInitialUpdate();
        RecordingDC dc(&wnd);
        view.OnDraw(&dc);
        EXPECT_EQ(theBoardMapper.m_fViewW, 1.0f);
        // The timer gets the interval unchecked.
        view.OnRunAutoStart();
        // Timer id 1 gets 50 ms, far below the 1000 default, exactly as it was stored.
        EXPECT_EQ(wnd.TimerInterval(1), 50u);
    }
    EXPECT_EQ(app.GetProfileInt("Config", "DevMinPitW", 0), 500);
    EXPECT_EQ(app.GetProfileInt("Config", "AutoUpdateTime", 0), 50);
}

TEST(ViewSettingsWithoutApp, DefaultsAreUsedAndNothingIsStored)
{
    // This test has no fixture, so no CWinApp exists and the view has no profile to read or write.
    ASSERT_EQ(AfxGetApp(), nullptr);
    CGridwickView view;
    EXPECT_EQ(view.m_bDevMinPitLinkWH, 0);
    EXPECT_EQ(view.m_nDevMinPitW, 10);
    EXPECT_EQ(view.m_nDevMinPitH, 10);
    EXPECT_EQ(view.m_nAutoUpdateTime, 1000);
    EXPECT_EQ(view.m_bDrawCellLine, 0);
    EXPECT_EQ(view.m_bForceAutoUpdate, 0);
}

} // namespace
