/*
 * Keeps the table of open handles and the argument checks of the registry, and leaves storage to
 * the backend's Do methods. Resolve joins a root, or an open handle's path, with a backslash path
 * into a root-based CKeyPath, and only such checked paths reach the backend. OpenKey and CreateKey
 * register a handle only after DoOpen succeeds. CloseKey erases a handle before calling
 * DoCloseKey. DeleteTree removes a subtree deepest first, using an explicit stack.
 */
#include "platform/system/Registry.h"

namespace {

// Deeper keys are refused, so that no walk over a tree recurses without bound.
constexpr std::size_t kMaxKeyDepth = 512;

// Only these two roots are accepted as a parent without an entry in m_openKeys.
bool IsRoot(HKEY key)
{
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER;
}

} // namespace

const char* RootKeyName(HKEY root)
{
    if (root == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (root == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    return "";
}

CRegistry::~CRegistry() = default;

void CRegistry::DoCloseKey(HKEY) { }

std::string CRegistry::CKeyPath::ToString() const
{
    std::string text = RootKeyName(m_hRoot);
    for (const std::string& part : m_parts)
        text += "\\" + part;
    return text;
}

bool CRegistry::IsValidKeyName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxKeyNameSize || name == "." || name == ".."
        || name == kValuesFileName)
        return false;
    // The refused set is built with an explicit length of 3 so that the NUL belongs to it; a plain
    // literal would end the string before the NUL.
    return name.find_first_of(std::string("\\/\0", 3)) == std::string::npos;
}

const CRegistry::CKeyPath* CRegistry::FindOpenKey(HKEY key) const
{
    auto it = m_openKeys.find(key);
    return it == m_openKeys.end() ? nullptr : &it->second;
}

HKEY CRegistry::AddOpenKey(const CKeyPath& path)
{
    // Handles are numbers counting up from 1, below the roots' values, as pointers.
    HKEY key = nullptr;
    do {
        // Past 0x7FFFFFFF the counter restarts at 1, so a handle is never nullptr and never equals
        // a root's value. Numbers still held by an open handle are skipped, so a wrapped counter
        // gives out no duplicate.
        if (m_nNextKey > 0x7FFFFFFFu)
            m_nNextKey = 1;
        key = reinterpret_cast<HKEY>(m_nNextKey++);
    } while (m_openKeys.count(key) != 0);
    m_openKeys.emplace(key, path);
    return key;
}

bool CRegistry::IsKeyOpen(const CKeyPath& path) const
{
    for (const auto& entry : m_openKeys)
        if (entry.second == path)
            return true;
    return false;
}

// Starts from the root with no parts, or from a copy of the open handle's path, and appends each
// component: HKEY_CURRENT_USER with "A\B" gives parts {"A", "B"}. On failure, result may already
// hold some parts; callers read it only after ERROR_SUCCESS.
LONG CRegistry::Resolve(HKEY parent, const std::string& path, CKeyPath* result) const
{
    if (IsRoot(parent)) {
        result->m_hRoot = parent;
        result->m_parts.clear();
    } else if (const CKeyPath* open = FindOpenKey(parent)) {
        *result = *open;
    } else {
        return ERROR_INVALID_HANDLE;
    }
    if (path.empty())
        return ERROR_SUCCESS;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find('\\', start);
        // Two backslashes in a row, or a trailing backslash, yield an empty component, which fails
        // IsValidKeyName and gives ERROR_BADKEY.
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!IsValidKeyName(part))
            return ERROR_BADKEY;
        result->m_parts.push_back(std::move(part));
        // The depth also counts the parts inherited from an open parent, so 512 parts in total are
        // accepted and the 513th gives ERROR_BADKEY.
        if (result->m_parts.size() > kMaxKeyDepth)
            return ERROR_BADKEY;
        if (end == std::string::npos)
            return ERROR_SUCCESS;
        start = end + 1;
    }
}

LONG CRegistry::OpenKey(HKEY parent, const std::string& path, HKEY* result)
{
    return OpenOrCreateKey(parent, path, false, result);
}

LONG CRegistry::CreateKey(HKEY parent, const std::string& path, HKEY* result)
{
    return OpenOrCreateKey(parent, path, true, result);
}

LONG CRegistry::OpenOrCreateKey(HKEY parent, const std::string& path, bool create, HKEY* result)
{
    // result is cleared before any other check, so every later failure leaves nullptr in it.
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = 0;
    CKeyPath key;
    LONG error = Resolve(parent, path, &key);
    if (error == ERROR_SUCCESS)
        error = DoOpen(key, create);
    if (error == ERROR_SUCCESS)
        *result = AddOpenKey(key);
    return error;
}

LONG CRegistry::CloseKey(HKEY key)
{
    // An unknown or already closed handle fails here without reaching the backend.
    if (m_openKeys.erase(key) == 0)
        return ERROR_INVALID_HANDLE;
    DoCloseKey(key);
    return ERROR_SUCCESS;
}

bool CRegistry::KeyExists(HKEY parent, const std::string& path)
{
    CKeyPath key;
    return Resolve(parent, path, &key) == ERROR_SUCCESS && DoExists(key);
}

LONG CRegistry::QueryValue(HKEY key, const std::string& name, CRegValue* value)
{
    const CKeyPath* path = FindOpenKey(key);
    if (path == nullptr)
        return ERROR_INVALID_HANDLE;
    if (value == nullptr || name.size() > kMaxValueSize)
        return ERROR_INVALID_PARAMETER;
    return DoQueryValue(*path, name, value);
}

