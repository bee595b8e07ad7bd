// The application's end without the user's answer: signals, the end of the desktop session,
// and the recovery copies that a later start offers.
#include "app/CGridwickApp.h"

#include "platform/framework/AfxTypes.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/Services.h"
#include "platform/system/RecoveryStore.h"

#include <new>
#include <vector>

namespace {

// The question for one copy; name is the board's file name, or the untitled name.
std::string RecoveryQuestion(const std::string& name)
{
    return "前回の終了時に保存されなかった " + name
        + " への変更が残っています。\n復元しますか?\n\n"
          "(いいえ: 変更を破棄します。ｷｬﾝｾﾙ: 次回の起動時にもう一度確認します。)";
}

std::string FileNameOf(const std::string& path)
{
    if (path.empty())
        return CDocument::kUntitledTitle;
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool CGridwickApp::KeepRecoveryCopy()
{
    if (m_pRecovery == nullptr)
        return false;
    CDocument* pDoc = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocument() : nullptr;
    if (pDoc == nullptr || !pDoc->IsModified()) {
        m_pRecovery->Drop();
        return true;
    }
    std::vector<unsigned char> content;
    try {
        CArchive ar(&content);
        pDoc->Serialize(ar);
        if (ar.IsFailed() || ar.IsRejected())
            return false;
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return m_pRecovery->Keep(pDoc->GetPathName(), content) == 0;
}

bool CGridwickApp::OnEndingSignal()
{
    if (!KeepRecoveryCopy()) {
        const CDocument* pDoc = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocument() : nullptr;
        if (pDoc != nullptr && pDoc->IsModified())
            return false;
    }
    m_bKeepRecovery = true;
    return true;
}

void CGridwickApp::OnAbruptExit()
{
    // The window's connection is gone: the title is not composed again.
    m_pMainWnd = nullptr;
    OnEndingSignal();
}

bool CGridwickApp::OnEndSession(bool allowsInteraction)
{
    CDocument* pDoc = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocument() : nullptr;
    if (pDoc == nullptr || !pDoc->IsModified())
        return true;
    if (allowsInteraction) {
        if (!pDoc->SaveModified())
            return false;
        m_bKeepRecovery = false;
    } else {
        // Nobody can be asked: the board is kept, or the end is refused.
        if (!KeepRecoveryCopy())
            return false;
        m_bKeepRecovery = true;
    }
    m_bSessionAnswered = true;
    m_nAnsweredChanges = pDoc->GetChangeCount();
    return true;
}

bool CGridwickApp::OfferRecoveryCopies()
{
    if (m_pRecovery == nullptr || m_pDocTemplate == nullptr)
        return false;
    for (const CRecoveryCopy& copy : m_pRecovery->Left()) {
        switch (AfxMessageBox(
            RecoveryQuestion(FileNameOf(copy.m_strOriginalPath)), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            // A copy that cannot be read says so and stays for a later start.
            if (RestoreRecoveryCopy(copy)) {
                m_pRecovery->Adopt(copy);
                return true;
            }
            break;
        case IDNO:
            m_pRecovery->Discard(copy);
            break;
        default:
            break;
        }
    }
    return false;
}

bool CGridwickApp::RestoreRecoveryCopy(const CRecoveryCopy& copy)
{
    // The copy is read as a board file is, but neither its name nor the recent-file list change.
    const std::vector<std::string> recent = GetRecentFiles();
    CSingleDocTemplate::OpenOutcome outcome = CSingleDocTemplate::OpenOutcome::Opened;
    CDocument* pDoc = m_pDocTemplate->OpenDocumentFile(copy.m_strFile, true, &outcome);
    if (GetRecentFiles() != recent) {
        while (!GetRecentFiles().empty())
            RemoveFromRecentFileList(0);
        for (auto it = recent.rbegin(); it != recent.rend(); ++it)
            AddToRecentFileList(*it);
    }
    if (pDoc == nullptr || outcome != CSingleDocTemplate::OpenOutcome::Opened) {
        if (pDoc != nullptr)
            pDoc->ClearPathName();
        return false;
    }
    // The board under its own name, modified: only the user's Save writes its file.
    if (copy.m_strOriginalPath.empty())
        pDoc->ClearPathName();
    else
        pDoc->SetPathName(copy.m_strOriginalPath, false);
    pDoc->SetModifiedFlag(true);
    RefreshMainFrameTitle();
    return true;
}
