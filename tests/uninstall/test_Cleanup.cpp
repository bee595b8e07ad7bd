/*
 * Checks that the uninstaller's registry cleanup removes the application's keys and keeps
 * everything else. It runs first on an in-memory registry with injected failures, then on a
 * folder-backed registry. The parameterised table seeds keys with WriteGridwickData plus a per-row
 * setup and runs RemoveUserData. It then compares the remaining key paths, the data-left verdict
 * and the open handle count, and for most rows checks that a second RemoveRegistryData changes
 * nothing. Further tests fix the deletion order, the behaviour of RegKey and RegistryCleaner on
 * closed or missing keys, and that the folder cleanup never deletes through symbolic links or bind
 * mounts.
 */
#include "platform/framework/CWinApp.h"
#include "platform/posix/FolderRegistry.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/posix/XdgDesktop.h"
#include "platform/system/MemoryRegistry.h"
#include "tests/support/ScopedMount.h"
#include "tests/support/TempDir.h"
#include "uninstall/RegKey.h"
#include "uninstall/RegistryCleaner.h"
#include "uninstall/RemoveRegistryData.h"
#include "uninstall/RemoveUserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Class id from which the seeded CLSID keys are built; the expected key lists repeat it as kCR +
// "CLSID\\" + kClsid.
const std::string kClsid = "{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}";
const std::string kProfile = "Software\\SAVOKI.\\Gridwick";

// Creates or opens path under root and, only when value is non-empty, sets the key's unnamed
// default value. A failing ASSERT here leaves only this helper, not the calling test. The handle
// is closed at once because the table runs with deletion of open keys failing and checks that no
// handle stays open.
void MakeKey(CRegistry& reg, HKEY root, const std::string& path, const std::string& value = {})
{
    HKEY key = 0;
    ASSERT_EQ(reg.CreateKey(root, path, &key), ERROR_SUCCESS) << path;
    if (!value.empty()) {
        EXPECT_EQ(reg.SetStringValue(key, "", value), ERROR_SUCCESS);
    }
    reg.CloseKey(key);
}

// What Gridwick's start-up and exit leave in the registry.
void WriteGridwickData(CRegistry& reg)
{
    // Under the class root this writes the extension, the type key with its open command and class
    // id, and the class id tree with three subkeys; all of it is expected gone after a full
    // cleanup.
    MakeKey(reg, HKEY_CLASSES_ROOT, ".gwk", "Gridwick.Document");
    MakeKey(reg, HKEY_CLASSES_ROOT, "Gridwick.Document", "Gridwick Document");
    MakeKey(reg, HKEY_CLASSES_ROOT, "Gridwick.Document\\shell\\open\\command",
        "\"/opt/gridwick/Gridwick\" \"%1\"");
    MakeKey(reg, HKEY_CLASSES_ROOT, "Gridwick.Document\\CLSID", kClsid);
    MakeKey(reg, HKEY_CLASSES_ROOT, "CLSID\\" + kClsid, "Gridwick Document");
    MakeKey(reg, HKEY_CLASSES_ROOT, "CLSID\\" + kClsid + "\\ProgID", "Gridwick.Document");
    MakeKey(reg, HKEY_CLASSES_ROOT, "CLSID\\" + kClsid + "\\LocalServer32", "\"/opt/gridwick/Gridwick\"");
    MakeKey(reg, HKEY_CLASSES_ROOT, "CLSID\\" + kClsid + "\\InprocHandler32", "ole32.dll");
    // An unrelated class id that every full cleanup must leave, which is why kOtherClsid appears
    // in most expected lists.
    MakeKey(reg, HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}", "other");
    HKEY key = 0;
    // The profile gets Config with an int value (read back as 10 in the mount test), Recent File
    // List with a string value, and Settings with no value at all.
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, kProfile + "\\Config", &key), ERROR_SUCCESS);
    reg.SetIntValue(key, "DevMinPitW", 10);
    reg.CloseKey(key);
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, kProfile + "\\Recent File List", &key), ERROR_SUCCESS);
    reg.SetStringValue(key, "File1", "/home/u/a.gwk");
    reg.CloseKey(key);
    MakeKey(reg, HKEY_CURRENT_USER, kProfile + "\\Settings");
}

