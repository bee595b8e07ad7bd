#include "uninstall/RemoveDesktopData.h"

std::vector<std::string> UninstDesktopFiles()
{
    std::vector<std::string> files = {
        std::string("applications/") + kUninstDesktopId,
        "mime/packages/io.github.gridwick.Gridwick.xml",
    };
    for (const char* size : {"16", "32", "48", "64", "128", "256"}) {
        const std::string folder = std::string("icons/hicolor/") + size + "x" + size;
        files.push_back(folder + "/apps/io.github.gridwick.Gridwick.png");
        files.push_back(folder + "/mimetypes/application-x-gridwick-board.png");
    }
    return files;
}

bool RemoveDesktopData(CDesktopIntegration& desktop)
{
    return desktop.Remove(UninstDesktopFiles(), {kUninstDesktopId, kUninstBoardMimeType});
}
