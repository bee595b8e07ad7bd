/*
 * Keeps registry keys as a tree of folders below a root folder, one folder per root key and per
 * key part, with each key's values in one text file inside its folder. Key folders are reached by
 * descriptor-relative opens from the root that refuse links, and creating makes missing folders
 * with mode 0700. Values are parsed from "s" and "d" lines with %XX escapes into a map, changed in
 * memory and written back whole. The new file is a temporary one that is synced and then renamed
 * over the old. Errno values are mapped to registry error codes.
 */
#include "FolderRegistry.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one file descriptor.
class CFd {
public:
    explicit CFd(int fd = -1)
        : m_nFd(fd)
    { }
    ~CFd() { Reset(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;

    int Get() const { return m_nFd; }
    // Hands the descriptor over without closing it; the object then holds none.
    int Release()
    {
        int fd = m_nFd;
        m_nFd = -1;
        return fd;
    }
    // Closes the held descriptor, if any, before taking the new one; -1 means none.
    void Reset(int fd = -1)
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
        m_nFd = fd;
    }

private:
    int m_nFd;
};

// O_PATH gives a descriptor good only for walking and stat, not for reading; O_NOFOLLOW keeps the
// last component from being followed as a link.
constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens a subfolder without following a link; ENOTDIR or ELOOP when it is no folder.
int OpenSubFolder(int parent, const std::string& name)
{
    int fd = ::openat(parent, name.c_str(), kPathFlags);
    if (fd < 0)
        return -1;
    struct stat st { };
    // With O_PATH, O_NOFOLLOW can open a link itself instead of failing, so this folder check is
    // what turns a link into ENOTDIR.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = ENOTDIR;
        return -1;
    }
    return fd;
}

// Creates every missing folder of an absolute or relative path; links on the way are followed,
// as the root's own location is the user's to choose.
bool MakeFolders(const std::string& path)
{
    // The search starts at index 1 so a leading '/' gives no empty prefix: "/home/u/reg" makes
    // "/home", then "/home/u", then the whole path, and folders that already exist are passed over
    // through EEXIST.
    for (std::size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        std::string prefix = path.substr(0, pos);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (pos == std::string::npos)
            return true;
    }
}

bool IsPlainByte(unsigned char c)
{
    // The blank is never plain, so an escaped field never holds one, which ParseLine relies on as
    // its separator.
    return c > 0x20 && c < 0x7F && c != '%';
}

