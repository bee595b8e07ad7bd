#include "app/qt/CQtMainWindow.h"

#include "app/qt/KeyLockState.h"
#include "app/qt/ResourceImages.h"
#include "app/qt/ShortenPathForMenu.h"
#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/qt/CViewWidget.h"
#include "platform/qt/PlaceWindow.h"
#include "platform/qt/QtText.h"
#include "res/Resource.h"
#include "res/Resources.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace {

constexpr int kIndicatorPollMs = 250;
constexpr unsigned kIndicatorIds[]
    = {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// A command's prompt string: the status-bar text before "\n" and the tool tip after it.
std::pair<QString, QString> PromptOf(unsigned id)
{
    const QString prompt = ToQt(LoadString(static_cast<int>(id)));
    const qsizetype split = prompt.indexOf(u'\n');
    if (split < 0)
        return {prompt, QString()};
    return {prompt.left(split), prompt.mid(split + 1)};
}

// The Qt key of a virtual-key code: letters, digits and the function keys.
int QtKeyOf(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    constexpr int kVkF1 = 0x70;
    if (virtualKey >= kVkF1 && virtualKey < kVkF1 + 24)
        return Qt::Key_F1 + (virtualKey - kVkF1);
    return 0;
}

// A command that its update handler may check; the action becomes checkable when it does.
class CActionCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        m_bCheckSet = true;
    }
    bool m_bCheckSet = false;
};

} // namespace

CQtMainWindow::CQtMainWindow(CFrameWnd& frame)
    : m_frame(frame)
{
    setWindowIcon(ResourceIcon(IDR_MAINFRAME));
    setAcceptDrops(true);
    m_pViewWidget = new CViewWidget(this);
    setCentralWidget(m_pViewWidget);
    BuildMenus();
    BuildAccelerators();
    BuildToolBar();
    BuildStatusBar();
    resize(640, 480);
    m_titleTimer.setSingleShot(true);
    connect(&m_titleTimer, &QTimer::timeout, this, [this] {
        m_titleShown = std::chrono::steady_clock::now();
        setWindowTitle(std::exchange(m_strPendingTitle, QString()));
    });
    // The window's place is fixed before it is first shown, in the middle of the screen, so that a
    // dialog over it before then (the board size at start-up) stands where the window will appear.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        PlaceClientAreaCentred(*this, screen->availableGeometry());
}

CQtMainWindow::~CQtMainWindow()
{
    m_pViewWidget->AttachView(nullptr);
}

QAction* CQtMainWindow::MakeAction(unsigned id, const QString& text)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        if (it->second->text().isEmpty())
            it->second->setText(text);
        return it->second;
    }
    auto* action = new QAction(text, this);
    const auto [status, tip] = PromptOf(id);
    action->setStatusTip(status);
    action->setToolTip(tip);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { RunFrameCommand(id); });
    // Keys work wherever the focus is in this window, also for commands without a menu entry.
    addAction(action);
    m_actions.emplace(id, action);
    return action;
}

QAction* CQtMainWindow::Action(unsigned id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CQtMainWindow::RunFrameCommand(unsigned id)
{
    if (id == ID_APP_EXIT) {
        // An exit may ask whether to save; close requests meanwhile are part of this exit.
        if (m_bExitRunning)
            return;
        m_bExitRunning = true;
        RunCommand(m_frame, id);
        m_bExitRunning = false;
        UpdateCommandStates();
        return;
    }
    // A recent-file entry carries its place in the list, not its action's id.
    RunCommand(m_frame, id);
    UpdateCommandStates();
}

void CQtMainWindow::BuildMenus()
{
    const std::vector<MenuItem>* menu = FindMenu(IDR_MAINFRAME);
    if (menu == nullptr)
        return;
    for (const MenuItem& popup : *menu) {
        QMenu* qmenu = menuBar()->addMenu(ToQt(popup.text));
        connect(qmenu, &QMenu::aboutToShow, this, &CQtMainWindow::UpdateCommandStates);
        // The idle text comes back when the pointer leaves the menu's entries.
        connect(qmenu, &QMenu::aboutToHide, this, [this] { statusBar()->clearMessage(); });
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::Kind::Separator) {
                QAction* separator = qmenu->addSeparator();
                if (m_pRecentMenu == qmenu && m_pRecentAnchor == nullptr)
                    m_pRecentAnchor = separator;
                continue;
            }
            if (item.kind != MenuItem::Kind::Command)
                continue;
            if (item.id == ID_FILE_MRU_FILE1) {
                // The recent-file list takes this entry's place.
                m_pRecentMenu = qmenu;
                m_strRecentPlaceholder = ToQt(item.text);
                continue;
            }
            qmenu->addAction(MakeAction(item.id, ToQt(item.text)));
        }
        if (m_pRecentMenu == qmenu && m_pRecentAnchor == nullptr)
            m_pRecentAnchor = qmenu->addSeparator();
    }
    for (unsigned id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        if (QAction* action = Action(id))
            action->setCheckable(true);
    }
}

