#include "platform/posix/FolderRegistry.h"

#include "platform/posix/FileReplacer.h"
#include "platform/posix/Folders.h"
#include "platform/posix/UniqueDir.h"
#include "platform/posix/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The mount an open file or a name below a folder is on: its device and, where the system tells
// it, the mount's own id, which tells a bind mount of a folder of the same file system apart.
// A name is looked up without following a link, but a mount point gives the mounted folder.
bool GetMountId(int folder, const char* name, std::uint64_t* device, std::uint64_t* mount, bool* isFolder,
    std::uint64_t* links = nullptr)
{
#if defined(__linux__) && defined(STATX_MNT_ID)
    struct statx st { };
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(folder, name, flags, STATX_TYPE | STATX_NLINK | STATX_MNT_ID, &st) != 0)
        return false;
    if (links != nullptr)
        *links = st.stx_nlink;
    *device = (std::uint64_t(st.stx_dev_major) << 32) | st.stx_dev_minor;
    *mount = (st.stx_mask & STATX_MNT_ID) != 0 ? st.stx_mnt_id : 0;
    *isFolder = S_ISDIR(st.stx_mode);
#else
    struct stat st { };
    if ((*name == '\0' ? ::fstat(folder, &st) : ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW)) != 0)
        return false;
    if (links != nullptr)
        *links = static_cast<std::uint64_t>(st.st_nlink);
    *device = static_cast<std::uint64_t>(st.st_dev);
    *mount = 0;
    *isFolder = S_ISDIR(st.st_mode);
#endif
    return true;
}

bool IsPlainByte(unsigned char c)
{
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

// One line: "s <name> <text>" or "d <name> <decimal>"; false for anything else. The name and the
// text may be empty: "s  " is an empty default value.
bool ParseLine(std::string_view line, std::string* name, CRegValue* value)
{
    if (line.size() < 3 || line[1] != ' ')
        return false;
    std::size_t blank = line.find(' ', 2);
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
        auto [ptr, ec] = std::from_chars(valueField.data(), end, value->m_nValue);
        return ec == std::errc() && ptr == end && !valueField.empty();
    }
    return false;
}

LONG ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return ERROR_FILE_NOT_FOUND;
    // A folder of another mount where a key would be: it may hold the key, and is never entered.
    case EXDEV:
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_CANTREAD;
    }
}

// What an entry of a key's folder is.
enum class EntryKind {
    // A folder on the key's own mount, named as a key may be: a subkey.
    Key,
    // The key's values file.
    Values,
    // A folder on another mount: never entered, never removed.
    Mounted,
    // A folder on the key's mount with a name that no key may have.
    OtherFolder,
    // Anything else: a link, a leftover temporary file, a pipe.
    Other,
};

struct CEntry {
    std::string m_strName;
    EntryKind m_kind;
};

// Calls visit(folder's own descriptor, entry) for every entry of folder other than "." and "..",
// until visit answers false. Whether every entry was read and visited.
template <typename Visit> bool VisitFolder(int folder, Visit visit)
{
    CUniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return false;
    CUniqueDir dir = CUniqueDir::FromFd(fd);
    if (!dir)
        return false;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.Get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!visit(::dirfd(dir.Get()), *entry))
            return false;
        errno = 0;
    }
    return errno == 0;
}

// The entries of a key's folder other than "." and "..". A folder on another mount than mount is
// looked at, never entered.
bool ListFolder(int folder, std::uint64_t device, std::uint64_t mount, std::vector<CEntry>* entries)
{
    return VisitFolder(folder, [&](int parent, const dirent& entry) {
        std::string name = entry.d_name;
        EntryKind kind = EntryKind::Other;
        if (entry.d_type == DT_DIR || entry.d_type == DT_UNKNOWN) {
            std::uint64_t entryDevice = 0;
            std::uint64_t entryMount = 0;
            bool isFolder = false;
            if (GetMountId(parent, name.c_str(), &entryDevice, &entryMount, &isFolder) && isFolder) {
                if (entryDevice != device || entryMount != mount)
                    kind = EntryKind::Mounted;
                else
                    kind = CRegistry::IsValidKeyName(name) ? EntryKind::Key : EntryKind::OtherFolder;
            }
        }
        if (kind == EntryKind::Other && name == CRegistry::kValuesFileName)
            kind = EntryKind::Values;
        entries->push_back({std::move(name), kind});
        return true;
    });
}

} // namespace

CFolderRegistry::CFolderRegistry(std::string rootFolder)
    : m_strRootFolder(std::move(rootFolder))
{ }

CFolderRegistry::~CFolderRegistry() = default;

namespace {

std::string ConfigHome()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return config;
    return UserHomeFolder() + "/.config";
}

