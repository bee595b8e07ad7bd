/*
 * Keeps the board document: a row-by-row array of cell bytes, a scratch array of the same size,
 * both from s_pfnAllocateBoard and released with std::free, the generation counter and the rule.
 * New boards, file reads and loaded patterns set the sizes and then allocate, which leaves either
 * both arrays or none, and tell the views of the whole board through a CBoardHint. Edits and steps
 * change cells in place, mark the document modified, refresh the title and report only the block
 * they touched.
 */
#include "board/CGridwickDoc.h"

#include "board/BoardFacts.h"
#include "board/BoardStep.h"
#include "board/CBoardHint.h"
#include "board/CBoardSizeDlg.h"
#include "board/PatternFormats.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Services.h"
#include "platform/framework/StringTable.h"
#include "res/Resource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Side used when the size dialog is cancelled and for the board a file read starts from.
constexpr int kDefaultSize = 100;

// The copy types of Save As, in the order of GetCopyTypes.
constexpr PatternFormat kCopyFormats[]
    = {PatternFormat::Rle, PatternFormat::Plaintext, PatternFormat::Life106};

// Matches BoardAllocator: std::calloc hands back zeroed bytes, or null when memory runs out.
void* AllocateZeroed(std::size_t bytes)
{
    return std::calloc(bytes, 1);
}

} // namespace

CGridwickDoc::BoardAllocator CGridwickDoc::s_pfnAllocateBoard = &AllocateZeroed;

CGridwickDoc::CGridwickDoc()
    : m_nWidth(0)
    , m_nHeight(0)
    , m_pCells(nullptr)
    , m_pCounts(nullptr)
    , m_nGeneration(0)
{
    if (CWinApp* app = AfxGetApp()) {
        app->LockApp();
        m_bAppLocked = true;
    }
}

CGridwickDoc::~CGridwickDoc()
{
    if (m_bAppLocked) {
        if (CWinApp* app = AfxGetApp())
            app->UnlockApp();
    }
    FreeBoard();
}

void CGridwickDoc::AllocateBoard()
{
    // Freeing first keeps a resize from leaking the old arrays; with a side of 0 or less the
    // document is left without arrays and no message.
    FreeBoard();
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return;
    const std::size_t n = static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight);
    m_pCells = static_cast<unsigned char*>(s_pfnAllocateBoard(n));
    AllocateCountsBesideCells(n);
}

// Expects m_pCounts to be null on entry, as FreeBoard leaves it; when m_pCells is null the counts
// are never allocated, so both failures reach the same cleanup.
void CGridwickDoc::AllocateCountsBesideCells(std::size_t n)
{
    if (m_pCells != nullptr)
        m_pCounts = static_cast<unsigned char*>(s_pfnAllocateBoard(n));
    if (m_pCounts == nullptr) {
        FreeBoard();
        m_nWidth = 0;
        m_nHeight = 0;
        AfxMessageBox(LoadString(IDP_BOARD_OUT_OF_MEMORY), MB_OK | MB_ICONERROR);
    }
}

void CGridwickDoc::FreeBoard()
{
    std::free(m_pCells);
    m_pCells = nullptr;
    std::free(m_pCounts);
    m_pCounts = nullptr;
}

bool CGridwickDoc::IsBoardReady() const
{
    return m_nWidth != 0 && m_nHeight != 0 && m_pCells != nullptr && m_pCounts != nullptr;
}

bool CGridwickDoc::GetCell(int x, int y) const
{
    if (!IsBoardReady() || x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return false;
    return m_pCells[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth)
               + static_cast<std::size_t>(x)]
        != 0;
}

