#include "platform/posix/XdgDesktop.h"

#include "platform/posix/FileReplacer.h"
#include "platform/posix/Folders.h"
#include "platform/posix/MimeAppsList.h"
#include "platform/posix/UniqueFd.h"
#include "platform/system/DesktopEntry.h"
#include "platform/system/PathName.h"

#include <algorithm>
#include <cerrno>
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

std::string AbsoluteEnv(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] == '/')
        return value;
    return fallback;
}

// The absolute entries of a colon-separated variable, or fallback when it has none.
std::vector<std::string> AbsoluteListEnv(const char* name, std::vector<std::string> fallback)
{
    std::vector<std::string> dirs;
    const char* value = std::getenv(name);
    std::stringstream list(value != nullptr ? value : "");
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty() && dir.front() == '/')
            dirs.push_back(dir);
    return dirs.empty() ? fallback : dirs;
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

// Replaces the file at path with content, through links, keeping what the file carries; a new
// file gets mode 0644. Its folder must exist.
bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    return ReplaceFileContent(path, content, 0644) == 0;
}

// The file that path names after its symbolic links; path itself when the links go round.
std::string FollowLinks(const std::string& path)
{
    int error = 0;
    const std::string target = ResolveLinkChain(path, &error);
    return target.empty() ? path : target;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the owner of the file (after its links) has taken away every write permission, or
// this process may not write it.
bool IsMadeReadOnly(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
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

// The type's default in the mimeapps.list at listPath; none when it cannot be read.
std::vector<std::string> DefaultsIn(const std::string& listPath, const std::string& mimeType)
{
    std::string text;
    if (!ReadFile(listPath, text))
        return {};
    return CMimeAppsList(text).Defaults(mimeType);
}

// The value of a key in an entry's [Desktop Entry] group, or "" when it has none.
std::string EntryValue(const std::string& entry, const std::string& key)
{
    bool inMainGroup = false;
    for (const std::string& rawLine : SplitLinesKeepingEnds(entry)) {
        const std::string line = TrimBlanks(rawLine);
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (inMainGroup && equals != std::string::npos && TrimBlanks(line.substr(0, equals)) == key)
            return TrimBlanks(line.substr(equals + 1));
    }
    return {};
}

// Whether program names an executable regular file: a path as it is, a bare name on $PATH.
bool IsExecutablePresent(const std::string& program)
{
    auto isExecutable = [](const std::string& path) {
        struct stat info { };
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.empty())
        return false;
    if (program.find('/') != std::string::npos)
        return isExecutable(program);
    const char* path = std::getenv("PATH");
    std::stringstream list(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty() && isExecutable(dir + "/" + program))
            return true;
    return false;
}

// Whether an entry counts: it is not hidden and its TryExec program, if it names one, is present.
bool IsEntryUsable(const std::string& entry)
{
    if (EntryValue(entry, "Hidden") == "true")
        return false;
    const std::string tryExec = UnescapeDesktopString(EntryValue(entry, "TryExec"));
    return tryExec.empty() || IsExecutablePresent(tryExec);
}

// The file of a desktop entry id in one applications folder: the id as a file name, or a
// subfolder for each part before a dash ("vendor-app.desktop" as vendor/app.desktop).
bool FindEntryFile(const std::string& folder, const std::string& id, std::string& path)
{
    if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..")
        return false;
    std::error_code error;
    if (fs::is_regular_file(folder + "/" + id, error)) {
        path = folder + "/" + id;
        return true;
    }
    for (std::size_t dash = id.find('-'); dash != std::string::npos; dash = id.find('-', dash + 1)) {
        const std::string sub = folder + "/" + id.substr(0, dash);
        if (fs::is_directory(sub, error) && FindEntryFile(sub, id.substr(dash + 1), path))
            return true;
    }
    return false;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Whether path is folder or lies below it.
bool IsAtOrBelow(const std::string& path, const std::string& folder)
{
    return path == folder || StartsWith(path, (folder + "/").c_str());
}

// What update-mime-database writes beside the packages folder.
constexpr const char* kMimeDatabaseFiles[] = {"XMLnamespaces", "aliases", "generic-icons", "globs", "globs2",
    "icons", "magic", "mime.cache", "subclasses", "treemagic", "types", "version"};

bool IsEmptyFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error) && fs::is_empty(path, error) && !error;
}

} // namespace

std::string XdgDataHome()
{
    return AbsoluteEnv("XDG_DATA_HOME", UserHomeFolder() + "/.local/share");
}

