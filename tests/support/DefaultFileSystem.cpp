// Every test program starts with the system's file system installed, as the programs' entry
// points install it, so that a document driven without an application object reads and writes
// real files. A test that needs another one installs it over this with CScopedHook.
#include "platform/posix/PosixFileSystem.h"
#include "platform/system/FileSystem.h"

namespace {

const bool g_bInstalled = [] {
    static CPosixFileSystem files;
    if (AfxFileSystemHook() == nullptr)
        AfxFileSystemHook() = &files;
    return true;
}();

} // namespace
