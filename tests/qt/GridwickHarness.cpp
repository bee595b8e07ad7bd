/*
 * Builds the program the way main does but drives it directly from a test. The constructor puts
 * the application over an in-memory registry, and Start turns a list of arguments into an argv
 * with the program name first, parses it and runs the Qt program's start-up. The accessors walk
 * from the application's document template to its frame, window, document and view, and give null
 * while there is no template. The destructor ends the application, deletes deferred widgets and
 * resets the global board mapper.
 */
#include "tests/qt/GridwickHarness.h"

#include "app/qt/CQtMainWindow.h"
#include "board/CGridwickDoc.h"
#include "platform/framework/CCommandLineInfo.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/system/MemoryRegistry.h"
#include "view/CGridwickView.h"
#include "view/CScrollMapper.h"

#include <QCoreApplication>
#include <QEvent>

// Members are built in declaration order, so m_app already exists when m_program is given it.
GridwickHarness::GridwickHarness()
    : m_registry(std::make_shared<CMemoryRegistry>())
    , m_program(m_app)
{
    m_app.SetRegistry(m_registry);
}

GridwickHarness::~GridwickHarness()
{
    m_app.ExitInstance();
    // Deletes the widgets queued with deleteLater now, while the objects they may refer to still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The global mapper keeps the last board's offsets; the next program in this process starts
    // as a fresh process would.
    theBoardMapper = CScrollMapper();
}

void GridwickHarness::UseRecoveryFolder(const std::string& folder)
{
    m_recovery = std::make_unique<CRecoveryFolder>(folder);
    m_app.SetRecoveryStore(m_recovery.get());
}

void GridwickHarness::SetStoredSetting(const std::string& name, int value)
{
    // The registry key is set before the value is written.
    m_app.SetRegistryKey("SAVOKI.");
    m_app.WriteProfileInt("Config", name, value);
}

bool GridwickHarness::Start(const std::vector<std::string>& args)
{
    // The pointers refer to the strings in args, which outlive the parse.
    std::vector<const char*> argv = {"Gridwick"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    CCommandLineInfo info;
    ParseCommandLine(static_cast<int>(argv.size()), argv.data(), info);
    // A fixed executable path stands for where the program was started from.
    return m_program.Start(info, "/opt/gridwick/Gridwick");
}

CFrameWnd* GridwickHarness::Frame() const
{
    return m_app.GetDocTemplate() != nullptr ? m_app.GetDocTemplate()->GetFrame() : nullptr;
}

CQtMainWindow* GridwickHarness::Window() const
{
    return Frame() != nullptr ? CQtFrameHost::WindowOf(*Frame()) : nullptr;
}

// dynamic_cast gives null when the template holds a document of another type.
CGridwickDoc* GridwickHarness::Doc() const
{
    return m_app.GetDocTemplate() != nullptr
        ? dynamic_cast<CGridwickDoc*>(m_app.GetDocTemplate()->GetDocument())
        : nullptr;
}

CGridwickView* GridwickHarness::View() const
{
    return m_app.GetDocTemplate() != nullptr ? dynamic_cast<CGridwickView*>(m_app.GetDocTemplate()->GetView())
                                             : nullptr;
}

std::string GridwickHarness::Title() const
{
    return Frame() != nullptr ? Frame()->GetWindowText() : std::string();
}
