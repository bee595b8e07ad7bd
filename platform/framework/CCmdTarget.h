#pragma once

#include <cstddef>

class CCmdTarget;

// The enabled and checked state of one command, asked of the handlers before the command runs
// and before a menu entry, tool bar button or key that carries it is offered.
class CCmdUI {
public:
    explicit CCmdUI(unsigned id)
        : m_nID(id)
    { }
    virtual ~CCmdUI() = default;

    virtual void Enable(bool enable = true)
    {
        m_bEnabled = enable;
        m_bEnableSet = true;
    }
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int check = 1) { m_nCheck = check; }

    unsigned m_nID;
    bool m_bEnabled = false;
    bool m_bEnableSet = false;
    int m_nCheck = 0;
};

// One entry of a class's command table: the command handler, the update handler, or both.
template <class T> struct CommandEntry {
    unsigned id;
    void (T::*onCommand)();
    void (T::*onUpdate)(CCmdUI*);
};

// Something that handles commands. A class with a command table overrides OnCmdMsg as
//     return DispatchCommand(this, kTable, id, pCmdUI) || Base::OnCmdMsg(id, pCmdUI);
// so its own entries come before its base's; a frame routes on to its view, document and the
// application.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // With pCmdUI null: runs the handler of id and answers whether one ran. Otherwise: fills
    // pCmdUI from the update handler of id (or enables it when only a command handler exists)
    // and answers whether any handler for id was found.
    virtual bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI);
};

template <class T, std::size_t N>
bool DispatchCommand(T* self, const CommandEntry<T> (&table)[N], unsigned id, CCmdUI* pCmdUI)
{
    for (const CommandEntry<T>& entry : table) {
        if (entry.id != id)
            continue;
        if (pCmdUI != nullptr) {
            if (entry.onUpdate != nullptr)
                (self->*entry.onUpdate)(pCmdUI);
            else if (entry.onCommand != nullptr)
                pCmdUI->Enable(true);
            else
                continue;
            return true;
        }
        if (entry.onCommand != nullptr) {
            (self->*entry.onCommand)();
            return true;
        }
    }
    return false;
}

// Asks target for the state of id: enabled only when a handler exists and no update handler
// disables it.
CCmdUI QueryCommandState(CCmdTarget& target, unsigned id);

// Runs id through target only when QueryCommandState says it is enabled; answers whether it ran.
// Every source of a command (menu, tool bar, key, command line) goes through here, so a
// disabled command never runs.
bool RunCommand(CCmdTarget& target, unsigned id);