std::string XdgConfigHome()
{
    return AbsoluteEnv("XDG_CONFIG_HOME", UserHomeFolder() + "/.config");
}

std::string XdgStateHome()
{
    return AbsoluteEnv("XDG_STATE_HOME", UserHomeFolder() + "/.local/state");
}

std::vector<std::string> XdgDataDirs()
{
    return AbsoluteListEnv("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
}

std::vector<std::string> XdgConfigDirs()
{
    return AbsoluteListEnv("XDG_CONFIG_DIRS", {"/etc/xdg"});
}

std::vector<std::string> XdgCurrentDesktops()
{
    std::vector<std::string> names;
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::stringstream list(value != nullptr ? value : "");
    std::string name;
    while (std::getline(list, name, ':')) {
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (!name.empty() && name.find('/') == std::string::npos)
            names.push_back(name);
    }
    return names;
}

CXdgDesktop::CXdgDesktop()
    : CXdgDesktop(XdgDataHome(), XdgConfigHome(), XdgDataDirs(), XdgConfigDirs(), XdgCurrentDesktops())
{ }

CXdgDesktop::CXdgDesktop(std::string dataHome, std::string configHome, std::vector<std::string> dataDirs,
    std::vector<std::string> configDirs, std::vector<std::string> desktops)
    : m_strDataHome(std::move(dataHome))
    , m_strConfigHome(std::move(configHome))
    , m_dataDirs(std::move(dataDirs))
    , m_configDirs(std::move(configDirs))
    , m_desktops(std::move(desktops))
{ }

std::string CXdgDesktop::MimeAppsListPath() const
{
    return m_strConfigHome + "/mimeapps.list";
}

std::vector<std::string> CXdgDesktop::MimeAppsLists() const
{
    std::vector<std::string> folders{m_strConfigHome};
    folders.insert(folders.end(), m_configDirs.begin(), m_configDirs.end());
    for (const std::string& folder : ApplicationFolders())
        folders.push_back(folder);
    std::vector<std::string> lists;
    for (const std::string& folder : folders) {
        for (const std::string& desktop : m_desktops)
            lists.push_back(folder + "/" + desktop + "-mimeapps.list");
        lists.push_back(folder + "/mimeapps.list");
    }
    return lists;
}

std::vector<std::string> CXdgDesktop::ApplicationFolders() const
{
    std::vector<std::string> folders{m_strDataHome + "/applications"};
    for (const std::string& dir : m_dataDirs)
        folders.push_back(dir + "/applications");
    return folders;
}

bool CXdgDesktop::IsInstalledSystemWide(const std::string& desktopId) const
{
    for (const std::string& dir : m_dataDirs) {
        std::string path;
        std::string entry;
        if (!FindEntryFile(dir + "/applications", desktopId, path) || !ReadFile(path, entry))
            continue;
        // The first file of an id is the one that counts.
        return EntryValue(entry, "Hidden") != "true"
            && IsProgramPresent(DesktopExecProgram(EntryValue(entry, "Exec")));
    }
    return false;
}

bool CXdgDesktop::IsEntryPresent(const std::string& desktopId) const
{
    for (const std::string& folder : ApplicationFolders()) {
        std::string path;
        std::string entry;
        if (FindEntryFile(folder, desktopId, path))
            return ReadFile(path, entry) && IsEntryUsable(entry);
    }
    return false;
}

bool CXdgDesktop::HasResolvingDefault(const std::string& mimeType) const
{
    for (const std::string& list : MimeAppsLists())
        for (const std::string& id : DefaultsIn(list, mimeType))
            if (IsEntryPresent(id))
                return true;
    return false;
}

bool CXdgDesktop::IsProgramPresent(const std::string& program) const
{
    return IsExecutablePresent(program);
}

bool CXdgDesktop::ReadDataFile(const std::string& path, std::string& content) const
{
    return ReadFile(m_strDataHome + "/" + path, content);
}

bool CXdgDesktop::Install(
    const std::vector<CXdgFile>& files, const CXdgAssociation& association, std::vector<std::string>& created)
{
    bool ok = true;
    bool applicationsChanged = false;
    bool mimeChanged = false;
    for (const CXdgFile& file : files) {
        const std::string path = m_strDataHome + "/" + file.m_strPath;
        std::string current;
        if (ReadFile(path, current) && current == file.m_strContent)
            continue;
        if (MakeFolders(FolderOfPath(path), &created) != 0 || !WriteFileReplacing(path, file.m_strContent)) {
            ok = false;
            continue;
        }
        applicationsChanged = applicationsChanged || StartsWith(file.m_strPath, "applications/");
        mimeChanged = mimeChanged || StartsWith(file.m_strPath, "mime/");
    }
    ok = EditDefault(association, true, created) && ok;
    UpdateDatabases(applicationsChanged, mimeChanged);
    return ok;
}

bool CXdgDesktop::Remove(const std::vector<std::string>& paths, const CXdgAssociation& association,
    const std::vector<std::string>& created)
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
    std::vector<std::string> unchanged = created;
    EditDefault(association, false, unchanged);
    UpdateDatabases(applicationsChanged, mimeChanged);
    RemoveCreated(created);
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
    return DefaultsIn(MimeAppsListPath(), mimeType);
}

