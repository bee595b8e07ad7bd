#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>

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

// Sets a test hook for the rest of the scope and restores the value it had before, also when an
// assertion ends the test early. The hook is a variable,
//     CScopedHook allocator(CGridwickDoc::s_pfnAllocateBoard, &FailingAllocator);
// or a getter and its setter:
//     CScopedHook printing(AfxGetPrintService, AfxSetPrintService, &service);
template <typename T> class CScopedHook {
public:
    CScopedHook(T& hook, std::type_identity_t<T> value)
        : m_pHook(&hook)
        , m_old(hook)
    {
        hook = value;
    }
    CScopedHook(T (*get)(), void (*set)(T), std::type_identity_t<T> value)
        : m_pfnSet(set)
        , m_old(get())
    {
        set(value);
    }
    ~CScopedHook()
    {
        if (m_pfnSet != nullptr)
            m_pfnSet(m_old);
        else
            *m_pHook = m_old;
    }
    CScopedHook(const CScopedHook&) = delete;
    CScopedHook& operator=(const CScopedHook&) = delete;

private:
    T* m_pHook = nullptr;
    void (*m_pfnSet)(T) = nullptr;
    T m_old;
};
