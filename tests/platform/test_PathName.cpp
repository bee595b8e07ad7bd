/*
 * Table-driven checks of the path helpers: splitting a path at its last slash, joining a folder
 * and a name, and making a path absolute against a given current folder. SCOPED_TRACE shows which
 * input failed.
 */
#include "platform/system/PathName.h"

#include <gtest/gtest.h>

namespace {

TEST(PathName, FolderAndNameSplitAtTheLastSlash)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // A trailing slash leaves an empty name and the folder without it. A path right under the root
    // keeps "/" as its folder, and a bare name has an empty folder.
    const Case cases[] = {
        {"/home/u/board.gwk", "/home/u", "board.gwk"},
        {"/board.gwk", "/", "board.gwk"},
        {"board.gwk", "", "board.gwk"},
        {"sub/board.gwk", "sub", "board.gwk"},
        {"/home/u/", "/home/u", ""},
        // A Shift-JIS name whose second byte is 0x5C ('\') stays whole.
        {"/tmp/\x95\x5C.gwk", "/tmp", "\x95\x5C.gwk"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOfPath(c.path), c.folder);
        EXPECT_EQ(NameOfPath(c.path), c.name);
    }
}

TEST(PathName, JoinPutsOneSlashBetweenAndKeepsAbsoluteNames)
{
    EXPECT_EQ(JoinPath("/home/u", "a.gwk"), "/home/u/a.gwk");
    EXPECT_EQ(JoinPath("/", "a.gwk"), "/a.gwk");
    EXPECT_EQ(JoinPath("/home/u/", "a.gwk"), "/home/u/a.gwk");
    EXPECT_EQ(JoinPath("", "a.gwk"), "a.gwk");
    // A second argument that is already absolute replaces the folder entirely.
    EXPECT_EQ(JoinPath("/home/u", "/etc/a.gwk"), "/etc/a.gwk");
}

TEST(PathName, AbsolutePathsAreMadeAgainstTheCurrentFolderAndTidied)
{
    struct Case {
        const char* path;
        const char* current;
        const char* absolute;
    };
    // ".." above the root stops at "/". An empty current folder leaves a relative path unchanged,
    // and an empty path stays empty.
    const Case cases[] = {
        {"a.gwk", "/home/u", "/home/u/a.gwk"},
        {"./sub/../a.gwk", "/home/u", "/home/u/a.gwk"},
        {"../../../a.gwk", "/home/u", "/a.gwk"},
        {"/x//y/./a.gwk", "/home/u", "/x/y/a.gwk"},
        {"a.gwk", "", "a.gwk"},
        {"", "/home/u", ""},
        {"名前 \"引用\".gwk", "/ホーム", "/ホーム/名前 \"引用\".gwk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeAbsolutePath(c.path, c.current), c.absolute);
    }
}

} // namespace
