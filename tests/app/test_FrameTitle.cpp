/*
 * Table-driven checks of ComposeFrameTitle, which turns an optional document's path, modified
 * mark, board size and generation, plus an optional running flag, into the main window's title.
 * Each row of kCases runs as one test, named after its name field.
 */
#include "app/FrameTitle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An absent document or view stands for none or one of another class; viewRunning holds the view's
// auto-update state.
struct TitleCase {
    const char* name;
    std::optional<FrameTitleDocument> document;
    std::optional<bool> viewRunning;
    std::string expected;
};

class FrameTitleTable : public testing::TestWithParam<TitleCase> { };

TEST_P(FrameTitleTable, ComposesTheTitle)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(ComposeFrameTitle(c.document, c.viewRunning), c.expected);
}

// Arguments in field order: path, modified, width, height, generation.
FrameTitleDocument Doc(std::string path, bool modified, int width, int height, int generation)
{
    return FrameTitleDocument{std::move(path), modified, width, height, generation};
}

// An empty path shows 無題, otherwise the text after the last '/', with " *" when modified. The
// board and generation parts appear only with a document, the running marker only when the view is
// running.
const TitleCase kCases[] = {
    {"NewBoard", Doc("", false, 100, 100, 0), false, "無題 - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]"},
    {"NewBoardAfterAnEdit", Doc("", true, 100, 100, 0), false,
        "無題 * - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]"},
    {"NamedFileRunning", Doc("/home/u/boards/glider.gwk", true, 120, 80, 12), true,
        "glider.gwk * - Gridwick / 盤面[ 120, 80 ] / 世代[ 12 ] / 自動更新中"},
    {"PathWithoutSlashIsShownWhole", Doc("glider.gwk", false, 10, 20, 3), false,
        "glider.gwk - Gridwick / 盤面[ 10, 20 ] / 世代[ 3 ]"},
    // Only '/' separates folders here; a backslash is part of the file name.
    {"BackslashIsNoSeparator", Doc("/b/C:\\boards\\glider.gwk", false, 10, 10, 0), false,
        "C:\\boards\\glider.gwk - Gridwick / 盤面[ 10, 10 ] / 世代[ 0 ]"},
    {"JapaneseFileName", Doc("/tmp/盤面/ｸﾞﾗｲﾀﾞｰ.gwk", false, 10, 10, 0), false,
        "ｸﾞﾗｲﾀﾞｰ.gwk - Gridwick / 盤面[ 10, 10 ] / 世代[ 0 ]"},
    {"TrailingSlashLeavesAnEmptyName", Doc("/tmp/", false, 10, 10, 0), false,
        " - Gridwick / 盤面[ 10, 10 ] / 世代[ 0 ]"},
    {"DocumentWithoutBoard", Doc("/tmp/empty.gwk", false, 0, 0, 7), false,
        "empty.gwk - Gridwick / 盤面[ 0, 0 ] / 世代[ 7 ]"},
    {"NegativeGeneration", Doc("", false, 10, 10, -2147483647 - 1), false,
        "無題 - Gridwick / 盤面[ 10, 10 ] / 世代[ -2147483648 ]"},
    {"NoViewLeavesOutRunning", Doc("", false, 100, 100, 0), std::nullopt,
        "無題 - Gridwick / 盤面[ 100, 100 ] / 世代[ 0 ]"},
    {"NoDocument", std::nullopt, false, "無題 - Gridwick"},
    {"NoDocumentViewRunning", std::nullopt, true, "無題 - Gridwick / 自動更新中"},
};

// Each case is named by its name field, so names have to be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(FrameTitle, FrameTitleTable, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TitleCase>& param) { return std::string(param.param.name); });

} // namespace
