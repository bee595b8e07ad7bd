#pragma once

#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/CWinApp.h"

#include <memory>
#include <string>
#include <string_view>

class CDocument;
class CFrameHost;
class CRecoveryStore;
class CSingleDocTemplate;
struct CRecoveryCopy;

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
    // null when nothing was opened. A Life pattern (RLE, plaintext, Life 1.06 or 1.05, known by
    // its contents first and its extension second) becomes a new untitled, modified board; one
    // that is too large or damaged is refused with its message and changes nothing.
    // makeVisible false leaves the window hidden (printing from the command line).
    CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true);
    // Opens text dropped on the main window as a Life pattern, as a pattern file is opened; text
    // that is no pattern gets a message and changes nothing.
    CDocument* OpenPatternText(const std::string& text);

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

    // Ending without the user's answer. The store keeps a modified board when the run ends by a
    // signal or with the desktop session, and a later start offers it; it must outlive the
    // application's use of it. Without one, nothing is kept.
    void SetRecoveryStore(CRecoveryStore* store) { m_pRecovery = store; }
    // A signal ends the run: a modified board is kept in the store (an unmodified one leaves no
    // copy), and ExitInstance leaves the copy in place. False when a modified board could not be
    // kept: then the run goes on, and the board can still be saved.
    bool OnEndingSignal();
    // The desktop session is ending. With interaction allowed, a modified board is offered for
    // saving as the close box offers it; false when the user cancels (or the save fails): the
    // session manager is to cancel the end. Without interaction the board is kept in the store.
    // Either way the exit that follows closes without asking again, unless the board changed
    // since.
    bool OnEndSession(bool allowsInteraction);
    // The process is being ended by exit() before the message loop returned (Qt ends it so when
    // the connection to the display is lost, as at the end of a desktop session without a
    // session manager): a modified board is kept as for a signal, without touching the main
    // window any more.
    void OnAbruptExit();

private:
    // Opens the pattern in text (in the format that its contents or extension tell) as a new
    // board; subject names it in messages. Null when nothing was opened.
    CDocument* OpenPattern(std::string_view text, std::string_view extension, const std::string& subject,
        bool makeVisible = true);
    bool ProcessShellCommand(const CCommandLineInfo& cmdInfo);
    void PrintFile(const CCommandLineInfo& cmdInfo);
    // Writes a modified board to the store (removes this run's copy when the board is not
    // modified); false when there is no store or the write failed.
    bool KeepRecoveryCopy();
    // Offers the copies that ended runs left, oldest first, before anything else of start-up:
    // Yes opens one (and no further ones are offered), No discards it, Cancel keeps it for a
    // later start. True when a copy was opened.
    bool OfferRecoveryCopies();
    bool RestoreRecoveryCopy(const CRecoveryCopy& copy);

    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::string m_strProgramPath;
    bool m_bUnregistering = false;
    bool m_bExited = false;
    CRecoveryStore* m_pRecovery = nullptr;
    // This run's copy stays for a later start: the run ended without the user's answer.
    bool m_bKeepRecovery = false;
    // The session's end was answered (or the board kept) at this change count of the board; the
    // exit that follows does not ask again.
    bool m_bSessionAnswered = false;
    unsigned long m_nAnsweredChanges = 0;
};
