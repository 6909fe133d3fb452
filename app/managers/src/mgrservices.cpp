// The thin managers of one library each: the alert engine, the spreadsheet
// DDE and real-time-data feeds and the broker's quote library.
#include "app/managers/mgralert.h"
#include "app/managers/mgrdde.h"
#include "app/managers/mgrquoteapi.h"
#include "app/managers/mgrrtd.h"
#include "common/base/appservices.h"
#include "qvexcelap/qvdde.h"
#include "qvexcelap/qvrtd.h"
#include "qvlog/qvlog.h"
#include "win32/app.h"
#include "win32/files.h"
#include "win32/module.h"
#include "zirevu/qvcutil.h"
#include "resources/strings.h"

#include <exception>

namespace {
CQVLog& AlertLog() {
    static CQVLog log("MgrAlert");
    return log;
}
CQVLog& FeedLog() {
    static CQVLog log("MgrFeeds");
    return log;
}

// The DDE service title and the two start texts of the real-time-data server.
constexpr UINT kDdeTitle = 47300;
constexpr UINT kRtdText1 = 10021, kRtdText2 = 10022;
constexpr int kDdeMode = 9;

const char* CommandLine() {
    CWinApp* app = AfxGetApp();
    return app && app->m_lpCmdLine ? app->m_lpCmdLine : "";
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
    const CString title = CStrUtil::LoadResourceString(kDdeTitle);
    if (!InitDDEServer(GetQvAppId(), title, kDdeMode))
        FeedLog().Write(QVLOG_WARN, "MgrDDE InitPos: the DDE feed does not start; the program goes on without it");
    return 1;
}

int MgrDDE::TermPre() {
    FiniDDEServer();
    return 1;
}

int MgrDDE::TermPos() {
    m_bTerminated = 1;
    return 1;
}

LRESULT MgrDDE::OnServiceNotify(WPARAM kind, LPARAM data) {
    OnDDEDSNotify(kind, data);
    return 0;
}

int MgrRTD::InitPre(int* pContinue) {
    CTimeCostLog cost("MgrRTD InitPre");
    if (!AfxGetApp())
        return 0;
    const CString text1 = CStrUtil::LoadResourceString(kRtdText1), text2 = CStrUtil::LoadResourceString(kRtdText2);
    if (pContinue)
        *pContinue = 1;
    if (!TarvelRTDInit(AfxGetInstanceHandle(), win32::ProgramFolder().c_str(), text1, text2, GetQvAppId())) {
        FeedLog().Write(QVLOG_WARN, "MgrRTD InitPre: the real-time-data feed cannot be set up; the program goes on without it");
        return 1;
    }
    BOOL goOn = TRUE;
    if (TarvelRTDProcessCmdLine(CommandLine(), &goOn, &m_nSpare) == 0) {
        if (pContinue && !goOn)
            *pContinue = 0;
        return 1;
    }
    if (!TarvelRTDRegisterClassFactory())
        FeedLog().Write(QVLOG_WARN, "MgrRTD InitPre: the real-time-data feed does not start; the program goes on without it");
    return 1;
}

int MgrRTD::TermPre() {
    TarvelRTDFini();
    return 1;
}

int MgrRTD::TermPos() {
    CTimeCostLog cost("MgrRTD TermPos");
    TarvelRTDFini();
    return 1;
}

LRESULT MgrRTD::OnServiceNotify(WPARAM kind, LPARAM data) {
    OnTarvelRTDNotify(kind, data);
    return 0;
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
MgrQuoteAPI::~MgrQuoteAPI() {
    if (m_hLibrary)
        ::FreeLibrary(m_hLibrary);
}

namespace {
using QuoteInitFn = BOOL (*)(HINSTANCE instance, const char* programFolder, const char* classId, const char* instanceId);
using QuoteCmdLineFn = BOOL (*)(const char* commandLine, int* pContinue, int* result);
using QuoteRegisterFn = BOOL (*)();
using QuoteFiniFn = void (*)();

bool QuoteApiSwitchedOff() {
    const IAppServices* app = GetAppServices();
    return app && app->IsQuoteApiOn() == 0;
}
} // namespace

int MgrQuoteAPI::InitPre(int* pContinue) {
    if (pContinue)
        *pContinue = 1;
    if (QuoteApiSwitchedOff() || m_hLibrary)
        return 1;
    HMODULE lib = ::LoadLibrary(kLibraryName);
    if (!lib)
        return 1;
    m_hLibrary = lib;
    auto init = reinterpret_cast<QuoteInitFn>(::GetProcAddress(lib, "VDQuoteInit"));
    auto cmdLine = reinterpret_cast<QuoteCmdLineFn>(::GetProcAddress(lib, "VDQuoteProcessCmdLine"));
    auto reg = reinterpret_cast<QuoteRegisterFn>(::GetProcAddress(lib, "VDQuoteRegisterClassFactory"));
    if (!init || !cmdLine || !reg)
        return 1;
    if (!init(AfxGetInstanceHandle(), win32::ProgramFolder().c_str(), kClassId, kInstanceId))
        return 0;
    int result = 0;
    if (!cmdLine(CommandLine(), pContinue, &result))
        return 1;
    return reg() ? 1 : 0;
}

int MgrQuoteAPI::InitPos(CWnd* pParent) {
    m_pParent = pParent;
    return 1;
}

int MgrQuoteAPI::TermPos() {
    // The terminated flag stays as it is: the library sends this manager no
    // notifications to ignore.
    if (QuoteApiSwitchedOff() || !m_hLibrary)
        return 1;
    if (auto fini = reinterpret_cast<QuoteFiniFn>(::GetProcAddress(m_hLibrary, "VDQuoteFini")))
        fini();
    ::FreeLibrary(m_hLibrary);
    m_hLibrary = nullptr;
    return 1;
}
