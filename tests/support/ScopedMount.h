#pragma once

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>

// Mounts a fresh tmpfs, or binds a folder, onto a folder for the rest of the scope. The mount is
// made in a mount namespace of the test process's own, so that nothing outside the test sees it,
// and is detached when the object goes out of scope, also when an assertion ends the test early:
// declare it after the temporary folder that holds the mount point. Needs root; IsMounted() tells
// whether it worked and Error() why not.
class CScopedMount {
public:
    // A tmpfs, a file system of its own, on target.
    static CScopedMount Tmpfs(const std::string& target) { return CScopedMount("tmpfs", target, 0); }
    // The folder source, seen once more at target; the same file system, another mount.
    static CScopedMount Bind(const std::string& source, const std::string& target)
    {
        return CScopedMount(source, target, MS_BIND);
    }

    ~CScopedMount()
    {
        if (m_bMounted)
            ::umount2(m_strTarget.c_str(), MNT_DETACH);
    }
    CScopedMount(CScopedMount&& other) noexcept
        : m_strTarget(std::move(other.m_strTarget))
        , m_strError(std::move(other.m_strError))
        , m_bMounted(other.m_bMounted)
    {
        other.m_bMounted = false;
    }
    CScopedMount& operator=(CScopedMount&&) = delete;

    bool IsMounted() const { return m_bMounted; }
    const std::string& Error() const { return m_strError; }

    // Once per process: a private copy of the mount table, whose changes never propagate out. A
    // descriptor opened before keeps seeing the old table: call this before the code under test
    // opens anything that a mount is to change.
    static bool EnterOwnMountNamespace()
    {
        static const bool s_bEntered = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return s_bEntered;
    }

private:
    CScopedMount(const std::string& source, const std::string& target, unsigned long flags)
        : m_strTarget(target)
    {
        if (!EnterOwnMountNamespace()) {
            m_strError = std::string("no mount namespace of its own: ") + std::strerror(errno);
            return;
        }
        const char* type = flags & MS_BIND ? nullptr : "tmpfs";
        m_bMounted = ::mount(source.c_str(), target.c_str(), type, flags, nullptr) == 0;
        if (!m_bMounted)
            m_strError = "mount " + source + " on " + target + ": " + std::strerror(errno);
    }

    std::string m_strTarget;
    std::string m_strError;
    bool m_bMounted = false;
};
