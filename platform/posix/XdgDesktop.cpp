#include "platform/posix/XdgDesktop.h"

#include "platform/DesktopEntry.h"
#include "platform/posix/UniqueFd.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultGroup = "[Default Applications]";

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

std::string AbsoluteEnv(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] == '/')
        return value;
    return fallback;
}

// The whole file, or nothing when it cannot be read as a regular file.
bool ReadFile(const std::string& path, std::string& content)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return !in.bad();
}

// Writes content to a temporary file beside path and renames it over path.
bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::string temp = path + ".gw-XXXXXX";
    CUniqueFd fd(::mkstemp(temp.data()));
    if (!fd)
        return false;
    bool ok = ::fchmod(fd.Get(), 0644) == 0;
    std::size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::write(fd.Get(), content.data() + done, content.size() - done); });
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd.Release()) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Runs program with one argument, its output thrown away, and waits for it. A program that is
// not installed is no error: the caller's files are in place all the same.
void RunTool(const char* program, const std::string& argument)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string name(program);
    std::string arg(argument);
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return;
    int status = 0;
    RetryOnInterrupt([&] { return static_cast<int>(::waitpid(pid, &status, 0)); });
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitList(const std::string& value)
{
    std::vector<std::string> items;
    std::string item;
    for (const char c : value) {
        if (c == ';') {
            if (!Trim(item).empty())
                items.push_back(Trim(item));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!Trim(item).empty())
        items.push_back(Trim(item));
    return items;
}

// Where the type's line of the default group is: the group header's index (or -1) and the
// line's index (or -1).
struct DefaultLine {
    int group = -1;
    int line = -1;
    std::string value;
};

DefaultLine FindDefaultLine(const std::vector<std::string>& lines, const std::string& mimeType)
{
    DefaultLine found;
    bool inGroup = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string line = Trim(lines[static_cast<std::size_t>(i)]);
        if (!line.empty() && line.front() == '[') {
            inGroup = line == kDefaultGroup;
            if (inGroup && found.group < 0)
                found.group = i;
            continue;
        }
        const auto equals = line.find('=');
        if (inGroup && found.line < 0 && equals != std::string::npos
            && Trim(line.substr(0, equals)) == mimeType) {
            found.line = i;
            found.value = line.substr(equals + 1);
        }
    }
    return found;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + '\n';
    return text;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

std::string XdgDataHome()
{
    return AbsoluteEnv("XDG_DATA_HOME", HomeFolder() + "/.local/share");
}

std::string XdgConfigHome()
{
    return AbsoluteEnv("XDG_CONFIG_HOME", HomeFolder() + "/.config");
}

std::vector<std::string> XdgDataDirs()
{
    std::vector<std::string> dirs;
    const char* value = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(value != nullptr ? value : "");
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty() && dir.front() == '/')
            dirs.push_back(dir);
    if (dirs.empty())
        dirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

CXdgDesktop::CXdgDesktop()
    : CXdgDesktop(XdgDataHome(), XdgConfigHome(), XdgDataDirs())
{ }

CXdgDesktop::CXdgDesktop(std::string dataHome, std::string configHome, std::vector<std::string> dataDirs)
    : m_strDataHome(std::move(dataHome))
    , m_strConfigHome(std::move(configHome))
    , m_dataDirs(std::move(dataDirs))
{ }

std::string CXdgDesktop::MimeAppsListPath() const
{
    return m_strConfigHome + "/mimeapps.list";
}

bool CXdgDesktop::IsInstalledSystemWide(const std::string& desktopId, const std::string& programPath) const
{
    for (const std::string& dir : m_dataDirs) {
        std::string entry;
        if (!ReadFile(dir + "/applications/" + desktopId, entry))
            continue;
        bool inMainGroup = false;
        for (const std::string& rawLine : SplitLines(entry)) {
            const std::string line = Trim(rawLine);
            if (!line.empty() && line.front() == '[')
                inMainGroup = line == "[Desktop Entry]";
            else if (inMainGroup && StartsWith(line, "Exec=")) {
                const std::string program = DesktopExecProgram(line.substr(5));
                std::error_code error;
                if (!program.empty()
                    && (program == programPath || fs::equivalent(program, programPath, error)))
                    return true;
            }
        }
    }
    return false;
}

bool CXdgDesktop::Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association)
{
    bool ok = true;
    bool applicationsChanged = false;
    bool mimeChanged = false;
    for (const CXdgFile& file : files) {
        const std::string path = m_strDataHome + "/" + file.m_strPath;
        std::string current;
        if (ReadFile(path, current) && current == file.m_strContent)
            continue;
        if (!WriteFileReplacing(path, file.m_strContent)) {
            ok = false;
            continue;
        }
        applicationsChanged = applicationsChanged || StartsWith(file.m_strPath, "applications/");
        mimeChanged = mimeChanged || StartsWith(file.m_strPath, "mime/");
    }
    ok = EditDefault(association, true) && ok;
    UpdateDatabases(applicationsChanged, mimeChanged);
    return ok;
}

