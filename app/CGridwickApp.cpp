#include "app/CGridwickApp.h"

#include "app/CAboutDlg.h"
#include "app/DesktopRegistration.h"
#include "app/Registration.h"
#include "board/CGridwickDoc.h"
#include "board/PatternFile.h"
#include "board/PatternFormats.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CFrameHost.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/CView.h"
#include "platform/framework/Services.h"
#include "platform/system/RecoveryStore.h"
#include "res/Resource.h"
#include "res/Resources.h"
#include "view/CGridwickView.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace {
const CommandEntry<CGridwickApp> kAppCommands[] = {
    {ID_APP_ABOUT, &CGridwickApp::OnAppAbout, nullptr},
    {ID_FILE_NEW, &CGridwickApp::OnFileNew, nullptr},
    {ID_FILE_OPEN, &CGridwickApp::OnFileOpen, nullptr},
    {ID_FILE_PRINT_SETUP, &CGridwickApp::OnFilePrintSetup, nullptr},
};

// The commands that the framework's application base handles.
const CommandEntry<CGridwickApp> kFrameworkAppCommands[] = {
    {ID_APP_EXIT, &CGridwickApp::OnAppExit, nullptr},
};

// A path as the document keeps it, for telling whether a file is already the open one.
std::string NormalisePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool IsOpenAlready(const CDocument* pDoc, const std::string& path)
{
    return pDoc != nullptr && !pDoc->GetPathName().empty()
        && NormalisePath(pDoc->GetPathName()) == NormalisePath(path);
}

// The pattern types of the open dialog, after the board files.
const std::vector<CFileFilter> kPatternOpenTypes = {
    {"RLE ﾊﾟﾀｰﾝ (*.rle)", "*.rle"},
    {"ﾌﾟﾚｰﾝﾃｷｽﾄ ﾊﾟﾀｰﾝ (*.cells)", "*.cells"},
    {"Life 1.06/1.05 ﾊﾟﾀｰﾝ (*.lif *.life)", "*.lif *.life"},
};

constexpr const char* kDroppedText = "ﾄﾞﾛｯﾌﾟされたﾃｷｽﾄ";
constexpr unsigned kErrorBox = MB_OK | MB_ICONWARNING;

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string ExtensionOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

} // namespace

CGridwickApp::CGridwickApp() = default;

CGridwickApp::~CGridwickApp()
{
    // The document template goes first: the view's settings are written while the profile is
    // still there.
    m_pDocTemplate.reset();
}

bool CGridwickApp::InitInstance(
    const CCommandLineInfo& cmdInfo, CFrameHost& host, const std::string& programPath)
{
    m_strProgramPath = programPath;
    SetRegistryKey("SAVOKI.");
    LoadStdProfileSettings(4);

    m_pDocTemplate = std::make_unique<CSingleDocTemplate>(
        LoadString(IDR_MAINFRAME), [] { return std::make_unique<CGridwickDoc>(); },
        [] { return std::make_unique<CGridwickView>(); }, host);
    m_pDocTemplate->SetExtraOpenTypes(kPatternOpenTypes);

    RegisterShellFileTypes(GetRegistry(), m_strProgramPath);
    RegisterDesktopFileTypes(GetDesktop(), GetRegistry(), m_strProgramPath);

    // Started to serve an automation client: no client can reach this process here, so it ends
    // with no window, and the automation entries stay as they are.
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated)
        return false;

    UpdateRegistry(GetRegistry(), m_strProgramPath);

    return ProcessShellCommand(cmdInfo);
}

