/*
 * Exercises a registry interface that mimics the Windows one over two backends: an in-memory
 * registry and one that keeps each key as a folder holding a ".values" file. The typed tests run
 * one set of behaviour checks against both backends through the base CRegistry reference. Then
 * come failures injected into the memory backend only, checks of the folder backend's files,
 * links, pipes and mounts, and the application object's profile functions, which read and write
 * through an installed registry. Each test builds its own registry in memory or in a fresh
 * temporary folder, so no state passes between tests.
 */
#include "platform/framework/CWinApp.h"
#include "platform/posix/FolderRegistry.h"
#include "platform/system/MemoryRegistry.h"
#include "platform/system/Registry.h"
#include "platform/system/SystemServices.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedMount.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that bytes such as "\r" come back exactly as stored, for byte-for-byte
// comparison.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates or truncates the file and writes the text unchanged; tests use it to plant files the
// registry did not write.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Creates a key and closes it again.
void MakeKey(CRegistry& registry, HKEY root, const std::string& path)
{
    // ASSERT_EQ inside a void helper returns only from the helper, so the calling test keeps
    // running after a failed create and fails later on its own checks.
    HKEY key = 0;
    ASSERT_EQ(registry.CreateKey(root, path, &key), ERROR_SUCCESS) << path;
    // Closing here leaves the open-key count as it was, which the tests that check GetOpenKeyCount
    // rely on.
    registry.CloseKey(key);
}

// Every subkey name of a key, by index until the end.
std::vector<std::string> SubKeys(CRegistry& registry, HKEY root, const std::string& path)
{
    std::vector<std::string> names;
    HKEY key = 0;
    // A key that cannot be opened gives an empty list, so callers cannot tell a missing key from
    // one without subkeys.
    if (registry.OpenKey(root, path, &key) != ERROR_SUCCESS)
        return names;
    std::string name;
    // Any result other than ERROR_SUCCESS ends the list, not just ERROR_NO_MORE_ITEMS, so a
    // failing index cuts the list short at that point.
    for (DWORD index = 0; registry.EnumKey(key, index, &name) == ERROR_SUCCESS; ++index)
        names.push_back(name);
    registry.CloseKey(key);
    return names;
}

// Both backends behave alike in everything the programs rely on.
struct CMemoryBackend {
    CMemoryRegistry m_registry;
};

struct CFolderBackend {
    // Declared before the registry, so the temporary folder exists before the registry is built on
    // a path inside it and is removed only after the registry is gone; the "registry" subfolder
    // itself is not created here.
    CTempDir m_folder{"gw_registry"};
    CFolderRegistry m_registry{(m_folder.Path() / "registry").string()};
};

// Reg() hands out the base class, so the typed tests can use only what both backends share.
template <typename Backend> class RegistryBehaviour : public ::testing::Test {
protected:
    Backend m_backend;
    CRegistry& Reg() { return m_backend.m_registry; }
};

using Backends = ::testing::Types<CMemoryBackend, CFolderBackend>;
// Each TYPED_TEST below runs once per backend, each time with a freshly built fixture.
TYPED_TEST_SUITE(RegistryBehaviour, Backends);

TYPED_TEST(RegistryBehaviour, CreatedKeysExistAndMissingOnesAreNotFound)
{
    CRegistry& reg = this->Reg();
    HKEY key = 0;
    EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "Software"));

    // Creating a deep path makes every missing key above it, as the next two checks show.
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick", &key), ERROR_SUCCESS);
    EXPECT_NE(key, nullptr);
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software"));
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\SAVOKI."));
    // An empty relative path names the key behind the handle itself.
    EXPECT_TRUE(reg.KeyExists(key, ""));
    // Each root is a separate tree: a key made under HKEY_CURRENT_USER does not appear under
    // HKEY_CLASSES_ROOT.
    EXPECT_FALSE(reg.KeyExists(HKEY_CLASSES_ROOT, "Software"));

    // A path below an open key.
    HKEY child = 0;
    // An open key serves as the root of a relative path, just as a predefined root does.
    ASSERT_EQ(reg.CreateKey(key, "Config", &child), ERROR_SUCCESS);
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config"));
    EXPECT_EQ(reg.CloseKey(child), ERROR_SUCCESS);
    EXPECT_EQ(reg.CloseKey(key), ERROR_SUCCESS);
    // A second close of the same handle is reported as ERROR_INVALID_HANDLE rather than ignored.
    EXPECT_EQ(reg.CloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(reg.GetOpenKeyCount(), 0u);
    // A closed handle is refused as a root as well, not only when closed again.
    EXPECT_EQ(reg.OpenKey(key, "Config", &child), ERROR_INVALID_HANDLE);
}

TYPED_TEST(RegistryBehaviour, MalformedKeyPathsAreRefused)
{
    CRegistry& reg = this->Reg();
    // The refused paths cover empty segments (doubled, trailing or leading separators), "." and
    // "..", the name ".values" at any depth, a forward slash, an embedded NUL and a 256-character
    // name.
    const std::string kNames[] = {
        "a\\\\b",
        "a\\",
        "\\a",
        ".",
        "..",
        "a\\..\\b",
        ".values",
        "a/b",
        "x\\.values",
        std::string("a\0b", 3),
        std::string(256, 'k'),
    };
    for (const std::string& path : kNames) {
        HKEY key = 0;
        EXPECT_EQ(reg.CreateKey(HKEY_CURRENT_USER, path, &key), ERROR_BADKEY) << path;
        EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, path, &key), ERROR_BADKEY) << path;
        EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, path)) << path;
        EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, path), ERROR_BADKEY) << path;
    }
    // None of the refused calls created anything, not even a valid prefix such as "a" or "x".
    EXPECT_TRUE(SubKeys(reg, HKEY_CURRENT_USER, "").empty());

    // The longest name, and names that only look odd, are keys like any other.
    for (const std::string& name : {std::string(255, 'k'), std::string("...")}) {
        HKEY key = 0;
        EXPECT_EQ(reg.CreateKey(HKEY_CURRENT_USER, name, &key), ERROR_SUCCESS);
        reg.CloseKey(key);
    }
}

