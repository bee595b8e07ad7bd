#pragma once

#include "platform/framework/DialogTemplate.h"

// The uninstaller's dialog templates by id in the chosen language, or null.
const DialogTemplate* FindUninstDialogTemplate(int id);
