#include "app/DesktopRegistration.h"

#include "platform/DesktopEntry.h"
#include "platform/PngEncoder.h"
#include "res/DesktopIcons.h"

namespace {

std::string IconPath(int size, const char* context, const char* name)
{
    const std::string n = std::to_string(size);
    return "icons/hicolor/" + n + "x" + n + "/" + context + "/" + name + ".png";
}

std::string DesktopEntryFor(const std::string& programPath)
{
    std::string entry = kGridwickDesktopEntryTemplate;
    const std::string placeholder = "@GRIDWICK_EXEC@";
    const auto at = entry.find(placeholder);
    if (at != std::string::npos)
        entry.replace(at, placeholder.size(), QuoteDesktopExecArgument(programPath));
    return entry;
}

} // namespace

std::vector<CXdgFile> GridwickIconFiles()
{
    std::vector<CXdgFile> files;
    for (const int size : DesktopIconSizes()) {
        const RgbaImage app = RenderApplicationIcon(size);
        const RgbaImage board = RenderBoardFileIcon(size);
        files.push_back(
            {IconPath(size, "apps", kGridwickIconName), EncodePng(app.width, app.height, app.pixels)});
        files.push_back({IconPath(size, "mimetypes", kGridwickBoardIconName),
            EncodePng(board.width, board.height, board.pixels)});
    }
    return files;
}

std::vector<CXdgFile> GridwickDesktopFiles(const std::string& programPath)
{
    std::vector<CXdgFile> files = {
        {std::string("applications/") + kGridwickDesktopId, DesktopEntryFor(programPath)},
        {std::string("mime/packages/") + kGridwickIconName + ".xml", kGridwickMimeInfo},
    };
    for (CXdgFile& icon : GridwickIconFiles())
        files.push_back(std::move(icon));
    return files;
}

CXdgAssociation GridwickAssociation()
{
    return {kGridwickDesktopId, kGridwickBoardMimeType};
}

bool RegisterDesktopFileTypes(CDesktopIntegration& desktop, const std::string& programPath)
{
    if (desktop.IsInstalledSystemWide(kGridwickDesktopId, programPath))
        return true;
    return desktop.Install(GridwickDesktopFiles(programPath), GridwickAssociation());
}

bool UnregisterDesktopFileTypes(CDesktopIntegration& desktop)
{
    std::vector<std::string> paths;
    for (const CXdgFile& file : GridwickDesktopFiles(std::string()))
        paths.push_back(file.m_strPath);
    return desktop.Remove(paths, GridwickAssociation());
}
