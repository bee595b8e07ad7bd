/*
 * Turns a target's handlers into a command's enabled state, and runs a command only when a handler
 * exists and none disables it.
 */
#include "platform/framework/CCmdTarget.h"

bool CCmdTarget::OnCmdMsg(unsigned, CCmdUI*)
{
    return false;
}

CCmdUI QueryCommandState(CCmdTarget& target, unsigned id)
{
    CCmdUI ui(id);
    if (!target.OnCmdMsg(id, &ui))
        ui.m_bEnabled = false;
    else if (!ui.m_bEnableSet)
        ui.m_bEnabled = true;
    return ui;
}

bool RunCommand(CCmdTarget& target, unsigned id)
{
    if (!QueryCommandState(target, id).m_bEnabled)
        return false;
    return target.OnCmdMsg(id, nullptr);
}