// The keys of a memory registry, without their values.
std::vector<std::string> Keys(const CMemoryRegistry& reg)
{
    // Dump lines containing " [" are taken as value lines and dropped; the key lines keep Dump's
    // order, which the expected lists in the table follow.
    std::vector<std::string> keys;
    for (const std::string& line : reg.Dump())
        if (line.find(" [") == std::string::npos)
            keys.push_back(line);
    return keys;
}

// Prefixes in the form Dump uses for key paths.
const std::string kCU = "HKEY_CURRENT_USER\\";
const std::string kCR = "HKEY_CLASSES_ROOT\\";
const std::string kOtherClsid = kCR + "CLSID\\{00000000-0000-0000-0000-000000000001}";

// One table row: setup runs on an empty registry, remaining is the exact Keys list after cleanup,
// and dataLeft is both the expected IsRegistryDataLeft answer and the opposite of RemoveUserData's
// return.
struct CleanupCase {
    const char* name;
    std::function<void(CMemoryRegistry&)> setup;
    std::vector<std::string> remaining;
    bool dataLeft;
    // False where the injected failure moves with the indices, so a second run gets further.
    bool secondRunChangesNothing = true;
};

class Cleanup : public ::testing::TestWithParam<CleanupCase> { };

TEST_P(Cleanup, RemovesWhatItCanAndReportsWhatIsLeft)
{
    const CleanupCase& c = GetParam();
    CMemoryRegistry reg;
    // A key is never deleted while a handle to it is open.
    reg.SetFailDeleteOfOpenKeys(true);
    // Setup runs after the flag is set, so a handle it left open would make a later deletion fail;
    // MakeKey closes its own.
    c.setup(reg);

    CXdgDesktop desktop;
    const CTempDir state{"gw_state"};
    // The recovery folder is a fresh temporary folder, so RemoveUserData only touches a folder the
    // test owns.
    CRecoveryFolder recovery(state.Str());
    EXPECT_EQ(RemoveUserData(reg, desktop, recovery), !c.dataLeft);
    EXPECT_EQ(Keys(reg), c.remaining);
    EXPECT_EQ(IsRegistryDataLeft(reg), c.dataLeft);
    // Every handle the cleanup opened must be closed again, whether its key was deleted or not.
    EXPECT_EQ(reg.GetOpenKeyCount(), 0u);

    if (!c.secondRunChangesNothing)
        return;
    // A second run finds nothing more to do.
    const std::vector<std::string> before = reg.Dump();
    const std::size_t deleted = reg.GetDeleteLog().size();
    RemoveRegistryData(reg);
    EXPECT_EQ(reg.Dump(), before);
    EXPECT_EQ(reg.GetDeleteLog().size(), deleted);
}