bool CXdgDesktop::EditDefault(const CXdgAssociation& association, bool add, std::vector<std::string>& created)
{
    const std::string path = MimeAppsListPath();
    const std::string file = FollowLinks(path);
    std::string text;
    const bool exists = ReadFile(file, text);
    if (!exists && Exists(file))
        return false; // something other than a file: left alone
    // A list that its owner made read-only is theirs alone: no association, and no complaint.
    if (exists && IsMadeReadOnly(file))
        return add;
    CMimeAppsList list(text);

    if (add) {
        const std::vector<std::string> defaults = list.Defaults(association.m_strMimeType);
        // A default that resolves anywhere stays in charge; and a default only ever names an
        // entry that is there.
        if (std::find(defaults.begin(), defaults.end(), association.m_strDesktopId) != defaults.end()
            || HasResolvingDefault(association.m_strMimeType) || !IsEntryPresent(association.m_strDesktopId))
            return true;
        std::vector<std::string> added;
        if (!association.m_strPreferredId.empty())
            added.push_back(association.m_strPreferredId);
        added.push_back(association.m_strDesktopId);
        list.AddDefault(association.m_strMimeType, added);
        if (!exists) {
            if (MakeFolders(FolderOfPath(file), &created) != 0)
                return false;
            created.push_back(path);
        }
        return WriteFileReplacing(path, list.Text());
    }

    if (!list.RemoveDefault(
            association.m_strMimeType, association.m_strDesktopId, association.m_strPreferredId))
        return true;
    // A list that registration made goes when nothing else is in it.
    if (list.IsEmpty() && file == path && std::find(created.begin(), created.end(), path) != created.end())
        return ::unlink(path.c_str()) == 0;
    return WriteFileReplacing(path, list.Text());
}

void CXdgDesktop::UpdateDatabases(bool applications, bool mime) const
{
    if (applications)
        RunTool("update-desktop-database", m_strDataHome + "/applications");
    if (mime)
        RunTool("update-mime-database", m_strDataHome + "/mime");
}

void CXdgDesktop::RemoveCreated(const std::vector<std::string>& created) const
{
    // Only folders of the two homes and above them: the record may have been tampered with.
    std::vector<std::string> folders;
    for (const std::string& path : created) {
        const bool ours = !path.empty() && path.front() == '/' && fs::path(path).lexically_normal() == path
            && (IsAtOrBelow(path, m_strDataHome) || IsAtOrBelow(path, m_strConfigHome)
                || IsAtOrBelow(m_strDataHome, path) || IsAtOrBelow(m_strConfigHome, path));
        if (ours && IsFolder(path))
            folders.push_back(path);
    }
    // The deepest first, so that a parent is empty when its turn comes.
    std::sort(folders.begin(), folders.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::string applications = m_strDataHome + "/applications";
    const std::string mime = m_strDataHome + "/mime";
    for (const std::string& folder : folders) {
        // What the desktop's tools made from our files alone goes with the folder we made.
        if (folder == applications) {
            std::error_code error;
            bool cacheOnly = true;
            for (const auto& entry : fs::directory_iterator(folder, error))
                cacheOnly = cacheOnly && entry.path().filename() == "mimeinfo.cache";
            if (!error && cacheOnly)
                ::unlink((folder + "/mimeinfo.cache").c_str());
        } else if (folder == mime && (!Exists(mime + "/packages") || IsEmptyFolder(mime + "/packages"))) {
            for (const char* name : kMimeDatabaseFiles)
                ::unlink((mime + "/" + name).c_str());
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.is_directory(error) && !entry.is_symlink(error))
                    ::rmdir(entry.path().c_str());
        }
        ::rmdir(folder.c_str());
    }
}
