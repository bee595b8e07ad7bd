#pragma once

#include "bench/HalfLiveView.h"
#include "board/CGridwickDoc.h"
#include "platform/posix/PosixFileSystem.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <string>

// A settings folder of the benchmark's own, removed with everything in it when the object goes
// out of scope: XDG_CONFIG_HOME, XDG_STATE_HOME, and XDG_RUNTIME_DIR when it is not set, point
// into it. It holds
// large.gwk, a 2000 x 2000 board with about half its cells live, the same ones on every run.
// While it lives, documents made without an application object use the system's files.
class CLargeBoardHome {
public:
    explicit CLargeBoardHome(const std::string& prefix)
        : m_dir(prefix)
    {
        ::setenv("XDG_CONFIG_HOME", m_dir.Str().c_str(), 1);
        // Recovery copies too: no copy of the user's is offered, none is left for the user.
        ::setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
        if (std::getenv("XDG_RUNTIME_DIR") == nullptr)
            ::setenv("XDG_RUNTIME_DIR", m_dir.Str().c_str(), 1);
        CGridwickDoc doc;
        FillHalfLive(doc, 3);
        doc.OnSaveDocument(BoardPath());
    }

    std::string BoardPath() const { return m_dir / "large.gwk"; }
    // The path of another file in the folder.
    std::string Path(const std::string& name) const { return m_dir / name; }

private:
    CPosixFileSystem m_files;
    CScopedHook<CFileSystem*> m_installedFiles{AfxFileSystemHook(), &m_files};
    CTempDir m_dir;
};
