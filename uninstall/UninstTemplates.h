#pragma once

#include "platform/framework/DialogTemplate.h"

// The uninstaller's dialog templates by id, or null.
const DialogTemplate* FindUninstDialogTemplate(int id);

// The result dialog's messages: everything was removed, or some of it stayed.
extern const char* const kUninstDoneText;
extern const char* const kUninstPartialText;
