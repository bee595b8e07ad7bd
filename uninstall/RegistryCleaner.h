#pragma once

#include "platform/system/Registry.h"

#include <string>

// Deletes registry trees with RegKey.
class RegistryCleaner {
public:
    explicit RegistryCleaner(CRegistry& registry)
        : m_registry(registry)
    { }

    // Deletes root\path with everything below it, deepest keys first. Returns 1 when the key could
    // be opened with full access (whether or not its deletion succeeded), 0 when nothing was done.
    int DeleteKeyTree(HKEY root, const std::string& path);
    // 1 when root\path opens with full access and has no subkeys (values do not count), else 0.
    int IsKeyEmpty(HKEY root, const std::string& path);

private:
    CRegistry& m_registry;
};
