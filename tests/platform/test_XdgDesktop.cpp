/*
 * Tests CXdgDesktop, which writes files below an XDG data home, adds our entry as a MIME type's
 * default in the user's mimeapps.list, and takes both away again on Remove. Each fixture builds a
 * whole desktop inside one temporary folder, so the user's own files are never touched. Install
 * and Remove get the same m_created vector, which lets Remove take away only the folders Install
 * made. Parameterized cases compare the list text byte for byte before, after Install and after
 * Remove, and check that a default which resolves anywhere else in the lookup order keeps our line
 * out. Further tests cover read-only, linked, private and hard-linked lists, Exec quoting, and
 * files that cannot be written.
 */
#include "platform/posix/XdgDesktop.h"
#include "platform/system/DesktopEntry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because the failed stream yields no
// characters; the expected text for a missing list relies on this.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, so a case can place a list or entry file at any depth below
// the temporary folder.
void WriteAll(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* kType = "application/x-example";
// A minimal entry whose Exec program exists, used wherever the named entry must count as
// resolving.
constexpr const char* kEntry = "[Desktop Entry]\nType=Application\nName=Ours\nExec=/bin/true %f\n";

// A user's desktop in a temporary folder: data and config homes, one system data folder and one
// system config folder, and the current desktop "gnome".
class XdgDesktopTest : public testing::Test {
protected:
    std::string Data(const std::string& path) const { return m_dir / ("data/" + path); }
    // The user's own list in the config home, the only list Install and Remove edit.
    std::string List() const { return m_dir / "config/mimeapps.list"; }
    bool Install()
    {
        // One desktop entry, registered through m_ours; the folders Install makes are noted in
        // m_created for Remove.
        return m_desktop.Install({{"applications/org.example.Ours.desktop", kEntry}}, m_ours, m_created);
    }
    bool Remove() { return m_desktop.Remove({"applications/org.example.Ours.desktop"}, m_ours, m_created); }

    // Declared before m_desktop because members are built in declaration order and m_desktop's
    // paths are taken from m_dir.
    CTempDir m_dir{"gw_xdg"};
    // Data home, config home, system data folders, system config folders and current desktops;
    // with "gnome" current, gnome-mimeapps.list files count and kde ones do not.
    CXdgDesktop m_desktop{
        m_dir / "data", m_dir / "config", {m_dir / "system"}, {m_dir / "etc-xdg"}, {"gnome"}};
    // The third id is placed ahead of ours in the written line:
    // "org.example.Installed.desktop;org.example.Ours.desktop;".
    const CXdgAssociation m_ours{"org.example.Ours.desktop", kType, "org.example.Installed.desktop"};
    std::vector<std::string> m_created;
};

// Empty HOME, empty XDG_DATA_HOME and a relative XDG_CONFIG_HOME all fall back to the home folder
// in the password file.
TEST(XdgDesktopFolders, WithoutHomeTheFoldersAreBelowTheHomeOfThePasswordFile)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    CScopedEnv home("HOME", "");
    CScopedEnv data("XDG_DATA_HOME", "");
    CScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
    // An empty variable counts as unset, so pw_dir plus "/.local/share" comes back.
    EXPECT_EQ(XdgDataHome(), std::string(user->pw_dir) + "/.local/share");
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    // Unset variables give the same result as empty ones.
    EXPECT_EQ(XdgDataHome(), std::string(user->pw_dir) + "/.local/share");
    // XDG_CONFIG_HOME still holds a relative path here, which is ignored in favour of pw_dir plus
    // "/.config".
    EXPECT_EQ(XdgConfigHome(), std::string(user->pw_dir) + "/.config");
}

// The user's list before our default is added, and after; removing it gives the first back.
struct ListCase {
    const char* name;
    // nullptr means no list file exists before Install.
    const char* before;
    const char* after;
    // The list after our line has gone, when it is not the one before.
    const char* restored = nullptr;
};

