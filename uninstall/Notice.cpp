/*
 * Appends the string table's uninstall notice to text.
 */
#include "uninstall/Notice.h"

#include "platform/framework/StringTable.h"
#include "res/Resource.h"

void BuildNoticeText(std::string& text)
{
    text += LoadString(IDS_UNINST_NOTICE);
}
