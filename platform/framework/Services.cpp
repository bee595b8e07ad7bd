/*
 * Holds the installed message and file-dialog services as unowned pointers; each installed object
 * must stay alive while it is installed.
 */
#include "platform/framework/Services.h"

#include "platform/framework/AfxTypes.h"

namespace {
CMessageService* g_messages = nullptr;
CFileDialogService* g_fileDialogs = nullptr;
} // namespace

void AfxSetMessageService(CMessageService* service)
{
    g_messages = service;
}

CMessageService* AfxGetMessageService()
{
    return g_messages;
}

int AfxMessageBox(const std::string& text, unsigned type)
{
    if (g_messages == nullptr)
        return (type & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    return g_messages->MessageBox(text, type);
}

void AfxSetFileDialogService(CFileDialogService* service)
{
    g_fileDialogs = service;
}

CFileDialogService* AfxGetFileDialogService()
{
    return g_fileDialogs;
}