TYPED_TEST(RegistryBehaviour, ValuesRoundTripWithAnyBytes)
{
    CRegistry& reg = this->Reg();
    HKEY key = 0;
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "Software\\Test", &key), ERROR_SUCCESS);

    // The explicit length of 20 keeps the NUL and the bytes after it; the text mixes spaces, "%",
    // line breaks, "=" and backslashes, which a line-based values file has to carry without
    // confusion.
    const std::string kOdd = std::string("a b%20\n\r\t=\\/\0\xff\x82\xa0 end", 20);
    struct Case {
        std::string name;
        CRegValue value;
    };
    // A CRegValue holds a type, a number used by REG_DWORD and a text used by REG_SZ; the empty
    // name is the key's default value, and odd bytes are tried in names as well as in data.
    const Case kCases[] = {
        {"", {REG_SZ, 0, "Gridwick Document"}},
        {"DevMinPitW", {REG_DWORD, 0, ""}},
        {"Min", {REG_DWORD, INT32_MIN, ""}},
        {"Max", {REG_DWORD, INT32_MAX, ""}},
        {"Empty", {REG_SZ, 0, ""}},
        {kOdd, {REG_SZ, 0, kOdd}},
        {"ｼｽﾃﾑ", {REG_SZ, 0, "最近使ったﾌｧｲﾙ"}},
    };
    for (const Case& c : kCases)
        ASSERT_EQ(reg.SetValue(key, c.name, c.value), ERROR_SUCCESS);
    // Read back through a second handle.
    HKEY again = 0;
    ASSERT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Test", &again), ERROR_SUCCESS);
    for (const Case& c : kCases) {
        CRegValue read;
        EXPECT_EQ(reg.QueryValue(again, c.name, &read), ERROR_SUCCESS);
        EXPECT_EQ(read, c.value) << c.name;
    }

    // Overwriting changes the type too; a query of the other type fails.
    ASSERT_EQ(reg.SetIntValue(key, "", -7), ERROR_SUCCESS);
    std::int32_t number = 0;
    std::string text = "unchanged";
    EXPECT_EQ(reg.QueryIntValue(again, "", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, -7);
    EXPECT_EQ(reg.QueryStringValue(again, "", &text), ERROR_DATATYPE_MISMATCH);
    EXPECT_EQ(text, "unchanged");

    EXPECT_EQ(reg.QueryIntValue(again, "Missing", &number), ERROR_FILE_NOT_FOUND);
    // Deleting one value leaves the others in place; deleting it again reports
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(reg.DeleteValue(key, "Max"), ERROR_SUCCESS);
    EXPECT_EQ(reg.QueryIntValue(again, "Max", &number), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.DeleteValue(key, "Max"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.QueryIntValue(again, "Min", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, INT32_MIN);
    reg.CloseKey(key);
    reg.CloseKey(again);
}

TYPED_TEST(RegistryBehaviour, ValuesAreCappedAt64KiB)
{
    CRegistry& reg = this->Reg();
    HKEY key = 0;
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "Big", &key), ERROR_SUCCESS);
    // A value of exactly kMaxValueSize bytes is accepted, while one byte more is refused with
    // ERROR_INVALID_PARAMETER.
    const std::string full(CRegistry::kMaxValueSize, '\x01');
    const std::string over(CRegistry::kMaxValueSize + 1, 'x');
    EXPECT_EQ(reg.SetStringValue(key, "full", full), ERROR_SUCCESS);
    EXPECT_EQ(reg.SetStringValue(key, "over", over), ERROR_INVALID_PARAMETER);
    // The same limit applies to value names, not only to data.
    EXPECT_EQ(reg.SetIntValue(key, over, 1), ERROR_INVALID_PARAMETER);
    std::string read;
    EXPECT_EQ(reg.QueryStringValue(key, "full", &read), ERROR_SUCCESS);
    EXPECT_EQ(read, full);
    // A refused write stores nothing under that name.
    EXPECT_EQ(reg.QueryStringValue(key, "over", &read), ERROR_FILE_NOT_FOUND);
    reg.CloseKey(key);
}

TYPED_TEST(RegistryBehaviour, EmptyNamesAndEmptyStringsAreValuesLikeAnyOther)
{
    CRegistry& reg = this->Reg();
    struct Case {
        const char* key;
        std::string name;
        CRegValue value;
    };
    // Each on a key of its own, so that no other value keeps the key's values file alive.
    const Case kCases[] = {
        {"EmptyDefault", "", {REG_SZ, 0, ""}},
        {"ZeroDefault", "", {REG_DWORD, 0, ""}},
        {"EmptyNamed", "n", {REG_SZ, 0, ""}},
        {"TextDefault", "", {REG_SZ, 0, "x"}},
    };
    for (const Case& c : kCases) {
        HKEY key = 0;
        ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, c.key, &key), ERROR_SUCCESS);
        ASSERT_EQ(reg.SetValue(key, c.name, c.value), ERROR_SUCCESS) << c.key;
        // Closing and reopening makes the read come from what was stored, not from anything held
        // by the writing handle.
        reg.CloseKey(key);
        ASSERT_EQ(reg.OpenKey(HKEY_CURRENT_USER, c.key, &key), ERROR_SUCCESS);
        CRegValue read;
        // Prefilled so that a query which left the text field alone would fail the comparison: a
        // query must clear it even for a number or an empty string.
        read.m_strValue = "stale";
        EXPECT_EQ(reg.QueryValue(key, c.name, &read), ERROR_SUCCESS) << c.key;
        EXPECT_EQ(read, c.value) << c.key;
        EXPECT_EQ(reg.DeleteValue(key, c.name), ERROR_SUCCESS) << c.key;
        // After the key's only value is deleted, the query reports it missing rather than failing
        // in some other way.
        EXPECT_EQ(reg.QueryValue(key, c.name, &read), ERROR_FILE_NOT_FOUND) << c.key;
        reg.CloseKey(key);
    }
}

