/*
 * Checks the registry entries the program writes for its file type and its automation class,
 * writing them again, failed writes, and their removal, all against CMemoryRegistry. Dump lists
 * each key and then each key's default value as key []="value", in the order the expected vectors
 * show, and several tests compare whole dumps. GetOpenKeyCount checks that every opened key was
 * closed again.
 */
#include "app/Registration.h"
#include "platform/system/MemoryRegistry.h"

#include <gtest/gtest.h>

namespace {

// The path has spaces, so the open command has to quote both the program and %1.
const std::string kProgram = "/opt/Game of Life/Gridwick";
const std::string kCR = "HKEY_CLASSES_ROOT\\";
const std::string kCU = "HKEY_CURRENT_USER\\";
const std::string kClsidKey = kCR + "CLSID\\{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}";

// Creates the key, sets its default value and closes it, so the open-key count stays at zero; an
// ASSERT failure here ends only this helper.
void SetDefault(CRegistry& reg, HKEY root, const std::string& path, const std::string& value)
{
    HKEY key = 0;
    ASSERT_EQ(reg.CreateKey(root, path, &key), ERROR_SUCCESS);
    reg.SetStringValue(key, "", value);
    reg.CloseKey(key);
}

TEST(Registration, ShellEntriesThenAutomationEntries)
{
    CMemoryRegistry reg;
    // The shell part: the extension, the type name and the open command.
    EXPECT_TRUE(RegisterShellFileTypes(reg, kProgram));
    // The shell part alone, as a start by an automation client writes it.
    EXPECT_EQ(reg.Dump(),
        (std::vector<std::string>{
            kCR + ".gwk",
            kCR + ".gwk []=\"Gridwick.Document\"",
            kCR + "Gridwick.Document",
            kCR + "Gridwick.Document []=\"Gridwick Document\"",
            kCR + "Gridwick.Document\\shell",
            kCR + "Gridwick.Document\\shell\\open",
            kCR + "Gridwick.Document\\shell\\open\\command",
            kCR
                + "Gridwick.Document\\shell\\open\\command "
                  "[]=\"\"/opt/Game of Life/Gridwick\" \"%1\"\"",
        }));

    // Adds the class entries: the CLSID key with its handler, server and ProgID, and the type's
    // link back to the CLSID.
    EXPECT_TRUE(UpdateRegistry(reg, kProgram));
    EXPECT_EQ(reg.Dump(),
        (std::vector<std::string>{
            kCR + ".gwk",
            kCR + ".gwk []=\"Gridwick.Document\"",
            kCR + "CLSID",
            kClsidKey,
            kClsidKey + " []=\"Gridwick Document\"",
            kClsidKey + "\\InprocHandler32",
            kClsidKey + "\\InprocHandler32 []=\"ole32.dll\"",
            kClsidKey + "\\LocalServer32",
            kClsidKey + "\\LocalServer32 []=\"\"/opt/Game of Life/Gridwick\"\"",
            kClsidKey + "\\ProgID",
            kClsidKey + "\\ProgID []=\"Gridwick.Document\"",
            kCR + "Gridwick.Document",
            kCR + "Gridwick.Document []=\"Gridwick Document\"",
            kCR + "Gridwick.Document\\CLSID",
            kCR
                + "Gridwick.Document\\CLSID "
                  "[]=\"{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}\"",
            kCR + "Gridwick.Document\\shell",
            kCR + "Gridwick.Document\\shell\\open",
            kCR + "Gridwick.Document\\shell\\open\\command",
            kCR
                + "Gridwick.Document\\shell\\open\\command "
                  "[]=\"\"/opt/Game of Life/Gridwick\" \"%1\"\"",
        }));

    // Every start writes the same again.
    const std::vector<std::string> once = reg.Dump();
    // Writing again over the same keys changes nothing and leaves no key open.
    EXPECT_TRUE(RegisterShellFileTypes(reg, kProgram));
    EXPECT_TRUE(UpdateRegistry(reg, kProgram));
    EXPECT_EQ(reg.Dump(), once);
    EXPECT_EQ(reg.GetOpenKeyCount(), 0u);
}

TEST(Registration, ExtensionOfAnotherTypeKeepsItsAssociation)
{
    struct Case {
        const char* existing; // default value of ".gwk" before, or null for no key
        const char* expected;
    };
    // A missing or empty extension value, or our own, ends up with our type; another type's value
    // is kept.
    const Case kCases[] = {
        {nullptr, "Gridwick.Document"},
        {"", "Gridwick.Document"},
        {"Gridwick.Document", "Gridwick.Document"},
        {"Other.Type", "Other.Type"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.existing != nullptr ? c.existing : "(none)");
        CMemoryRegistry reg;
        if (c.existing != nullptr)
            SetDefault(reg, HKEY_CLASSES_ROOT, ".gwk", c.existing);
        RegisterShellFileTypes(reg, kProgram);
        UpdateRegistry(reg, kProgram);
        HKEY key = 0;
        ASSERT_EQ(reg.OpenKey(HKEY_CLASSES_ROOT, ".gwk", &key), ERROR_SUCCESS);
        std::string type;
        EXPECT_EQ(reg.QueryStringValue(key, "", &type), ERROR_SUCCESS);
        EXPECT_EQ(type, c.expected);
        reg.CloseKey(key);
        // The type's own keys are written all the same.
        EXPECT_TRUE(reg.KeyExists(HKEY_CLASSES_ROOT, "Gridwick.Document\\shell\\open\\command"));
        EXPECT_TRUE(
            reg.KeyExists(HKEY_CLASSES_ROOT, "CLSID\\{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}\\LocalServer32"));
    }
}

TEST(Registration, FailedWritesAreReported)
{
    CMemoryRegistry reg;
    // Makes CLSID exist and then refuses full access to it, so creating the class key below it
    // fails.
    SetDefault(reg, HKEY_CLASSES_ROOT, "CLSID", "");
    reg.RefuseFullAccess(HKEY_CLASSES_ROOT, "CLSID");
    EXPECT_TRUE(RegisterShellFileTypes(reg, kProgram));
    // UpdateRegistry reports the failure but still writes what it can.
    EXPECT_FALSE(UpdateRegistry(reg, kProgram));
    // What could be written is there.
    EXPECT_TRUE(reg.KeyExists(HKEY_CLASSES_ROOT, "Gridwick.Document\\CLSID"));
}

TEST(Registration, UnregisterRemovesOursAndTheMakersKeyOnlyWhenEmpty)
{
    struct Case {
        const char* name;
        const char* extensionType; // what ".gwk" names after our registration
        const char* otherApplication; // another key below the maker's key, or null
        std::vector<std::string> left; // keys left below the roots
    };
    // Our keys go; the maker's key goes only when it holds nothing but values, and .gwk stays once
    // it names another type. CLSID and Software stay in every case.
    const Case kCases[] = {
        {"OnlyOurs", "Gridwick.Document", nullptr, {kCR + "CLSID", kCU + "Software"}},
        {"MakerHoldsAnotherApplication", "Gridwick.Document", "Software\\SAVOKI.\\Other",
            {kCR + "CLSID", kCU + "Software", kCU + "Software\\SAVOKI.", kCU + "Software\\SAVOKI.\\Other"}},
        {"ExtensionNowNamesAnotherType", "Other.Type", nullptr,
            {kCR + ".gwk", kCR + "CLSID", kCU + "Software"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CMemoryRegistry reg;
        RegisterShellFileTypes(reg, kProgram);
        UpdateRegistry(reg, kProgram);
        // Overwrites the extension's value after registration, as if another type had taken it
        // over.
        SetDefault(reg, HKEY_CLASSES_ROOT, ".gwk", c.extensionType);
        SetDefault(reg, HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Config", "");
        SetDefault(reg, HKEY_CURRENT_USER, "Software\\SAVOKI.\\Gridwick\\Recent File List", "");
        // The maker's own values do not keep it.
        SetDefault(reg, HKEY_CURRENT_USER, "Software\\SAVOKI.", "maker");
        if (c.otherApplication != nullptr)
            SetDefault(reg, HKEY_CURRENT_USER, c.otherApplication, "theirs");

        EXPECT_TRUE(Unregister(reg));
        std::vector<std::string> keys;
        // Keeps only key lines, since value lines contain " [".
        for (const std::string& line : reg.Dump())
            if (line.find(" [") == std::string::npos)
                keys.push_back(line);
        EXPECT_EQ(keys, c.left);
        EXPECT_EQ(reg.GetOpenKeyCount(), 0u);
    }
}

TEST(Registration, UnregisterReportsAKeyItCouldNotRemove)
{
    CMemoryRegistry reg;
    RegisterShellFileTypes(reg, kProgram);
    UpdateRegistry(reg, kProgram);
    // Refusing full access keeps this key from being removed.
    reg.RefuseFullAccess(HKEY_CLASSES_ROOT, "Gridwick.Document\\shell\\open");
    EXPECT_FALSE(Unregister(reg));
    EXPECT_TRUE(reg.KeyExists(HKEY_CLASSES_ROOT, "Gridwick.Document\\shell\\open"));
    // Unregister goes on past the failure: the extension and the class key are removed anyway, and
    // the result is still false.
    EXPECT_FALSE(reg.KeyExists(HKEY_CLASSES_ROOT, ".gwk"));
    EXPECT_FALSE(reg.KeyExists(HKEY_CLASSES_ROOT, "CLSID\\{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}"));
}

} // namespace