LONG CRegistry::QueryIntValue(HKEY key, const std::string& name, std::int32_t* value)
{
    CRegValue stored;
    LONG error = QueryValue(key, name, &stored);
    if (error != ERROR_SUCCESS)
        return error;
    if (stored.m_dwType != REG_DWORD)
        return ERROR_DATATYPE_MISMATCH;
    if (value != nullptr)
        *value = stored.m_nValue;
    return ERROR_SUCCESS;
}

LONG CRegistry::QueryStringValue(HKEY key, const std::string& name, std::string* value)
{
    CRegValue stored;
    LONG error = QueryValue(key, name, &stored);
    if (error != ERROR_SUCCESS)
        return error;
    if (stored.m_dwType != REG_SZ)
        return ERROR_DATATYPE_MISMATCH;
    if (value != nullptr)
        *value = std::move(stored.m_strValue);
    return ERROR_SUCCESS;
}

LONG CRegistry::SetValue(HKEY key, const std::string& name, const CRegValue& value)
{
    const CKeyPath* path = FindOpenKey(key);
    if (path == nullptr)
        return ERROR_INVALID_HANDLE;
    if (name.size() > kMaxValueSize || (value.m_dwType != REG_SZ && value.m_dwType != REG_DWORD))
        return ERROR_INVALID_PARAMETER;
    CRegValue stored;
    stored.m_dwType = value.m_dwType;
    // Only the field of the chosen type is copied, so the backend receives the other field at its
    // default: a REG_DWORD value carrying a stray string is stored with an empty one.
    if (value.m_dwType == REG_DWORD) {
        stored.m_nValue = value.m_nValue;
    } else {
        if (value.m_strValue.size() > kMaxValueSize)
            return ERROR_INVALID_PARAMETER;
        stored.m_strValue = value.m_strValue;
    }
    return DoSetValue(*path, name, stored);
}

LONG CRegistry::SetIntValue(HKEY key, const std::string& name, std::int32_t value)
{
    CRegValue stored;
    stored.m_dwType = REG_DWORD;
    stored.m_nValue = value;
    return SetValue(key, name, stored);
}

LONG CRegistry::SetStringValue(HKEY key, const std::string& name, const std::string& value)
{
    CRegValue stored;
    stored.m_dwType = REG_SZ;
    stored.m_strValue = value;
    return SetValue(key, name, stored);
}

LONG CRegistry::DeleteValue(HKEY key, const std::string& name)
{
    const CKeyPath* path = FindOpenKey(key);
    if (path == nullptr)
        return ERROR_INVALID_HANDLE;
    if (name.size() > kMaxValueSize)
        return ERROR_INVALID_PARAMETER;
    return DoDeleteValue(*path, name);
}

LONG CRegistry::EnumKey(HKEY key, DWORD index, std::string* name)
{
    const CKeyPath* path = FindOpenKey(key);
    if (path == nullptr)
        return ERROR_INVALID_HANDLE;
    if (name == nullptr)
        return ERROR_INVALID_PARAMETER;
    name->clear();
    return DoEnumKey(key, *path, index, name);
}

LONG CRegistry::DeleteKey(HKEY parent, const std::string& path)
{
    CKeyPath key;
    LONG error = Resolve(parent, path, &key);
    if (error != ERROR_SUCCESS)
        return error;
    // This check comes after Resolve, so a bad handle or path reports its own error first. An
    // empty path would name the parent itself, either a root or the open key.
    if (path.empty())
        return ERROR_INVALID_PARAMETER;
    return DoDeleteKey(key);
}

LONG CRegistry::ListSubKeys(const CKeyPath& path, std::vector<std::string>* names)
{
    // A private handle lets DoEnumKey keep state between indexes. It is closed on every path once
    // it has been added, and ERROR_NO_MORE_ITEMS ends the loop as success.
    LONG error = DoOpen(path, false);
    if (error != ERROR_SUCCESS)
        return error;
    const HKEY key = AddOpenKey(path);
    for (DWORD index = 0;; ++index) {
        std::string name;
        error = DoEnumKey(key, path, index, &name);
        if (error != ERROR_SUCCESS)
            break;
        names->push_back(std::move(name));
    }
    CloseKey(key);
    return error == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : error;
}

// Take A holding B and C, with B holding D. The stack grows to A, B, D; D is deleted and popped,
// then B; then C is pushed and deleted, and A goes last.
LONG CRegistry::DeleteTree(HKEY parent, const std::string& path)
{
    CKeyPath key;
    LONG error = Resolve(parent, path, &key);
    if (error != ERROR_SUCCESS)
        return error;
    if (path.empty())
        return ERROR_INVALID_PARAMETER;

    // Each key's subkeys are listed once, before any of them is deleted; a key goes when all of
    // its subkeys have gone. The depth is bounded by the path check.
    struct CFrame {
        CKeyPath m_path;
        std::vector<std::string> m_children;
        std::size_t m_nNext = 0;
    };
    std::vector<CFrame> stack(1);
    stack.back().m_path = key;
    error = ListSubKeys(key, &stack.back().m_children);
    while (error == ERROR_SUCCESS && !stack.empty()) {
        // top is not used after the push_back below, which may move the frames.
        CFrame& top = stack.back();
        if (top.m_nNext == top.m_children.size()) {
            error = DoDeleteKey(top.m_path);
            stack.pop_back();
            continue;
        }
        // A key at the depth limit that still has subkeys stops the walk, and keys already deleted
        // stay deleted.
        if (top.m_path.m_parts.size() >= kMaxKeyDepth)
            return ERROR_BADKEY;
        CFrame child;
        child.m_path = top.m_path;
        child.m_path.m_parts.push_back(top.m_children[top.m_nNext++]);
        error = ListSubKeys(child.m_path, &child.m_children);
        stack.push_back(std::move(child));
    }
    return error;
}