TYPED_TEST(RegistryBehaviour, SubkeysEnumerateInByteOrderAndStayStable)
{
    CRegistry& reg = this->Reg();
    for (const char* name : {"b", "a", "C", "aa", "\xe7\xb5\x82", "_"})
        MakeKey(reg, HKEY_CLASSES_ROOT, std::string("Root\\") + name);
    // The deeper key lies below "a" and must not appear in Root's own list.
    MakeKey(reg, HKEY_CLASSES_ROOT, "Root\\a\\deeper");
    HKEY key = 0;
    ASSERT_EQ(reg.OpenKey(HKEY_CLASSES_ROOT, "Root", &key), ERROR_SUCCESS);
    // Values are no subkeys.
    ASSERT_EQ(reg.SetStringValue(key, "", "x"), ERROR_SUCCESS);

    // Plain byte order, not case-blind and not locale-aware: "C" (0x43) < "_" (0x5f) < "a" (0x61)
    // < "aa" < "b" < the multibyte name, whose first byte 0xe7 is above every ASCII byte.
    const std::vector<std::string> expected = {"C", "_", "a", "aa", "b", "\xe7\xb5\x82"};
    EXPECT_EQ(SubKeys(reg, HKEY_CLASSES_ROOT, "Root"), expected);
    // A second run gives the same order, so enumeration does not depend on earlier calls.
    EXPECT_EQ(SubKeys(reg, HKEY_CLASSES_ROOT, "Root"), expected);
    std::string name = "stale";
    // Index 6 equals the number of subkeys, so it is the first index past the end.
    EXPECT_EQ(reg.EnumKey(key, 6, &name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(reg.EnumKey(key, 1000, &name), ERROR_NO_MORE_ITEMS);
    // A made-up handle value is refused with ERROR_INVALID_HANDLE rather than treated as a key.
    EXPECT_EQ(reg.EnumKey(reinterpret_cast<HKEY>(std::uintptr_t{12345}), 0, &name), ERROR_INVALID_HANDLE);
    reg.CloseKey(key);
}

TYPED_TEST(RegistryBehaviour, AnOpenEnumerationSeesKeysAddedAndRemovedMeanwhile)
{
    CRegistry& reg = this->Reg();
    for (const char* name : {"b", "d"})
        MakeKey(reg, HKEY_CURRENT_USER, std::string("K\\") + name);
    HKEY key = 0;
    ASSERT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    // Each call enumerates afresh through the one handle opened above, so the results show what
    // EnumKey sees now, not a snapshot taken when the key was opened.
    auto list = [&] {
        std::vector<std::string> names;
        std::string name;
        for (DWORD index = 0; reg.EnumKey(key, index, &name) == ERROR_SUCCESS; ++index)
            names.push_back(name);
        return names;
    };
    EXPECT_EQ(list(), (std::vector<std::string>{"b", "d"}));
    MakeKey(reg, HKEY_CURRENT_USER, "K\\a");
    EXPECT_EQ(list(), (std::vector<std::string>{"a", "b", "d"}));
    // A relative delete through the open handle; then "c" fills the gap, so index 1 now yields
    // "c".
    ASSERT_EQ(reg.DeleteKey(key, "b"), ERROR_SUCCESS);
    MakeKey(reg, HKEY_CURRENT_USER, "K\\c");
    EXPECT_EQ(list(), (std::vector<std::string>{"a", "c", "d"}));
    // The key itself deleted and created again under the open handle.
    ASSERT_EQ(reg.DeleteTree(HKEY_CURRENT_USER, "K"), ERROR_SUCCESS);
    MakeKey(reg, HKEY_CURRENT_USER, "K\\z");
    // The old handle lists the new key's subkeys, so it is resolved by path on each call rather
    // than tied to the deleted key.
    EXPECT_EQ(list(), std::vector<std::string>{"z"});
    reg.CloseKey(key);
}

TYPED_TEST(RegistryBehaviour, DeletingAKeyWithSubkeysFailsAndLosesNothing)
{
    CRegistry& reg = this->Reg();
    HKEY key = 0;
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "Software\\Maker", &key), ERROR_SUCCESS);
    ASSERT_EQ(reg.SetIntValue(key, "kept", 42), ERROR_SUCCESS);
    MakeKey(reg, HKEY_CURRENT_USER, "Software\\Maker\\Other");

    // A key with subkeys is refused with ERROR_ACCESS_DENIED, and neither the subkey nor the key's
    // values are harmed.
    EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, "Software\\Maker"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Maker\\Other"));
    std::int32_t value = 0;
    EXPECT_EQ(reg.QueryIntValue(key, "kept", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 42);

    EXPECT_EQ(reg.DeleteKey(key, "Other"), ERROR_SUCCESS);
    EXPECT_EQ(reg.DeleteKey(key, "Other"), ERROR_FILE_NOT_FOUND);
    // An empty subkey name is refused with ERROR_INVALID_PARAMETER, so a key cannot delete itself
    // through its own handle.
    EXPECT_EQ(reg.DeleteKey(key, ""), ERROR_INVALID_PARAMETER);
    // The key goes with its values, also while a handle to it is still open.
    EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, "Software\\Maker"), ERROR_SUCCESS);
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Maker"));
    // After the delete the still-open handle fails for reads and writes; only the failure, not its
    // exact code, is fixed here.
    EXPECT_NE(reg.QueryIntValue(key, "kept", &value), ERROR_SUCCESS);
    EXPECT_NE(reg.SetIntValue(key, "kept", 1), ERROR_SUCCESS);
    // The failed write through the stale handle did not bring the key back.
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Maker"));
    reg.CloseKey(key);

    // Created again, it starts empty.
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "Software\\Maker", &key), ERROR_SUCCESS);
    // Values of the deleted key do not return with the new key.
    EXPECT_EQ(reg.QueryIntValue(key, "kept", &value), ERROR_FILE_NOT_FOUND);
    reg.CloseKey(key);
}

