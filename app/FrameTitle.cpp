/*
 * Builds the main window's title from a snapshot of the document and the view's auto-update state,
 * appending each part in a fixed order.
 */
#include "app/FrameTitle.h"

#include "platform/framework/CDocument.h"
#include "platform/framework/StringTable.h"
#include "platform/system/PathName.h"
#include "res/Resource.h"

std::string ComposeFrameTitle(
    const std::optional<FrameTitleDocument>& document, std::optional<bool> viewRunning)
{
    std::string name = document ? document->strPathName : std::string();
    // A missing document and an empty path both give the untitled name; otherwise
    // "/home/u/life.gwk" becomes "life.gwk", so with bModified the title starts "life.gwk * -
    // Gridwick".
    name = name.empty() ? CDocument::UntitledTitle() : NameOfPath(name);

    std::string title = name;
    if (document && document->bModified)
        title += " *";
    title += " - Gridwick";
    if (document) {
        title += FormatString(
            IDS_TITLE_BOARD, {std::to_string(document->nWidth), std::to_string(document->nHeight)});
        title += FormatString(IDS_TITLE_GENERATION, {std::to_string(document->nGeneration)});
    }
    // No view and a stopped view both leave the auto-update text out.
    if (viewRunning.value_or(false))
        title += LoadString(IDS_TITLE_AUTO_UPDATE);
    return title;
}
