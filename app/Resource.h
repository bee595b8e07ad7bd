/*
 * Gives the numeric ids that resources, dialog controls, menu commands and status bar panes are
 * looked up by. Ids only need to differ within their own kind: IDD_ABOUTBOX and
 * IDP_OLE_INIT_FAILED are both 100, one a dialog and the other a string. Changing a value means
 * changing every resource and handler that uses the same number.
 */
#pragma once

// Command and resource ids of Gridwick, shared by all its parts.

// Resources.
constexpr int IDR_MAINFRAME = 128;  // menu, accelerators, tool bar, icon, document string
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_BOARD_SIZE = 130;
constexpr int IDD_DISPLAY_SETTINGS = 131;

// Strings.
constexpr int IDP_OLE_INIT_FAILED = 100;
constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
constexpr int AFX_IDS_UNREGISTERED = 61707;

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
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
// The recent-file commands take a block of sixteen ids: 57616 + 15 = 57631, which is
// ID_FILE_MRU_LAST, so a new command must not fall inside that range.
constexpr unsigned ID_FILE_MRU_FILE1 = 57616;  // up to ID_FILE_MRU_FILE1 + 15
constexpr unsigned ID_FILE_MRU_LAST = 57631;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
constexpr unsigned ID_VIEW_DISPLAY_SETTINGS = 32773;
constexpr unsigned ID_RUN_AUTO_START = 32774;
constexpr unsigned ID_RUN_AUTO_STOP = 32775;
constexpr unsigned ID_RUN_STEP = 32776;

// Status bar panes.
constexpr unsigned ID_SEPARATOR = 0;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;
constexpr unsigned ID_INDICATOR_KANA = 59142;
