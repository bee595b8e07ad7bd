#pragma once

#include "platform/system/Registry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CUniqueFd;

// A registry kept in a folder tree: one folder per key, below <root>/HKEY_CURRENT_USER and
// <root>/HKEY_CLASSES_ROOT, and a key's values in the file ".values" in its folder, replaced as a
// whole through a temporary file. Below the root folder it never follows a symbolic link, never
// enters a folder on another mount (another file system, or another view of this one: such a
// folder is left as it is; it is not listed, but a key at its place or below it exists and is
// refused with ERROR_ACCESS_DENIED), and reads only regular files; anything in the tree that
// is not a key folder or a values file is ignored, and removed as it is (a link as a link) when
// its key is deleted. A delete that fails leaves the key's folder and its values file.
class CFolderRegistry : public CRegistry {
public:
    // The root folder need not exist yet; it is created on the first write.
    explicit CFolderRegistry(std::string rootFolder);
    ~CFolderRegistry() override;

    // $XDG_CONFIG_HOME/registry, or ~/.config/registry when that is unset or not absolute.
    static std::string DefaultRootFolder();

    const std::string& GetRootFolder() const { return m_strRootFolder; }

    // A values file larger than this is read only up to this size.
    static constexpr std::size_t kMaxValuesFileSize = 16 * 1024 * 1024;

protected:
    LONG DoOpen(const CKeyPath& path, bool create) override;
    bool DoExists(const CKeyPath& path) override;
    LONG DoQueryValue(const CKeyPath& path, const std::string& name, CRegValue* value) override;
    LONG DoSetValue(const CKeyPath& path, const std::string& name, const CRegValue& value) override;
    LONG DoDeleteValue(const CKeyPath& path, const std::string& name) override;
    // A handle keeps the sorted subkey names of its key, so that enumerating n subkeys lists the
    // folder once, not once per index. The list is made again when this object has added or
    // removed a key folder since, or when the folder's identity, modification time or link count
    // (which counts its subfolders) has changed: so another process's changes are seen too, except
    // one that adds and removes a subfolder within one tick of the file system's clock.
    LONG DoEnumKey(HKEY key, const CKeyPath& path, DWORD index, std::string* name) override;
    LONG DoDeleteKey(const CKeyPath& path) override;
    void DoCloseKey(HKEY key) override;

private:
    using CValueMap = std::map<std::string, CRegValue>;

    // Which file system, and which mount of it, a folder is on.
    struct CMountId {
        std::uint64_t m_nDevice = 0;
        std::uint64_t m_nMount = 0;
        bool operator==(const CMountId&) const = default;
    };

    // What a folder's subkey list was made from.
    struct CFolderStamp {
        std::uint64_t m_nDevice = 0;
        std::uint64_t m_nInode = 0;
        std::int64_t m_nModifiedSeconds = 0;
        std::int64_t m_nModifiedNanoseconds = 0;
        std::uint64_t m_nLinks = 0;
        std::uint64_t m_nChanges = 0;
        bool operator==(const CFolderStamp&) const = default;
    };

    struct CSubKeyList {
        CFolderStamp m_stamp;
        std::vector<std::string> m_names;
    };

    // Opens the key's folder as a path descriptor into *fd, and gives the root's mount and the
    // folder's stamp. The descriptor stays this object's, valid until the next call.
    LONG OpenFolder(const CKeyPath& path, bool create, int* fd, CMountId* rootMount = nullptr,
        CFolderStamp* stamp = nullptr);
    LONG ReadValues(int folder, CValueMap* values) const;
    // Opens the key's folder into *fd, as OpenFolder does, and reads its values.
    LONG ReadKeyValues(const CKeyPath& path, int* fd, CValueMap* values);
    LONG WriteValues(int folder, const CValueMap& values) const;

    // Levels of the last walk kept open at most.
    static constexpr std::size_t kMaxWalkDepth = 32;

    std::string m_strRootFolder;
    // The folders of the last walk from the root, kept open so that the next walk need not start
    // from the root again: the root's, then the folder of each name in turn; and the root's mount.
    std::vector<CUniqueFd> m_walkFolders;
    std::vector<std::string> m_walkNames;
    CMountId m_walkRoot;
    // Subkey lists kept for open handles.
    std::map<HKEY, CSubKeyList> m_subKeyLists;
    // Counts the key folders that this object has added or removed.
    std::uint64_t m_nChanges = 0;
};
