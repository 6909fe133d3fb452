// Chart command objects that act on any window.
#include "chart/chartcommand.h"

#include "common/base/appwnd.h"
#include "pages/view/panetools.h"
#include "pages/view/panewnd.h"
#include "win32/afxwin.h"

namespace {

constexpr int kFirstToolCommand = 7150;
constexpr int kLastToolCommand = 7170;
constexpr int kInspectorTool = 13;
constexpr int kNoTool = 0;
// To the main frame: wParam the tool now current, lParam 1 when it is on.
constexpr UINT kToolChangedMessage = 0x603;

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
    auto* pane = dynamic_cast<CPaneWnd*>(target);
    IPaneToolMgr* tools = pane ? PaneToolMgrOf(pane->GetToolMgr()) : nullptr;
    CWnd* toolWnd = tools ? pane->GetToolWnd() : nullptr;
    if (!toolWnd)
        return;
    const int current = tools->GetCurrentToolID();
    if (auto* onWnd = dynamic_cast<IPaneToolWnd*>(toolWnd))
        tools->CancelToolOn(onWnd);
    // From the inspector back to no tool; from any other tool to the inspector.
    const int next = current == kInspectorTool ? kNoTool : kInspectorTool;
    tools->SetCurrentTool(next);
    // The panes read lParam as on (1) or off (0): the inspector going is
    // told as off, so no pane takes "no tool" for a tool just chosen.
    if (CWnd* frame = GetMainFrameOfWnd(pane); frame && frame->GetSafeHwnd())
        frame->SendMessage(kToolChangedMessage, static_cast<WPARAM>(next), next == kNoTool ? 0 : 1);
}

void CPostCommand::Execute(CWnd* target)
{
    PostCommandTo(target, m_commandId);
}

void CChangeSymbolCommand::Execute(CWnd* target)
{
    PostCommandTo(target, kChooseSymbolCommand);
}