// Rows go from nothing at all and a full cleanup, through extension and maker-key variants, to one
// row per injected failure; every row that seeds the user root keeps HKEY_CURRENT_USER\Software.
const CleanupCase kCleanupCases[] = {
    {"NothingExists", [](CMemoryRegistry&) {}, {}, false},
    {"EverythingGoesButOtherKeys", [](CMemoryRegistry& reg) { WriteGridwickData(reg); },
        {kCR + "CLSID", kOtherClsid, kCU + "Software"}, false},
    {"ExtensionNamingAnotherTypeGoesAllTheSame",
        [](CMemoryRegistry& reg) {
            WriteGridwickData(reg);
            // The extension key goes whole even though its default value names another type and it
            // has a subkey of its own.
            MakeKey(reg, HKEY_CLASSES_ROOT, ".gwk", "Other.Type");
            MakeKey(reg, HKEY_CLASSES_ROOT, ".gwk\\ShellNew");
        },
        {kCR + "CLSID", kOtherClsid, kCU + "Software"}, false},
    {"MakerKeyWithAnotherApplicationStays",
        [](CMemoryRegistry& reg) {
            WriteGridwickData(reg);
            // Another application under the maker key keeps the maker key and that application's
            // keys, and they don't count as data left.
            MakeKey(reg, HKEY_CURRENT_USER, "Software\\SAVOKI.\\OtherApp\\Config");
        },
        {kCR + "CLSID", kOtherClsid, kCU + "Software", kCU + "Software\\SAVOKI.",
            kCU + "Software\\SAVOKI.\\OtherApp", kCU + "Software\\SAVOKI.\\OtherApp\\Config"},
        false},
    {"MakerKeyWithOnlyValuesGoesWithThem",
        [](CMemoryRegistry& reg) {
            WriteGridwickData(reg);
            // A maker key with a value of its own but no subkeys goes with the profile key.
            MakeKey(reg, HKEY_CURRENT_USER, "Software\\SAVOKI.", "maker's own value");
        },
        {kCR + "CLSID", kOtherClsid, kCU + "Software"}, false},
    {"EmptyMakerKeyWithoutGridwickGoes",
        [](CMemoryRegistry& reg) { MakeKey(reg, HKEY_CURRENT_USER, "Software\\SAVOKI."); },
        {kCU + "Software"}, false},
    {"KeyRefusingFullAccessKeepsItsAncestorsUpToTheTopKey",
        [](CMemoryRegistry& reg) {
            WriteGridwickData(reg);
            // Locked and its child stay because Locked refuses full access, and so does the chain
            // above it up to Software. The siblings a\z and Config\b and the other profile subkeys
            // are gone, so the expected list holds the path down to Locked\inner and nothing
            // beside it.
            MakeKey(reg, HKEY_CURRENT_USER, kProfile + "\\Config\\a\\Locked\\inner");
            MakeKey(reg, HKEY_CURRENT_USER, kProfile + "\\Config\\a\\z");
            MakeKey(reg, HKEY_CURRENT_USER, kProfile + "\\Config\\b");
            reg.RefuseFullAccess(HKEY_CURRENT_USER, kProfile + "\\Config\\a\\Locked");
        },
        {kCR + "CLSID", kOtherClsid, kCU + "Software", kCU + "Software\\SAVOKI.", kCU + kProfile,
            kCU + kProfile + "\\Config", kCU + kProfile + "\\Config\\a",
            kCU + kProfile + "\\Config\\a\\Locked", kCU + kProfile + "\\Config\\a\\Locked\\inner"},
        true},
    {"TopKeyRefusingFullAccessStaysWithItsTree",
        [](CMemoryRegistry& reg) {
            WriteGridwickData(reg);
            // With the class id key itself refusing full access its three subkeys stay too, while
            // the user-root side is cleaned down to Software.
            reg.RefuseFullAccess(HKEY_CLASSES_ROOT, "CLSID\\" + kClsid);
        },
        {kCR + "CLSID", kOtherClsid, kCR + "CLSID\\" + kClsid, kCR + "CLSID\\" + kClsid + "\\InprocHandler32",
            kCR + "CLSID\\" + kClsid + "\\LocalServer32", kCR + "CLSID\\" + kClsid + "\\ProgID",
            kCU + "Software"},
        true},
    {"FailedDeletionOfATopKeyIsLeftBehind",
        [](CMemoryRegistry& reg) {
            WriteGridwickData(reg);
            // Only .gwk stays; the rest of the cleanup goes on past the failed deletion.
            reg.FailDelete(HKEY_CLASSES_ROOT, ".gwk");
        },
        {kCR + ".gwk", kCR + "CLSID", kOtherClsid, kCU + "Software"}, true},
    {"IndexFailingToEnumerateIsSkipped",
        [](CMemoryRegistry& reg) {
            // Config and Settings are named and deleted; Recent File List stays, so the profile
            // key and the maker key above it stay too.
            WriteGridwickData(reg);
            // Config, Recent File List, Settings: the second is never named.
            reg.FailEnumIndices(HKEY_CURRENT_USER, kProfile, {1});
        },
        {kCR + "CLSID", kOtherClsid, kCU + "Software", kCU + "Software\\SAVOKI.", kCU + kProfile,
            kCU + kProfile + "\\Recent File List"},
        true, false},
    {"KeyFailingAtEveryIndexEndsItsEnumeration",
        [](CMemoryRegistry& reg) {
            WriteGridwickData(reg);
            // Config can name none of its subkeys, so a stays and Config with it; the run must end
            // with the other keys removed rather than stall on the failing index.
            MakeKey(reg, HKEY_CURRENT_USER, kProfile + "\\Config\\a");
            reg.FailEveryEnumIndex(HKEY_CURRENT_USER, kProfile + "\\Config");
        },
        {kCR + "CLSID", kOtherClsid, kCU + "Software", kCU + "Software\\SAVOKI.", kCU + kProfile,
            kCU + kProfile + "\\Config", kCU + kProfile + "\\Config\\a"},
        true},
    {"MakerKeyFailingAtEveryIndexKeepsAnotherApplicationsKey",
        [](CMemoryRegistry& reg) {
            // dataLeft is false: what stays is the maker key and another application's key, not
            // the application's data.
            WriteGridwickData(reg);
            MakeKey(reg, HKEY_CURRENT_USER, "Software\\SAVOKI.\\OtherApp");
            // Looks empty, but its deletion fails while the other key is there.
            reg.FailEveryEnumIndex(HKEY_CURRENT_USER, "Software\\SAVOKI.");
        },
        {kCR + "CLSID", kOtherClsid, kCU + "Software", kCU + "Software\\SAVOKI.",
            kCU + "Software\\SAVOKI.\\OtherApp"},
        false},
};

