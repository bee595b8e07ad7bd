/*
 * Implements RegKey's open and close, and the walk that empties a key. All names are listed first;
 * then each child is opened, emptied depth-first and closed before it is deleted from its parent.
 */
#include "uninstall/RegKey.h"

RegKey::RegKey(CRegistry& registry)
    : m_hKey(registry)
    , m_registry(registry)
{ }

int RegKey::Open(HKEY parent, const std::string& subKey)
{
    Close();
    if (m_registry.OpenKey(parent, subKey, m_hKey.Put()) == ERROR_SUCCESS)
        m_bOpen = 1;
    return m_bOpen;
}

void RegKey::Close()
{
    m_hKey.Reset();
    m_bOpen = 0;
}

void RegKey::EnumSubKeyNames(std::vector<std::string>& names)
{
    if (!m_bOpen)
        return;
    // Each success resets failures, so only 64 failed indices in a row stop the loop; failures
    // that are spread out are skipped.
    int failures = 0;
    for (DWORD index = 0;; ++index) {
        std::string name;
        LONG result = m_registry.EnumKey(m_hKey.Get(), index, &name);
        if (result == ERROR_NO_MORE_ITEMS)
            return;
        if (result == ERROR_SUCCESS) {
            failures = 0;
            names.push_back(std::move(name));
        } else if (++failures >= kMaxConsecutiveEnumFailures) {
            return;
        }
    }
}

void RegKey::DeleteSubKeys()
{
    if (!m_bOpen)
        return;
    std::vector<std::string> names;
    EnumSubKeyNames(names);
    // One child RegKey is reused for every name; Open closes the previous child's handle first.
    RegKey child(m_registry);
    for (const std::string& name : names) {
        // A child that cannot be opened is left in place with its whole subtree.
        if (!child.Open(m_hKey.Get(), name))
            continue;
        child.DeleteSubKeys();
        child.Close();
        // The child's handle was closed just above, the same order that DeleteKeyTree keeps for
        // the top key.
        m_registry.DeleteKey(m_hKey.Get(), name);
    }
    child.Close();
}

int RegKey::HasNoSubKeys()
{
    if (!m_bOpen)
        return 0;
    std::vector<std::string> names;
    EnumSubKeyNames(names);
    return names.empty() ? 1 : 0;
}
