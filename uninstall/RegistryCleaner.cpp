#include "uninstall/RegistryCleaner.h"

#include "uninstall/RegKey.h"

int RegistryCleaner::DeleteKeyTree(HKEY root, const std::string& path)
{
    RegKey key(m_registry);
    if (!key.Open(root, path))
        return 0;
    key.DeleteSubKeys();
    // No handle to the key may be open while it is deleted.
    key.Close();
    m_registry.DeleteKey(root, path);
    return 1;
}

int RegistryCleaner::IsKeyEmpty(HKEY root, const std::string& path)
{
    RegKey key(m_registry);
    if (!key.Open(root, path))
        return 0;
    int empty = key.HasNoSubKeys();
    key.Close();
    return empty;
}
