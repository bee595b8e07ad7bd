#pragma once

#include <optional>
#include <string>

// What the main window's title shows of the document.
struct FrameTitleDocument {
    std::string strPathName; // empty while untitled
    bool bModified = false;
    int nWidth = 0;
    int nHeight = 0;
    int nGeneration = 0;
};

// The main window's title: the file name (the part after the last '/', the untitled name while
// untitled or without a document), " *" while modified, " - Gridwick", the board size and
// generation while there is a document (IDS_TITLE_BOARD, IDS_TITLE_GENERATION), and
// IDS_TITLE_AUTO_UPDATE while the view's auto-update runs. viewRunning is none
// when there is no board view.
std::string ComposeFrameTitle(
    const std::optional<FrameTitleDocument>& document, std::optional<bool> viewRunning);
