/*
 * Checks that ParseCommandLine fills a CCommandLineInfo as each table row expects. Every row lists
 * only the arguments after the program name. The test prepends a program name, parses into a fresh
 * info and compares all seven fields the row names. INSTANTIATE_TEST_SUITE_P turns each row into
 * its own test, named by the row.
 */
#include "platform/framework/CCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows are aggregate-initialized in field order: command, file, printer, driver, port, embedded,
// automated. The defaults let a row stop after its last non-default field. EmbeddingInAnyCase
// therefore spells out four empty strings before its true.
struct CommandLineCase {
    const char* name;
    std::vector<const char*> args; // without the program name
    CCommandLineInfo::ShellCommand command;
    std::string file = {};
    std::string printer = {};
    std::string driver = {};
    std::string port = {};
    bool embedded = false;
    bool automated = false;
};

class CommandLineTable : public testing::TestWithParam<CommandLineCase> { };

TEST_P(CommandLineTable, FillsTheInfoAsTheSwitchesSay)
{
    const CommandLineCase& c = GetParam();
    // argv[0] holds a program name so the switches start at argv[1], as in a real argv. No row
    // expects that name in any field.
    std::vector<const char*> argv{"Gridwick"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CCommandLineInfo info;
    // Each run starts from a default-constructed info, so a field the parser leaves alone must
    // match the row's default.
    ParseCommandLine(static_cast<int>(argv.size()), argv.data(), info);

    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_strPrinterName, c.printer);
    EXPECT_EQ(info.m_strDriverName, c.driver);
    EXPECT_EQ(info.m_strPortName, c.port);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_bRunAutomated, c.automated);
}

using SC = CCommandLineInfo;
// The rows show that only '-' opens a switch: "/p" is taken as the file. The p, pt and dde
// switches must be lower case, while embedding, automation, unregister and unregserver match in
// any case. A file given with no switch is opened, and an empty argument counts as no file.
const CommandLineCase kCases[] = {
    {"NoArgumentIsNew", {}, SC::FileNew, ""},
    {"FileIsOpened", {"glider.gwk"}, SC::FileOpen, "glider.gwk"},
    {"LeadingSlashIsAnAbsolutePath", {"/home/u/my boards/a.gwk"}, SC::FileOpen, "/home/u/my boards/a.gwk"},
    {"SecondFileIsIgnored", {"a.gwk", "b.gwk"}, SC::FileOpen, "a.gwk"},
    {"EmptyArgumentIsNoFile", {""}, SC::FileNew, ""},
    {"PrintsAFile", {"-p", "a.gwk"}, SC::FilePrint, "a.gwk"},
    {"PrintSwitchAfterTheFile", {"a.gwk", "-p"}, SC::FilePrint, "a.gwk"},
    {"PrintIgnoresPrinterArguments", {"-p", "a.gwk", "lp0"}, SC::FilePrint, "a.gwk"},
    {"PrintToNamesPrinterDriverPort", {"-pt", "a.gwk", "lp0", "drv", "port1"}, SC::FilePrintTo, "a.gwk",
        "lp0", "drv", "port1"},
    {"PrintToAfterTheFile", {"a.gwk", "-pt", "lp0", "drv", "port1", "extra"}, SC::FilePrintTo, "a.gwk", "lp0",
        "drv", "port1"},
    // Arguments before "pt" other than the first are not taken for the printer.
    {"ArgumentsBeforePrintToAreNotThePrinter", {"a.gwk", "b.gwk", "-pt", "lp0"}, SC::FilePrintTo, "a.gwk",
        "lp0"},
    {"PrintToWithoutPrinter", {"-pt", "a.gwk"}, SC::FilePrintTo, "a.gwk"},
    {"PrintSwitchesAreCaseSensitive", {"-P", "-PT", "a.gwk"}, SC::FileOpen, "a.gwk"},
    {"Dde", {"-dde", "a.gwk"}, SC::FileDDE, "a.gwk"},
    {"DdeIsCaseSensitive", {"-DDE"}, SC::FileNew, ""},
    {"EmbeddingInAnyCase", {"-eMBEDDING"}, SC::FileNew, "", "", "", "", true},
    {"AutomationInAnyCase", {"-AUTOMATION"}, SC::FileNew, "", "", "", "", false, true},
    {"Unregister", {"-unregister"}, SC::AppUnregister, ""},
    {"Unregserver", {"-UnRegServer"}, SC::AppUnregister, ""},
    {"EmbeddingWithUnregister", {"-Embedding", "-Unregister"}, SC::AppUnregister, "", "", "", "", true},
    {"EmbeddingWithAFile", {"a.gwk", "-Embedding"}, SC::FileOpen, "a.gwk", "", "", "", true},
    {"UnknownSwitchesAreIgnored", {"-x", "-", "-Register", "a.gwk"}, SC::FileOpen, "a.gwk"},
    {"SlashIsNoSwitch", {"/p", "a.gwk"}, SC::FileOpen, "/p"},
};

// The lambda names each test after its row. The names must therefore stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineTable, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<CommandLineCase>& param) { return std::string(param.param.name); });

} // namespace
