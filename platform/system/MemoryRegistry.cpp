/*
 * Keeps one in-memory tree for each supported root, made of nodes with named children and values,
 * and implements the registry's Do operations on those trees with registry error codes. The test
 * setters create a key through FindOrAdd and set failure flags on its node; DoOpen, DoEnumKey and
 * DoDeleteKey then check those flags. Children live in a std::map, so enumeration follows
 * byte-wise name order and an index is a position in that order. Each successful key deletion is
 * appended to the delete log, and Dump walks both trees depth first.
 */
#include "platform/system/MemoryRegistry.h"

CMemoryRegistry::CMemoryRegistry()
    : m_classesRoot(std::make_unique<CNode>())
    , m_currentUser(std::make_unique<CNode>())
{ }

CMemoryRegistry::~CMemoryRegistry() = default;

// Only HKEY_CLASSES_ROOT and HKEY_CURRENT_USER have trees. Any other handle gives null, which Find
// passes on as a missing key.
CMemoryRegistry::CNode* CMemoryRegistry::Root(HKEY root) const
{
    if (root == HKEY_CLASSES_ROOT)
        return m_classesRoot.get();
    if (root == HKEY_CURRENT_USER)
        return m_currentUser.get();
    return nullptr;
}

// Walks the parts one at a time without creating anything. It answers null as soon as a part is
// missing, so any key below a missing key is missing too.
CMemoryRegistry::CNode* CMemoryRegistry::Find(const CKeyPath& path) const
{
    CNode* node = Root(path.m_hRoot);
    for (const std::string& part : path.m_parts) {
        if (node == nullptr)
            return nullptr;
        auto it = node->m_children.find(part);
        node = it == node->m_children.end() ? nullptr : it->second.get();
    }
    return node;
}

// The path text goes through the base class's Resolve, so the setters accept the same path forms
// as the registry calls. If Resolve does not answer ERROR_SUCCESS, the result is null and the
// setters change nothing. Missing parts are created regardless of any refusal flags.
CMemoryRegistry::CNode* CMemoryRegistry::FindOrAdd(HKEY root, const std::string& path)
{
    CKeyPath key;
    if (Resolve(root, path, &key) != ERROR_SUCCESS)
        return nullptr;
    CNode* node = Root(key.m_hRoot);
    for (const std::string& part : key.m_parts) {
        std::unique_ptr<CNode>& child = node->m_children[part];
        if (!child)
            child = std::make_unique<CNode>();
        node = child.get();
    }
    return node;
}

void CMemoryRegistry::RefuseFullAccess(HKEY root, const std::string& path, bool refuse)
{
    if (CNode* node = FindOrAdd(root, path))
        node->m_bRefuseFullAccess = refuse;
}

void CMemoryRegistry::FailEnumIndices(HKEY root, const std::string& path, std::set<DWORD> indices)
{
    if (CNode* node = FindOrAdd(root, path))
        node->m_failEnumIndices = std::move(indices);
}

void CMemoryRegistry::FailEveryEnumIndex(HKEY root, const std::string& path)
{
    if (CNode* node = FindOrAdd(root, path))
        node->m_bFailEveryEnum = true;
}

void CMemoryRegistry::FailDelete(HKEY root, const std::string& path)
{
    if (CNode* node = FindOrAdd(root, path))
        node->m_bFailDelete = true;
}