// Every byte outside printable ASCII, the blank and '%' become %XX.
std::string EscapeField(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (IsPlainByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // A blank, byte 0x20, becomes "%20": high nibble then low nibble, in uppercase hex.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes EscapeField and also accepts lowercase hex digits; a raw byte that EscapeField would have
// escaped, or a '%' not followed by two hex digits, fails the whole field.
bool UnescapeField(std::string_view field, std::string* out)
{
    out->clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (c != '%') {
            if (!IsPlainByte(c))
                return false;
            *out += static_cast<char>(c);
            continue;
        }
        if (i + 2 >= field.size())
            return false;
        int high = HexDigit(field[i + 1]);
        int low = HexDigit(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        *out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// One line: "s <name> <text>" or "d <name> <decimal>"; false for anything else.
bool ParseLine(std::string_view line, std::string* name, CRegValue* value)
{
    // "s a " is the shortest valid line: type, blank, a one-byte name, blank, and an empty string
    // value; a "d" line needs digits.
    if (line.size() < 4 || line[1] != ' ')
        return false;
    std::size_t blank = line.find(' ', 2);
    // Exactly two blanks are allowed; any third blank makes the line invalid.
    if (blank == std::string_view::npos || line.find(' ', blank + 1) != std::string_view::npos)
        return false;
    std::string_view nameField = line.substr(2, blank - 2);
    std::string_view valueField = line.substr(blank + 1);
    if (!UnescapeField(nameField, name) || name->size() > CRegistry::kMaxValueSize)
        return false;
    if (line[0] == 's') {
        value->m_dwType = REG_SZ;
        value->m_nValue = 0;
        return UnescapeField(valueField, &value->m_strValue)
            && value->m_strValue.size() <= CRegistry::kMaxValueSize;
    }
    if (line[0] == 'd') {
        value->m_dwType = REG_DWORD;
        value->m_strValue.clear();
        const char* end = valueField.data() + valueField.size();
        // from_chars must consume the whole field, so "12x" and "" fail, as does a number beyond
        // m_nValue's range.
        auto [ptr, ec] = std::from_chars(valueField.data(), end, value->m_nValue);
        return ec == std::errc() && ptr == end && !valueField.empty();
    }
    return false;
}

LONG ErrorFromErrno(int error)
{
    // A path part that is missing, is no folder or is a link reads as not found; errors other than
    // permission ones read as a read failure.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_CANTREAD;
    }
}

} // namespace

CFolderRegistry::CFolderRegistry(std::string rootFolder)
    : m_strRootFolder(std::move(rootFolder))
{ }

CFolderRegistry::~CFolderRegistry() = default;

std::string CFolderRegistry::DefaultRootFolder()
{
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise HOME is used, then the home
    // folder from the password database.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/registry";
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) {
        home = user->pw_dir;
    }
    return home + "/.config/registry";
}

LONG CFolderRegistry::OpenFolder(const CKeyPath& path, bool create, int* fd) const
{
    // The root itself is opened following links, unlike the key folders below it, and it is
    // created with its parents only in create mode and only when it was missing.
    CFd current(::open(m_strRootFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0 && errno == ENOENT && create && MakeFolders(m_strRootFolder))
        current.Reset(::open(m_strRootFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0)
        return ErrorFromErrno(errno);

    // The root key's folder comes first, then each part of the key path, each opened below the one
    // before.
    std::vector<std::string> parts{RootKeyName(path.m_hRoot)};
    parts.insert(parts.end(), path.m_parts.begin(), path.m_parts.end());
    for (const std::string& part : parts) {
        int next = OpenSubFolder(current.Get(), part);
        // In create mode a missing part is made with mode 0700 and opened again; EEXIST from a
        // concurrent creator is ignored.
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.Get(), part.c_str(), 0700) != 0 && errno != EEXIST)
                return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
            next = OpenSubFolder(current.Get(), part);
            // Something other than a folder is in the way.
            if (next < 0 && (errno == ENOTDIR || errno == ELOOP))
                return ERROR_ACCESS_DENIED;
        }
        // When creating, a part that exists but is no folder or is a link gives access denied;
        // when only opening, ErrorFromErrno reports it as not found.
        if (next < 0)
            return create && (errno == ENOTDIR || errno == ELOOP) ? ERROR_ACCESS_DENIED
                                                                  : ErrorFromErrno(errno);
        current.Reset(next);
    }
    *fd = current.Release();
    return ERROR_SUCCESS;
}