// For example, NoListYet creates a list holding only the group header and our line, and Remove
// then deletes that file; in EmptyGroupLastWithoutLineEnd, Remove also drops the group that became
// empty and the CRLF before it, leaving "x=y".
const ListCase kListCases[] = {
    {"NoListYet", nullptr,
        "[Default Applications]\n"
        "application/x-example=org.example.Installed.desktop;org.example.Ours.desktop;\n"},
    {"BesideTheUsersLines",
        "[Default Applications]\nimage/png=viewer.desktop;\n\n[Added Associations]\nx=y;\n",
        "[Default "
        "Applications]\napplication/x-example=org.example.Installed.desktop;org.example.Ours.desktop;\n"
        "image/png=viewer.desktop;\n\n[Added Associations]\nx=y;\n"},
    {"CrLfStaysCrLf", "[Default Applications]\r\nimage/png=viewer.desktop;\r\n",
        "[Default "
        "Applications]\r\napplication/x-example=org.example.Installed.desktop;org.example.Ours.desktop;\r\n"
        "image/png=viewer.desktop;\r\n"},
    {"LastLineWithoutLineEndStaysSo", "[Added Associations]\r\nx=y;",
        "[Added Associations]\r\nx=y;\r\n[Default Applications]\r\n"
        "application/x-example=org.example.Installed.desktop;org.example.Ours.desktop;"},
    {"ADefaultThatResolvesNowhereKeepsItsEntriesBehindOurs",
        "# mine\n[Default Applications]\napplication/x-example=gone.desktop",
        "# mine\n[Default Applications]\n"
        "application/x-example=org.example.Installed.desktop;org.example.Ours.desktop;gone.desktop"},
    {"EmptyGroupLastWithoutLineEnd", "x=y\r\n[Default Applications]",
        "x=y\r\n[Default Applications]\r\n"
        "application/x-example=org.example.Installed.desktop;org.example.Ours.desktop;",
        "x=y"},
    {"AnEmptyListStaysWhenOurLineGoes", "",
        "[Default "
        "Applications]\napplication/x-example=org.example.Installed.desktop;org.example.Ours.desktop;\n"},
};

class XdgDesktopList : public XdgDesktopTest, public testing::WithParamInterface<ListCase> { };

TEST_P(XdgDesktopList, OurDefaultGoesInAsTheListIsWrittenAndLeavesItByteForByte)
{
    const ListCase& c = GetParam();
    // With no before text, no file is written, so Install has to create the list.
    if (c.before != nullptr)
        WriteAll(List(), c.before);

    EXPECT_TRUE(Install());
    EXPECT_EQ(ReadAll(List()), c.after);

    EXPECT_TRUE(Remove());
    // After Remove the list exists exactly when it existed before; an empty list from the last
    // case stays as an empty file.
    EXPECT_EQ(fs::exists(List()), c.before != nullptr);
    // The expected text is restored if given, else before, else "", which ReadAll also gives for a
    // missing file.
    EXPECT_EQ(ReadAll(List()), c.restored != nullptr ? c.restored : c.before != nullptr ? c.before : "");
}

// Names each instantiated test after its case, so a failure says which list went wrong.
INSTANTIATE_TEST_SUITE_P(Cases, XdgDesktopList, testing::ValuesIn(kListCases),
    [](const auto& test) { return std::string(test.param.name); });

// A default for the type somewhere in the lookup order; whether it resolves, so that ours stays out.
struct ElsewhereCase {
    const char* name;
    // Also where the other default's line is written.
    const char* list; // below the temporary folder
    const char* entryFile; // the named entry's file below the temporary folder, or nullptr
    const char* entryText;
    bool resolves;
};

