// The application's end without the user's answer: signals, the end of the desktop session,
// and the recovery copies that a later start offers.
#include "app/CGridwickApp.h"

#include "platform/framework/AfxTypes.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/Services.h"
#include "platform/framework/ShownText.h"
#include "platform/framework/StringTable.h"
#include "platform/system/RecoveryStore.h"
#include "res/Resource.h"

#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where the copies that were discarded but could not be removed are remembered.
constexpr const char* kRecoverySection = "Recovery";
constexpr const char* kDiscardedEntry = "Discarded";

// The question for one copy; name is the board's file name, or the untitled name.
std::string RecoveryQuestion(const std::string& name)
{
    return FormatString(IDP_RECOVERY_QUESTION, {name});
}

std::string FileNameOf(const std::string& path)
{
    if (path.empty())
        return CDocument::UntitledTitle();
    const std::size_t slash = path.find_last_of('/');
    return ShownText(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::set<std::string> SplitLines(const std::string& text)
{
    std::set<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.insert(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    lines.erase(std::string());
    return lines;
}

} // namespace

bool CGridwickApp::KeepRecoveryCopy()
{
    CRecoveryStore* store = GetRecoveryStore();
    if (store == nullptr)
        return false;
    CDocument* pDoc = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocument() : nullptr;
    if (pDoc == nullptr || !pDoc->IsModified()) {
        store->Drop();
        m_nKeptChanges = 0;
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
    if (!store->Keep(pDoc->GetPathName(), content))
        return false;
    m_nKeptChanges = pDoc->GetChangeCount();
    return true;
}

void CGridwickApp::KeepRecoveryCopyCurrent()
{
    CRecoveryStore* store = GetRecoveryStore();
    if (store == nullptr || m_bKeepRecovery)
        return;
    CDocument* pDoc = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocument() : nullptr;
    if (pDoc == nullptr || !pDoc->IsModified()) {
        if (m_nKeptChanges != 0)
            store->Drop();
        m_nKeptChanges = 0;
        return;
    }
    if (pDoc->GetChangeCount() == m_nKeptChanges)
        return;
    // One moment of the board: the cells are copied here, between two generations.
    std::vector<unsigned char> content;
    try {
        CArchive ar(&content);
        pDoc->Serialize(ar);
        if (ar.IsFailed() || ar.IsRejected())
            return;
    } catch (const CArchiveException&) {
        return;
    } catch (const std::bad_alloc&) {
        return;
    }
    store->KeepLater(pDoc->GetPathName(), std::move(content));
    m_nKeptChanges = pDoc->GetChangeCount();
}

void CGridwickApp::OnDocumentSaved()
{
    // Whatever this run kept (a restored copy included) is older than the file now.
    if (CRecoveryStore* store = GetRecoveryStore())
        store->Drop();
    m_nKeptChanges = 0;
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
    CRecoveryStore* store = GetRecoveryStore();
    if (store == nullptr || m_pDocTemplate == nullptr)
        return false;
    // Copies discarded at an earlier start that could not be removed are not offered again.
    const std::set<std::string> discarded = SplitLines(GetProfileString(kRecoverySection, kDiscardedEntry));
    std::string stillDiscarded;
    std::vector<CRecoveryCopy> superseded;
    std::vector<CRecoveryCopy> offered;
    for (CRecoveryCopy& copy : store->Left()) {
        if (discarded.count(BaseName(copy.m_strFile)) != 0)
            stillDiscarded += BaseName(copy.m_strFile) + "\n";
        else if (copy.m_bSuperseded)
            superseded.push_back(std::move(copy));
        else
            offered.push_back(std::move(copy));
    }
    if (stillDiscarded.size() != 0 || !discarded.empty())
        WriteProfileString(kRecoverySection, kDiscardedEntry, stillDiscarded);
    // The saved file holds newer work than these.
    for (const CRecoveryCopy& copy : superseded)
        store->Discard(copy);

    // The newest copy that no other run holds is asked about; the rest are left for one answer.
    bool restored = false;
    std::size_t next = 0;
    while (next < offered.size()) {
        const CRecoveryCopy& copy = offered[next++];
        if (!store->Claim(copy))
            continue;
        std::string question = RecoveryQuestion(FileNameOf(copy.m_strOriginalPath));
        if (next < offered.size())
            question += FormatString(IDS_RECOVERY_OTHERS, {std::to_string(offered.size() - next)});
        const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) {
            // A copy that cannot be read says so and stays for a later start.
            restored = RestoreRecoveryCopy(copy);
            if (restored)
                store->Adopt(copy);
        } else if (answer == IDNO) {
            DiscardRecoveryCopies({copy});
        } else {
            store->Claim({});
            return false;
        }
        break;
    }
    store->Claim({});
    if (next < offered.size()) {
        const std::vector<CRecoveryCopy> rest(
            offered.begin() + static_cast<std::ptrdiff_t>(next), offered.end());
        if (AfxMessageBox(FormatString(IDS_RECOVERY_DISCARD_REST, {std::to_string(rest.size())}),
                MB_YESNO | MB_ICONQUESTION)
            == IDYES)
            DiscardRecoveryCopies(rest);
    }
    return restored;
}

void CGridwickApp::DiscardRecoveryCopies(const std::vector<CRecoveryCopy>& copies)
{
    CRecoveryStore* store = GetRecoveryStore();
    std::set<std::string> kept = SplitLines(GetProfileString(kRecoverySection, kDiscardedEntry));
    std::size_t failed = 0;
    for (const CRecoveryCopy& copy : copies) {
        if (!store->Discard(copy)) {
            ++failed;
            kept.insert(BaseName(copy.m_strFile));
        }
    }
    if (failed == 0)
        return;
    std::string list;
    for (const std::string& name : kept)
        list += name + "\n";
    WriteProfileString(kRecoverySection, kDiscardedEntry, list);
    AfxMessageBox(
        FormatString(IDS_RECOVERY_NOT_DISCARDED, {std::to_string(failed), ShownText(store->Location())}),
        MB_OK | MB_ICONWARNING);
}

bool CGridwickApp::RestoreRecoveryCopy(const CRecoveryCopy& copy)
{
    // The copy is read as a board file is, but neither its name nor the recent-file list change.
    CSingleDocTemplate::OpenOutcome outcome = CSingleDocTemplate::OpenOutcome::Opened;
    CDocument* pDoc = m_pDocTemplate->OpenDocumentFile(copy.m_strFile, true, &outcome, nullptr, false);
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
    // The copy adopted holds this board as it is now.
    m_nKeptChanges = pDoc->GetChangeCount();
    RefreshMainFrameTitle();
    return true;
}
