#pragma once

#include "platform/system/Registry.h"
#include "platform/system/UniqueRegKey.h"

#include <string>
#include <vector>

// Holds one registry key that may be open; the destructor closes it, so the key is closed on
// every way out of the scope that owns it.
class RegKey {
public:
    // An enumeration that fails this many times in a row with an error other than
    // ERROR_NO_MORE_ITEMS ends there, as a key may fail at every index.
    static constexpr int kMaxConsecutiveEnumFailures = 64;

    explicit RegKey(CRegistry& registry);
    // Closes the held key, as Close does.
    ~RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Closes any held key, then opens parent\subKey with full access. Returns m_bOpen.
    int Open(HKEY parent, const std::string& subKey);
    // Closes the held key, if any.
    void Close();
    // Appends the name of every direct subkey, in enumeration order; does nothing while closed.
    // An index whose enumeration fails is skipped.
    void EnumSubKeyNames(std::vector<std::string>& names);
    // Deletes every subkey with its whole subtree, leaving the held key itself; all names are
    // listed before anything is deleted. Does nothing while closed.
    void DeleteSubKeys();
    // 1 when the key is open and has no subkeys, otherwise 0.
    int HasNoSubKeys();

    // Nonzero while m_hKey holds an open handle.
    int m_bOpen = 0;
    CUniqueRegKey m_hKey;

private:
    CRegistry& m_registry;
};