bool CGridwickApp::ProcessShellCommand(const CCommandLineInfo& cmdInfo)
{
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (OfferRecoveryCopies())
            return true;
        return m_pDocTemplate->OpenDocumentFile(std::string()) != nullptr;
    case CCommandLineInfo::FileOpen: {
        // A board brought back is offered for saving before the file opens, unless it is that
        // file; when the file does not open, the board brought back stays.
        const bool restored = OfferRecoveryCopies();
        return OpenDocumentFile(cmdInfo.m_strFileName) != nullptr || restored;
    }
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        PrintFile(cmdInfo);
        return false;
    case CCommandLineInfo::AppUnregister: {
        const bool desktopRemoved = UnregisterDesktopFileTypes(GetDesktop(), GetRegistry());
        const bool removed = Unregister(GetRegistry()) && desktopRemoved;
        if (!cmdInfo.m_bRunEmbedded)
            AfxMessageBox(
                removed ? LoadString(AFX_IDS_UNREGISTERED) : "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘを削除できませんでした。",
                MB_OK);
        m_bUnregistering = true;
        return false;
    }
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileNothing:
        // No conversation partner and nothing to show: the program ends.
        return false;
    }
    return false;
}

void CGridwickApp::PrintFile(const CCommandLineInfo& cmdInfo)
{
    if (OpenDocumentFile(cmdInfo.m_strFileName, false) == nullptr)
        return;
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        // "pt" prints on the printer it names; without a name there is none to print on.
        if (cmdInfo.m_strPrinterName.empty()) {
            AfxMessageBox("印刷を開始できませんでした。", MB_OK | MB_ICONWARNING);
            return;
        }
        CPrintService* printing = AfxGetPrintService();
        if (printing == nullptr || !printing->SelectPrinter(cmdInfo.m_strPrinterName)) {
            AfxMessageBox("ﾌﾟﾘﾝﾀ " + cmdInfo.m_strPrinterName + " が見つかりません。", MB_OK | MB_ICONERROR);
            return;
        }
    }
    if (m_pDocTemplate->GetFrame() != nullptr)
        RunCommand(*m_pDocTemplate->GetFrame(), ID_FILE_PRINT_DIRECT);
}

int CGridwickApp::ExitInstance()
{
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->CloseAllDocuments();
    if (!m_bUnregistering && !m_bExited)
        SaveStdProfileSettings();
    // The user has answered for the board; a copy kept of it is of no more use.
    if (m_pRecovery != nullptr && !m_bKeepRecovery)
        m_pRecovery->Drop();
    m_bExited = true;
    return 0;
}

CDocument* CGridwickApp::OpenDocumentFile(const std::string& path, bool makeVisible)
{
    if (m_pDocTemplate == nullptr)
        return nullptr;
    // The file that is open already is neither offered for saving nor read again.
    if (IsOpenAlready(m_pDocTemplate->GetDocument(), path))
        return m_pDocTemplate->GetDocument();
    std::string text;
    bool tooLarge = false;
    bool isPattern = false;
    try {
        isPattern = ReadPatternFileText(path, text, &tooLarge);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。", kErrorBox);
        return nullptr;
    }
    const std::string extension = ExtensionOf(path);
    if (tooLarge && DetectPatternFormat({}, extension)) {
        AfxMessageBox(Quoted(path) + " はﾊﾟﾀｰﾝとして大きすぎるため、開けません。", kErrorBox);
        return nullptr;
    }
    if (isPattern && DetectPatternFormat(text, extension))
        return OpenPattern(text, extension, Quoted(path), makeVisible);
    return m_pDocTemplate->OpenDocumentFile(path, makeVisible);
}

CDocument* CGridwickApp::OpenPatternText(const std::string& text)
{
    if (m_pDocTemplate == nullptr)
        return nullptr;
    return OpenPattern(text, {}, kDroppedText);
}

