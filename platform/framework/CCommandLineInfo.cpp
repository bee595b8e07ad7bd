/*
 * Turns the program's arguments into a CCommandLineInfo. ParseCommandLine strips the leading '-'
 * of each switch and hands every argument to ParseParam, which sorts it as a switch or a plain
 * argument and then lets ParseLast settle the shell command. AnswerHelpOrVersion stands apart and
 * answers "--help" or "--version" before the rest of the program starts.
 */
#include "platform/framework/CCommandLineInfo.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
bool EqualsNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
        // values, which it does not accept.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Equal only when both end together, so "Embed" does not match "Embedding", and neither does
    // "Embeddings".
    return i == a.size() && b[i] == '\0';
}
} // namespace

void CCommandLineInfo::ParseParam(const std::string& param, bool bFlag, bool bLast)
{
    if (bFlag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const std::string& param)
{
    // Shell switches are case-sensitive, those of the automation start are not.
    if (param == "pt")
        m_nShellCommand = FilePrintTo;
    else if (param == "p")
        m_nShellCommand = FilePrint;
    else if (EqualsNoCase(param, "Unregister") || EqualsNoCase(param, "Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (param == "dde")
        m_nShellCommand = FileDDE;
    else if (EqualsNoCase(param, "Embedding"))
        m_bRunEmbedded = true;
    else if (EqualsNoCase(param, "Automation"))
        m_bRunAutomated = true;
}

// An empty argument leaves the file name empty, so the next plain argument still takes that place;
// a plain argument with no free field left is ignored.
void CCommandLineInfo::ParseParamNotFlag(const std::string& param)
{
    // The file name comes first; only after "pt" do the next three arguments name the printer.
    if (m_strFileName.empty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(bool bLast)
{
    // Example: "prog a.txt" ends as FileOpen with a.txt, "prog -p a.txt" stays FilePrint, and
    // "prog" alone stays FileNew with no file name.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}

void ParseCommandLine(int argc, const char* const* argv, CCommandLineInfo& info)
{
    for (int i = 1; i < argc; ++i) {
        std::string param = argv[i] != nullptr ? argv[i] : "";
        // A lone "-" becomes an empty switch word that matches none of the switches.
        const bool bFlag = !param.empty() && param[0] == '-';
        if (bFlag)
            param.erase(0, 1);
        info.ParseParam(param, bFlag, i + 1 == argc);
    }
}

bool AnswerHelpOrVersion(
    int argc, const char* const* argv, const char* usage, const char* versionLine, int& exitCode)
{
    static const char kCopyrightAndLicence[]
        = "Copyright (C) 2026 Gridwick developers\n"
          "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
          "This is free software: you are free to change and redistribute it.\n"
          "There is NO WARRANTY, to the extent permitted by law.\n";
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        const bool help = std::strcmp(argv[i], "--help") == 0;
        if (!help && std::strcmp(argv[i], "--version") != 0)
            continue;
        errno = 0;
        bool written = false;
        if (help)
            written = std::fputs(usage, stdout) >= 0;
        else
            written = std::fputs(versionLine, stdout) >= 0 && std::fputc('\n', stdout) != EOF
                && std::fputs(kCopyrightAndLicence, stdout) >= 0;
        // A full disk shows only when the buffer goes out.
        written = std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
        // The flush is tested first in the line above, so it runs even after a failed write.
        exitCode = written ? 0 : 1;
        if (!written) {
            // The message names the program by the last part of argv[0] after '/', or by "?" when
            // argv[0] is null or empty.
            const char* name = argv[0] != nullptr && *argv[0] != '\0' ? argv[0] : "?";
            if (const char* slash = std::strrchr(name, '/'); slash != nullptr)
                name = slash + 1;
            std::fprintf(stderr, "%s: write error: %s\n", name,
                errno != 0 ? std::strerror(errno) : "the output could not be written");
        }
        // Only the first "--help" or "--version" is answered; later arguments are not looked at,
        // and true comes back even when the write failed.
        return true;
    }
    return false;
}
