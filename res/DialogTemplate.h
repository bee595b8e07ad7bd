#pragma once

// The template types belong to the platform: both programs' dialogs are built from them.
#include "platform/DialogTemplate.h"
