#pragma once

#include "platform/framework/AfxTypes.h"

class CDialogWindow;

// Where a dialog's top-left corner goes so that a box of its client size is centred on the
// reference rectangle; halves truncate toward zero (-5 / 2 is -2).
CPoint CenterDialogPosition(const CRect& reference, int clientWidth, int clientHeight);

// Moves the dialog over its owner, or over the desktop when it has none.
void CenterDialog(CDialogWindow& dlg);
