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
// Life patterns: the grids that wrap (%1 the file or the dropped text, %2 the grid, %3 its suffix
// as written), and the open dialog's type of compressed patterns.
constexpr int IDS_PATTERN_GRID_WRAPS = 20300;
constexpr int IDS_PATTERN_GRID_TORUS = 20301;
constexpr int IDS_PATTERN_GRID_KLEIN_BOTTLE = 20302;
constexpr int IDS_PATTERN_GRID_CROSS_SURFACE = 20303;
constexpr int IDS_PATTERN_GRID_SPHERE = 20304;
constexpr int IDS_PATTERN_GZIP_TYPE = 20305;
// Recovery copies: the count of the others after the question for the newest (%1: the count),
// the question to discard all that are left (%1: their count), and the copies that could not be
// removed (%1: their count, %2: the folder).
constexpr int IDS_RECOVERY_OTHERS = 20100;
constexpr int IDS_RECOVERY_DISCARD_REST = 20101;
constexpr int IDS_RECOVERY_NOT_DISCARDED = 20102;
// Messages and names; %1, %2 are FormatString's arguments.
constexpr int IDS_FILTER_RLE = 20500;
constexpr int IDS_FILTER_CELLS = 20501;
constexpr int IDS_FILTER_LIFE_OPEN = 20502; // Life 1.06 and 1.05, read
constexpr int IDS_FILTER_LIFE_SAVE = 20503; // Life 1.06, written
constexpr int IDS_DROPPED_TEXT = 20504; // what a message calls pattern text dropped on the window
constexpr int IDP_UNREGISTER_FAILED = 20505;
constexpr int IDP_PRINTER_NOT_FOUND = 20506; // %1: the printer's name
constexpr int IDP_PATTERN_FILE_TOO_LARGE = 20507; // %1: the file's path in double quotes
constexpr int IDP_NOT_A_PATTERN = 20508; // %1: the path in double quotes, or IDS_DROPPED_TEXT
constexpr int IDP_PATTERN_TOO_LARGE = 20509; // %1: as IDP_NOT_A_PATTERN's
constexpr int IDP_PATTERN_DAMAGED = 20510; // %1: as IDP_NOT_A_PATTERN's
constexpr int IDP_PATTERN_RULE = 20511; // %1: as IDP_NOT_A_PATTERN's; %2: the rule
constexpr int IDP_RECOVERY_QUESTION = 20512; // %1: the board's file name or the untitled name
constexpr int IDS_TITLE_BOARD = 20513; // %1, %2: the board's width and height
constexpr int IDS_TITLE_GENERATION = 20514; // %1: the generation
constexpr int IDS_TITLE_AUTO_UPDATE = 20515;
constexpr int IDS_TOOLBAR_TITLE = 20516;
constexpr int IDP_NOT_BOARD_FILE = 20517;
constexpr int IDP_BOARD_OUT_OF_MEMORY = 20518;
constexpr int IDP_COPY_LOSES_VALUES = 20519;
// The menu's texts.
constexpr int IDS_MENU_FILE = 20530;
constexpr int IDS_MENU_FILE_NEW = 20531;
constexpr int IDS_MENU_FILE_OPEN = 20532;
constexpr int IDS_MENU_FILE_SAVE = 20533;
constexpr int IDS_MENU_FILE_SAVE_AS = 20534;
constexpr int IDS_MENU_FILE_PRINT = 20535;
constexpr int IDS_MENU_FILE_PRINT_PREVIEW = 20536;
constexpr int IDS_MENU_FILE_PRINT_SETUP = 20537;
constexpr int IDS_MENU_FILE_MRU = 20538;
constexpr int IDS_MENU_APP_EXIT = 20539;
constexpr int IDS_MENU_VIEW = 20540;
constexpr int IDS_MENU_VIEW_TOOLBAR = 20541;
constexpr int IDS_MENU_VIEW_STATUS_BAR = 20542;
constexpr int IDS_MENU_VIEW_DISPLAY_SETTINGS = 20543;
constexpr int IDS_MENU_RUN = 20544;
constexpr int IDS_MENU_RUN_STEP = 20545;
constexpr int IDS_MENU_RUN_AUTO_START = 20546;
constexpr int IDS_MENU_RUN_AUTO_STOP = 20547;
constexpr int IDS_MENU_HELP = 20548;
constexpr int IDS_MENU_APP_ABOUT = 20549;
// The dialogs' texts, the uninstaller's included.
constexpr int IDS_DLG_OK = 20550;
constexpr int IDS_DLG_CANCEL = 20551;
constexpr int IDS_ABOUT_CAPTION = 20552;
constexpr int IDS_ABOUT_VERSION = 20553;
constexpr int IDS_ABOUT_COPYRIGHT = 20554;
constexpr int IDS_BOARD_SIZE_CAPTION = 20555;
constexpr int IDS_BOARD_SIZE_GROUP = 20556;
constexpr int IDS_BOARD_SIZE_WIDTH = 20557;
constexpr int IDS_BOARD_SIZE_HEIGHT = 20558;
constexpr int IDS_SETTINGS_CAPTION = 20559;
constexpr int IDS_SETTINGS_LINK_WH = 20560;
constexpr int IDS_SETTINGS_DRAW_CELL_LINE = 20561;
constexpr int IDS_SETTINGS_FORCE_AUTO_UPDATE = 20562;
constexpr int IDS_SETTINGS_PIT_W_GROUP = 20563;
constexpr int IDS_SETTINGS_PIT_H_GROUP = 20564;
constexpr int IDS_SETTINGS_SMALL = 20565;
constexpr int IDS_SETTINGS_LARGE = 20566;
constexpr int IDS_SETTINGS_FIT_NOTE = 20567;
constexpr int IDS_SETTINGS_TIME_GROUP = 20568;
constexpr int IDS_SETTINGS_FAST = 20569;
constexpr int IDS_SETTINGS_SLOW = 20570;
constexpr int IDS_SETTINGS_SECONDS = 20571;
constexpr int IDS_SETTINGS_DOT = 20572;
constexpr int IDS_SETTINGS_PITCH_GROUP = 20573;
constexpr int IDS_SETTINGS_OTHER_GROUP = 20574;
constexpr int IDS_UNINST_CAPTION = 20590;
constexpr int IDS_UNINST_NOTICE = 20591; // lines end in "\r\n"
constexpr int IDS_UNINST_RESULT_CAPTION = 20592;
constexpr int IDS_UNINST_DONE = 20593;
constexpr int IDS_UNINST_PARTIAL = 20594;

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
