#pragma once

#include "platform/system/Registry.h"

#include <memory>
#include <set>

// A registry held in memory, for tests. It can be told to fail: a key that refuses full access,
// enumeration indices that fail with ERROR_MORE_DATA, a key whose deletion fails. It records every
// key it deletes.
class CMemoryRegistry : public CRegistry {
public:
    CMemoryRegistry();
    ~CMemoryRegistry() override;

    // Each of these creates the key when it is missing.
    // Opening the key with full access, and deleting it, fail with ERROR_ACCESS_DENIED; it still
    // exists for KeyExists.
    void RefuseFullAccess(HKEY root, const std::string& path, bool refuse = true);
    // Enumerating the key fails with ERROR_MORE_DATA at these indices; the subkeys stay.
    void FailEnumIndices(HKEY root, const std::string& path, std::set<DWORD> indices);
    // Enumerating the key fails with ERROR_MORE_DATA at every index, also past the last subkey.
    void FailEveryEnumIndex(HKEY root, const std::string& path);
    // Deleting the key fails with ERROR_ACCESS_DENIED.
    void FailDelete(HKEY root, const std::string& path);
    // Deleting a key while a handle to it is open fails with ERROR_ACCESS_DENIED (off by default,
    // as deleting an open key is allowed).
    void SetFailDeleteOfOpenKeys(bool fail) { m_bFailDeleteOfOpenKeys = fail; }

    // Every key deleted so far, in order, as "HKEY_CURRENT_USER\Software\...".
    const std::vector<std::string>& GetDeleteLog() const { return m_deleteLog; }
    // Every key below both roots with its values, one line per key and value, for comparing whole
    // trees: "HKEY_CURRENT_USER\A" and "HKEY_CURRENT_USER\A [name]=value".
    std::vector<std::string> Dump() const;

protected:
    LONG DoOpen(const CKeyPath& path, bool create) override;
    bool DoExists(const CKeyPath& path) override;
    LONG DoQueryValue(const CKeyPath& path, const std::string& name, CRegValue* value) override;
    LONG DoSetValue(const CKeyPath& path, const std::string& name, const CRegValue& value) override;
    LONG DoDeleteValue(const CKeyPath& path, const std::string& name) override;
    LONG DoEnumKey(HKEY key, const CKeyPath& path, DWORD index, std::string* name) override;
    LONG DoDeleteKey(const CKeyPath& path) override;

private:
    struct CNode {
        std::map<std::string, std::unique_ptr<CNode>> m_children;
        std::map<std::string, CRegValue> m_values;
        bool m_bRefuseFullAccess = false;
        bool m_bFailDelete = false;
        bool m_bFailEveryEnum = false;
        std::set<DWORD> m_failEnumIndices;
    };

    CNode* Find(const CKeyPath& path) const;
    CNode* FindOrAdd(HKEY root, const std::string& path);
    CNode* Root(HKEY root) const;
    static void DumpNode(const CNode& node, const std::string& name, std::vector<std::string>* out);

    std::unique_ptr<CNode> m_classesRoot;
    std::unique_ptr<CNode> m_currentUser;
    std::vector<std::string> m_deleteLog;
    bool m_bFailDeleteOfOpenKeys = false;
};