// Lists in the user's, the system's and the distribution's folders, desktop-specific ones for
// gnome, and the legacy data-home list all resolve; another desktop's list, a missing entry, a
// Hidden entry and an entry whose TryExec program is gone do not.
const ElsewhereCase kElsewhereCases[] = {
    {"DesktopSpecificUserList", "config/gnome-mimeapps.list", "system/applications/other.desktop", kEntry,
        true},
    {"SystemConfigList", "etc-xdg/mimeapps.list", "system/applications/other.desktop", kEntry, true},
    {"DesktopSpecificSystemConfigList", "etc-xdg/gnome-mimeapps.list", "data/applications/other.desktop",
        kEntry, true},
    {"LegacyUserDataList", "data/applications/mimeapps.list", "system/applications/other.desktop", kEntry,
        true},
    {"DistributionList", "system/applications/gnome-mimeapps.list", "system/applications/other.desktop",
        kEntry, true},
    {"EntryInAVendorFolder", "etc-xdg/mimeapps.list", "system/applications/vendor/other.desktop", kEntry,
        true},
    {"AnotherDesktopsList", "config/kde-mimeapps.list", "system/applications/other.desktop", kEntry, false},
    {"EntryThatIsNowhere", "etc-xdg/mimeapps.list", nullptr, nullptr, false},
    {"HiddenEntry", "etc-xdg/mimeapps.list", "system/applications/other.desktop",
        "[Desktop Entry]\nType=Application\nHidden=true\nExec=/bin/true\n", false},
    {"EntryWhoseTryExecIsGone", "etc-xdg/mimeapps.list", "system/applications/other.desktop",
        "[Desktop Entry]\nType=Application\nTryExec=/nonexistent/program\nExec=/bin/true\n", false},
};

class XdgDesktopElsewhere : public XdgDesktopTest, public testing::WithParamInterface<ElsewhereCase> { };

TEST_P(XdgDesktopElsewhere, ADefaultThatResolvesAnywhereInTheLookupOrderIsNotOverridden)
{
    const ElsewhereCase& c = GetParam();
    // An entry in a subfolder is named with its folder joined by a dash, so
    // "applications/vendor/other.desktop" becomes "vendor-other.desktop".
    const bool vendor
        = std::string(c.entryFile != nullptr ? c.entryFile : "").find("vendor/") != std::string::npos;
    WriteAll(m_dir / c.list,
        std::string("[Default Applications]\napplication/x-example=")
            + (vendor ? "vendor-other.desktop" : "other.desktop") + ";\n");
    if (c.entryFile != nullptr)
        WriteAll(m_dir / c.entryFile, c.entryText);

    // Install succeeds whether or not our default is needed.
    EXPECT_TRUE(Install());
    // Always true after Install: either the other default resolves, or our newly written line
    // does.
    EXPECT_EQ(m_desktop.HasResolvingDefault(kType), true);
    // Our list is written only when no other default resolves.
    EXPECT_EQ(fs::exists(List()), !c.resolves);
    // The entry file is written in every case, even when no default line names it.
    EXPECT_TRUE(fs::exists(Data("applications/org.example.Ours.desktop")));
}

