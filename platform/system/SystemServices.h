#pragma once

#include <memory>

class CDesktopIntegration;
class CFileSystem;
class CRegistry;

// The operating system as the core reaches it: files, the per-user registry and the desktop.
// The core names only these interfaces; each program's entry point installs the backends. Null
// is a service not installed.
struct CSystemServices {
    std::shared_ptr<CFileSystem> m_pFileSystem = nullptr;
    std::shared_ptr<CRegistry> m_pRegistry = nullptr;
    std::shared_ptr<CDesktopIntegration> m_pDesktop = nullptr;
};

// The backends of the system the program is built for, placed where the user's environment says
// (the registry's root folder, the desktop's folders are read now). Defined by that system's
// backend target, which only the programs' entry points and the tests link.
CSystemServices CreateSystemServices();

// Ends the process with a message naming the service that was used before it was installed: a
// fault of the program's entry point, not of its input.
[[noreturn]] void AfxServiceMissing(const char* service);
