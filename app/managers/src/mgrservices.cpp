// The managers that keep the base behaviour for now: their names, and no
// window for those whose libraries take none.
#include "app/managers/mgralert.h"
#include "app/managers/mgrdde.h"
#include "app/managers/mgrquoteapi.h"
#include "app/managers/mgrrtd.h"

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
