/*
 * Deletes the registry keys in kRemovedKeys with RegistryCleaner, then checks the same list to
 * tell whether any of them survived.
 */
#include "uninstall/RemoveRegistryData.h"

#include "uninstall/RegistryCleaner.h"

namespace {

struct CUninstKey {
    HKEY m_hRoot;
    const char* m_pszPath;
};

const CUninstKey kRemovedKeys[] = {
    {HKEY_CLASSES_ROOT, kUninstExtensionKey},
    {HKEY_CLASSES_ROOT, kUninstProgIdKey},
    {HKEY_CLASSES_ROOT, kUninstClsidKey},
    {HKEY_CURRENT_USER, kUninstProfileKey},
};

} // namespace

void RemoveRegistryData(CRegistry& registry)
{
    RegistryCleaner cleaner(registry);
    for (const CUninstKey& key : kRemovedKeys)
        cleaner.DeleteKeyTree(key.m_hRoot, key.m_pszPath);
    // This runs after the profile key is gone, so a maker key that held only Gridwick's profile
    // now counts as empty.
    if (cleaner.IsKeyEmpty(HKEY_CURRENT_USER, kUninstMakerKey))
        cleaner.DeleteKeyTree(HKEY_CURRENT_USER, kUninstMakerKey);
}

bool IsRegistryDataLeft(CRegistry& registry)
{
    for (const CUninstKey& key : kRemovedKeys)
        if (registry.KeyExists(key.m_hRoot, key.m_pszPath))
            return true;
    return false;
}
