// The managers that keep the base behaviour for now: their names, and no
// window for those whose libraries take none.
#include "app/managers/mgralert.h"
#include "app/managers/mgrdde.h"
#include "app/managers/mgrquoteapi.h"
#include "app/managers/mgrrtd.h"
#include "app/startup/sorvikapp.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "zirevu/qvcutil.h"

#include <exception>

namespace {
CQVLog& AlertLog() {
    static CQVLog log("MgrAlert");
    return log;
}
} // namespace

MgrRTD::MgrRTD() = default;
MgrDDE::MgrDDE() { m_strName = "MgrDDE"; }
MgrAlert::MgrAlert() : CQvAlertMgr(true) { m_strName = "MgrAlert"; }
MgrQuoteAPI::MgrQuoteAPI() = default;

// The DDE server, the alert library and the broker's quote library take a
// parent window or none: these managers make no window of their own.
int MgrDDE::InitPos(CWnd* pParent) {
    m_pParent = pParent;
    return 1;
}
int MgrAlert::InitPos(CWnd* pParent) {
    CTimeCostLog cost("MgrAlert InitPos");
    m_pParent = pParent;
    try {
        const CString appId = GetQvAppId();
        const std::string data = win32::ResolvePath(std::string(CQvcUtil::GetUserDataFolder()));
        const std::string sound = win32::ResolvePath(std::string(CQvcUtil::GetDefSoundFolder()));
        Init(data.c_str(), appId.GetString(), pParent ? pParent->GetSafeHwnd() : nullptr, sound.c_str());
        // A damaged alert file is kept as it is until the user changes an
        // alert; the manager starts without alerts.
        if (!GetLastError().empty()) AlertLog().Write(QVLOG_WARN, "MgrAlert InitPos: %s", GetLastError().c_str());
        return 1;
    } catch (const std::exception& e) {
        AlertLog().Write(QVLOG_ERROR, "MgrAlert InitPos: %s", e.what());
        return 0;
    }
}

int MgrAlert::TermPre() {
    CTimeCostLog cost("MgrAlert TermPre");
    Fini();
    return 1;
}

int MgrAlert::TermPos() {
    CTimeCostLog cost("MgrAlert TermPos");
    m_bTerminated = 1;
    return 1;
}

LRESULT MgrAlert::OnServiceNotify(WPARAM kind, LPARAM data) { return OnVDSDataNotify(kind, data); }

BOOL MgrAlert::FilterMessage(MSG* pMsg) { return FilterAlertMsg(pMsg); }

void MgrAlert::OnIdle() { AlertIdleProc(); }
int MgrQuoteAPI::InitPos(CWnd* pParent) {
    m_pParent = pParent;
    return 1;
}
