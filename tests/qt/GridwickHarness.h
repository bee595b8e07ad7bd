#pragma once

#include "app/CGridwickApp.h"
#include "app/qt/CGridwickQtProgram.h"

#include <memory>
#include <string>
#include <vector>

class CGridwickDoc;
class CGridwickView;
class CMemoryRegistry;
class CQtMainWindow;
class CRecoveryFolder;

// The program as main puts it together, without the message loop: the application object over
// an in-memory registry, with main's own Qt wiring (translation, services, frame host). Start runs start-up
// with the arguments given; the destructor ends the program as main does.
class GridwickHarness {
public:
    GridwickHarness();
    ~GridwickHarness();

    // Keeps boards for a later start in folder, as main keeps them in the user's state folder.
    void UseRecoveryFolder(const std::string& folder);

    // Writes a "Config" value before start-up, as a previous run would have left it.
    void SetStoredSetting(const std::string& name, int value);

    // Start-up with these arguments (without the program's name); InitInstance's answer.
    bool Start(const std::vector<std::string>& args = {});

    CFrameWnd* Frame() const;
    CQtMainWindow* Window() const;
    CGridwickDoc* Doc() const;
    CGridwickView* View() const;
    // The frame's title as last set.
    std::string Title() const;

    std::shared_ptr<CMemoryRegistry> m_registry;
    // The recovery folder UseRecoveryFolder installed; the program keeps no copies without one.
    std::shared_ptr<CRecoveryFolder> m_recovery;
    CGridwickApp m_app;
    CGridwickQtProgram m_program;
};
