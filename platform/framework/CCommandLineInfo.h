#pragma once

#include <string>

// What the command line asks of the program at start-up.
class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing,
    };

    // Takes one argument: bFlag when it was a switch (the word without its leading '-'), bLast
    // for the last argument of the line.
    void ParseParam(const std::string& param, bool bFlag, bool bLast);

    ShellCommand m_nShellCommand = FileNew;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    // The first argument that is no switch; empty when there is none.
    std::string m_strFileName;
    // Printer, driver and port that follow "pt" and the file name.
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;

private:
    void ParseParamFlag(const std::string& param);
    void ParseParamNotFlag(const std::string& param);
    void ParseLast(bool bLast);
};

// Fills info from argv[1] to argv[argc - 1]. An argument that begins with '-' is a switch:
// "p", "pt" and "dde" exactly, "Embedding", "Automation", "Unregister" and "Unregserver" in any
// case; other switches are ignored. A leading '/' starts a path here, never a switch.
void ParseCommandLine(int argc, const char* const* argv, CCommandLineInfo& info);

// Answers "--help" with usage, and "--version" with versionLine followed by the copyright and
// licence lines of both programs, on standard output, before anything else of the program starts.
// Returns true when it answered one of them, with the program's exit code in exitCode: 0, or 1
// when the answer could not be written, which a line on standard error then says.
bool AnswerHelpOrVersion(
    int argc, const char* const* argv, const char* usage, const char* versionLine, int& exitCode);
