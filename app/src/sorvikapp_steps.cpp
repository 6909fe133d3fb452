// The start-up steps of the application object that bring up the service
// managers and the frame manager, and hand a second instance's work to the
// first.
#include "app/sorvikapp.h"

#include "app/qvcmgr.h"
#include "win32/ipc.h"

namespace {

constexpr UINT kMsgNewMainFrame = 1924;   // 0x784

} // namespace

BOOL CSorvikApp::StepNotifyRunningInstance(const CString& strJoined) {
    CString cls = GetFrameMgrClassName();
    if (strJoined.IsEmpty()) return win32::ipc::PostToWindow(cls, nullptr, kMsgNewMainFrame, 0, 0) ? TRUE : FALSE;
    CString text = "ShellCmd:" + strJoined;
    return win32::ipc::ForwardCopyData(cls, nullptr, 0, text.GetString(), static_cast<DWORD>(text.GetLength()))
               ? TRUE
               : FALSE;
}

void CSorvikApp::StepSetPendingShellCmd(const CString&) {}

void CSorvikApp::StepCreateFrameMgr() {}

BOOL CSorvikApp::StepQvcInitPre() {
    CQvcMgr* mgr = GetQvcMgr();
    return mgr && mgr->RegisterManagers();
}

BOOL CSorvikApp::StepFrameMgrInit(int) { return m_pFrameMgr != nullptr; }

BOOL CSorvikApp::StepQvcInitPos() { return TRUE; }

BOOL CSorvikApp::StepCreateMainFrames() { return m_pFrameMgr != nullptr; }

void CSorvikApp::StepQvcTerm() {
    if (CQvcMgr* mgr = GetQvcMgr()) mgr->Term();
}

void CSorvikApp::StepDeleteFrameMgr() { m_pFrameMgr = nullptr; }
