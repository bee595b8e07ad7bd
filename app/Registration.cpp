/*
 * Writes and removes Gridwick's shell and automation keys through CRegistry. Each public function
 * runs every step even after one fails, folding each step's result into ok, so a single failed
 * write never skips the rest. The extension key is touched only when it names no type or
 * Gridwick's own, so another program's association survives both registering and unregistering.
 */
#include "app/Registration.h"

#include "platform/system/UniqueRegKey.h"

namespace {

// Creates root\path and sets its default value; true on success.
bool SetKeyDefault(CRegistry& registry, HKEY root, const std::string& path, const std::string& value)
{
    CUniqueRegKey key(registry);
    // The default value is set only when the key was created, because && skips the second call
    // otherwise.
    return registry.CreateKey(root, path, key.Put()) == ERROR_SUCCESS
        && registry.SetStringValue(key.Get(), "", value) == ERROR_SUCCESS;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string ClsidKey()
{
    return std::string("CLSID\\") + kGridwickClsid;
}

// The type the extension names, or "" when it names none.
std::string ExtensionType(CRegistry& registry)
{
    CUniqueRegKey key(registry);
    std::string type;
    // A key that cannot be opened leaves type empty, so callers treat a missing extension key like
    // one with an empty default.
    if (registry.OpenKey(HKEY_CLASSES_ROOT, kGridwickExtension, key.Put()) == ERROR_SUCCESS)
        registry.QueryStringValue(key.Get(), "", &type);
    return type;
}

// Deletes a whole tree; true when it is gone afterwards.
bool RemoveTree(CRegistry& registry, HKEY root, const std::string& path)
{
    // DeleteTree's own result is ignored; success means the key is absent afterwards, so a tree
    // that was never there counts as removed.
    registry.DeleteTree(root, path);
    return !registry.KeyExists(root, path);
}

} // namespace

bool RegisterShellFileTypes(CRegistry& registry, const std::string& programPath)
{
    bool ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, kGridwickProgId, kGridwickTypeName);
    // The call comes before "&& ok" so that it runs even after an earlier failure; "ok && ..."
    // would skip it.
    ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, std::string(kGridwickProgId) + "\\shell\\open\\command",
             Quoted(programPath) + " \"%1\"")
        && ok;
    const std::string type = ExtensionType(registry);
    // If ".gwk" already names another type, say "Other.File", nothing is written and ok stays as
    // it was.
    if (type.empty() || type == kGridwickProgId)
        ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, kGridwickExtension, kGridwickProgId) && ok;
    return ok;
}

bool UpdateRegistry(CRegistry& registry, const std::string& programPath)
{
    const std::string clsid = ClsidKey();
    bool ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, clsid, kGridwickTypeName);
    ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, clsid + "\\ProgID", kGridwickProgId) && ok;
    ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, clsid + "\\LocalServer32", Quoted(programPath)) && ok;
    ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, clsid + "\\InprocHandler32", "ole32.dll") && ok;
    ok = SetKeyDefault(registry, HKEY_CLASSES_ROOT, std::string(kGridwickProgId) + "\\CLSID", kGridwickClsid)
        && ok;
    return ok;
}

bool Unregister(CRegistry& registry, const std::string& keyWord, const std::string& appName)
{
    bool ok = true;
    const std::string type = ExtensionType(registry);
    if (type.empty() || type == kGridwickProgId)
        ok = RemoveTree(registry, HKEY_CLASSES_ROOT, kGridwickExtension) && ok;
    ok = RemoveTree(registry, HKEY_CLASSES_ROOT, kGridwickProgId) && ok;
    ok = RemoveTree(registry, HKEY_CLASSES_ROOT, ClsidKey()) && ok;
    // With the defaults the profile key is Software\SAVOKI.\Gridwick below HKEY_CURRENT_USER.
    const std::string makerKey = "Software\\" + keyWord;
    ok = RemoveTree(registry, HKEY_CURRENT_USER, makerKey + "\\" + appName) && ok;

    // The key word's key may hold other applications' keys; it goes only when it holds none.
    CUniqueRegKey key(registry);
    if (registry.OpenKey(HKEY_CURRENT_USER, makerKey, key.Put()) == ERROR_SUCCESS) {
        std::string name;
        // Index 0 answering ERROR_NO_MORE_ITEMS means there is no subkey; values in the key do not
        // keep it.
        const bool empty = registry.EnumKey(key.Get(), 0, &name) == ERROR_NO_MORE_ITEMS;
        // The handle is closed before the delete so that no key of ours stays open on it.
        key.Reset();
        // Whether this delete succeeds does not change the answer.
        if (empty)
            registry.DeleteKey(HKEY_CURRENT_USER, makerKey);
    }
    return ok;
}