TYPED_TEST(RegistryBehaviour, DeleteTreeRemovesEverythingBelow)
{
    CRegistry& reg = this->Reg();
    for (const char* path : {"Top\\a\\b\\c", "Top\\a\\d", "Top\\e", "Keep"})
        MakeKey(reg, HKEY_CLASSES_ROOT, path);
    HKEY key = 0;
    ASSERT_EQ(reg.OpenKey(HKEY_CLASSES_ROOT, "Top\\a\\b", &key), ERROR_SUCCESS);
    ASSERT_EQ(reg.SetStringValue(key, "v", "w"), ERROR_SUCCESS);
    reg.CloseKey(key);

    // DeleteTree removes the whole subtree, including the value under Top\a\b, while the sibling
    // Keep survives.
    EXPECT_EQ(reg.DeleteTree(HKEY_CLASSES_ROOT, "Top"), ERROR_SUCCESS);
    EXPECT_FALSE(reg.KeyExists(HKEY_CLASSES_ROOT, "Top"));
    EXPECT_EQ(SubKeys(reg, HKEY_CLASSES_ROOT, ""), std::vector<std::string>{"Keep"});
    // A second DeleteTree finds nothing and reports ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(reg.DeleteTree(HKEY_CLASSES_ROOT, "Top"), ERROR_FILE_NOT_FOUND);
}

// Failures on demand, which the folder backend cannot be made to show when tests run as root.
TEST(MemoryRegistry, FailsOnDemand)
{
    CMemoryRegistry reg;
    for (const char* path : {"K\\a", "K\\b", "K\\c", "K\\Locked\\inner"})
        MakeKey(reg, HKEY_CURRENT_USER, path);
    reg.RefuseFullAccess(HKEY_CURRENT_USER, "K\\Locked");
    // K's subkeys in byte order are "Locked", "a", "b", "c", since "L" (0x4c) sorts before "a"; so
    // index 1, the one made to fail, is "a".
    reg.FailEnumIndices(HKEY_CURRENT_USER, "K", {1});
    reg.FailDelete(HKEY_CURRENT_USER, "K\\c");

    HKEY key = 0;
    EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "K\\Locked", &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "K\\Locked\\new", &key), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "K\\Locked"));
    EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "K\\Locked\\inner", &key), ERROR_SUCCESS);
    reg.CloseKey(key);
    EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, "K\\Locked\\inner"), ERROR_SUCCESS);
    // Even when empty, the locked key cannot be deleted.
    EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, "K\\Locked"), ERROR_ACCESS_DENIED);

    // Index 1 fails; the keys at the other indices are unchanged.
    ASSERT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    std::string name;
    EXPECT_EQ(reg.EnumKey(key, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "Locked");
    // The failing index yields ERROR_MORE_DATA, while indices 0 and 2 still give "Locked" and "b".
    EXPECT_EQ(reg.EnumKey(key, 1, &name), ERROR_MORE_DATA);
    EXPECT_EQ(reg.EnumKey(key, 2, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "b");
    reg.CloseKey(key);

    EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, "K\\c"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, "K\\b"), ERROR_SUCCESS);
    // The log records only the deletes that succeeded, in order, each with its root spelled out;
    // the refused delete of K\c is absent.
    EXPECT_EQ(reg.GetDeleteLog(),
        (std::vector<std::string>{"HKEY_CURRENT_USER\\K\\Locked\\inner", "HKEY_CURRENT_USER\\K\\b"}));

    reg.FailEveryEnumIndex(HKEY_CURRENT_USER, "K");
    ASSERT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    EXPECT_EQ(reg.EnumKey(key, 0, &name), ERROR_MORE_DATA);
    // With every index failing, even an index past the end gives ERROR_MORE_DATA instead of
    // ERROR_NO_MORE_ITEMS, so a loop like SubKeys stops at index 0.
    EXPECT_EQ(reg.EnumKey(key, 99, &name), ERROR_MORE_DATA);
    reg.CloseKey(key);
}

// The folder backend's own promises, in a temporary folder.
class FolderRegistry : public ::testing::Test {
protected:
    // Members are built in declaration order, so the temporary folder and the root path exist
    // before the registry is made on them.
    CTempDir m_folder{"gw_registry"};
    fs::path m_root = m_folder.Path() / "registry";
    CFolderRegistry m_reg{m_root.string()};
    // Maps a key path, written with "/" rather than "\\", to its folder under the
    // HKEY_CURRENT_USER folder of the root.
    fs::path KeyFolder(const std::string& relative) const { return m_root / "HKEY_CURRENT_USER" / relative; }
};

