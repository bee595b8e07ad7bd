/*
 * Turns program arguments into the command-line info. ParseCommandLine strips a leading '-' from
 * each argument and hands it to ParseParam, which sends switches and plain arguments to their own
 * parsers and then calls ParseLast. Plain arguments fill the file name first, and only after a
 * "pt" switch the printer, driver and port. AnswerHelpOrVersion is a separate scan that prints the
 * usage or the version line for the first "--help" or "--version" it meets.
 */
#include "CCommandLineInfo.h"

#include <cstdio>
#include <cstring>

#include <cctype>

namespace {
// Case-insensitive equality with a C string; the final check rejects a mere prefix, so neither
// "Embed" nor "Embeddings" equals "Embedding".
bool EqualsNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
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
    // A file name given with no switch turns the default new-document command into opening that
    // file; it is called for every argument but acts only on the last.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}

void ParseCommandLine(int argc, const char* const* argv, CCommandLineInfo& info)
{
    for (int i = 1; i < argc; ++i) {
        std::string param = argv[i] != nullptr ? argv[i] : "";
        // A lone "-" becomes an empty switch, which matches none of the switches and is ignored.
        const bool bFlag = !param.empty() && param[0] == '-';
        if (bFlag)
            param.erase(0, 1);
        info.ParseParam(param, bFlag, i + 1 == argc);
    }
}

bool AnswerHelpOrVersion(int argc, const char* const* argv, const char* usage, const char* versionLine)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts(versionLine);
            return true;
        }
    }
    return false;
}
