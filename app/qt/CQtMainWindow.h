#pragma once

#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CFrameWnd;
class CViewWidget;
class CWaylandKeyLockWatcher;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

// The main window of the frame: the view's widget in the middle, the menu bar, accelerators and
// tool bar built from the resources, and the status bar with its message pane and the four lock
// indicators. Every menu entry, button and key runs its command through the frame's route
// (RunCommand), and the enabled and checked states of all of them are asked of the same route.
class CQtMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CQtMainWindow(CFrameWnd& frame);
    ~CQtMainWindow() override;

    CViewWidget* ViewWidget() const { return m_pViewWidget; }
    // The action that carries command id (menu entry, button and key alike), or null.
    QAction* Action(unsigned id) const;
    QToolBar* ToolBar() const { return m_pToolBar; }
    // Text of the message pane: the idle text, or the prompt shown over it.
    QString MessagePaneText() const;
    // Texts the four indicator panes show now (empty while a lock is off).
    QStringList IndicatorTexts() const;

    // Sets the title exactly as given. A title set in a tick of the view's timer reaches the
    // window at most once every kTickTitleMs, the last one of a run of ticks always: auto-update
    // at 10 ms changes the generation in the title a hundred times a second, more than anyone
    // reads, and every change costs the window system a round of its own. Any other title, and
    // one after a pause, reaches it at once.
    void SetTitle(const std::string& text);
    static constexpr int kTickTitleMs = 50;

    // Asks the route for every command's state and applies it to its action; also brings the
    // recent-file entries up to date. Cheap enough to run after anything that may change a state.
    void UpdateCommandStates();

    // ID_VIEW_TOOLBAR or ID_VIEW_STATUS_BAR: whether that bar is shown (even while the window is
    // hidden), and showing or hiding it.
    bool IsBarVisible(unsigned id) const;
    void ShowBar(unsigned id, bool show);

    // Closes the window for good: the close box stops asking the frame.
    void CloseForGood();

    // Called with the first local file dropped on the window.
    std::function<void(const std::string& path)> m_onDropFile;
    // Called with text (no local file) dropped on the window, as UTF-8.
    std::function<void(const std::string& text)> m_onDropText;

    // Re-reads the lock indicators.
    void UpdateIndicators();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(unsigned id, const QString& text);
    void BuildMenus();
    void BuildAccelerators();
    void BuildToolBar();
    void BuildStatusBar();
    // On Wayland, a drag of the tool bar's handle that keeps the bar docked: the bar moves to the
    // edge of the window nearest the pointer, once the pointer comes near that edge. Answers
    // whether the event was part of such a drag.
    bool DragToolBar(QEvent* event);
    void UpdateRecentFiles();
    void RunFrameCommand(unsigned id);

    CFrameWnd& m_frame;
    CViewWidget* m_pViewWidget = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pIdleLabel = nullptr;
    std::vector<QLabel*> m_indicators;
    QTimer m_indicatorTimer;
    // Shows m_strPendingTitle: a tick's title held back.
    QTimer m_titleTimer;
    QString m_strPendingTitle;
    // When the window last got a title.
    std::chrono::steady_clock::time_point m_titleShown;
    // On Wayland, what keeps the indicators up to date; a child of the window.
    CWaylandKeyLockWatcher* m_pLockWatcher = nullptr;
    std::map<unsigned, QAction*> m_actions;
    // The File menu's recent-file block: its entries stand before m_pRecentAnchor.
    QMenu* m_pRecentMenu = nullptr;
    QAction* m_pRecentAnchor = nullptr;
    QString m_strRecentPlaceholder;
    std::vector<QAction*> m_recentActions;
    std::vector<std::string> m_shownRecentFiles;
    bool m_bRecentBuilt = false;
    bool m_bToolBarDragging = false;
    bool m_bClosing = false;
    // An exit asked for by a close request and not yet run; an exit being run.
    bool m_bExitQueued = false;
    bool m_bExitRunning = false;
};