// Whether everything in folder (at path below the root folder, "" for the root) lies within
// ownKeys or on the way to one of them.
bool HoldsOnlyOwnKeys(int folder, const std::string& path, const std::vector<std::string>& ownKeys)
{
    return VisitFolder(folder, [&](int parent, const dirent& entry) {
        const std::string name = entry.d_name;
        const std::string entryPath = path.empty() ? name : path + "/" + name;
        const bool own = std::find(ownKeys.begin(), ownKeys.end(), entryPath) != ownKeys.end();
        const bool onTheWay = std::any_of(ownKeys.begin(), ownKeys.end(),
            [&](const std::string& key) { return key.starts_with(entryPath + "/"); });
        struct stat st { };
        if ((!own && !onTheWay) || ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(st.st_mode))
            return false;
        if (onTheWay && !own) {
            CUniqueFd sub(::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            return sub && HoldsOnlyOwnKeys(sub.Get(), entryPath, ownKeys);
        }
        return true;
    });
}

} // namespace

std::string CFolderRegistry::DefaultRootFolder()
{
    return ConfigHome() + "/gridwick/registry";
}

std::string CFolderRegistry::EarlierRootFolder()
{
    return ConfigHome() + "/registry";
}

EarlierRegistryMove MoveEarlierRegistryFolder(
    const std::string& earlierRoot, const std::string& root, const std::vector<std::string>& ownKeys)
{
    struct stat st { };
    if (::lstat(earlierRoot.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return EarlierRegistryMove::NoneThere;
    if (::lstat(root.c_str(), &st) == 0 || errno != ENOENT)
        return EarlierRegistryMove::NewPlaceTaken;
    CUniqueFd earlier(::open(earlierRoot.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!earlier)
        return EarlierRegistryMove::Failed;
    if (!HoldsOnlyOwnKeys(earlier.Get(), "", ownKeys))
        return EarlierRegistryMove::NotOnlyOwnKeys;
    std::vector<std::string> created;
    const std::size_t slash = root.rfind('/');
    int error = slash == std::string::npos || slash == 0 ? 0 : MakeFolders(root.substr(0, slash), &created);
    // Never over a folder that appeared at the new place meanwhile.
    if (error == 0
        && ::renameat2(AT_FDCWD, earlierRoot.c_str(), AT_FDCWD, root.c_str(), RENAME_NOREPLACE) == 0)
        return EarlierRegistryMove::Moved;
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        ::rmdir(it->c_str());
    return EarlierRegistryMove::Failed;
}

namespace {

// Opens a subfolder on the given mount without following a link, and gives its link count; ENOTDIR
// or ELOOP when it is no folder, EXDEV when it is on another mount.
CUniqueFd OpenSubFolder(int parent, const std::string& name, std::uint64_t device, std::uint64_t mount,
    std::uint64_t* links = nullptr)
{
    CUniqueFd fd(::openat(parent, name.c_str(), kPathFlags));
    if (!fd)
        return fd;
    std::uint64_t folderDevice = 0;
    std::uint64_t folderMount = 0;
    bool isFolder = false;
    if (!GetMountId(fd.Get(), "", &folderDevice, &folderMount, &isFolder, links) || !isFolder) {
        errno = ENOTDIR;
        return CUniqueFd();
    }
    if (folderDevice != device || folderMount != mount) {
        errno = EXDEV;
        return CUniqueFd();
    }
    return fd;
}

} // namespace

LONG CFolderRegistry::OpenFolder(
    const CKeyPath& path, bool create, int* fd, CMountId* rootMount, CFolderStamp* stamp)
{
    std::vector<std::string> names{RootKeyName(path.m_hRoot)};
    names.insert(names.end(), path.m_parts.begin(), path.m_parts.end());

    // The folders of the last walk are used again as far as the names agree, when the deepest of
    // them is still linked: a folder that was removed has no links, and one that is still there
    // keeps its ancestors, as a folder goes only once it is empty.
    std::size_t reused = 0;
    while (reused < names.size() && reused < m_walkNames.size() && names[reused] == m_walkNames[reused])
        ++reused;
    reused = std::min(reused, kMaxWalkDepth);
    struct stat st { };
    bool statOfTarget = reused == names.size();
    if (m_walkFolders.empty() || ::fstat(m_walkFolders[reused].Get(), &st) != 0 || st.st_nlink == 0) {
        m_walkFolders.clear();
        m_walkNames.clear();
        reused = 0;
        statOfTarget = false;
    }
    m_walkFolders.resize(std::min(m_walkFolders.size(), reused + 1));
    m_walkNames.resize(std::min(m_walkNames.size(), reused));

    if (m_walkFolders.empty()) {
        CUniqueFd root(::open(m_strRootFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!root && errno == ENOENT && create && MakeFolders(m_strRootFolder) == 0)
            root.Reset(::open(m_strRootFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!root)
            return ErrorFromErrno(errno);
        // The root may be anywhere, a link or a mount point itself; the tree below never leaves it.
        bool isFolder = false;
        if (!GetMountId(root.Get(), "", &m_walkRoot.m_nDevice, &m_walkRoot.m_nMount, &isFolder) || !isFolder)
            return ERROR_CANTREAD;
        m_walkFolders.push_back(std::move(root));
    }
    if (rootMount != nullptr)
        *rootMount = m_walkRoot;

    for (std::size_t i = m_walkNames.size(); i < names.size(); ++i) {
        const int current = m_walkFolders.back().Get();
        const std::string& part = names[i];
        CUniqueFd next = OpenSubFolder(current, part, m_walkRoot.m_nDevice, m_walkRoot.m_nMount);
        if (!next && errno == ENOENT && create) {
            if (::mkdirat(current, part.c_str(), 0700) != 0 && errno != EEXIST)
                return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
            ++m_nChanges;
            next = OpenSubFolder(current, part, m_walkRoot.m_nDevice, m_walkRoot.m_nMount);
        }
        // Something other than a key folder is in the way.
        if (!next)
            return create && (errno == ENOTDIR || errno == ELOOP || errno == EXDEV) ? ERROR_ACCESS_DENIED
                                                                                    : ErrorFromErrno(errno);
        m_walkFolders.push_back(std::move(next));
        m_walkNames.push_back(part);
        statOfTarget = false;
    }
    *fd = m_walkFolders.back().Get();
    if (stamp != nullptr) {
        if (!statOfTarget && ::fstat(*fd, &st) != 0)
            return ERROR_CANTREAD;
        stamp->m_nDevice = static_cast<std::uint64_t>(st.st_dev);
        stamp->m_nInode = static_cast<std::uint64_t>(st.st_ino);
        stamp->m_nModifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
        stamp->m_nModifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
        stamp->m_nLinks = static_cast<std::uint64_t>(st.st_nlink);
        stamp->m_nChanges = m_nChanges;
    }
    return ERROR_SUCCESS;
}

LONG CFolderRegistry::DoOpen(const CKeyPath& path, bool create)
{
    int folder = -1;
    LONG error = OpenFolder(path, create, &folder);
    if (error != ERROR_SUCCESS)
        return error;
    if (::faccessat(folder, ".", R_OK | W_OK | X_OK, 0) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

bool CFolderRegistry::DoExists(const CKeyPath& path)
{
    // A key that cannot be reached, behind a folder without access or a mount, may well be there.
    int folder = -1;
    const LONG error = OpenFolder(path, false, &folder);
    return error == ERROR_SUCCESS || error == ERROR_ACCESS_DENIED;
}

LONG CFolderRegistry::ReadValues(int folder, CValueMap* values) const
{
    values->clear();
    CUniqueFd file(::openat(folder, kValuesFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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
    while (text.size() < kMaxValuesFileSize) {
        std::size_t want = std::min(sizeof buffer, kMaxValuesFileSize - text.size());
        const ssize_t got = RetryOnInterrupt([&] { return ::read(file.Get(), buffer, want); });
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
        if (ParseLine(rest.substr(0, end), &name, &value))
            (*values)[name] = std::move(value);
        rest.remove_prefix(end + 1);
    }
    return ERROR_SUCCESS;
}

LONG CFolderRegistry::WriteValues(int folder, const CValueMap& values) const
{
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

    // A link in the values file's place is replaced, not followed: below the root nothing is.
    const int error = ReplaceFileContent(folder, kValuesFileName, text, 0600);
    if (error == 0)
        return ERROR_SUCCESS;
    return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
}

LONG CFolderRegistry::ReadKeyValues(const CKeyPath& path, int* fd, CValueMap* values)
{
    const LONG error = OpenFolder(path, false, fd);
    if (error != ERROR_SUCCESS)
        return error == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : error;
    return ReadValues(*fd, values);
}

LONG CFolderRegistry::DoQueryValue(const CKeyPath& path, const std::string& name, CRegValue* value)
{
    int folder = -1;
    CValueMap values;
    const LONG error = ReadKeyValues(path, &folder, &values);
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
    int folder = -1;
    CValueMap values;
    const LONG error = ReadKeyValues(path, &folder, &values);
    if (error != ERROR_SUCCESS)
        return error;
    // Start-up sets the same registration values at every start: a value that is already
    // stored as it stands costs no write.
    const auto it = values.find(name);
    if (it != values.end() && it->second == value)
        return ERROR_SUCCESS;
    values[name] = value;
    return WriteValues(folder, values);
}

LONG CFolderRegistry::DoDeleteValue(const CKeyPath& path, const std::string& name)
{
    int folder = -1;
    CValueMap values;
    const LONG error = ReadKeyValues(path, &folder, &values);
    if (error != ERROR_SUCCESS)
        return error;
    if (values.erase(name) == 0)
        return ERROR_FILE_NOT_FOUND;
    return WriteValues(folder, values);
}

LONG CFolderRegistry::DoEnumKey(HKEY key, const CKeyPath& path, DWORD index, std::string* name)
{
    int folder = -1;
    CMountId root;
    CFolderStamp stamp;
    LONG error = OpenFolder(path, false, &folder, &root, &stamp);
    if (error != ERROR_SUCCESS)
        return error == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : error;

    // A folder with two links has no subfolders (the file systems that do not count them give
    // one), so no subkeys.
    if (stamp.m_nLinks == 2)
        return ERROR_NO_MORE_ITEMS;
    CSubKeyList& list = m_subKeyLists[key];
    if (list.m_names.empty() || !(list.m_stamp == stamp)) {
        list.m_names.clear();
        list.m_stamp = stamp;
        std::vector<CEntry> entries;
        if (!ListFolder(folder, root.m_nDevice, root.m_nMount, &entries)) {
            const int listError = errno;
            m_subKeyLists.erase(key);
            return ErrorFromErrno(listError) == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
        }
        for (CEntry& entry : entries)
            if (entry.m_kind == EntryKind::Key)
                list.m_names.push_back(std::move(entry.m_strName));
        std::sort(list.m_names.begin(), list.m_names.end());
    }
    if (index >= list.m_names.size())
        return ERROR_NO_MORE_ITEMS;
    *name = list.m_names[index];
    return ERROR_SUCCESS;
}

void CFolderRegistry::DoCloseKey(HKEY key)
{
    m_subKeyLists.erase(key);
}

LONG CFolderRegistry::DoDeleteKey(const CKeyPath& path)
{
    CKeyPath parentPath = path;
    parentPath.m_parts.pop_back();
    int parent = -1;
    CMountId root;
    LONG error = OpenFolder(parentPath, false, &parent, &root);
    if (error != ERROR_SUCCESS)
        return error;
    const std::string& keyName = path.m_parts.back();
    std::uint64_t links = 0;
    CUniqueFd folder = OpenSubFolder(parent, keyName, root.m_nDevice, root.m_nMount, &links);
    if (!folder)
        return ErrorFromErrno(errno);
    if (::faccessat(folder.Get(), ".", R_OK | W_OK | X_OK, 0) != 0)
        return ERROR_ACCESS_DENIED;

    // The values file waits beside the folder, under a name that no key can have, until the folder
    // is gone; if the folder cannot go, it is put back. The errno of the removal, or 0.
    const std::string aside = keyName + "\\" + kValuesFileName;
    auto removeFolder = [&]() -> int {
        const bool movedValues = ::renameat(folder.Get(), kValuesFileName, parent, aside.c_str()) == 0;
        if (!movedValues && errno != ENOENT)
            return errno;
        if (::unlinkat(parent, keyName.c_str(), AT_REMOVEDIR) != 0) {
            const int removeError = errno;
            if (movedValues)
                ::renameat(parent, aside.c_str(), folder.Get(), kValuesFileName);
            return removeError;
        }
        ++m_nChanges;
        if (movedValues)
            ::unlinkat(parent, aside.c_str(), 0);
        return 0;
    };

    // A folder with two links has no subfolders (the file systems that do not count them give
    // one): with nothing but its values in it, it goes without being listed.
    if (links == 2) {
        const int removeError = removeFolder();
        if (removeError == 0)
            return ERROR_SUCCESS;
        if (removeError != ENOTEMPTY && removeError != EEXIST)
            return ERROR_ACCESS_DENIED;
    }

    std::vector<CEntry> entries;
    if (!ListFolder(folder.Get(), root.m_nDevice, root.m_nMount, &entries))
        return ERROR_ACCESS_DENIED;
    // A subkey keeps its parent, and so does a folder on another mount, which is never entered.
    for (const CEntry& entry : entries)
        if (entry.m_kind == EntryKind::Key || entry.m_kind == EntryKind::Mounted)
            return ERROR_ACCESS_DENIED;
    // What is no key goes with the key, links as links; the folders first, as they are what may
    // refuse (one with something in it), and until then nothing that matters is gone.
    for (const CEntry& entry : entries)
        if (entry.m_kind == EntryKind::OtherFolder
            && ::unlinkat(folder.Get(), entry.m_strName.c_str(), AT_REMOVEDIR) != 0)
            return ERROR_ACCESS_DENIED;
    for (const CEntry& entry : entries)
        if (entry.m_kind == EntryKind::Other)
            ::unlinkat(folder.Get(), entry.m_strName.c_str(), 0);
    return removeFolder() == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}