CDocument* CGridwickApp::OpenPattern(
    std::string_view text, std::string_view extension, const std::string& subject, bool makeVisible)
{
    const std::optional<PatternFormat> format = DetectPatternFormat(text, extension);
    if (!format) {
        AfxMessageBox(subject + " はﾗｲﾌｹﾞｰﾑのﾊﾟﾀｰﾝではありません。", kErrorBox);
        return nullptr;
    }
    CPattern pattern;
    PatternError error = PatternError::None;
    try {
        error = ReadPattern(*format, text, pattern);
    } catch (const std::bad_alloc&) {
        AfxMessageBox("ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。", kErrorBox);
        return nullptr;
    }
    switch (error) {
    case PatternError::None:
        break;
    case PatternError::TooLarge:
        AfxMessageBox(subject + " のﾊﾟﾀｰﾝは 2000 x 2000 ｾﾙより大きいため、開けません。", kErrorBox);
        return nullptr;
    case PatternError::Damaged:
        AfxMessageBox(subject + " はﾊﾟﾀｰﾝとして壊れているため、開けません。", kErrorBox);
        return nullptr;
    case PatternError::NotPattern:
        AfxMessageBox(subject + " はﾗｲﾌｹﾞｰﾑのﾊﾟﾀｰﾝではありません。", kErrorBox);
        return nullptr;
    }
    CDocument* pDoc = m_pDocTemplate->OpenDocumentWith(
        [&pattern](CDocument& doc) { return static_cast<CGridwickDoc&>(doc).LoadPattern(pattern); },
        makeVisible);
    if (pDoc != nullptr && !pattern.m_bConwayRule)
        AfxMessageBox(subject + " のﾙｰﾙ " + pattern.m_strRule
                + " はｺﾝｳｪｲのﾙｰﾙ (B3/S23) ではありません。Gridwick はｺﾝｳｪｲのﾙｰﾙで世代を進めます。",
            MB_OK | MB_ICONINFORMATION);
    return pDoc;
}

bool CGridwickApp::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    if (DispatchCommand(this, kAppCommands, id, pCmdUI))
        return true;
    if (DispatchCommand(this, kFrameworkAppCommands, id, pCmdUI))
        return true;
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
        if (pCmdUI != nullptr) {
            OnUpdateRecentFileMenu(pCmdUI);
            return true;
        }
        return OnOpenRecentFile(id);
    }
    return CWinApp::OnCmdMsg(id, pCmdUI);
}

void CGridwickApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

void CGridwickApp::OnFileNew()
{
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->OpenDocumentFile(std::string());
}

void CGridwickApp::OnFileOpen()
{
    if (m_pDocTemplate == nullptr)
        return;
    const std::optional<std::string> path = m_pDocTemplate->PromptOpenFileName();
    // A pattern opens by its contents too, whichever type the dialog showed.
    if (path && !path->empty())
        OpenDocumentFile(*path);
}

void CGridwickApp::OnFilePrintSetup()
{
    if (CPrintService* printing = AfxGetPrintService())
        printing->PrintSetup();
}

void CGridwickApp::OnAppExit()
{
    if (m_pDocTemplate == nullptr)
        return;
    const CDocument* pDoc = m_pDocTemplate->GetDocument();
    // The session's end asked already, or kept the board, and nothing changed since.
    if (m_bSessionAnswered && pDoc != nullptr && pDoc->GetChangeCount() == m_nAnsweredChanges) {
        m_pDocTemplate->CloseFrameWindow();
        return;
    }
    if (m_pDocTemplate->SaveAllModified()) {
        m_bKeepRecovery = false;
        m_pDocTemplate->CloseFrameWindow();
    }
}

bool CGridwickApp::OnOpenRecentFile(unsigned id)
{
    const std::size_t index = id - ID_FILE_MRU_FILE1;
    if (index >= GetRecentFiles().size() || m_pDocTemplate == nullptr)
        return false;
    const std::string path = GetRecentFiles()[index];

    if (IsOpenAlready(m_pDocTemplate->GetDocument(), path))
        return true;
    CSingleDocTemplate::OpenOutcome outcome = CSingleDocTemplate::OpenOutcome::Opened;
    m_pDocTemplate->OpenDocumentFile(path, true, &outcome);

    // A file that does not open as a board any more leaves the list; saving on the way may have
    // reordered it, so the entry is found again by name.
    if (outcome == CSingleDocTemplate::OpenOutcome::NotOpened
        || outcome == CSingleDocTemplate::OpenOutcome::Failed
        || outcome == CSingleDocTemplate::OpenOutcome::Rejected) {
        const auto& files = GetRecentFiles();
        const auto it = std::find(files.begin(), files.end(), path);
        if (it != files.end())
            RemoveFromRecentFileList(static_cast<int>(it - files.begin()));
    }
    return true;
}

void CGridwickApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    const std::size_t index = pCmdUI->m_nID - ID_FILE_MRU_FILE1;
    pCmdUI->Enable(index < GetRecentFiles().size());
}
