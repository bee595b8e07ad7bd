/*
 * Installs and removes the per-user desktop integration: the desktop entry, the MIME package, the
 * rendered icons and the association of the board MIME type. Both directions first remove the
 * entry an earlier version wrote under the installed id. Registration falls back to unregistration
 * when the program is installed system-wide. Otherwise Install writes the files and appends what
 * it created to a list kept in a registry value, one path per line. Unregistration hands that list
 * to Remove and then deletes the key.
 */
#include "app/DesktopRegistration.h"

#include "platform/system/DesktopEntry.h"
#include "platform/system/PngEncoder.h"
#include "platform/system/UniqueRegKey.h"
#include "res/DesktopIcons.h"

#include <sstream>

namespace {

std::string IconPath(int size, const char* context, const char* name)
{
    // For example, size 48 with context apps gives icons/hicolor/48x48/apps/ followed by the name
    // and .png.
    const std::string n = std::to_string(size);
    return "icons/hicolor/" + n + "x" + n + "/" + context + "/" + name + ".png";
}

std::string LegacyEntryPath()
{
    return std::string("applications/") + kGridwickDesktopId;
}

// The entry as earlier versions wrote it, under the installed program's id.
std::string LegacyEntryFor(const std::string& programPath)
{
    std::string entry = kGridwickDesktopEntryTemplate;
    const std::string placeholder = "@GRIDWICK_EXEC@";
    // Only the first placeholder is replaced, by the quoted program path; a template without one
    // comes back unchanged.
    const auto at = entry.find(placeholder);
    if (at != std::string::npos)
        entry.replace(at, placeholder.size(), QuoteDesktopExecArgument(programPath));
    return entry;
}

std::string DesktopEntryFor(const std::string& programPath)
{
    std::string entry = LegacyEntryFor(programPath);
    // Inserting after the newline puts TryExec on its own line just above Exec; an entry with no
    // Exec line, or with Exec on its first line, gets no TryExec.
    const auto exec = entry.find("\nExec=");
    if (exec != std::string::npos)
        entry.insert(exec + 1, "TryExec=" + EscapeDesktopString(programPath) + "\n");
    return entry;
}

std::vector<std::string> ReadCreated(CRegistry& registry)
{
    std::vector<std::string> created;
    CUniqueRegKey key(registry);
    std::string text;
    if (registry.OpenKey(HKEY_CURRENT_USER, kGridwickDesktopKey, key.Put()) != ERROR_SUCCESS
        || registry.QueryStringValue(key.Get(), kGridwickCreatedValue, &text) != ERROR_SUCCESS)
        return created;
    // A missing key or value leaves the list empty; empty lines are skipped.
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            created.push_back(line);
    return created;
}

void WriteCreated(CRegistry& registry, const std::vector<std::string>& created)
{
    std::string text;
    for (const std::string& path : created)
        text += path + "\n";
    CUniqueRegKey key(registry);
    // When the key cannot be created, nothing is recorded.
    if (registry.CreateKey(HKEY_CURRENT_USER, kGridwickDesktopKey, key.Put()) == ERROR_SUCCESS)
        registry.SetStringValue(key.Get(), kGridwickCreatedValue, text);
}

// Removes an entry that an earlier version wrote under the installed program's id, with that id
// in the default, when its program is gone or it is exactly what that version wrote; an entry
// of the user's own under that id stays.
void RemoveLegacyEntry(CDesktopIntegration& desktop)
{
    std::string entry;
    if (!desktop.ReadDataFile(LegacyEntryPath(), entry))
        return;
    std::string exec;
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Exec=", 0) == 0) {
            exec = line.substr(5);
            break;
        }
    const std::string program = DesktopExecProgram(exec);
    // The comparison rebuilds the old entry for the program it names, so any change the user made
    // keeps the entry in place.
    if (!desktop.IsProgramPresent(program) || entry == LegacyEntryFor(program))
        desktop.Remove({LegacyEntryPath()}, {kGridwickDesktopId, kGridwickBoardMimeType, ""}, {});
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

std::string InstalledDesktopEntry(const std::string& programPath)
{
    return LegacyEntryFor(programPath);
}

std::vector<CXdgFile> GridwickDesktopFiles(const std::string& programPath)
{
    std::vector<CXdgFile> files = {
        {std::string("applications/") + kGridwickLocalDesktopId, DesktopEntryFor(programPath)},
        {std::string("mime/packages/") + kGridwickIconName + ".xml", kGridwickMimeInfo},
    };
    for (CXdgFile& icon : GridwickIconFiles())
        files.push_back(std::move(icon));
    return files;
}

CXdgAssociation GridwickAssociation()
{
    return {kGridwickLocalDesktopId, kGridwickBoardMimeType, kGridwickDesktopId};
}

bool RegisterDesktopFileTypes(
    CDesktopIntegration& desktop, CRegistry& registry, const std::string& programPath)
{
    RemoveLegacyEntry(desktop);
    // A system-wide entry under the installed id takes over, so the per-user files are removed
    // rather than written.
    if (desktop.IsInstalledSystemWide(kGridwickDesktopId))
        return UnregisterDesktopFileTypes(desktop, registry);
    std::vector<std::string> created = ReadCreated(registry);
    const std::size_t known = created.size();
    const bool ok = desktop.Install(GridwickDesktopFiles(programPath), GridwickAssociation(), created);
    // The record is rewritten only when Install appended paths to created.
    if (created.size() != known)
        WriteCreated(registry, created);
    return ok;
}

bool UnregisterDesktopFileTypes(CDesktopIntegration& desktop, CRegistry& registry)
{
    RemoveLegacyEntry(desktop);
    std::vector<std::string> paths;
    // An empty program path serves here because only each file's path is used.
    for (const CXdgFile& file : GridwickDesktopFiles(std::string()))
        paths.push_back(file.m_strPath);
    const std::vector<std::string> created = ReadCreated(registry);
    const bool removed = desktop.Remove(paths, GridwickAssociation(), created);
    // The record stays when removal failed, so a later run still knows what to remove.
    if (removed && !created.empty())
        registry.DeleteTree(HKEY_CURRENT_USER, kGridwickDesktopKey);
    return removed;
}
