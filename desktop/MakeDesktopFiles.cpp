// Writes Gridwick's desktop files for the build and the install, from the same code that the
// per-user registration uses:
//   icons <folder>             the hicolor icons drawn from the icon resource, below the folder:
//                              <folder>/hicolor/<n>x<n>/apps/... and .../mimetypes/...
//   entry <program> <file>     the desktop entry whose Exec runs the program at that path
#include "app/DesktopRegistration.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (content.empty() || !out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "icons") == 0) {
        const std::filesystem::path folder(argv[2]);
        for (const CXdgFile& file : GridwickIconFiles()) {
            // The paths start with "icons/"; the folder given stands for it.
            if (!WriteFile(folder / std::filesystem::path(file.m_strPath).lexically_relative("icons"),
                    file.m_strContent))
                return 1;
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "entry") == 0)
        return WriteFile(argv[3], InstalledDesktopEntry(argv[2])) ? 0 : 1;
    std::fprintf(stderr, "usage: %s icons <output folder>\n       %s entry <program path> <output file>\n",
        argv[0], argv[0]);
    return 2;
}
