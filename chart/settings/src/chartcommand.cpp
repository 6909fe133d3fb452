// Chart command objects that act on any window.
#include "chart/chartcommand.h"

#include "common/base/appwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/panewnd.h"
#include "win32/afxwin.h"

namespace {

constexpr int kFirstToolCommand = 7150;
constexpr int kLastToolCommand = 7170;
constexpr int kInspectorTool = 13;

void PostCommandTo(CWnd* target, int commandId)
{
    if (target && target->GetSafeHwnd())
        target->PostMessage(WM_COMMAND, static_cast<WPARAM>(commandId), 0);
}

} // namespace

void CFrameChartCommand::Execute(CWnd* target)
{
    if (!target || m_commandId < kFirstToolCommand || m_commandId > kLastToolCommand)
        return;
    CWnd* frame = GetMainFrameOfWnd(target);
    if (IsMainFrameWnd(frame))
        PostCommandTo(frame, m_commandId);
}

void CInspectorCommand::Execute(CWnd* target)
{
    // From the inspector back to no tool; from any other tool to the
    // inspector: the pane frame's own switch, on this pane.
    if (auto* pane = dynamic_cast<CPaneWnd*>(target); pane && pane->GetToolWnd())
        CPaneFrame::SwitchPaneTool(pane, kInspectorTool);
}

void CPostCommand::Execute(CWnd* target)
{
    PostCommandTo(target, m_commandId);
}

void CChangeSymbolCommand::Execute(CWnd* target)
{
    PostCommandTo(target, kChooseSymbolCommand);
}
