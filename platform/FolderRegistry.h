#pragma once

#include "Registry.h"

// A registry kept in a folder tree: one folder per key, below <root>/HKEY_CURRENT_USER and
// <root>/HKEY_CLASSES_ROOT, and a key's values in the file ".values" in its folder, replaced as a
// whole through a temporary file. Below the root folder it never follows a symbolic link and reads
// only regular files; anything in the tree that is not a key folder or a values file is ignored,
// and removed as it is (a link as a link) when its key is deleted.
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
    LONG DoEnumKey(const CKeyPath& path, DWORD index, std::string* name) override;
    LONG DoDeleteKey(const CKeyPath& path) override;

private:
    using CValueMap = std::map<std::string, CRegValue>;

    // Opens the key's folder as a path descriptor into *fd (closed by the caller).
    LONG OpenFolder(const CKeyPath& path, bool create, int* fd) const;
    LONG ReadValues(int folder, CValueMap* values) const;
    // Opens the key's folder into *fd (closed by the caller whatever the result) and reads its values.
    LONG ReadKeyValues(const CKeyPath& path, int* fd, CValueMap* values) const;
    LONG WriteValues(int folder, const CValueMap& values) const;

    std::string m_strRootFolder;
};