// Each row's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(Table, Cleanup, ::testing::ValuesIn(kCleanupCases),
    [](const auto& test) { return std::string(test.param.name); });

// The keys are created out of order, yet the delete log lists children before their parent and
// siblings alphabetically (a before c, b\a before b\c), then the profile key and the maker key;
// Software stays.
TEST(CleanupOrder, DeepTreeGoesDeepestFirstSiblingsInEnumerationOrder)
{
    CMemoryRegistry reg;
    for (const char* path : {"c\\z", "a\\b\\c", "a\\d", "a\\b\\a"})
        MakeKey(reg, HKEY_CURRENT_USER, kProfile + "\\" + path);
    RemoveRegistryData(reg);
    std::vector<std::string> expected;
    for (const char* path : {"a\\b\\a", "a\\b\\c", "a\\b", "a\\d", "a", "c\\z", "c", ""})
        expected.push_back(kCU + kProfile + (*path != '\0' ? "\\" : "") + path);
    expected.push_back(kCU + "Software\\SAVOKI.");
    EXPECT_EQ(reg.GetDeleteLog(), expected);
    EXPECT_EQ(Keys(reg), std::vector<std::string>{kCU + "Software"});
}

TEST(RegKeyOperations, DoNothingWhileClosedAndAnswerForOpenKeys)
{
    CMemoryRegistry reg;
    MakeKey(reg, HKEY_CURRENT_USER, "K\\child");
    MakeKey(reg, HKEY_CURRENT_USER, "Empty");
    // While closed, RegKey leaves names as given, deletes nothing and answers 0 to HasNoSubKeys; a
    // failed Open leaves it closed.
    RegKey key(reg);
    std::vector<std::string> names{"kept"};
    key.EnumSubKeyNames(names);
    key.DeleteSubKeys();
    EXPECT_EQ(key.HasNoSubKeys(), 0);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "Missing"), 0);
    EXPECT_EQ(key.m_bOpen, 0);

    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "K"), 1);
    // EnumSubKeyNames appends to names instead of replacing them, so "kept" stays first.
    key.EnumSubKeyNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "child"}));
    EXPECT_EQ(key.HasNoSubKeys(), 0);
    // Opening another key closes the first.
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "Empty"), 1);
    // A count of one shows the handle to K was closed by the second Open.
    EXPECT_EQ(reg.GetOpenKeyCount(), 1u);
    EXPECT_EQ(key.HasNoSubKeys(), 1);
    {
        // A RegKey closes its handle when it goes out of scope, bringing the count back to one.
        RegKey scoped(reg);
        scoped.Open(HKEY_CURRENT_USER, "K");
        EXPECT_EQ(reg.GetOpenKeyCount(), 2u);
    }
    EXPECT_EQ(reg.GetOpenKeyCount(), 1u);

    RegistryCleaner cleaner(reg);
    // A missing key is neither reported empty nor counted as deleted.
    EXPECT_EQ(cleaner.IsKeyEmpty(HKEY_CURRENT_USER, "Missing"), 0);
    EXPECT_EQ(cleaner.DeleteKeyTree(HKEY_CURRENT_USER, "Missing"), 0);
    reg.FailDelete(HKEY_CURRENT_USER, "K");
    // Opened but not deleted still counts as done.
    EXPECT_EQ(cleaner.DeleteKeyTree(HKEY_CURRENT_USER, "K"), 1);
    // The child goes even though K itself fails to delete.
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "K"));
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "K\\child"));
}