LONG CMemoryRegistry::DoOpen(const CKeyPath& path, bool create)
{
    CNode* node = Root(path.m_hRoot);
    for (const std::string& part : path.m_parts) {
        auto it = node->m_children.find(part);
        // Only a missing part needs its parent's full access. An existing child is entered even
        // when its parent refuses access. For example, with A refused, creating A\B fails when B
        // is missing and succeeds when B already exists.
        if (it == node->m_children.end()) {
            // Adding a subkey needs full access to its parent.
            if (!create)
                return ERROR_FILE_NOT_FOUND;
            if (node->m_bRefuseFullAccess)
                return ERROR_ACCESS_DENIED;
            it = node->m_children.emplace(part, std::make_unique<CNode>()).first;
        }
        node = it->second.get();
    }
    // The final key's own refusal is checked whether the key was found or just created.
    return node->m_bRefuseFullAccess ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

bool CMemoryRegistry::DoExists(const CKeyPath& path)
{
    return Find(path) != nullptr;
}

// If the key no longer resolves, the answer is ERROR_KEY_DELETED. A missing value answers
// ERROR_FILE_NOT_FOUND, so callers can tell the two cases apart.
LONG CMemoryRegistry::DoQueryValue(const CKeyPath& path, const std::string& name, CRegValue* value)
{
    CNode* node = Find(path);
    if (node == nullptr)
        return ERROR_KEY_DELETED;
    auto it = node->m_values.find(name);
    if (it == node->m_values.end())
        return ERROR_FILE_NOT_FOUND;
    *value = it->second;
    return ERROR_SUCCESS;
}

LONG CMemoryRegistry::DoSetValue(const CKeyPath& path, const std::string& name, const CRegValue& value)
{
    CNode* node = Find(path);
    if (node == nullptr)
        return ERROR_KEY_DELETED;
    node->m_values[name] = value;
    return ERROR_SUCCESS;
}

LONG CMemoryRegistry::DoDeleteValue(const CKeyPath& path, const std::string& name)
{
    CNode* node = Find(path);
    if (node == nullptr)
        return ERROR_KEY_DELETED;
    return node->m_values.erase(name) != 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG CMemoryRegistry::DoEnumKey(HKEY, const CKeyPath& path, DWORD index, std::string* name)
{
    CNode* node = Find(path);
    if (node == nullptr)
        return ERROR_KEY_DELETED;
    // The failure flags are checked before the range check. That is why FailEveryEnumIndex also
    // fails past the last subkey, and why a failing index leaves the children in place.
    if (node->m_bFailEveryEnum || node->m_failEnumIndices.count(index) != 0)
        return ERROR_MORE_DATA;
    if (index >= node->m_children.size())
        return ERROR_NO_MORE_ITEMS;
    // std::advance walks the map from its start, so index n takes n steps and yields the nth name
    // in sorted order.
    auto it = node->m_children.begin();
    std::advance(it, index);
    *name = it->first;
    return ERROR_SUCCESS;
}

LONG CMemoryRegistry::DoDeleteKey(const CKeyPath& path)
{
    // The path must name a key below a root, with at least one part, because the last part is
    // taken off to find the parent.
    CKeyPath parentPath = path;
    parentPath.m_parts.pop_back();
    CNode* parent = Find(parentPath);
    if (parent == nullptr)
        return ERROR_FILE_NOT_FOUND;
    auto it = parent->m_children.find(path.m_parts.back());
    if (it == parent->m_children.end())
        return ERROR_FILE_NOT_FOUND;
    const CNode& node = *it->second;
    // Only a leaf can be deleted. A key with subkeys, or one flagged to refuse access or fail
    // deletion, answers ERROR_ACCESS_DENIED. A key that is still open is refused only after
    // SetFailDeleteOfOpenKeys(true).
    if (node.m_bRefuseFullAccess || node.m_bFailDelete || !node.m_children.empty()
        || (m_bFailDeleteOfOpenKeys && IsKeyOpen(path)))
        return ERROR_ACCESS_DENIED;
    parent->m_children.erase(it);
    // The entry is logged only after a successful erase, so a failed deletion leaves no log entry.
    m_deleteLog.push_back(path.ToString());
    return ERROR_SUCCESS;
}

// Writes the key's line first, then its values in name order, then recurses into its children, so
// a parent always comes before its subkeys. REG_DWORD values print as numbers and every other type
// prints as its quoted string, e.g. HKEY_CURRENT_USER\A [n]=5.
void CMemoryRegistry::DumpNode(const CNode& node, const std::string& name, std::vector<std::string>* out)
{
    out->push_back(name);
    for (const auto& [valueName, value] : node.m_values)
        out->push_back(name + " [" + valueName + "]="
            + (value.m_dwType == REG_DWORD ? std::to_string(value.m_nValue)
                                           : "\"" + value.m_strValue + "\""));
    for (const auto& [childName, child] : node.m_children)
        DumpNode(*child, name + "\\" + childName, out);
}

std::vector<std::string> CMemoryRegistry::Dump() const
{
    std::vector<std::string> out;
    // The roots themselves get no line; output starts at their children.
    for (const auto& [childName, child] : m_classesRoot->m_children)
        DumpNode(*child, std::string("HKEY_CLASSES_ROOT\\") + childName, &out);
    for (const auto& [childName, child] : m_currentUser->m_children)
        DumpNode(*child, std::string("HKEY_CURRENT_USER\\") + childName, &out);
    return out;
}
