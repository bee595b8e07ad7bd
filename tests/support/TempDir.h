#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes out of scope, also when an assertion ends the test early. Links inside are removed
// as links.
class CTempDir {
public:
    explicit CTempDir(const std::string& prefix = "gw_test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~CTempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }
    // The path of name inside the folder.
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Sets a hook for the rest of the scope and restores the value it had before, also when an
// assertion ends the test early: `CScopedHook guard(g_pHook, &FailingAllocator);`.
template <typename T> class CScopedHook {
public:
    CScopedHook(T& hook, T value)
        : m_hook(hook)
        , m_old(hook)
    {
        m_hook = value;
    }
    ~CScopedHook() { m_hook = m_old; }
    CScopedHook(const CScopedHook&) = delete;
    CScopedHook& operator=(const CScopedHook&) = delete;

private:
    T& m_hook;
    T m_old;
};