// The same cleanup on the folder tree, where links must never lead it outside.
class FolderCleanup : public ::testing::Test {
protected:
    // Members initialise in declaration order, each from the one before; the registry sits in a
    // registry subfolder so tests can put an outside folder beside it under m_top.
    CTempDir m_dir{"gw_cleanup"};
    const fs::path m_top = m_dir.Path();
    fs::path m_root = m_top / "registry";
    CFolderRegistry m_reg{m_root.string()};
};

// Returns the sorted generic paths of every entry below root. recursive_directory_iterator doesn't
// follow directory symlinks by default, so a link is listed but not entered, while a bind-mounted
// folder is entered like any other.
std::vector<std::string> FolderTree(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(FolderCleanup, RemovesWhatTheProfileAndTheRegistrationWrote)
{
    WriteGridwickData(m_reg);
    {
        // The no-op deleter keeps the shared pointer from deleting the fixture's member; the inner
        // scope ends the app before the cleanup runs.
        auto shared = std::shared_ptr<CRegistry>(&m_reg, [](CRegistry*) {});
        CWinApp app("Gridwick");
        app.SetRegistry(shared);
        app.SetRegistryKey("SAVOKI.");
        app.LoadStdProfileSettings(4);
        app.AddToRecentFileList("/home/u/b.gwk");
        app.m_nNumPreviewPages = 2;
        app.SaveStdProfileSettings();
        app.WriteProfileInt("Config", "DrawCellLine", 1);
    }
    ASSERT_TRUE(m_reg.KeyExists(HKEY_CURRENT_USER, kProfile + "\\Settings"));
    RemoveRegistryData(m_reg);
    EXPECT_FALSE(IsRegistryDataLeft(m_reg));
    // A key's values live in a .values file inside its folder, as the kept CLSID shows; nothing
    // else of the seed or the profile may stay.
    EXPECT_EQ(FolderTree(m_root),
        (std::vector<std::string>{"HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT/CLSID",
            "HKEY_CLASSES_ROOT/CLSID/"
            "{00000000-0000-0000-0000-000000000001}",
            "HKEY_CLASSES_ROOT/CLSID/"
            "{00000000-0000-0000-0000-000000000001}/.values",
            "HKEY_CURRENT_USER", "HKEY_CURRENT_USER/Software"}));
}

TEST_F(FolderCleanup, LinkInsideTheTreeIsRemovedAsALinkAndItsTargetSurvives)
{
    const fs::path outside = m_top / "outside";
    // The outside folder holds what looks like a key with values plus a plain file; none of it may
    // change.
    fs::create_directories(outside / "Sub" / "Deeper");
    std::ofstream(outside / "Sub" / ".values") << "s keep me\n";
    std::ofstream(outside / "file.txt") << "precious";

    WriteGridwickData(m_reg);
    const fs::path config = m_root / "HKEY_CURRENT_USER/Software/SAVOKI./Gridwick/Config";
    fs::create_directory_symlink(outside, config / "Link");
    fs::create_symlink(outside / "file.txt", config / "FileLink");
    // A link where a top key would be is no key: it is neither followed nor removed.
    fs::remove_all(m_root / "HKEY_CLASSES_ROOT/.gwk");
    fs::create_directory_symlink(outside, m_root / "HKEY_CLASSES_ROOT/.gwk");

    const std::vector<std::string> outsideBefore = FolderTree(outside);
    RemoveRegistryData(m_reg);

    EXPECT_EQ(FolderTree(outside), outsideBefore);
    std::ifstream in(outside / "file.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "precious");
    // symlink_status also finds a dangling link, so this shows the maker key and both links inside
    // it are gone entirely.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_root / "HKEY_CURRENT_USER/Software/SAVOKI.")));
    EXPECT_TRUE(fs::is_symlink(m_root / "HKEY_CLASSES_ROOT/.gwk"));
    // The link at .gwk doesn't count as data left.
    EXPECT_FALSE(IsRegistryDataLeft(m_reg));
}

TEST_F(FolderCleanup, MountedFolderInsideTheProfileIsLeftAsItIsAndReported)
{
    CScopedMount::EnterOwnMountNamespace();
    WriteGridwickData(m_reg);
    const fs::path outside = m_top / "outside";
    fs::create_directories(outside / "Deeper");
    std::ofstream(outside / "Deeper" / ".values") << "s keep me\n";
    std::ofstream(outside / "precious.txt") << "precious";
    const fs::path config = m_root / "HKEY_CURRENT_USER/Software/SAVOKI./Gridwick/Config";
    fs::create_directory(config / "mnt");
    CScopedMount mount = CScopedMount::Bind(outside.string(), (config / "mnt").string());
    // Where mounting isn't permitted the test is skipped with the reason.
    if (!mount.IsMounted())
        GTEST_SKIP() << "cannot mount here: " << mount.Error();
    const std::vector<std::string> outsideBefore = FolderTree(outside);

    CXdgDesktop desktop;
    const CTempDir state{"gw_state"};
    CRecoveryFolder recovery(state.Str());
    EXPECT_FALSE(RemoveUserData(m_reg, desktop, recovery));

    EXPECT_EQ(FolderTree(outside), outsideBefore);
    // FolderTree enters the mount point, so seeing the same entries through it shows nothing was
    // removed through the mount.
    EXPECT_EQ(FolderTree(config / "mnt"), outsideBefore);
    // The key holding the mount point stays with its values, and so do the keys above it; the
    // rest is gone.
    EXPECT_TRUE(IsRegistryDataLeft(m_reg));
    HKEY key = 0;
    // Config still holds the value 10 seeded by WriteGridwickData.
    ASSERT_EQ(m_reg.OpenKey(HKEY_CURRENT_USER, kProfile + "\\Config", &key), ERROR_SUCCESS);
    std::int32_t value = 0;
    EXPECT_EQ(m_reg.QueryIntValue(key, "DevMinPitW", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 10);
    m_reg.CloseKey(key);
    EXPECT_FALSE(m_reg.KeyExists(HKEY_CURRENT_USER, kProfile + "\\Recent File List"));
    EXPECT_FALSE(m_reg.KeyExists(HKEY_CLASSES_ROOT, ".gwk"));
    EXPECT_FALSE(m_reg.KeyExists(HKEY_CLASSES_ROOT, "CLSID\\" + kClsid));
}

// A folder mounted exactly where one of the keys is hides that key and what is below it: the
// cleanup never enters it, and reports the key as left.
class FolderCleanupMountAtKey : public FolderCleanup, public ::testing::WithParamInterface<const char*> { };

TEST_P(FolderCleanupMountAtKey, IsReportedAsDataLeft)
{
    CScopedMount::EnterOwnMountNamespace();
    WriteGridwickData(m_reg);
    const fs::path outside = m_top / "outside";
    fs::create_directories(outside);
    // An empty folder is mounted over the key's own folder, hiding the real key and all below it.
    CScopedMount mount = CScopedMount::Bind(outside.string(), (m_root / GetParam()).string());
    if (!mount.IsMounted())
        GTEST_SKIP() << "cannot mount here: " << mount.Error();

    // Desktop and recovery folders lie under m_top, so the run touches no folders outside the
    // test.
    CXdgDesktop desktop(m_top / "data", m_top / "config", {});
    CRecoveryFolder recovery((m_top / "state").string());
    EXPECT_FALSE(RemoveUserData(m_reg, desktop, recovery));
    EXPECT_TRUE(IsRegistryDataLeft(m_reg));
    // Nothing was written through the mount either.
    EXPECT_TRUE(fs::is_empty(outside));
}

INSTANTIATE_TEST_SUITE_P(Keys, FolderCleanupMountAtKey,
    ::testing::Values("HKEY_CURRENT_USER/Software/SAVOKI./Gridwick", "HKEY_CURRENT_USER/Software/SAVOKI.",
        "HKEY_CURRENT_USER"),
    [](const auto& test) {
        // Test names use the last path part with dots removed, since parameter names may only hold
        // letters, digits and underscores; the second parameter loses its trailing dot.
        std::string name = fs::path(test.param).filename().string();
        name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
        return name;
    });

} // namespace