TEST_F(FolderRegistry, KeepsOneFolderPerKeyAndCreatesTheRootOnFirstWrite)
{
    HKEY key = 0;
    EXPECT_EQ(m_reg.OpenKey(HKEY_CURRENT_USER, "Software", &key), ERROR_FILE_NOT_FOUND);
    // A failed open creates nothing, not even the root folder; only a write makes it.
    EXPECT_FALSE(fs::exists(m_root));

    ASSERT_EQ(m_reg.CreateKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config", &key), ERROR_SUCCESS);
    ASSERT_EQ(m_reg.SetIntValue(key, "DevMinPitW", 500), ERROR_SUCCESS);
    m_reg.CloseKey(key);
    // Each path segment is one folder below a folder named after the root key.
    const fs::path folder = KeyFolder("Software/SAVOKI./Gridwick/Config");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_regular_file(folder / ".values"));
    // Only the values file: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The root itself may be reached through a link.
    fs::create_directory_symlink(m_root, m_folder.Path() / "linked");
    CFolderRegistry linked((m_folder.Path() / "linked").string());
    ASSERT_EQ(linked.OpenKey(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config", &key), ERROR_SUCCESS);
    std::int32_t value = 0;
    EXPECT_EQ(linked.QueryIntValue(key, "DevMinPitW", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 500);
    linked.CloseKey(key);

    EXPECT_EQ(m_reg.DeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    // DeleteTree removes the folders themselves, not only the registry's view of them.
    EXPECT_FALSE(fs::exists(KeyFolder("Software")));
}

TEST_F(FolderRegistry, ReplacesTheValuesFileAsAWhole)
{
    HKEY key = 0;
    ASSERT_EQ(m_reg.CreateKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    ASSERT_EQ(m_reg.SetStringValue(key, "a", "old"), ERROR_SUCCESS);
    const fs::path values = KeyFolder("K/.values");
    const std::string before = ReadFile(values);
    // A second name for the old file keeps the old contents when the new file is renamed in.
    fs::create_hard_link(values, m_folder.Path() / "old.values");
    ASSERT_EQ(m_reg.SetStringValue(key, "a", "new"), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(m_folder.Path() / "old.values"), before);
    EXPECT_NE(ReadFile(values), before);
    std::string read;
    EXPECT_EQ(m_reg.QueryStringValue(key, "a", &read), ERROR_SUCCESS);
    EXPECT_EQ(read, "new");
    m_reg.CloseKey(key);
}

// Start-up sets its registration again at every start: a value stored as it stands is not
// written again, while one of another type or text is.
TEST_F(FolderRegistry, SettingAValueToWhatItHoldsWritesNothing)
{
    HKEY key = 0;
    ASSERT_EQ(m_reg.CreateKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    ASSERT_EQ(m_reg.SetStringValue(key, "a", "1"), ERROR_SUCCESS);
    const fs::path values = KeyFolder("K/.values");
    const fs::path seen = m_folder.Path() / "seen.values";
    // "seen" and ".values" name the same file until a write replaces ".values" with a new one.
    fs::create_hard_link(values, seen);
    ASSERT_EQ(m_reg.SetStringValue(key, "a", "1"), ERROR_SUCCESS);
    // Still the same file, so setting the text it already holds wrote nothing.
    EXPECT_TRUE(fs::equivalent(values, seen));
    ASSERT_EQ(m_reg.SetIntValue(key, "a", 1), ERROR_SUCCESS);
    // The same "1" as a number is a different value, so the file was replaced.
    EXPECT_FALSE(fs::equivalent(values, seen));
    std::int32_t number = 0;
    EXPECT_EQ(m_reg.QueryIntValue(key, "a", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 1);
    m_reg.CloseKey(key);
}

TEST_F(FolderRegistry, IgnoresBadLinesOfAHandEditedValuesFile)
{
    HKEY key = 0;
    ASSERT_EQ(m_reg.CreateKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    // The copied file supplies most good and bad lines; the two appended below add a value over
    // the size limit and a last line without a line break.
    fs::copy_file(fs::path(GW_TEST_DATA_DIR) / "registry" / "bad_lines.values", KeyFolder("K/.values"));
    const std::string tooLong(CRegistry::kMaxValueSize + 1, 'x');
    {
        std::ofstream out(KeyFolder("K/.values"), std::ios::app | std::ios::binary);
        // Lines take the form type, name, text, as in "s name text"; this one's text is one byte
        // over kMaxValueSize.
        out << "s long " << tooLong << "\n";
        out << "s cut-short no-line-break";
    }
    struct Expected {
        const char* name;
        CRegValue value;
    };
    const Expected kGood[] = {
        {"", {REG_SZ, 0, "Gridwick Document"}},
        {"DevMinPitW", {REG_DWORD, 500, ""}},
        {"Negative", {REG_DWORD, -12, ""}},
        {"with blank", {REG_SZ, 0, "a%b\n"}},
        {"Twice", {REG_DWORD, 2, ""}},
    };
    for (const Expected& good : kGood) {
        CRegValue read;
        EXPECT_EQ(m_reg.QueryValue(key, good.name, &read), ERROR_SUCCESS) << good.name;
        EXPECT_EQ(read, good.value) << good.name;
    }
    // Each bad line is dropped on its own: the good values above still read, and none of these
    // names is found.
    for (const char* bad : {"NotANumber", "Overflow", "Unknown", "BadEscape", "ShortEscape", "Extra", "long",
             "cut-short", "Blank", "CrLf", "lower"}) {
        CRegValue read;
        EXPECT_EQ(m_reg.QueryValue(key, bad, &read), ERROR_FILE_NOT_FOUND) << bad;
    }
    m_reg.CloseKey(key);
}

TEST_F(FolderRegistry, NeverFollowsALinkBelowTheRoot)
{
    // Outside the registry: a folder that looks like a key and a file that looks like values.
    const fs::path outside = m_folder.Path() / "outside";
    fs::create_directories(outside / "inner");
    WriteFile(outside / ".values", "s secret yes\n");
    WriteFile(outside / "target.txt", "s secret yes\n");

    HKEY key = 0;
    ASSERT_EQ(m_reg.CreateKey(HKEY_CURRENT_USER, "Software", &key), ERROR_SUCCESS);
    // A link placed where a subkey would be, pointing at a folder outside the root that holds its
    // own ".values" and subfolder.
    fs::create_directory_symlink(outside, KeyFolder("Software/Link"));
    // And a link standing in for Software's own values file.
    fs::create_symlink(outside / "target.txt", KeyFolder("Software/.values"));

    EXPECT_FALSE(m_reg.KeyExists(HKEY_CURRENT_USER, "Software\\Link"));
    EXPECT_FALSE(m_reg.KeyExists(HKEY_CURRENT_USER, "Software\\Link\\inner"));
    HKEY other = 0;
    EXPECT_EQ(m_reg.OpenKey(HKEY_CURRENT_USER, "Software\\Link", &other), ERROR_FILE_NOT_FOUND);
    // Creating through the linked folder fails, so nothing is written outside the root.
    EXPECT_NE(m_reg.CreateKey(HKEY_CURRENT_USER, "Software\\Link\\inner\\new", &other), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(m_reg, HKEY_CURRENT_USER, "Software").empty());

    // The linked values file is not read, and writing replaces the link, not its target.
    std::string read;
    EXPECT_EQ(m_reg.QueryStringValue(key, "secret", &read), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(m_reg.SetStringValue(key, "mine", "1"), ERROR_SUCCESS);
    // The write replaced the link with a regular file instead of writing through it into the
    // target.
    EXPECT_FALSE(fs::is_symlink(KeyFolder("Software/.values")));
    m_reg.CloseKey(key);

    // Deleting the key removes the link as a link.
    EXPECT_EQ(m_reg.DeleteKey(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    // symlink_status looks at the link itself, so a dangling link would still count as existing;
    // the link is gone entirely.
    EXPECT_FALSE(fs::exists(fs::symlink_status(KeyFolder("Software"))));
    // Deleting the key removed only the link: the target file, the outside values file and the
    // outside folder are unchanged.
    EXPECT_EQ(ReadFile(outside / "target.txt"), "s secret yes\n");
    EXPECT_EQ(ReadFile(outside / ".values"), "s secret yes\n");
    EXPECT_TRUE(fs::is_directory(outside / "inner"));
}

TEST_F(FolderRegistry, ReadsOnlyARegularValuesFile)
{
    HKEY key = 0;
    ASSERT_EQ(m_reg.CreateKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    // A pipe in place of the values file must neither hang the read nor count as values.
    ASSERT_EQ(::mkfifo(KeyFolder("K/.values").c_str(), 0600), 0);
    std::string read;
    EXPECT_EQ(m_reg.QueryStringValue(key, "a", &read), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(m_reg.SetStringValue(key, "a", "b"), ERROR_SUCCESS);
    // The write replaced the pipe with a regular file.
    EXPECT_TRUE(fs::is_regular_file(KeyFolder("K/.values")));
    // A plain file where a key would be is not a key.
    WriteFile(KeyFolder("K/file"), "x");
    EXPECT_FALSE(m_reg.KeyExists(HKEY_CURRENT_USER, "K\\file"));
    EXPECT_TRUE(SubKeys(m_reg, HKEY_CURRENT_USER, "K").empty());
    m_reg.CloseKey(key);
    // A plain file in a key's folder does not stop the delete, which removes the folder with it.
    EXPECT_EQ(m_reg.DeleteKey(HKEY_CURRENT_USER, "K"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(KeyFolder("K")));
}

TEST_F(FolderRegistry, ADeleteThatFailsKeepsTheKeyWithItsValues)
{
    HKEY key = 0;
    ASSERT_EQ(m_reg.CreateKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    ASSERT_EQ(m_reg.SetStringValue(key, "", "kept"), ERROR_SUCCESS);
    m_reg.CloseKey(key);
    // A folder that can be no key, with something in it: the key's folder cannot go.
    fs::create_directory(KeyFolder("K/no\\key"));
    WriteFile(KeyFolder("K/no\\key/file"), "x");

    // The delete is refused with ERROR_ACCESS_DENIED, and the key keeps its value and the foreign
    // file keeps its contents.
    EXPECT_EQ(m_reg.DeleteKey(HKEY_CURRENT_USER, "K"), ERROR_ACCESS_DENIED);
    ASSERT_EQ(m_reg.OpenKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    std::string read;
    EXPECT_EQ(m_reg.QueryStringValue(key, "", &read), ERROR_SUCCESS);
    EXPECT_EQ(read, "kept");
    m_reg.CloseKey(key);
    EXPECT_EQ(ReadFile(KeyFolder("K/no\\key/file")), "x");
    // Nothing was left beside the key either.
    EXPECT_EQ(SubKeys(m_reg, HKEY_CURRENT_USER, ""), std::vector<std::string>{"K"});
    // One entry in the HKEY_CURRENT_USER folder: the failed delete left nothing else beside the
    // key.
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder("")), fs::directory_iterator()), 1);

    // Once the obstacle is gone, the key goes with its values.
    fs::remove_all(KeyFolder("K/no\\key"));
    EXPECT_EQ(m_reg.DeleteKey(HKEY_CURRENT_USER, "K"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(KeyFolder("K")));
    // The key's folder is gone, while the HKEY_CURRENT_USER folder stays, now empty.
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder("")), fs::directory_iterator()), 0);
}

TEST_F(FolderRegistry, AnOpenEnumerationSeesKeysThatAnotherProcessAdds)
{
    // A second registry object on the same folder stands in for another process.
    CFolderRegistry other(m_root.string());
    MakeKey(m_reg, HKEY_CURRENT_USER, "K\\b");
    HKEY key = 0;
    ASSERT_EQ(m_reg.OpenKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    std::string name;
    ASSERT_EQ(m_reg.EnumKey(key, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(m_reg.EnumKey(key, 1, &name), ERROR_NO_MORE_ITEMS);
    // The key added through the other object shows up at once under the already open handle, so
    // m_reg reads the folder afresh on each EnumKey.
    MakeKey(other, HKEY_CURRENT_USER, "K\\a");
    ASSERT_EQ(m_reg.EnumKey(key, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "a");
    ASSERT_EQ(m_reg.EnumKey(key, 1, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "b");
    EXPECT_EQ(other.DeleteKey(HKEY_CURRENT_USER, "K\\a"), ERROR_SUCCESS);
    ASSERT_EQ(m_reg.EnumKey(key, 0, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "b");
    EXPECT_EQ(m_reg.EnumKey(key, 1, &name), ERROR_NO_MORE_ITEMS);
    m_reg.CloseKey(key);
}

// A folder mounted inside the tree is another file system, or another view of this one: it is
// never listed nor entered, a key at its place is there but refuses access, and its contents stay
// whatever happens to the keys around it.
struct MountCase {
    // name becomes the test suffix; bind chooses a bind mount of the outside folder rather than a
    // new tmpfs.
    const char* name;
    bool bind;
};

class FolderRegistryMount : public ::testing::TestWithParam<MountCase> { };

TEST_P(FolderRegistryMount, AFolderMountedInsideTheTreeIsNeverEnteredAndIsLeftAlone)
{
    CScopedMount::EnterOwnMountNamespace();
    CTempDir top("gw_registry");
    const fs::path root = top.Path() / "registry";
    const fs::path config = root / "HKEY_CURRENT_USER/Software/Config";
    const fs::path outside = top.Path() / "outside";
    CFolderRegistry reg(root.string());
    HKEY key = 0;
    ASSERT_EQ(reg.CreateKey(HKEY_CURRENT_USER, "Software\\Config", &key), ERROR_SUCCESS);
    ASSERT_EQ(reg.SetIntValue(key, "DevMinPitW", 10), ERROR_SUCCESS);
    reg.CloseKey(key);
    MakeKey(reg, HKEY_CURRENT_USER, "Software\\Config\\Plain");
    fs::create_directories(outside);
    // The mount point is an ordinary folder inside Config, which would be a subkey if nothing were
    // mounted on it.
    fs::create_directory(config / "mnt");

    CScopedMount mount = GetParam().bind ? CScopedMount::Bind(outside.string(), (config / "mnt").string())
                                         : CScopedMount::Tmpfs((config / "mnt").string());
    // Where mounting is not allowed the test is skipped rather than failed.
    if (!mount.IsMounted())
        GTEST_SKIP() << "cannot mount here: " << mount.Error();
    // What is on the mounted file system looks like a key with values and a subkey.
    fs::create_directories(config / "mnt/inner");
    WriteFile(config / "mnt/.values", "s secret yes\n");
    WriteFile(config / "mnt/inner/.values", "s secret yes\n");

    // Only "Plain" is listed; the mount point is left out.
    EXPECT_EQ(SubKeys(reg, HKEY_CURRENT_USER, "Software\\Config"), std::vector<std::string>{"Plain"});
    // A key at the mount point or behind it may be there, but is never entered: it exists, and
    // refuses every access.
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Config\\mnt"));
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Config\\mnt\\inner"));
    EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Config\\mnt", &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Config\\mnt\\inner", &key), ERROR_ACCESS_DENIED);
    EXPECT_NE(reg.CreateKey(HKEY_CURRENT_USER, "Software\\Config\\mnt\\new", &key), ERROR_SUCCESS);
    EXPECT_EQ(reg.DeleteKey(HKEY_CURRENT_USER, "Software\\Config\\mnt\\inner"), ERROR_ACCESS_DENIED);

    // The key holding the mount point cannot go, and keeps its values.
    EXPECT_NE(reg.DeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Config"));
    EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, "Software\\Config\\Plain"));
    ASSERT_EQ(reg.OpenKey(HKEY_CURRENT_USER, "Software\\Config", &key), ERROR_SUCCESS);
    std::int32_t value = 0;
    EXPECT_EQ(reg.QueryIntValue(key, "DevMinPitW", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 10);
    reg.CloseKey(key);
    EXPECT_EQ(ReadFile(config / "mnt/.values"), "s secret yes\n");
    EXPECT_EQ(ReadFile(config / "mnt/inner/.values"), "s secret yes\n");
    // The refused create left nothing on the mounted file system.
    EXPECT_FALSE(fs::exists(config / "mnt/new"));
}

INSTANTIATE_TEST_SUITE_P(Mounts, FolderRegistryMount,
    ::testing::Values(MountCase{"OtherFileSystem", false}, MountCase{"BindMountOfTheSameFileSystem", true}),
    [](const auto& test) { return std::string(test.param.name); });

// The profile functions of the application object.
class Profile : public ::testing::Test {
protected:
    std::shared_ptr<CMemoryRegistry> m_reg = std::make_shared<CMemoryRegistry>();
    CWinApp m_app{"Gridwick"};
    // The test keeps its own pointer to the shared memory registry so it can inspect what the app
    // wrote.
    void SetUp() override { m_app.SetRegistry(m_reg); }
};

TEST_F(Profile, NothingIsReadOrWrittenBeforeTheRegistryKeyIsSet)
{
    // Without SetRegistryKey reads give the default, writes return false, and the registry stays
    // empty.
    EXPECT_EQ(m_app.GetProfileInt("Config", "DevMinPitW", 10), 10);
    EXPECT_FALSE(m_app.WriteProfileInt("Config", "DevMinPitW", 5));
    EXPECT_FALSE(m_app.WriteProfileString("Config", "Name", "x"));
    EXPECT_EQ(m_app.GetProfileString("Config", "Name", "dflt"), "dflt");
    EXPECT_TRUE(m_reg->Dump().empty());
}

TEST_F(Profile, ValuesLiveUnderSoftwareKeyWordApplicationSection)
{
    m_app.SetRegistryKey("SAVOKI.");
    EXPECT_TRUE(m_app.WriteProfileInt("Config", "DevMinPitW", 500));
    EXPECT_TRUE(m_app.WriteProfileString("Recent File List", "File1", "/home/u/a.gwk"));
    EXPECT_TRUE(m_app.WriteProfileInt("Deep\\Section", "n", 1));
    // Dump lists each key by full path, then its values, in byte order; numbers appear bare and
    // text in quotes, and a backslash in a section name makes nested keys.
    EXPECT_EQ(m_reg->Dump(),
        (std::vector<std::string>{
            "HKEY_CURRENT_USER\\Software",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick\\Config",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick\\Config [DevMinPitW]=500",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick\\Deep",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick\\Deep\\Section",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick\\Deep\\Section [n]=1",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick\\Recent File List",
            "HKEY_CURRENT_USER\\Software\\SAVOKI.\\Gridwick\\Recent File List "
            "[File1]=\"/home/u/a.gwk\"",
        }));
    EXPECT_EQ(m_app.GetProfileInt("Config", "DevMinPitW", 10), 500);
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File1"), "/home/u/a.gwk");
    // Every profile call closes the keys it opens.
    EXPECT_EQ(m_reg->GetOpenKeyCount(), 0u);
}

TEST_F(Profile, MissingOrMistypedValuesGiveTheDefault)
{
    m_app.SetRegistryKey("SAVOKI.");
    ASSERT_TRUE(m_app.WriteProfileString("Config", "AsText", "12"));
    ASSERT_TRUE(m_app.WriteProfileInt("Config", "AsNumber", 12));
    // Text "12" is not read as a number, nor a number as text: a mistyped value gives the default.
    EXPECT_EQ(m_app.GetProfileInt("Config", "AsText", 1000), 1000);
    EXPECT_EQ(m_app.GetProfileInt("Config", "Missing", 1000), 1000);
    EXPECT_EQ(m_app.GetProfileInt("NoSection", "AsNumber", 7), 7);
    EXPECT_EQ(m_app.GetProfileString("Config", "AsNumber", "d"), "d");
    // A section that cannot name a key is neither written nor read.
    EXPECT_FALSE(m_app.WriteProfileInt("..", "n", 1));
    EXPECT_FALSE(m_app.WriteProfileInt("", "n", 1));
    EXPECT_EQ(m_app.GetProfileInt("..", "n", 3), 3);
    // A key that refuses full access reads as missing.
    m_reg->RefuseFullAccess(HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config");
    // A key refusing full access reads as missing, and writing to it fails.
    EXPECT_EQ(m_app.GetProfileInt("Config", "AsNumber", 5), 5);
    EXPECT_FALSE(m_app.WriteProfileInt("Config", "AsNumber", 6));
}

TEST_F(Profile, SystemRegistryIsTheFolderBelowXdgConfigHome)
{
    CTempDir home{"gw_registry"};
    const CScopedEnv configHome("XDG_CONFIG_HOME", home.Str());
    {
        CWinApp app("Gridwick");
        // The system services make the app use the folder registry under XDG_CONFIG_HOME, not the
        // test's memory registry.
        app.SetSystemServices(CreateSystemServices());
        app.SetRegistryKey("SAVOKI.");
        EXPECT_TRUE(app.WriteProfileInt("Config", "DrawCellLine", 1));
        EXPECT_EQ(app.GetProfileInt("Config", "DrawCellLine", 0), 1);
    }
    EXPECT_TRUE(fs::is_regular_file(home.Path()
        / "registry/HKEY_CURRENT_USER/Software/SAVOKI./"
          "Gridwick/Config/.values"));
    const CScopedEnv relativeConfigHome("XDG_CONFIG_HOME", "relative/ignored");
    const CScopedEnv someonesHome("HOME", "/home/someone");
    // A relative XDG_CONFIG_HOME is ignored, so the default root falls back to ".config/registry"
    // under HOME.
    EXPECT_EQ(CFolderRegistry::DefaultRootFolder(), "/home/someone/.config/registry");
}

TEST_F(Profile, AProfileWithoutAnInstalledRegistryEndsTheProcessWithAMessage)
{
    CWinApp app("Gridwick");
    app.SetRegistryKey("SAVOKI.");
    // The app was never given a registry, so the first profile read ends the process with this
    // message; EXPECT_DEATH runs the call in a child process.
    EXPECT_DEATH(app.GetProfileInt("Config", "DrawCellLine", 0),
        "The registry was used before the program installed one");
}

// The recent-file list and the print-preview page count.
TEST_F(Profile, RecentFileListLoadsNewestFirstAndSavesBack)
{
    m_app.SetRegistryKey("SAVOKI.");
    m_app.WriteProfileString("Recent File List", "File1", "/a.gwk");
    m_app.WriteProfileString("Recent File List", "File2", "/b.gwk");
    m_app.WriteProfileString("Recent File List", "File4", "/d.gwk");
    m_app.WriteProfileString("Recent File List", "File5", "/beyond.gwk");
    m_app.WriteProfileInt("Settings", "PreviewPages", 2);

    // With a size of 4 the list loads File1 to File4: File3 is missing and the list closes the
    // gap, and File5 lies beyond the size.
    m_app.LoadStdProfileSettings(4);
    EXPECT_EQ(m_app.GetRecentFiles(), (std::vector<std::string>{"/a.gwk", "/b.gwk", "/d.gwk"}));
    EXPECT_EQ(m_app.m_nNumPreviewPages, 2);

    struct Step {
        const char* add; // a path to add, or null
        int remove; // an index to remove, or -1
        std::vector<std::string> expected;
    };
    // Adding puts a path first and moves an existing one to the front without a copy; a fifth path
    // drops the oldest; an empty path is ignored; removing index 1 drops "/b.gwk", while index 3
    // past the end and -1 change nothing.
    const Step kSteps[] = {
        {"/e.gwk", -1, {"/e.gwk", "/a.gwk", "/b.gwk", "/d.gwk"}},
        {"/b.gwk", -1, {"/b.gwk", "/e.gwk", "/a.gwk", "/d.gwk"}},
        {"/f.gwk", -1, {"/f.gwk", "/b.gwk", "/e.gwk", "/a.gwk"}},
        {"", -1, {"/f.gwk", "/b.gwk", "/e.gwk", "/a.gwk"}},
        {nullptr, 1, {"/f.gwk", "/e.gwk", "/a.gwk"}},
        {nullptr, 3, {"/f.gwk", "/e.gwk", "/a.gwk"}},
        {nullptr, -1, {"/f.gwk", "/e.gwk", "/a.gwk"}},
    };
    for (const Step& step : kSteps) {
        if (step.add != nullptr)
            m_app.AddToRecentFileList(step.add);
        // Called on every step, so -1 must leave the list unchanged.
        m_app.RemoveFromRecentFileList(step.remove);
        EXPECT_EQ(m_app.GetRecentFiles(), step.expected);
    }

    m_app.m_nNumPreviewPages = 0;
    // Saving writes the list back as File1 to File3 and removes File4, which held "/d.gwk" before.
    m_app.SaveStdProfileSettings();
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File1"), "/f.gwk");
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File2"), "/e.gwk");
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File3"), "/a.gwk");
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File4", "gone"), "gone");
    // Values beyond the list's size are not the list's.
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File5"), "/beyond.gwk");
    // A page count of 0 is not written, so the stored one stays.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", 0), 2);
    m_app.m_nNumPreviewPages = 3;
    m_app.SaveStdProfileSettings();
    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", 0), 3);
}

TEST_F(Profile, NothingIsStoredForAnEmptyListAndNoPreviewPages)
{
    m_app.SetRegistryKey("SAVOKI.");
    m_app.LoadStdProfileSettings(4);
    EXPECT_TRUE(m_app.GetRecentFiles().empty());
    EXPECT_EQ(m_app.m_nNumPreviewPages, 0);
    m_app.SaveStdProfileSettings();
    // An empty list and zero preview pages store nothing, not even the keys.
    EXPECT_TRUE(m_reg->Dump().empty());

    // Without a loaded list there is no list to add to.
    CWinApp fresh("Gridwick");
    // Without LoadStdProfileSettings there is no list, so adding does nothing.
    fresh.AddToRecentFileList("/a.gwk");
    EXPECT_TRUE(fresh.GetRecentFiles().empty());
}

} // namespace
