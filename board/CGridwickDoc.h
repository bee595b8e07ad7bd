#pragma once

#include "board/BoardStep.h"
#include "board/CLifeRule.h"
#include "platform/framework/CDocument.h"

#include <cstddef>
#include <string>
#include <vector>

struct CPattern;

// The board document: one rectangle of cells, the scratch array of the step and the generation
// counter. The view and the frame read the five fields directly; only the document's own
// operations write them.
class CGridwickDoc : public CDocument {
public:
    // No board; takes one lock on the application, when there is one.
    CGridwickDoc();
    // Releases that lock, then the board.
    ~CGridwickDoc() override;
    CGridwickDoc(const CGridwickDoc&) = delete;
    CGridwickDoc& operator=(const CGridwickDoc&) = delete;

    // Reads or writes the board file. A file that is no board file, or states sizes outside 10 to
    // 2000, is rejected through the archive and leaves an empty 100 x 100 board at generation 0.
    // The title is left to the open or save that reads or writes the file.
    void Serialize(CArchive& ar) override;
    // Releases the board and sets both sizes to 0; the generation counter stays.
    void DeleteContents() override;
    // Asks for the board size (100 x 100 when cancelled) and sets up an empty board at
    // generation 0, not modified.
    bool OnNewDocument() override;

    // Allocates both arrays, all zero, for the current m_nWidth x m_nHeight. When memory runs
    // out it reports so and leaves the document without a board (both sizes 0).
    void AllocateBoard();
    // Releases both arrays; the sizes stay.
    void FreeBoard();
    // True exactly when both sizes are non-zero and both arrays exist.
    bool IsBoardReady() const;
    // Whether the cell at column x, row y is live; false outside the board or without one.
    bool GetCell(int x, int y) const;
    // Stores 1 or 0 and restarts the generation count, marks the document modified and refreshes
    // the title, even when the cell already held that value. Does nothing outside the board.
    void SetCell(int x, int y, int alive);
    // One step of the game by GetRule. The border ring follows the rule with its interior
    // neighbours but never counts as a neighbour itself; under Conway's rule a count of exactly 2
    // keeps the cell's byte as it is.
    void NextGeneration();
    // The rule NextGeneration steps by: Conway's, whatever rule a loaded pattern names.
    const CLifeRule& GetRule() const { return m_rule; }
    // The cells whose byte the last NextGeneration changed, as a block (empty when none changed
    // or there was no board); only meaningful until the cells change otherwise.
    const StepChanges& GetLastStepChanges() const { return m_lastStepChanges; }
    // Asks the application to compose the main frame's title anew.
    void RefreshTitle();

    // Replaces the board by pattern as a new untitled, modified board: a whole-board copy at its
    // own size and generation, any other pattern in the middle of a board with a margin on each
    // side (10 to 2000 a side) at generation 0. Cells that the reader laid out as the board's
    // (a whole-board RLE copy) become the board without a copy: pattern loses them. False, with
    // the memory message shown and no board left, when the board cannot be allocated. The title
    // is left to the open that called it.
    bool LoadPattern(CPattern& pattern);

    // Save As writes copies as RLE, plaintext and Life 1.06, in that order.
    std::vector<CFileFilter> GetCopyTypes() const override;
    // Writes the copy; plaintext and Life 1.06 first ask whether to go on when cells hold values
    // other than 0 and 1, which they cannot keep.
    bool SaveCopyAs(const std::string& path, std::size_t type) override;

    // Source of both arrays (but cells that LoadPattern takes over): answers bytes zeroed bytes released with
    // std::free, or null when there is no memory; std::calloc unless a test replaces it.
    using BoardAllocator = void* (*)(std::size_t bytes);
    static BoardAllocator s_pfnAllocateBoard;

    // Columns and rows of the board; both 0 while there is no board.
    int m_nWidth;
    int m_nHeight;
    // m_nWidth x m_nHeight cell bytes, row by row (index y * m_nWidth + x); 0 dead, else live.
    unsigned char* m_pCells;
    // Scratch of the step, as large as the cells; its contents between steps mean nothing.
    unsigned char* m_pCounts;
    // Steps since the board was created, loaded or last edited.
    int m_nGeneration;

private:
    // Allocates the n counts beside the cells in m_pCells. When either array is missing (memory
    // ran out), reports so and leaves the document without a board (both sizes 0).
    void AllocateCountsBesideCells(std::size_t n);
    // Tells the views that the whole board is new.
    void ReportNewBoard();

    bool m_bAppLocked = false;
    StepChanges m_lastStepChanges;
    CLifeRule m_rule = CLifeRule::Conway();
};
