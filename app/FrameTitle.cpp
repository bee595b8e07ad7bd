#include "app/FrameTitle.h"

#include "platform/framework/CDocument.h"
#include "platform/system/PathName.h"

std::string ComposeFrameTitle(
    const std::optional<FrameTitleDocument>& document, std::optional<bool> viewRunning)
{
    std::string name = document ? document->strPathName : std::string();
    name = name.empty() ? std::string(CDocument::kUntitledTitle) : NameOfPath(name);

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
