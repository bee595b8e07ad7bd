#include "app/FrameTitle.h"

#include "platform/CDocument.h"

std::string ComposeFrameTitle(
    const std::optional<FrameTitleDocument>& document, std::optional<bool> viewRunning)
{
    std::string name = document ? document->strPathName : std::string();
    if (name.empty()) {
        name = CDocument::kUntitledTitle;
    } else {
        // '/' never occurs inside a multibyte UTF-8 character, so a byte search is exact.
        const std::size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            name.erase(0, slash + 1);
    }

    std::string title = name;
    if (document && document->bModified)
        title += " *";
    title += " - Gridwick";
    if (document) {
        title += " / 盤面[ " + std::to_string(document->nWidth) + ", " + std::to_string(document->nHeight)
            + " ]";
        title += " / 世代[ " + std::to_string(document->nGeneration) + " ]";
    }
    if (viewRunning.value_or(false))
        title += " / 自動更新中";
    return title;
}
