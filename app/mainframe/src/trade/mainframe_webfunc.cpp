// The broker's web functions: the fund page of the overseas accounts (9615),
// the certificate centre (9616) and the trade password change (9617). The
// trade library asks the broker for the page's address; its answer (the
// trade library's report 6, message 0x536) names the pages to open in the
// desktop's browser. Only http and https pages of the hosts the program
// trusts are opened. The addresses carry the broker's one-time tickets and
// are never logged.
#include "app/mainframe/mainframe.h"

#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "msxml/msxml.h"
#include "resources/strings.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradecenter.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt2.h"
#include "web/websettings.h"
#include "win32/msgbox.h"
#include "zirevu/qvcutil.h"

#include <iterator>

namespace {

struct WebFunction {
    UINT command;
    const char* name;
    int accountType;
};

const WebFunction kWebFunctions[] = {
    {CMainFrame::kCmdFundWeb, "eFundWeb", 3},
    {CMainFrame::kCmdCACenterTrust, "eCACenterTrust", -1},
    {CMainFrame::kCmdChangePwdTrust, "eChangPwdTrust", -1},
};

// The box title and the refusal of an address that is not on a trusted host.
constexpr UINT kStrWebFuncTitle = 57830;
constexpr UINT kStrUntrustedPage = 57833;

} // namespace

void CMainFrame::OnBrokerWebFunction(UINT nID) {
    const WebFunction* function = nullptr;
    for (const WebFunction& f : kWebFunctions)
        if (f.command == nID)
            function = &f;
    CDealMgr* deal = DealMgr();
    if (!function || !deal || !deal->GetTradeCenter())
        return;
    ITSParam* param = nullptr;
    if (!VTPCreateTSParam(&param) || !param)
        return;
    param->SetOption(0, 0);
    const int result = deal->GetTradeCenter()->QueryGenAPIMenuDB(this, this, function->name, param,
                                                                 function->accountType, GetAccountMgr(), "");
    param->Release();
    if (nID == kCmdChangePwdTrust && result == 2)
        if (CMgrVT2* mgr = GetMgrVT2())
            mgr->HandleWebFuncState(2);
}

int CMainFrame::OpenWebFunctionAnswer(const CString& function, const CString& xml) {
    const int flag = function == "eChangPwdTrust" || function == "eCACenterTrust" ? 1 : 0;
    int opened = 0;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml.str()) != VARIANT_TRUE)
            return 0;
        MSXML2::IXMLDOMNodeListPtr list = doc->selectNodes("/Info/Data");
        for (long i = 0; list != nullptr && i < list->Getlength(); ++i) {
            CString address = list->Getitem(i)->Gettext();
            address.Trim();
            if (IAppServices* app = GetAppServices())
                address = app->ExpandUrlMacros(address);
            if (address.IsEmpty())
                continue;
            // Only the broker's and the maker's sites, over http or https.
            if (!web::IsTrustedUrl(address.str())) {
                CString why;
                why.Format(CStrUtil::LoadResourceString(kStrUntrustedPage), web::HostOfUrl(address.str()).c_str());
                MessageBox(why, CStrUtil::LoadResourceString(kStrWebFuncTitle), MB_OK | MB_ICONEXCLAMATION);
                continue;
            }
            if (CQvcUtil::IEBrowser(address, "", "", "", flag))
                ++opened;
        }
    } catch (const std::exception&) {
        return opened;
    }
    return opened;
}

LRESULT CMainFrame::OnTradeReport(WPARAM wParam, LPARAM lParam) {
    if (wParam != VT_REPORT_WEBFUNC || !lParam)
        return 0;
    const auto* answer = reinterpret_cast<const VTWebFuncAnswer*>(lParam);
    OpenWebFunctionAnswer(answer->first, answer->second);
    if (CMgrVT2* mgr = GetMgrVT2())
        mgr->HandleWebFuncState(1);
    return 1;
}