void CQtMainWindow::BuildAccelerators()
{
    const std::vector<Accelerator>* table = FindAccelerators(IDR_MAINFRAME);
    if (table == nullptr)
        return;
    for (const Accelerator& accel : *table) {
        const int key = QtKeyOf(accel.key);
        if ((accel.flags & FVIRTKEY) == 0 || key == 0)
            continue;
        int modifiers = 0;
        if ((accel.flags & FCONTROL) != 0)
            modifiers |= Qt::CTRL;
        if ((accel.flags & FSHIFT) != 0)
            modifiers |= Qt::SHIFT;
        if ((accel.flags & FALT) != 0)
            modifiers |= Qt::ALT;
        QAction* action = MakeAction(accel.command, QString());
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(modifiers | key));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

void CQtMainWindow::BuildToolBar()
{
    m_pToolBar = new QToolBar(ToQt(LoadString(IDS_TOOLBAR_TITLE)), this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    // A floating bar is a window of its own that the user moves with the pointer grabbed; Wayland
    // lets no program grab the pointer or place its windows, so there the bar could be torn off
    // but never docked again. Qt's own drag makes the bar such a window even while it only moves
    // between edges, one the compositor puts anywhere: on Wayland the drag is the window's own,
    // and the bar stays docked throughout.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        m_pToolBar->setFloatable(false);
        m_pToolBar->installEventFilter(this);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    const ToolBarResource* bar = FindToolBar(IDR_MAINFRAME);
    if (bar == nullptr)
        return;
    m_pToolBar->setIconSize(QSize(bar->buttonWidth, bar->buttonHeight));
    int image = 0;
    for (unsigned id : bar->buttons) {
        if (id == ID_SEPARATOR) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = MakeAction(id, QString());
        const QImage picture
            = PixelImageToQImage(bar->bitmap, kButtonFaceIndex, image * bar->buttonWidth, bar->buttonWidth);
        action->setIcon(PixelPerfectIcon(picture));
        // The menus show their texts only.
        action->setIconVisibleInMenu(false);
        m_pToolBar->addAction(action);
        ++image;
    }
}

bool CQtMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pToolBar && DragToolBar(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

bool CQtMainWindow::DragToolBar(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The handle as the style draws it for the bar where it is.
        QStyleOptionToolBar option;
        option.initFrom(m_pToolBar);
        option.features = QStyleOptionToolBar::Movable;
        option.toolBarArea = toolBarArea(m_pToolBar);
        if (m_pToolBar->orientation() == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        const QRect handle
            = m_pToolBar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, m_pToolBar);
        m_bToolBarDragging = handle.contains(mouse->position().toPoint());
        return m_bToolBarDragging;
    }
    if (!m_bToolBarDragging)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        m_bToolBarDragging = false;
        return true;
    }
    // The pointer in the window, and the part of the window the bars may take: below the menu bar,
    // above the status bar.
    const QPointF at = mouse->scenePosition();
    QRect inside = rect();
    if (menuWidget() != nullptr && menuWidget()->isVisible())
        inside.setTop(menuWidget()->geometry().bottom() + 1);
    if (statusBar()->isVisible())
        inside.setBottom(statusBar()->geometry().top() - 1);
    const int reach
        = 2 * (m_pToolBar->orientation() == Qt::Horizontal ? m_pToolBar->height() : m_pToolBar->width());
    const std::pair<double, Qt::ToolBarArea> edges[] = {
        {at.y() - inside.top(), Qt::TopToolBarArea},
        {inside.bottom() + 1 - at.y(), Qt::BottomToolBarArea},
        {at.x() - inside.left(), Qt::LeftToolBarArea},
        {inside.right() + 1 - at.x(), Qt::RightToolBarArea},
    };
    const auto nearest = std::min_element(std::begin(edges), std::end(edges));
    if (nearest->first < reach && nearest->second != toolBarArea(m_pToolBar)) {
        addToolBar(nearest->second, m_pToolBar);
        m_pToolBar->show();
    }
    return true;
}

void CQtMainWindow::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    m_pIdleLabel = new QLabel(ToQt(LoadString(AFX_IDS_IDLEMESSAGE)), bar);
    bar->addWidget(m_pIdleLabel, 1);
    for (unsigned id : kIndicatorIds) {
        const QString text = ToQt(LoadString(static_cast<int>(id)));
        auto* pane = new QLabel(bar);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 8);
        pane->setProperty("indicatorText", text);
        bar->addPermanentWidget(pane);
        m_indicators.push_back(pane);
    }
    UpdateIndicators();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        m_pLockWatcher = new CWaylandKeyLockWatcher([this] { UpdateIndicators(); }, this);
    } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_indicatorTimer.setInterval(kIndicatorPollMs);
        connect(&m_indicatorTimer, &QTimer::timeout, this, &CQtMainWindow::UpdateIndicators);
        m_indicatorTimer.start();
    }
}

void CQtMainWindow::UpdateIndicators()
{
    const KeyLockState locks = QueryKeyLockState();
    const bool on[] = {locks.kana, locks.caps, locks.num, locks.scroll};
    for (std::size_t i = 0; i < m_indicators.size(); ++i)
        m_indicators[i]->setText(on[i] ? m_indicators[i]->property("indicatorText").toString() : QString());
}

