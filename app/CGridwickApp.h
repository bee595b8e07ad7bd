#pragma once

#include "platform/CCommandLineInfo.h"
#include "platform/CWinApp.h"

#include <memory>
#include <string>

class CDocument;
class CFrameHost;
class CSingleDocTemplate;

// The application: start-up from the command line, the application's commands and the end.
// The Qt main constructs it, installs the services and the system's backends, calls InitInstance,
// runs the message loop while it answered true, then calls ExitInstance, and destroys it before
// the QApplication.
class CGridwickApp : public CWinApp {
public:
    CGridwickApp();
    ~CGridwickApp() override;

    // Start-up: profile root, recent-file list, the document template over host, the shell
    // registration and its desktop counterpart (programPath is the absolute path of the running
    // program), then what the command line asks for. True when the main window is shown and the
    // message loop is to run; false when the program is to end (any message has been shown).
    bool InitInstance(const CCommandLineInfo& cmdInfo, CFrameHost& host, const std::string& programPath);

    // End: closes the document and its frame without asking and writes the recent-file list
    // and "PreviewPages", except after the registration was removed. Answers the exit code, 0.
    int ExitInstance();

    // The one document template; null before InitInstance.
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

    // Opens path as a file named on the command line or dropped on the main window is opened;
    // null when nothing was opened.
    CDocument* OpenDocumentFile(const std::string& path);

    // The application's own entries, then the ones its framework base provides (exit and the
    // recent files).
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override;

    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    // Offers to save, then closes the main window; Cancel keeps the program running.
    void OnAppExit();
    // Opens entry id - ID_FILE_MRU_FILE1 of the recent-file list; an entry that does not open is
    // removed from the list.
    bool OnOpenRecentFile(unsigned id);
    // The recent-file entries are enabled while they exist; the first id stands for the greyed
    // placeholder while the list is empty.
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    // Whether InitInstance removed the registration (nothing is written at the end then).
    bool IsUnregistering() const { return m_bUnregistering; }

private:
    bool ProcessShellCommand(const CCommandLineInfo& cmdInfo);
    void PrintFile(const CCommandLineInfo& cmdInfo);

    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::string m_strProgramPath;
    bool m_bUnregistering = false;
    bool m_bExited = false;
};
