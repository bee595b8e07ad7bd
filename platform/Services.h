#pragma once

#include <optional>
#include <string>

// Message boxes. The Qt host installs a real one; tests install the recording fake.
class CMessageService {
public:
    virtual ~CMessageService() = default;
    // Shows text (UTF-8) with the MB_ buttons and icon of type under the application's title;
    // answers IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const std::string& text, unsigned type) = 0;
};
void AfxSetMessageService(CMessageService* service);
CMessageService* AfxGetMessageService();

// Shows a message through the installed service; without one it answers IDCANCEL, or IDOK
// for a plain MB_OK box.
int AfxMessageBox(const std::string& text, unsigned type = 0);

// Open and save dialogs.
class CFileDialogService {
public:
    virtual ~CFileDialogService() = default;
    // filter is the filter name and pattern ("Gridwick ﾌｧｲﾙ (*.gwk)", "*.gwk"). No path when
    // the user cancels. The open dialog starts in folder; the save dialog in the folder of
    // suggestedPath, with its file name filled in.
    virtual std::optional<std::string> GetOpenFileName(
        const std::string& folder, const std::string& filterName, const std::string& pattern)
        = 0;
    virtual std::optional<std::string> GetSaveFileName(
        const std::string& suggestedPath, const std::string& filterName, const std::string& pattern)
        = 0;
};
void AfxSetFileDialogService(CFileDialogService* service);
CFileDialogService* AfxGetFileDialogService();
