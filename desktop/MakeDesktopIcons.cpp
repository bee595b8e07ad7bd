// Writes Gridwick's hicolor icons, drawn from its icon resource, below the folder given:
// <folder>/hicolor/<n>x<n>/apps/... and .../mimetypes/.... Used by the build.
#include "app/DesktopRegistration.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    for (const CXdgFile& file : GridwickIconFiles()) {
        // The paths start with "icons/"; the folder given stands for it.
        const std::filesystem::path path
            = folder / std::filesystem::path(file.m_strPath).lexically_relative("icons");
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.m_strContent.data(), static_cast<std::streamsize>(file.m_strContent.size()));
        out.close();
        if (file.m_strContent.empty() || !out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
