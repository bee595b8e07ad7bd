#pragma once

// Resource ids of the uninstaller.
constexpr int IDI_UNINST = 128;
constexpr int IDD_UNINST_CONFIRM = 129;
constexpr int IDD_UNINST_RESULT = 130;
// The result dialog widened for the longer message when data was left behind.
constexpr int IDD_UNINST_RESULT_PARTIAL = 131;
constexpr int IDC_UNINST_NOTICE = 1000;
