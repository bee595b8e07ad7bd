#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/framework/CObject.h"

// What a change of the board document touched, handed to its views with UpdateAllViews. The
// hint number says how the cells changed; m_cells is the block of cells, half-open.
class CBoardHint : public CObject {
public:
    enum Kind : long {
        // One cell was set by an edit: m_cells holds that cell.
        cellEdited = 1,
        // A step changed the cells in m_cells (an empty block when it changed none).
        cellsStepped = 2,
        // The board was replaced: m_cells is the whole new board, from (0, 0) to its size.
        newBoard = 3,
    };

    explicit CBoardHint(const CRect& cells)
        : m_cells(cells)
    { }

    CRect m_cells;
};
