#pragma once

#include "platform/system/Registry.h"

#include <utility>

// Owns one open key of a registry and closes it when it goes out of scope. Move-only; the
// registry must outlive it.
//
//     CUniqueRegKey key(registry);
//     if (registry.OpenKey(HKEY_CURRENT_USER, path, key.Put()) == ERROR_SUCCESS)
//         registry.QueryIntValue(key.Get(), name, &value);
class CUniqueRegKey {
public:
    // Takes ownership of key, an open handle of registry; nullptr holds nothing.
    explicit CUniqueRegKey(CRegistry& registry, HKEY key = nullptr) noexcept
        : m_pRegistry(&registry)
        , m_hKey(key)
    { }
    ~CUniqueRegKey() { Reset(); }
    CUniqueRegKey(const CUniqueRegKey&) = delete;
    CUniqueRegKey& operator=(const CUniqueRegKey&) = delete;
    CUniqueRegKey(CUniqueRegKey&& other) noexcept
        : m_pRegistry(other.m_pRegistry)
        , m_hKey(other.Release())
    { }
    CUniqueRegKey& operator=(CUniqueRegKey&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_pRegistry = other.m_pRegistry;
            m_hKey = other.Release();
        }
        return *this;
    }

    HKEY Get() const noexcept { return m_hKey; }
    bool IsOpen() const noexcept { return m_hKey != nullptr; }
    explicit operator bool() const noexcept { return IsOpen(); }

    // Closes the key held, if any, and gives the place where OpenKey or CreateKey stores the new
    // one (they store nullptr when they fail).
    HKEY* Put() noexcept
    {
        Reset();
        return &m_hKey;
    }

    // Gives the key up without closing it.
    HKEY Release() noexcept { return std::exchange(m_hKey, nullptr); }

    // Closes the key held, if any, and takes key instead.
    void Reset(HKEY key = nullptr) noexcept
    {
        if (m_hKey != nullptr)
            m_pRegistry->CloseKey(m_hKey);
        m_hKey = key;
    }

private:
    CRegistry* m_pRegistry;
    HKEY m_hKey;
};
