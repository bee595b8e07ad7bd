#pragma once

#include "app/CMainFrame.h"
#include "platform/framework/CFrameHost.h"
#include "platform/framework/CView.h"
#include "platform/framework/Services.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeWnd.h"

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the fakes below saw, in one order, so a test can tell what came before what.
using EventLog = std::vector<std::string>;

// The frame as the Qt frame would be: it remembers every title it was given, and counts the
// requests to compose one.
class TestMainFrame : public CMainFrame {
public:
    void UpdateTitle() override
    {
        ++m_nUpdates;
        CMainFrame::UpdateTitle();
    }
    void SetWindowText(const std::string& text) override
    {
        CMainFrame::SetWindowText(text);
        m_titles.push_back(text);
    }
    std::vector<std::string> m_titles;
    int m_nUpdates = 0;
    FakeWnd m_viewWindow;
};

// Creates TestMainFrames with a fake view window and logs "create", "show", "hide", "close".
class FakeFrameHost : public CFrameHost {
public:
    explicit FakeFrameHost(EventLog& log)
        : m_log(log)
    { }

    std::unique_ptr<CFrameWnd> CreateFrame(CDocument&, CView& view) override
    {
        m_log.push_back("create");
        if (m_bFailCreate)
            return nullptr;
        auto frame = std::make_unique<TestMainFrame>();
        frame->m_viewWindow.SetView(&view);
        view.AttachWindow(&frame->m_viewWindow);
        ++m_nCreated;
        return frame;
    }
    void ShowFrame(CFrameWnd&, bool show) override
    {
        m_log.push_back(show ? "show" : "hide");
        m_bVisible = show;
    }
    void CloseFrame(CFrameWnd&) override
    {
        m_log.push_back("close");
        m_bVisible = false;
        ++m_nClosed;
    }

    EventLog& m_log;
    bool m_bFailCreate = false;
    bool m_bVisible = false;
    int m_nCreated = 0;
    int m_nClosed = 0;
};

// Open and save dialogs answered from queues; each call is logged with its filter. The installed
// file dialog service while it lives.
class FakeFileDialogService : public CFileDialogService {
public:
    explicit FakeFileDialogService(EventLog& log)
        : m_log(log)
    { }
    FakeFileDialogService(const FakeFileDialogService&) = delete;
    FakeFileDialogService& operator=(const FakeFileDialogService&) = delete;

    std::optional<std::string> GetOpenFileName(
        const std::string&, const std::string& filterName, const std::string& pattern) override
    {
        m_log.push_back("open dialog " + filterName + " " + pattern);
        return Next(m_openAnswers);
    }
    std::optional<std::string> GetSaveFileName(
        const std::string&, const std::string& filterName, const std::string& pattern) override
    {
        m_log.push_back("save dialog " + filterName + " " + pattern);
        return Next(m_saveAnswers);
    }

    // The types of several are remembered; the save dialog leaves the next queued type chosen
    // (the first when none is queued).
    std::optional<std::string> GetOpenFileNameOfTypes(
        const std::string& folder, const std::vector<CFileFilter>& filters) override
    {
        m_lastTypes = filters;
        return CFileDialogService::GetOpenFileNameOfTypes(folder, filters);
    }
    std::optional<std::string> GetSaveFileNameOfTypes(const std::string& suggestedPath,
        const std::vector<CFileFilter>& filters, std::size_t* chosen) override
    {
        m_lastTypes = filters;
        std::optional<std::string> answer
            = CFileDialogService::GetSaveFileNameOfTypes(suggestedPath, filters, chosen);
        if (!m_saveTypes.empty()) {
            *chosen = m_saveTypes.front();
            m_saveTypes.pop_front();
        }
        return answer;
    }

    // The filter names of the last dialog, in order.
    std::vector<std::string> LastTypeNames() const
    {
        std::vector<std::string> names;
        for (const CFileFilter& filter : m_lastTypes)
            names.push_back(filter.m_strName);
        return names;
    }

    // Answers in order; none left is a cancel.
    std::deque<std::optional<std::string>> m_openAnswers;
    std::deque<std::optional<std::string>> m_saveAnswers;
    std::deque<std::size_t> m_saveTypes;
    std::vector<CFileFilter> m_lastTypes;

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    EventLog& m_log;
    CScopedHook<CFileDialogService*> m_installed{AfxGetFileDialogService, AfxSetFileDialogService, this};
};

// Logs print jobs as "print direct" or "print"; knows a set of printers by name. The installed
// print service while it lives.
class FakePrintService : public CPrintService {
public:
    explicit FakePrintService(EventLog& log)
        : m_log(log)
    { }
    FakePrintService(const FakePrintService&) = delete;
    FakePrintService& operator=(const FakePrintService&) = delete;

    bool DoPreparePrinting(CPrintInfo*) override { return true; }
    void PrintView(CView&, bool direct) override
    {
        m_log.push_back(direct ? "print direct on " + m_strPrinter : "print");
    }
    void PreviewView(CView&) override { m_log.push_back("preview"); }
    void PrintSetup() override { m_log.push_back("print setup"); }
    bool SelectPrinter(const std::string& name) override
    {
        if (m_printers.count(name) == 0)
            return false;
        m_strPrinter = name;
        return true;
    }

    std::set<std::string> m_printers{"default", "lp-office"};
    std::string m_strPrinter = "default";

private:
    EventLog& m_log;
    CScopedHook<CPrintService*> m_installed{AfxGetPrintService, AfxSetPrintService, this};
};
