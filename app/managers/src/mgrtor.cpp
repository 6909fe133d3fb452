// MgrTOR: binds the account-query library to the manager passes; its connect
// also sets up the account reports' fee and tax schedules.
#include "app/managers/mgrtor.h"
#include "resources/strings.h"
#include "common/base/appidentity.h"

#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvquery/torapi.h"
#include "qvs/qvsapi.h"
#include "resources/version.h"
#include "win32/app.h"
#include "trade/acct/acctstats.h"
#include "win32/files.h"

#include <cstring>
#include <vector>

namespace {

constexpr UINT kTextInit1 = 10019;
constexpr UINT kTextInit2 = 10020;

CString AppId() { return GetVersionTexts()[8]; }

// The account-query server of the session's record: the first channel's
// address, with its port when the address carries none.
CString ServerText() {
    QVS_TORINFO info{};
    if (!QVSGetTORInfo(&info))
        return CString();
    CString text;
    if (info.Channels && info.ChannelCount > 0) {
        const QVS_TORCHANNEL& ch = info.Channels[0];
        text = CString(ch.Address, static_cast<int>(strnlen(ch.Address, sizeof ch.Address)));
        int cut = text.FindOneOf("\\/");
        CString host = cut > 0 ? text.Left(cut) : text;
        if (ch.Port != 0 && host.Find(':') < 0) {
            CString withPort;
            withPort.Format("%s:%u", host.GetString(), static_cast<unsigned>(ch.Port));
            text = cut > 0 ? withPort + text.Mid(cut) : withPort;
        }
    }
    QVSFreeTORInfo(&info);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(MgrTOR, CMgrBase)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
END_MESSAGE_MAP()

MgrTOR::MgrTOR() = default;

int MgrTOR::InitPre(int* pContinue) {
    CTimeCostLog cost("MgrTOR InitPre");
    CWinApp* app = AfxGetApp();
    const CString text1 = CStrUtil::LoadResourceString(kTextInit1), text2 = CStrUtil::LoadResourceString(kTextInit2);
    if (!app || text1.IsEmpty() || text2.IsEmpty())
        return 0;
    if (!TORInit(AfxGetInstanceHandle(), win32::ProgramFolder().c_str(), text1, text2))
        return 0;
    if (pContinue)
        *pContinue = 1;
    if (TORProcessCmdLine(app->m_lpCmdLine ? app->m_lpCmdLine : "", pContinue, m_nSpare) == 0)
        return 1;
    return TORInitData() && TORRegisterClassFactory() ? 1 : 0;
}

int MgrTOR::InitPos(CWnd* pParent) {
    CMgrBase::InitPos(pParent);
    const CString text2 = CStrUtil::LoadResourceString(kTextInit2);
    if (text2.IsEmpty() || !GetSafeHwnd())
        return 0;
    return qvQueryProxyInit(m_hWnd, 1, AppId(), text2) ? 1 : 0;
}

int MgrTOR::TermPre() {
    Connect(0, 0);
    qvQueryProxyFini();
    return 1;
}

int MgrTOR::TermPos() {
    CTimeCostLog cost("MgrTOR TermPos");
    TORFiniData();
    TORFini();
    m_bTerminated = 1;
    return 1;
}

void MgrTOR::SplitServerText(const CString& text, CString& host, CString& path) {
    int cut = text.Find('\\');
    if (cut < 0)
        cut = text.Find('/');
    if (cut > 0) {
        host = text.Left(cut);
        path = text.Mid(cut + 1);
    } else {
        host = text;
        path = "TDS";
    }
}

int MgrTOR::Connect(int on, int) {
    if (!on) {
        TORDisConnect();
        return 1;
    }
    // The account reports' fee and tax schedules come from the login
    // service's user texts; texts the session does not have read as empty:
    // no fee, no tax.
    std::vector<char> fee(4096, '\0'), tax(4096, '\0');
    if (!QVSGetUserInfo(24, fee.data(), static_cast<int>(fee.size()) - 1, "FeeRate"))
        fee[0] = '\0';
    if (!QVSGetUserInfo(24, tax.data(), static_cast<int>(tax.size()) - 1, "TaxRate"))
        tax[0] = '\0';
    SetupFeeSpec(fee.data());
    SetupTaxSpec(tax.data());
    CString host, path;
    SplitServerText(ServerText(), host, path);
    // Connected, the report windows' account filter takes the accounts of
    // the user's sales authorisation (a user who is not a sales user
    // switches it off).
    if (!host.IsEmpty() && TORConnect(host, path) && g_pStockMgr && g_pStockMgr->GetSafeHwnd() &&
        ::IsWindow(g_pStockMgr->GetSafeHwnd()))
        g_pStockMgr->RefreshSalesAccounts(1);
    return 1;
}

LRESULT MgrTOR::OnServiceNotify(WPARAM kind, LPARAM data) {
    // The server tells a login's sales accounts only to a connection that
    // verified one of its query ids: a verification that succeeded asks for
    // them again (the ask at connect time got "not verified"), before the
    // window that asked reads and releases its answer.
    if (kind == 0 && g_pStockMgr && g_pStockMgr->GetSafeHwnd() && ::IsWindow(g_pStockMgr->GetSafeHwnd())) {
        ITORVerify* answer = nullptr;
        const DWORD handle = static_cast<DWORD>(data);
        if (TORGetInterfaceVerify(handle, &answer) && answer)
            if (const TORVerifyResult* result = answer->GetResult(); result && result->status == TOR_STATUS_OK)
                g_pStockMgr->RefreshSalesAccounts(1);
    }
    RelayToStockMgr(WM_QUERY_NOTIFY, kind, data);
    return 0;
}

LRESULT MgrTOR::OnQueryNotify(WPARAM wParam, LPARAM lParam) { return OnServiceNotify(wParam, lParam); }
