#pragma once

#include "platform/system/Registry.h"

// What Gridwick writes to the registry; the uninstaller keeps its own copy of the names.
constexpr const char* kUninstExtensionKey = ".gwk";
constexpr const char* kUninstProgIdKey = "Gridwick.Document";
constexpr const char* kUninstClsidKey = "CLSID\\{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}";
constexpr const char* kUninstProfileKey = "Software\\SAVOKI.\\Gridwick";
constexpr const char* kUninstMakerKey = "Software\\SAVOKI.";

// Deletes the extension, ProgID, CLSID and profile keys with everything below them, in that
// order, then the maker's key when it opens and has no subkey left. Reports nothing.
void RemoveRegistryData(CRegistry& registry);

// True when one of the extension, ProgID, CLSID or profile keys still exists, whatever its access:
// the cleanup left data behind. The maker's key does not count; another application may own it.
bool IsRegistryDataLeft(CRegistry& registry);