LONG CFolderRegistry::DoOpen(const CKeyPath& path, bool create)
{
    int fd = -1;
    LONG error = OpenFolder(path, create, &fd);
    if (error != ERROR_SUCCESS)
        return error;
    CFd folder(fd);
    // Opening a key also needs read, write and search permission on its folder; DoExists skips
    // this check.
    if (::faccessat(folder.Get(), ".", R_OK | W_OK | X_OK, 0) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

bool CFolderRegistry::DoExists(const CKeyPath& path)
{
    int fd = -1;
    if (OpenFolder(path, false, &fd) != ERROR_SUCCESS)
        return false;
    ::close(fd);
    return true;
}

LONG CFolderRegistry::ReadValues(int folder, CValueMap* values) const
{
    values->clear();
    // O_NONBLOCK keeps a FIFO in the values file's place from blocking the open; the regular-file
    // check below then treats it as no values.
    CFd file(::openat(folder, kValuesFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        // No values file, or a link in its place: the key has no values.
        if (errno == ENOENT || errno == ELOOP)
            return ERROR_SUCCESS;
        return ErrorFromErrno(errno) == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
    }
    struct stat st { };
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return ERROR_SUCCESS;

    std::string text;
    char buffer[65536];
    // At most kMaxValuesFileSize bytes are read; a line cut off at that limit has no line break
    // and is dropped below.
    while (text.size() < kMaxValuesFileSize) {
        std::size_t want = std::min(sizeof buffer, kMaxValuesFileSize - text.size());
        ssize_t got = ::read(file.Get(), buffer, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ERROR_CANTREAD;
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }

    std::string_view rest(text);
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        // A last line without its line break was cut short: it is ignored.
        if (end == std::string_view::npos)
            break;
        std::string name;
        CRegValue value;
        // Lines that fail to parse are skipped, and a name that appears twice keeps its last
        // value.
        if (ParseLine(rest.substr(0, end), &name, &value))
            (*values)[name] = std::move(value);
        rest.remove_prefix(end + 1);
    }
    return ERROR_SUCCESS;
}

LONG CFolderRegistry::WriteValues(int folder, const CValueMap& values) const
{
    // An empty map removes the values file instead of writing an empty one; a file that is already
    // missing counts as success.
    if (values.empty()) {
        if (::unlinkat(folder, kValuesFileName, 0) != 0 && errno != ENOENT)
            return ERROR_CANTWRITE;
        return ERROR_SUCCESS;
    }
    std::string text;
    for (const auto& [name, value] : values) {
        if (value.m_dwType == REG_DWORD)
            text += "d " + EscapeField(name) + " " + std::to_string(value.m_nValue) + "\n";
        else
            text += "s " + EscapeField(name) + " " + EscapeField(value.m_strValue) + "\n";
    }

    // The temporary name combines the process id with a counter kept across calls; O_EXCL makes a
    // name that is taken move on to the next number, for at most 100 tries.
    static unsigned s_nCounter = 0;
    std::string tempName;
    CFd file;
    for (int attempt = 0; attempt < 100 && file.Get() < 0; ++attempt) {
        tempName = std::string(kValuesFileName) + ".tmp" + std::to_string(::getpid()) + "."
            + std::to_string(s_nCounter++);
        file.Reset(
            ::openat(folder, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.Get() < 0 && errno != EEXIST)
            return ErrorFromErrno(errno) == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
    }
    if (file.Get() < 0)
        return ERROR_CANTWRITE;

    bool ok = true;
    // A short write goes on from where it stopped; an error or a write of zero bytes ends the loop
    // as a failure.
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t wrote = ::write(file.Get(), text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        ok = wrote > 0;
        if (ok)
            done += static_cast<std::size_t>(wrote);
    }
    // The data is synced before the rename, so the file that replaces the old one already holds
    // its content, and the rename swaps the whole file in one step.
    ok = ok && ::fsync(file.Get()) == 0;
    // The close always runs, even after an earlier failure, and a failing close also counts as
    // failure.
    ok = ::close(file.Release()) == 0 && ok;
    ok = ok && ::renameat(folder, tempName.c_str(), folder, kValuesFileName) == 0;
    if (!ok) {
        ::unlinkat(folder, tempName.c_str(), 0);
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

LONG CFolderRegistry::ReadKeyValues(const CKeyPath& path, int* fd, CValueMap* values) const
{
    const LONG error = OpenFolder(path, false, fd);
    if (error != ERROR_SUCCESS)
        return error == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : error;
    return ReadValues(*fd, values);
}

LONG CFolderRegistry::DoQueryValue(const CKeyPath& path, const std::string& name, CRegValue* value)
{
    int fd = -1;
    CValueMap values;
    const LONG error = ReadKeyValues(path, &fd, &values);
    // The descriptor is owned even when reading the values fails after the folder was opened; when
    // the open itself fails, fd stays -1 and nothing is closed.
    CFd folder(fd);
    if (error != ERROR_SUCCESS)
        return error;
    auto it = values.find(name);
    if (it == values.end())
        return ERROR_FILE_NOT_FOUND;
    *value = std::move(it->second);
    return ERROR_SUCCESS;
}

LONG CFolderRegistry::DoSetValue(const CKeyPath& path, const std::string& name, const CRegValue& value)
{
    int fd = -1;
    CValueMap values;
    const LONG error = ReadKeyValues(path, &fd, &values);
    CFd folder(fd);
    if (error != ERROR_SUCCESS)
        return error;
    // The whole file is rewritten with this one value added or replaced.
    values[name] = value;
    return WriteValues(folder.Get(), values);
}

LONG CFolderRegistry::DoDeleteValue(const CKeyPath& path, const std::string& name)
{
    int fd = -1;
    CValueMap values;
    const LONG error = ReadKeyValues(path, &fd, &values);
    CFd folder(fd);
    if (error != ERROR_SUCCESS)
        return error;
    // Deleting a value that is absent leaves the file untouched and reports not found.
    if (values.erase(name) == 0)
        return ERROR_FILE_NOT_FOUND;
    return WriteValues(folder.Get(), values);
}

namespace {

// The entries of a folder other than "." and "..", each with whether it is a real folder.
bool ListFolder(int folder, std::vector<std::pair<std::string, bool>>* entries)
{
    // A fresh descriptor is opened because the O_PATH one cannot be listed; fdopendir takes it
    // over and closedir closes it.
    int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st { };
        // Links count as non-folders because they are not followed, and so does an entry whose
        // fstatat fails.
        bool isFolder
            = ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        entries->emplace_back(std::move(name), isFolder);
    }
    ::closedir(dir);
    return true;
}

} // namespace

LONG CFolderRegistry::DoEnumKey(const CKeyPath& path, DWORD index, std::string* name)
{
    int fd = -1;
    LONG error = OpenFolder(path, false, &fd);
    if (error != ERROR_SUCCESS)
        return error == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : error;
    CFd folder(fd);
    std::vector<std::pair<std::string, bool>> entries;
    if (!ListFolder(folder.Get(), &entries))
        return ErrorFromErrno(errno) == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
    std::vector<std::string> keys;
    for (auto& [entryName, isFolder] : entries)
        if (isFolder && IsValidKeyName(entryName))
            keys.push_back(std::move(entryName));
    if (index >= keys.size())
        return ERROR_NO_MORE_ITEMS;
    // The index counts keys in name order: with keys "b", "a" and "c", index 0 gives "a" and index
    // 1 gives "b". Each call lists the folder again, so a key added or removed between calls
    // shifts the indexes.
    std::nth_element(keys.begin(), keys.begin() + index, keys.end());
    *name = std::move(keys[index]);
    return ERROR_SUCCESS;
}

LONG CFolderRegistry::DoDeleteKey(const CKeyPath& path)
{
    CKeyPath parentPath = path;
    // The path must have at least one part, the key to delete; its parent is opened without
    // creating anything.
    parentPath.m_parts.pop_back();
    int fd = -1;
    LONG error = OpenFolder(parentPath, false, &fd);
    if (error != ERROR_SUCCESS)
        return error;
    CFd parent(fd);
    const std::string& keyName = path.m_parts.back();
    CFd folder(OpenSubFolder(parent.Get(), keyName));
    if (folder.Get() < 0)
        return ErrorFromErrno(errno);
    // As in DoOpen, the key's folder must be readable, writable and searchable before anything is
    // removed.
    if (::faccessat(folder.Get(), ".", R_OK | W_OK | X_OK, 0) != 0)
        return ERROR_ACCESS_DENIED;

    std::vector<std::pair<std::string, bool>> entries;
    if (!ListFolder(folder.Get(), &entries))
        return ERROR_ACCESS_DENIED;
    // A subkey keeps its parent, and then nothing is removed.
    for (const auto& [entryName, isFolder] : entries)
        if (isFolder && IsValidKeyName(entryName))
            return ERROR_ACCESS_DENIED;
    // The values file, links and anything else that is no key go with the key, links as links.
    for (const auto& [entryName, isFolder] : entries)
        ::unlinkat(folder.Get(), entryName.c_str(), isFolder ? AT_REMOVEDIR : 0);
    // Removal errors in the loop above are ignored; a leftover entry, such as a non-empty folder
    // whose name is no valid key, makes this final removal fail with access denied.
    if (::unlinkat(parent.Get(), keyName.c_str(), AT_REMOVEDIR) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}
