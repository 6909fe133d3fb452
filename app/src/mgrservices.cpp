// The managers that keep the base behaviour for now: their names, and no
// window for those whose libraries take none.
#include "app/mgralert.h"
#include "app/mgrdde.h"
#include "app/mgrmsg.h"
#include "app/mgrquoteapi.h"
#include "app/mgrrtd.h"
#include "app/mgrtor.h"
#include "qvs/qvsapi.h"
#include "trade/acctstats.h"

#include <vector>

MgrMsg::MgrMsg() { m_strName = "MgrMsg"; }
MgrTOR::MgrTOR() = default;

int MgrTOR::Connect(int on, int mode) {
    if (on) {
        // user texts the session service does not have read as empty: no fee, no tax
        std::vector<char> fee(4096, '\0'), tax(4096, '\0');
        if (!QVSGetUserInfo(24, fee.data(), static_cast<int>(fee.size()) - 1, "FeeRate"))
            fee[0] = '\0';
        if (!QVSGetUserInfo(24, tax.data(), static_cast<int>(tax.size()) - 1, "TaxRate"))
            tax[0] = '\0';
        SetupFeeSpec(fee.data());
        SetupTaxSpec(tax.data());
    }
    return CMgrBase::Connect(on, mode);
}
MgrRTD::MgrRTD() = default;
MgrDDE::MgrDDE() { m_strName = "MgrDDE"; }
MgrAlert::MgrAlert() { m_strName = "MgrAlert"; }
MgrQuoteAPI::MgrQuoteAPI() = default;

// The DDE server, the alert library and the broker's quote library take a
// parent window or none: these managers make no window of their own.
int MgrDDE::InitPos(CWnd* pParent) {
    m_pParent = pParent;
    return 1;
}
int MgrAlert::InitPos(CWnd* pParent) {
    m_pParent = pParent;
    return 1;
}
int MgrQuoteAPI::InitPos(CWnd* pParent) {
    m_pParent = pParent;
    return 1;
}
