#include "uninstall/Notice.h"

#include "res/Resource.h"
#include "res/StringTable.h"

void BuildNoticeText(std::string& text)
{
    text += LoadString(IDS_UNINST_NOTICE);
}