QString CQtMainWindow::MessagePaneText() const
{
    const QString message = statusBar()->currentMessage();
    return message.isEmpty() ? m_pIdleLabel->text() : message;
}

QStringList CQtMainWindow::IndicatorTexts() const
{
    QStringList texts;
    for (const QLabel* pane : m_indicators)
        texts.append(pane->text());
    return texts;
}

void CQtMainWindow::SetTitle(const std::string& text)
{
    // Qt reads "[*]" as the place of its own modified mark; doubled, it stands for itself.
    QString title = ToQt(text);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    const auto now = std::chrono::steady_clock::now();
    const auto interval = std::chrono::milliseconds(kTickTitleMs);
    if (m_pViewWidget != nullptr && m_pViewWidget->IsInTimerTick() && now - m_titleShown < interval) {
        m_strPendingTitle = title;
        if (!m_titleTimer.isActive()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_titleShown + interval - now);
            m_titleTimer.start(static_cast<int>(left.count()));
        }
        return;
    }
    m_titleTimer.stop();
    m_strPendingTitle.clear();
    m_titleShown = now;
    setWindowTitle(title);
}

void CQtMainWindow::UpdateCommandStates()
{
    for (const auto& [id, action] : m_actions) {
        CActionCmdUI ui(id);
        const bool handled = m_frame.OnCmdMsg(id, &ui);
        action->setEnabled(handled && (!ui.m_bEnableSet || ui.m_bEnabled));
        if (ui.m_bCheckSet || action->isCheckable()) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
    }
    UpdateRecentFiles();
}

void CQtMainWindow::UpdateRecentFiles()
{
    if (m_pRecentMenu == nullptr)
        return;
    CWinApp* app = AfxGetApp();
    const std::vector<std::string> files
        = app != nullptr ? app->GetRecentFiles() : std::vector<std::string>();
    if (!m_bRecentBuilt || files != m_shownRecentFiles) {
        for (QAction* action : m_recentActions)
            delete action;
        m_recentActions.clear();
        if (files.empty()) {
            auto* placeholder = new QAction(m_strRecentPlaceholder, this);
            m_recentActions.push_back(placeholder);
        }
        for (std::size_t i = 0; i < files.size() && i <= ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1; ++i) {
            const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
            auto* entry = new QAction(ToQt(RecentFileMenuText(static_cast<int>(i), files[i])), this);
            entry->setStatusTip(PromptOf(id).first);
            connect(entry, &QAction::triggered, this, [this, id] { RunFrameCommand(id); });
            m_recentActions.push_back(entry);
        }
        for (QAction* action : m_recentActions)
            m_pRecentMenu->insertAction(m_pRecentAnchor, action);
        m_shownRecentFiles = files;
        m_bRecentBuilt = true;
    }
    for (std::size_t i = 0; i < m_recentActions.size(); ++i) {
        const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        m_recentActions[i]->setEnabled(!files.empty() && QueryCommandState(m_frame, id).m_bEnabled);
    }
}

bool CQtMainWindow::IsBarVisible(unsigned id) const
{
    if (id == ID_VIEW_TOOLBAR)
        return !m_pToolBar->isHidden();
    return !statusBar()->isHidden();
}

void CQtMainWindow::ShowBar(unsigned id, bool show)
{
    if (id == ID_VIEW_TOOLBAR)
        m_pToolBar->setVisible(show);
    else
        statusBar()->setVisible(show);
}

void CQtMainWindow::CloseForGood()
{
    m_bClosing = true;
    m_indicatorTimer.stop();
    close();
}

void CQtMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_bClosing) {
        event->accept();
        return;
    }
    // The frame decides: it offers to save and closes the window through CloseForGood, or keeps
    // it open. It runs once this event is done with. A close request while an exit is queued or
    // running does nothing: one exit, one question.
    event->ignore();
    if (m_bExitQueued || m_bExitRunning)
        return;
    m_bExitQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_bExitQueued = false;
        RunFrameCommand(ID_APP_EXIT);
    });
}

namespace {
// The first local file of a drop, or an empty string.
QString DroppedFile(const QMimeData* data)
{
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}
} // namespace

void CQtMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A file, or text such as a pattern dragged from a web page or an editor.
    if (!DroppedFile(event->mimeData()).isEmpty() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void CQtMainWindow::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    std::function<void()> open;
    if (!file.isEmpty()) {
        const std::string path = PathFromQt(file);
        open = [this, path] {
            if (m_onDropFile)
                m_onDropFile(path);
        };
    } else if (event->mimeData()->hasText()) {
        const std::string text = FromQt(event->mimeData()->text());
        open = [this, text] {
            if (m_onDropText)
                m_onDropText(text);
        };
    } else {
        return;
    }
    event->acceptProposedAction();
    // Opening may ask questions; let the drag finish first.
    QTimer::singleShot(0, this, [this, open] {
        activateWindow();
        open();
        UpdateCommandStates();
    });
}

QMenu* CQtMainWindow::createPopupMenu()
{
    // The bars are shown and hidden through the View menu's commands only.
    return nullptr;
}
