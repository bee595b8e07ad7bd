#pragma once

#include "platform/system/Registry.h"

#include <string>

// The document type as the shell and automation clients know it.
constexpr const char* kGridwickExtension = ".gwk";
constexpr const char* kGridwickProgId = "Gridwick.Document";
constexpr const char* kGridwickTypeName = "Gridwick Document";
constexpr const char* kGridwickClsid = "{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}";

// Writes the shell entries below HKEY_CLASSES_ROOT: the extension's association, only when the
// extension has none, an empty one or this one; the ProgID with its type name and the open
// command "<programPath>" "%1". The path is quoted, as a blank in it would otherwise start
// another program. Returns true when every write succeeded.
bool RegisterShellFileTypes(CRegistry& registry, const std::string& programPath);

// Writes the automation entries: the CLSID key with the type name and its ProgID,
// LocalServer32 (the quoted program path) and InprocHandler32 subkeys, and the ProgID's CLSID
// subkey. Returns true when every write succeeded.
bool UpdateRegistry(CRegistry& registry, const std::string& programPath);

// Removes the registration and the profile key HKEY_CURRENT_USER\Software\<keyWord>\<appName>,
// then the key word's key when no subkey is left below it. An extension that names another type
// is left to it. Returns true when none of these keys of ours is left.
bool Unregister(
    CRegistry& registry, const std::string& keyWord = "SAVOKI.", const std::string& appName = "Gridwick");
