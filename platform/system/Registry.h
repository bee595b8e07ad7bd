#pragma once

#include "platform/system/WindowsHeader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A registry: a tree of named keys below two roots, each key holding named values (32-bit
// integers and strings). Keys are opened into handles and addressed by backslash-separated paths
// below a root or an open handle. Results are the Win32 error codes below.

#ifndef _WIN32
// Win32's names, types and values (on Windows, <windows.h> declares them): a result is a 32-bit
// signed integer, a value type a 32-bit unsigned one.
using LONG = std::int32_t;
using DWORD = std::uint32_t;

// A root or an open key; nullptr is no key. As on Win32, a pointer to a type never defined: a
// handle is only compared and passed on.
struct HKEY__;
using HKEY = HKEY__*;
// The roots, Win32's 32-bit values widened to a pointer with their sign.
inline const HKEY HKEY_CLASSES_ROOT
    = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000000u)));
inline const HKEY HKEY_CURRENT_USER
    = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTREAD = 1012;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_DATATYPE_MISMATCH = 1629;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;
#endif

// One stored value: a string (REG_SZ) or a 32-bit integer (REG_DWORD).
struct CRegValue {
    DWORD m_dwType = REG_SZ;
    std::int32_t m_nValue = 0;
    std::string m_strValue;

    bool operator==(const CRegValue&) const = default;
};

class CRegistry {
public:
    // Longest value name and longest string value in bytes; longer ones are refused.
    static constexpr std::size_t kMaxValueSize = 64 * 1024;
    // Longest key name component in bytes.
    static constexpr std::size_t kMaxKeyNameSize = 255;
    // A name that no key may have: the folder backend keeps a key's values in a file of this name.
    static constexpr const char* kValuesFileName = ".values";

    CRegistry() = default;
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens an existing key with full access. An empty path opens the parent key itself.
    // ERROR_FILE_NOT_FOUND when it does not exist, ERROR_ACCESS_DENIED when it refuses full access,
    // ERROR_BADKEY for a malformed path.
    LONG OpenKey(HKEY parent, const std::string& path, HKEY* result);
    // Opens a key with full access, creating it and any missing keys above it.
    LONG CreateKey(HKEY parent, const std::string& path, HKEY* result);
    // Releases a handle that OpenKey or CreateKey returned.
    LONG CloseKey(HKEY key);
    // True when the key exists, whether or not it grants full access.
    bool KeyExists(HKEY parent, const std::string& path);

    // Values of an open key; the empty name is the key's default value. A query of a value of the
    // other type gives ERROR_DATATYPE_MISMATCH.
    LONG QueryValue(HKEY key, const std::string& name, CRegValue* value);
    LONG QueryIntValue(HKEY key, const std::string& name, std::int32_t* value);
    LONG QueryStringValue(HKEY key, const std::string& name, std::string* value);
    LONG SetValue(HKEY key, const std::string& name, const CRegValue& value);
    LONG SetIntValue(HKEY key, const std::string& name, std::int32_t value);
    LONG SetStringValue(HKEY key, const std::string& name, const std::string& value);
    LONG DeleteValue(HKEY key, const std::string& name);

    // The name of subkey number index, in byte order of the names; ERROR_NO_MORE_ITEMS past the last.
    LONG EnumKey(HKEY key, DWORD index, std::string* name);

    // Deletes a key with its values. Fails with ERROR_ACCESS_DENIED while it has subkeys, and then
    // changes nothing. An empty path is refused.
    LONG DeleteKey(HKEY parent, const std::string& path);
    // Deletes a key with everything below it, deepest first; stops at the first failure.
    LONG DeleteTree(HKEY parent, const std::string& path);

    // Handles currently open.
    std::size_t GetOpenKeyCount() const { return m_openKeys.size(); }

    // True when the name may name a key: not empty, no backslash, slash or NUL, not "." or "..",
    // not the reserved values-file name, not longer than kMaxKeyNameSize.
    static bool IsValidKeyName(const std::string& name);

protected:
    // A key addressed from its root.
    struct CKeyPath {
        HKEY m_hRoot = nullptr;
        std::vector<std::string> m_parts;

        bool operator==(const CKeyPath&) const = default;
        // The path as text, e.g. "HKEY_CURRENT_USER\Software".
        std::string ToString() const;
    };

    // The backend. Each receives a checked path; a key of a handle may have vanished since it was
    // opened, which these report as ERROR_KEY_DELETED or ERROR_FILE_NOT_FOUND.
    virtual LONG DoOpen(const CKeyPath& path, bool create) = 0;
    virtual bool DoExists(const CKeyPath& path) = 0;
    virtual LONG DoQueryValue(const CKeyPath& path, const std::string& name, CRegValue* value) = 0;
    virtual LONG DoSetValue(const CKeyPath& path, const std::string& name, const CRegValue& value) = 0;
    virtual LONG DoDeleteValue(const CKeyPath& path, const std::string& name) = 0;
    // Name of direct subkey number index in byte order of the names, ERROR_NO_MORE_ITEMS past the
    // last one, or another error. key is the open handle of path that the enumeration runs on: a
    // backend may keep what it needs to answer the next index quickly with the handle, until
    // DoCloseKey; the answer must still follow every change of the key's subkeys.
    virtual LONG DoEnumKey(HKEY key, const CKeyPath& path, DWORD index, std::string* name) = 0;
    virtual LONG DoDeleteKey(const CKeyPath& path) = 0;
    // The handle is being closed: drop whatever DoEnumKey kept for it.
    virtual void DoCloseKey(HKEY key);

    // True while some handle refers to this key.
    bool IsKeyOpen(const CKeyPath& path) const;
    // Checks a path below a root or an open handle and gives it from its root.
    LONG Resolve(HKEY parent, const std::string& path, CKeyPath* result) const;

private:
    const CKeyPath* FindOpenKey(HKEY key) const;
    // Every direct subkey name of a key, listed once through a handle of its own that is closed
    // again before it returns.
    LONG ListSubKeys(const CKeyPath& path, std::vector<std::string>* names);
    LONG OpenOrCreateKey(HKEY parent, const std::string& path, bool create, HKEY* result);
    HKEY AddOpenKey(const CKeyPath& path);

    std::map<HKEY, CKeyPath> m_openKeys;
    // The number of the next handle to hand out.
    std::uintptr_t m_nNextKey = 1;
};

// Name of a root as the folder backend and messages spell it.
const char* RootKeyName(HKEY root);
