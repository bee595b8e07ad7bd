#pragma once

// Ids the framework itself defines: its standard commands, status bar panes and strings.

// Framework commands.
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_FILE_MRU_FILE1 = 57616; // up to ID_FILE_MRU_FILE1 + 15
constexpr unsigned ID_FILE_MRU_LAST = 57631;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Status bar panes.
constexpr unsigned ID_SEPARATOR = 0;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;
constexpr unsigned ID_INDICATOR_KANA = 59142;

// Framework strings.
constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
constexpr int AFX_IDS_UNREGISTERED = 61707;
constexpr int AFX_IDS_OPENFILE = 61440; // the open dialog's title
constexpr int AFX_IDS_SAVEFILE = 61441; // the save-as dialog's title
constexpr int AFX_IDS_UNTITLED = 61443; // the name of a document that has no file yet
constexpr int AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
constexpr int AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
constexpr int AFX_IDP_ASK_TO_SAVE = 61699; // %1: the document's title
constexpr int AFX_IDP_FAILED_TO_START_PRINT = 61702;
constexpr int AFX_IDP_PARSE_INT = 61712;
constexpr int AFX_IDP_PARSE_INT_RANGE = 61714; // %1, %2: the bounds
constexpr int AFX_IDP_FAILED_INVALID_FORMAT = 61728;
// File errors; %1 is the file's path in double quotes.
constexpr int AFX_IDP_FILE_NOT_REGULAR = 61729;
constexpr int AFX_IDP_FILE_FOLDER_NOT_FOUND = 61730; // writing
constexpr int AFX_IDP_FILE_NOT_FOUND = 61731; // reading
constexpr int AFX_IDP_FILE_ACCESS_DENIED = 61732;
constexpr int AFX_IDP_FILE_DISK_FULL = 61733;
constexpr int AFX_IDP_FILE_NAME_TOO_LONG = 61734;
constexpr int AFX_IDP_FILE_CANNOT_WRITE = 61735;
constexpr int AFX_IDP_FILE_CANNOT_READ = 61736;
constexpr int AFX_IDP_NO_PRINTER = 61744;
