// Outside text as a message shows it: bounded, readable, and unable to reorder the message.
#include "platform/framework/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, ControlsAndBrokenBytesAreShownHarmlesslyAndLongTextsShortened)
{
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    };
    const Case cases[] = {
        {"glider.gwk", 120, "glider.gwk"},
        {"盤面.gwk", 120, "盤面.gwk"},
        // Right-to-left override, isolates, marks: each one a replacement character.
        {"evil\u202Ekwg.exe", 120, "evil\uFFFDkwg.exe"},
        {"a\u2066b\u2069c\u200Fd\u061Ce", 120, "a\uFFFDb\uFFFDc\uFFFDd\uFFFDe"},
        {"line\nbreak\ttab\x01"
         "bell",
            120, "line break tab\uFFFDbell"},
        {"bad \xFF\xC3 bytes \xE2\x82", 120, "bad \uFFFD\uFFFD bytes \uFFFD\uFFFD"},
        // The start, "…" and the end: 10 characters in all.
        {"abcdefghijklmnopqrstuvwxyz", 10, "abc…uvwxyz"},
        // A path keeps more of its end, where its file name is.
        {"/home/user/" + std::string(300, 'd') + "/board.gwk", 40,
            "/home/user/dd…" + std::string(16, 'd') + "/board.gwk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(ShownText(c.text, c.max), c.shown);
    }
}

// A rule of megabytes comes back as a short text.
TEST(ShownText, AHugeTextComesBackShort)
{
    const std::string huge = "B3/S23" + std::string(8u << 20, '9');
    const std::string shown = ShownText(huge, 40);
    EXPECT_LE(shown.size(), 40u * 3);
    EXPECT_EQ(shown.substr(0, 6), "B3/S23");
}

} // namespace
