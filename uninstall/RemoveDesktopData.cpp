/*
 * Gathers what the desktop side of the uninstall removes and passes it to CDesktopIntegration in
 * two calls. UninstDesktopFiles builds the fixed list of relative paths. CreatedByRegistration
 * reads the newline-separated folder list that registration stored under the Desktop key.
 * RemoveDesktopData first removes the association under the older id with no files, then removes
 * the files, the current association and the recorded folders.
 */
#include "uninstall/RemoveDesktopData.h"

#include "platform/system/UniqueRegKey.h"

#include <sstream>

namespace {

// The folders (and the list) that registration made, as it recorded them.
std::vector<std::string> CreatedByRegistration(CRegistry& registry)
{
    std::vector<std::string> created;
    CUniqueRegKey key(registry);
    std::string text;
    // A missing key or value gives an empty folder list rather than an error.
    if (registry.OpenKey(HKEY_CURRENT_USER, kUninstDesktopKey, key.Put()) == ERROR_SUCCESS
        && registry.QueryStringValue(key.Get(), kUninstCreatedValue, &text) == ERROR_SUCCESS) {
        std::stringstream lines(text);
        // Blank lines are skipped, such as the empty piece that a doubled newline leaves.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                created.push_back(line);
    }
    return created;
}

} // namespace

std::vector<std::string> UninstDesktopFiles()
{
    std::vector<std::string> files = {
        std::string("applications/") + kUninstDesktopId,
        std::string("applications/") + kUninstInstalledDesktopId,
        "mime/packages/io.github.gridwick.Gridwick.xml",
    };
    // Six sizes times two icons give twelve paths, fifteen in all with the three above.
    for (const char* size : {"16", "32", "48", "64", "128", "256"}) {
        const std::string folder = std::string("icons/hicolor/") + size + "x" + size;
        files.push_back(folder + "/apps/io.github.gridwick.Gridwick.png");
        files.push_back(folder + "/mimetypes/application-x-gridwick-board.png");
    }
    return files;
}

bool RemoveDesktopData(CDesktopIntegration& desktop, CRegistry& registry)
{
    // Earlier versions named the installed program's id in the default; this one names it before
    // its own.
    const bool legacyRemoved = desktop.Remove({}, {kUninstInstalledDesktopId, kUninstBoardMimeType, ""}, {});
    const bool removed = desktop.Remove(UninstDesktopFiles(),
        {kUninstDesktopId, kUninstBoardMimeType, kUninstInstalledDesktopId}, CreatedByRegistration(registry));
    // Both calls run whatever the first one returns; if either reports something left, the result
    // is false.
    return legacyRemoved && removed;
}