void CGridwickDoc::SetCell(int x, int y, int alive)
{
    if (!IsBoardReady() || x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return;
    m_pCells[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(x)]
        = alive != 0 ? 1 : 0;
    // Any edit, even one that stores the value already there, restarts the count at 0.
    m_nGeneration = 0;
    SetModifiedFlag(true);
    RefreshTitle();
    const CBoardHint hint(CRect{x, y, x + 1, y + 1});
    UpdateAllViews(nullptr, CBoardHint::cellEdited, &hint);
}

void CGridwickDoc::NextGeneration()
{
    // Cleared before the board check, so a step without a board leaves an empty block and sends no
    // hint.
    m_lastStepChanges = {};
    if (!IsBoardReady())
        return;
    m_lastStepChanges = StepBoard(m_pCells, m_pCounts, m_nWidth, m_nHeight, m_rule);
    // The counter has no upper bound check: past the largest value it wraps to the smallest,
    // as 32-bit arithmetic does, rather than overflowing.
    m_nGeneration = static_cast<int>(static_cast<unsigned>(m_nGeneration) + 1u);
    SetModifiedFlag(true);
    RefreshTitle();
    const CBoardHint hint(CRect{
        m_lastStepChanges.left, m_lastStepChanges.top, m_lastStepChanges.right, m_lastStepChanges.bottom});
    UpdateAllViews(nullptr, CBoardHint::cellsStepped, &hint);
}

void CGridwickDoc::ReportNewBoard()
{
    const CBoardHint hint(CRect{0, 0, m_nWidth, m_nHeight});
    UpdateAllViews(nullptr, CBoardHint::newBoard, &hint);
}

void CGridwickDoc::RefreshTitle()
{
    if (CWinApp* app = AfxGetApp())
        app->RefreshMainFrameTitle();
}

void CGridwickDoc::DeleteContents()
{
    FreeBoard();
    m_nWidth = 0;
    m_nHeight = 0;
    CDocument::DeleteContents();
}

bool CGridwickDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    // The dialog starts at 100 x 100, and cancelling still creates a board of that size.
    CBoardSizeDlg dlg(nullptr);
    dlg.m_nBoardHeight = kDefaultSize;
    dlg.m_nBoardWidth = kDefaultSize;
    if (dlg.DoModal() == IDOK) {
        m_nWidth = dlg.m_nBoardWidth;
        m_nHeight = dlg.m_nBoardHeight;
    } else {
        m_nWidth = kDefaultSize;
        m_nHeight = kDefaultSize;
    }
    // When allocation fails, the message has been shown and the sizes zeroed, so the views are
    // told of a 0 x 0 board.
    AllocateBoard();
    m_nGeneration = 0;
    ReportNewBoard();
    return true;
}

void CGridwickDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!IsBoardReady())
            return;
        // Layout: the magic string, width and height as 16-bit values, the generation as 32-bit,
        // then width x height cell bytes; a 100 x 100 board writes 10000 cell bytes.
        ar << std::string(kBoardFileMagic);
        ar << static_cast<std::uint16_t>(m_nWidth) << static_cast<std::uint16_t>(m_nHeight)
           << static_cast<std::int32_t>(m_nGeneration);
        ar.Write(m_pCells, static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight));
        return;
    }

    // Until the read succeeds the document holds an empty default board.
    m_nWidth = kDefaultSize;
    m_nHeight = kDefaultSize;
    AllocateBoard();
    m_nGeneration = 0;
    // The memory message was already shown by the allocation, so the archive fails with an empty
    // message.
    if (!IsBoardReady()) {
        ar.Fail({});
        return;
    }

    std::string magic;
    if (!ar.ReadString(magic, kMaxBoardFileMagicChars) || !IsBoardFileMagic(magic)) {
        ar.Reject(LoadString(IDP_NOT_BOARD_FILE));
        return;
    }
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    ar >> width >> height;
    // Sizes are checked before the second allocation, so a damaged header cannot ask for more than
    // a kMaxBoardSide square.
    if (width < kMinBoardSide || width > kMaxBoardSide || height < kMinBoardSide || height > kMaxBoardSide) {
        ar.Reject(LoadString(AFX_IDP_FAILED_INVALID_FORMAT));
        return;
    }
    m_nWidth = width;
    m_nHeight = height;
    AllocateBoard();
    if (!IsBoardReady()) {
        ar.Fail({});
        return;
    }
    std::int32_t generation = 0;
    ar >> generation;
    m_nGeneration = generation;
    // Cell bytes are taken as they come: any non-zero byte is a live cell.
    ar.Read(m_pCells, static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight));
    ReportNewBoard();
}