bool CXdgDesktop::Remove(const std::vector<std::string>& paths, const CXdgAssociation& association)
{
    bool applicationsChanged = false;
    bool mimeChanged = false;
    for (const std::string& relative : paths) {
        const std::string path = m_strDataHome + "/" + relative;
        if (!Exists(path) || ::unlink(path.c_str()) != 0)
            continue;
        applicationsChanged = applicationsChanged || StartsWith(relative, "applications/");
        mimeChanged = mimeChanged || StartsWith(relative, "mime/");
    }
    EditDefault(association, false);
    UpdateDatabases(applicationsChanged, mimeChanged);
    return !IsAnyLeft(paths, association);
}

bool CXdgDesktop::IsAnyLeft(const std::vector<std::string>& paths, const CXdgAssociation& association) const
{
    for (const std::string& relative : paths)
        if (Exists(m_strDataHome + "/" + relative))
            return true;
    const auto defaults = DefaultApplications(association.m_strMimeType);
    return std::find(defaults.begin(), defaults.end(), association.m_strDesktopId) != defaults.end();
}

std::vector<std::string> CXdgDesktop::DefaultApplications(const std::string& mimeType) const
{
    std::string text;
    if (!ReadFile(MimeAppsListPath(), text))
        return {};
    const DefaultLine found = FindDefaultLine(SplitLines(text), mimeType);
    return found.line < 0 ? std::vector<std::string>{} : SplitList(found.value);
}

bool CXdgDesktop::EditDefault(const CXdgAssociation& association, bool add)
{
    const std::string path = MimeAppsListPath();
    std::string text;
    const bool exists = ReadFile(path, text);
    if (!exists && Exists(path))
        return false; // something other than a file: left alone
    std::vector<std::string> lines = SplitLines(text);
    const DefaultLine found = FindDefaultLine(lines, association.m_strMimeType);
    const std::string ourLine = association.m_strMimeType + "=" + association.m_strDesktopId + ";";

    if (add) {
        // A type that has a default keeps it, whichever program it names.
        if (found.line >= 0 && !SplitList(found.value).empty())
            return true;
        if (found.line >= 0)
            lines[static_cast<std::size_t>(found.line)] = ourLine;
        else if (found.group >= 0)
            lines.insert(lines.begin() + found.group + 1, ourLine);
        else {
            if (!lines.empty() && !Trim(lines.back()).empty())
                lines.push_back("");
            lines.push_back(kDefaultGroup);
            lines.push_back(ourLine);
        }
        return WriteFileReplacing(path, JoinLines(lines));
    }

    if (found.line < 0)
        return true;
    std::vector<std::string> items = SplitList(found.value);
    const auto ours = std::find(items.begin(), items.end(), association.m_strDesktopId);
    if (ours == items.end())
        return true;
    items.erase(ours);
    if (items.empty()) {
        lines.erase(lines.begin() + found.line);
    } else {
        std::string value;
        for (const auto& item : items)
            value += item + ";";
        lines[static_cast<std::size_t>(found.line)] = association.m_strMimeType + "=" + value;
    }
    // A file that held nothing but our line goes with it.
    bool onlyHeaders = true;
    for (const auto& line : lines)
        if (!Trim(line).empty() && Trim(line) != kDefaultGroup)
            onlyHeaders = false;
    if (onlyHeaders)
        return ::unlink(path.c_str()) == 0;
    return WriteFileReplacing(path, JoinLines(lines));
}

void CXdgDesktop::UpdateDatabases(bool applications, bool mime) const
{
    if (applications)
        RunTool("update-desktop-database", m_strDataHome + "/applications");
    if (mime)
        RunTool("update-mime-database", m_strDataHome + "/mime");
}
