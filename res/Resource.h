#pragma once

#include "platform/framework/AfxRes.h"

// Command and resource ids of Gridwick, shared by all its parts.

// Resources.
constexpr int IDR_MAINFRAME = 128; // menu, accelerators, tool bar, icon, document string
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_BOARD_SIZE = 130;
constexpr int IDD_DISPLAY_SETTINGS = 131;

// Strings.
constexpr int IDP_OLE_INIT_FAILED = 100;

// Controls.
constexpr int IDC_BOARD_WIDTH = 1000;
constexpr int IDC_BOARD_HEIGHT = 1001;
constexpr int IDC_PIT_W = 1002;
constexpr int IDC_PIT_H = 1003;
constexpr int IDC_TIME = 1004;
constexpr int IDC_TIME_TEXT = 1006;
constexpr int IDC_PIT_W_TEXT = 1007;
constexpr int IDC_PIT_H_TEXT = 1008;
constexpr int IDC_LINK_WH = 1009;
constexpr int IDC_DRAW_CELL_LINE = 1011;
constexpr int IDC_FORCE_AUTO_UPDATE = 1012;

// Commands.
constexpr unsigned ID_VIEW_DISPLAY_SETTINGS = 32773;
constexpr unsigned ID_RUN_AUTO_START = 32774;
constexpr unsigned ID_RUN_AUTO_STOP = 32775;
constexpr unsigned ID_RUN_STEP = 32776;
