#pragma once

class CRecoveryStore;
class CRegistry;
class CDesktopIntegration;

// Removes everything that Gridwick keeps per user, as far as it can: its registry data, its
// desktop files and association, and the boards it kept for a later start. Returns true when none of it is
// left, false when some data remained; the result dialog shows which. Each kind of per-user data is removed
// and checked here.
bool RemoveUserData(CRegistry& registry, CDesktopIntegration& desktop, CRecoveryStore& recovery);