INSTANTIATE_TEST_SUITE_P(Cases, XdgDesktopElsewhere, testing::ValuesIn(kElsewhereCases),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(XdgDesktopTest, WhenTheEntryCannotBeWrittenNoDefaultNamesIt)
{
    // A file where the data folder should be: nothing can be written below it.
    WriteAll(m_dir / "data", "not a folder");
    // The entry cannot go in, so Install fails and no list line may name an entry that does not
    // exist.
    EXPECT_FALSE(Install());
    EXPECT_FALSE(fs::exists(List()));
    EXPECT_FALSE(m_desktop.HasResolvingDefault(kType));
}

TEST_F(XdgDesktopTest, AListMadeReadOnlyIsLeftAloneWithoutAnError)
{
    const std::string before = "[Default Applications]\nimage/png=viewer.desktop;\n";
    WriteAll(List(), before);
    // The list is made read-only before Install, so our line cannot be added.
    ASSERT_EQ(::chmod(List().c_str(), 0444), 0);

    // A list that cannot be written is not an error for Install, as long as the entry itself was
    // written.
    EXPECT_TRUE(Install());
    EXPECT_EQ(ReadAll(List()), before);
    EXPECT_TRUE(fs::exists(Data("applications/org.example.Ours.desktop")));

    // Our line in a list made read-only afterwards stays, and is reported as left.
    ASSERT_EQ(::chmod(List().c_str(), 0644), 0);
    // Writable again, so this Install does add our line.
    EXPECT_TRUE(Install());
    ASSERT_EQ(::chmod(List().c_str(), 0444), 0);
    const std::string withOurs = ReadAll(List());
    // Remove reports false because our line is still in the list, whose text and 0444 mode both
    // stay as they were.
    EXPECT_FALSE(Remove());
    EXPECT_EQ(ReadAll(List()), withOurs);
    struct stat info { };
    ASSERT_EQ(::stat(List().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST_F(XdgDesktopTest, AListBehindALinkIsWrittenThroughTheLinkWhichStaysALink)
{
    const std::string before = "[Added Associations]\nx=y;\n";
    WriteAll(m_dir / "dotfiles/mimeapps.list", before);
    fs::create_directories(m_dir / "config");
    // The link target is relative, resolved from the config folder to dotfiles.
    fs::create_symlink("../dotfiles/mimeapps.list", List());

    EXPECT_TRUE(Install());
    // Writing a new file and moving it over List would leave a plain file here instead of the
    // link.
    EXPECT_TRUE(fs::is_symlink(List()));
    EXPECT_NE(ReadAll(m_dir / "dotfiles/mimeapps.list").find("org.example.Ours.desktop"), std::string::npos);

    EXPECT_TRUE(Remove());
    EXPECT_TRUE(fs::is_symlink(List()));
    EXPECT_EQ(ReadAll(m_dir / "dotfiles/mimeapps.list"), before);
}

TEST_F(XdgDesktopTest, APrivateListKeepsItsModeAndOwner)
{
    WriteAll(List(), "[Added Associations]\nx=y;\n");
    ASSERT_EQ(::chmod(List().c_str(), 0600), 0);
    // Another owner where this process may give one (as root).
    const bool chowned = ::chown(List().c_str(), 4321, 4321) == 0;

    EXPECT_TRUE(Install());
    struct stat info { };
    ASSERT_EQ(::stat(List().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The owner is checked only when the chown worked, which normally needs root.
    if (chowned) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4321u);
    }
    EXPECT_NE(ReadAll(List()).find("org.example.Ours.desktop"), std::string::npos);
    EXPECT_TRUE(Remove());
    ASSERT_EQ(::stat(List().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(XdgDesktopTest, AHardLinkedListStaysOneFile)
{
    WriteAll(List(), "[Added Associations]\nx=y;\n");
    fs::create_hard_link(List(), m_dir / "other-name.list");
    EXPECT_TRUE(Install());
    // Two links to one file show the list was changed in place, not replaced by a new file under
    // the same name.
    EXPECT_EQ(fs::hard_link_count(List()), 2u);
    EXPECT_TRUE(fs::equivalent(List(), m_dir / "other-name.list"));
    EXPECT_NE(ReadAll(m_dir / "other-name.list").find("org.example.Ours.desktop"), std::string::npos);
}

TEST_F(XdgDesktopTest, RemoveTakesAwayTheFoldersThatInstallMadeOnceEmptyAndNoOthers)
{
    // data/icons exists before Install, so Install does not count it as a folder it made.
    fs::create_directories(m_dir / "data/icons");
    EXPECT_TRUE(m_desktop.Install(
        {{"applications/org.example.Ours.desktop", kEntry}, {"icons/hicolor/16x16/apps/a.png", "png"},
            {"mime/packages/a.xml", "<mime-info/>"}},
        m_ours, m_created));
    // Another program's file in one of the folders keeps it.
    WriteAll(Data("icons/hicolor/16x16/apps/theirs.png"), "png");

    EXPECT_TRUE(m_desktop.Remove(
        {"applications/org.example.Ours.desktop", "icons/hicolor/16x16/apps/a.png", "mime/packages/a.xml"},
        m_ours, m_created));
    std::vector<std::string> left;
    // Every path left below the temporary folder, sorted because the iterator's order is not
    // fixed.
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path()))
        left.push_back(fs::relative(entry.path(), m_dir.Path()).generic_string());
    std::sort(left.begin(), left.end());
    // data/applications, data/mime and config were made by Install and have gone once empty; the
    // icons chain stays because of theirs.png.
    EXPECT_EQ(left,
        (std::vector<std::string>{"data", "data/icons", "data/icons/hicolor", "data/icons/hicolor/16x16",
            "data/icons/hicolor/16x16/apps", "data/icons/hicolor/16x16/apps/theirs.png"}));
}

TEST(XdgDesktop, ExecArgumentsComeBackUnchangedThroughQuotingAndEscapes)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    // Quoting is used only where needed, "%" becomes "%%", and inside quotes a backslash is put
    // before each double quote, dollar, backtick and backslash, then doubled again; for example, a
    // single backslash in the path ends up as four.
    const Case cases[] = {
        {"/usr/bin/Gridwick", "/usr/bin/Gridwick"},
        {"/opt/Game of Life/Gridwick", "\"/opt/Game of Life/Gridwick\""},
        {"/opt/100%/Gridwick", "/opt/100%%/Gridwick"},
        {"/opt/a\"b/$HOME/`x`", "\"/opt/a\\\\\"b/\\\\$HOME/\\\\`x\\\\`\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/it's/Gridwick", "\"/opt/it's/Gridwick\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QuoteDesktopExecArgument(c.path), c.exec);
        // The program part read back from the Exec value, with " %f" after it, must be the
        // original path again.
        EXPECT_EQ(DesktopExecProgram(QuoteDesktopExecArgument(c.path) + " %f"), c.path);
    }
    // An unclosed quote, and a value of only blanks, give no program.
    EXPECT_EQ(DesktopExecProgram("\"/opt/unclosed %f"), "");
    EXPECT_EQ(DesktopExecProgram("   "), "");
}

TEST(XdgDesktop, RemoveTakesOnlyOurEntryOffASharedDefaultAndOnlyTheFilesNamed)
{
    CTempDir dir;
    const std::string config = dir / "config";
    fs::create_directories(config);
    CXdgDesktop desktop(dir / "data", config, {dir / "system"});
    // The third id is empty, so there is no other entry to place ahead of ours.
    const CXdgAssociation ours{"org.example.Ours.desktop", "application/x-example", ""};
    std::vector<std::string> created;
    std::ofstream(config + "/mimeapps.list")
        << "[Default Applications]\napplication/x-example=org.example.Ours.desktop;other.desktop;\n";

    EXPECT_TRUE(desktop.Install({{"applications/org.example.Ours.desktop", "[Desktop Entry]\n"},
                                    {"applications/org.example.Other.desktop", "[Desktop Entry]\n"}},
        ours, created));
    // Our id is already first, so the default keeps both ids in their order.
    EXPECT_EQ(desktop.DefaultApplications("application/x-example"),
        (std::vector<std::string>{"org.example.Ours.desktop", "other.desktop"}));

    // A named file that was never written does not make Remove fail.
    EXPECT_TRUE(
        desktop.Remove({"applications/org.example.Ours.desktop", "icons/never-written.png"}, ours, created));
    // Only our id leaves the shared default; other.desktop stays on the line.
    EXPECT_EQ(
        ReadAll(config + "/mimeapps.list"), "[Default Applications]\napplication/x-example=other.desktop;\n");
    EXPECT_FALSE(fs::exists(dir / "data/applications/org.example.Ours.desktop"));
    // Other.desktop was not named in Remove, so its file stays.
    EXPECT_TRUE(fs::exists(dir / "data/applications/org.example.Other.desktop"));
    EXPECT_FALSE(desktop.IsAnyLeft({"applications/org.example.Ours.desktop"}, ours));
}

TEST(XdgDesktop, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten)
{
    CTempDir dir;
    CXdgDesktop desktop(dir / "data", dir / "config", {});
    // A folder where the file should be: it cannot be replaced by a file.
    fs::create_directories(dir / "data/applications/blocked.desktop");

    std::vector<std::string> created;
    // Install fails because the blocked path is a folder, but it still writes the other file and
    // leaves that folder in place.
    EXPECT_FALSE(desktop.Install({{"applications/blocked.desktop", "x"}, {"mime/packages/a.xml", "<x/>"}},
        {"blocked.desktop", "application/x-example", ""}, created));
    EXPECT_EQ(ReadAll(dir / "data/mime/packages/a.xml"), "<x/>");
    EXPECT_TRUE(fs::is_directory(dir / "data/applications/blocked.desktop"));
}

} // namespace