bool CGridwickDoc::LoadPattern(CPattern& pattern)
{
    int width = pattern.m_nWidth;
    int height = pattern.m_nHeight;
    int left = 0;
    int top = 0;
    if (!pattern.m_bWholeBoard) {
        // The ring of the board never counts as a neighbour, so a pattern that touched it would
        // run differently: it gets a margin of at least 10 cells, or half its size, where the
        // largest board leaves room.
        const auto side
            = [](int n) { return std::clamp(n + 2 * std::max(10, n / 2), kMinBoardSide, kMaxBoardSide); };
        // Example: a pattern 30 wide gets max(10, 15) = 15 cells each side, 60 in all, and left =
        // 15; one 1500 wide would need 3000, is clamped to 2000, and gets left = 250.
        width = side(pattern.m_nWidth);
        height = side(pattern.m_nHeight);
        left = (width - pattern.m_nWidth) / 2;
        top = (height - pattern.m_nHeight) / 2;
    }
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Cells read in the board's layout become the board as they are.
    const bool takeOver = pattern.m_bWholeBoard && pattern.m_nStride == static_cast<std::size_t>(width)
        && pattern.m_cells.size() >= n;
    // DeleteContents zeroes both sizes, so they are set only after it; it also leaves m_pCounts
    // null, as AllocateCountsBesideCells expects.
    DeleteContents();
    m_nWidth = width;
    m_nHeight = height;
    if (takeOver) {
        // Ownership of the buffer passes to the document, whose FreeBoard later releases it with
        // std::free.
        m_pCells = pattern.m_cells.release();
        AllocateCountsBesideCells(n);
    } else {
        AllocateBoard();
    }
    ClearPathName();
    m_nGeneration = pattern.m_bWholeBoard ? pattern.m_nGeneration : 0;
    if (!IsBoardReady())
        return false;
    // Source rows lie m_nStride bytes apart and are m_nWidth bytes long; row y lands at board row
    // top + y, column left, on the zeroed board.
    if (!takeOver)
        for (int y = 0; y < pattern.m_nHeight; ++y)
            std::memcpy(m_pCells + static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width)
                    + static_cast<std::size_t>(left),
                &pattern.m_cells[static_cast<std::size_t>(y) * pattern.m_nStride],
                static_cast<std::size_t>(pattern.m_nWidth));
    SetModifiedFlag(true);
    ReportNewBoard();
    return true;
}

std::vector<CFileFilter> CGridwickDoc::GetCopyTypes() const
{
    // The order must match kCopyFormats, since SaveCopyAs maps the chosen index through that
    // array.
    return {{LoadString(IDS_FILTER_RLE), "*.rle"}, {LoadString(IDS_FILTER_CELLS), "*.cells"},
        {LoadString(IDS_FILTER_LIFE_SAVE), "*.lif"}};
}

bool CGridwickDoc::SaveCopyAs(const std::string& path, std::size_t type)
{
    if (type >= std::size(kCopyFormats) || !IsBoardReady())
        return false;
    const PatternFormat format = kCopyFormats[type];
    // The question is asked only when the format would lose values; declining returns false with
    // no file written.
    if (PatternLosesValues(format, m_pCells, m_nWidth, m_nHeight)
        && AfxMessageBox(LoadString(IDP_COPY_LOSES_VALUES), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    return WriteCopy(path, WritePattern(format, m_pCells, m_nWidth, m_nHeight, m_nGeneration));
}
