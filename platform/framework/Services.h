#pragma once

// MessageBox, GetOpenFileName and GetSaveFileName are macros in <windows.h>: see WindowsHeader.h.
#include "platform/system/WindowsHeader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

// One file type of a dialog: its filter name and pattern ("RLE ﾊﾟﾀｰﾝ (*.rle)", "*.rle").
struct CFileFilter {
    std::string m_strName;
    std::string m_strPattern;
};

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

    // The same with several types, the first one chosen when the dialog opens (filters is never
    // empty). The save dialog sets *chosen to the index of the type the user left chosen. A
    // service that shows one type only offers the first.
    virtual std::optional<std::string> GetOpenFileNameOfTypes(
        const std::string& folder, const std::vector<CFileFilter>& filters)
    {
        return GetOpenFileName(folder, filters.front().m_strName, filters.front().m_strPattern);
    }
    virtual std::optional<std::string> GetSaveFileNameOfTypes(
        const std::string& suggestedPath, const std::vector<CFileFilter>& filters, std::size_t* chosen)
    {
        *chosen = 0;
        return GetSaveFileName(suggestedPath, filters.front().m_strName, filters.front().m_strPattern);
    }
};
void AfxSetFileDialogService(CFileDialogService* service);
CFileDialogService* AfxGetFileDialogService();
