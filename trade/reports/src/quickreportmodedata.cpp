// The quick report pane's settings and their page XML attributes.
#include "trade/reports/quickreportmodedata.h"

#include "common/base/appservices.h"
#include "msxml/com.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "zirevu/attrset.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Keeps two layout numbers, the chosen one and the one to show for the current account, beside the
// pane ratios and the mini trade options. Save writes the fields in the form Load reads back, and
// both turn a COM error into a log entry and FALSE. Load replaces values it cannot use with
// defaults, while the layout and option setters mostly ignore them. Load ends by working out the
// shown layout from the account's trade support, a step that leaves the chosen layout as it was.
CQVLog g_log("QuickReportModeData");

bool ValidRatio(double r) { return std::isfinite(r) && r >= 0.0 && r <= 1.0; }

// A ratio written as a whole number text (surrounding blanks allowed), else 0.
double RatioOf(const char* begin, const char* end) {
    // The copy ends the text at the comma. Parsed in place, strtod would stop on the comma and the
    // end-of-text test below would fail. "0.4 " gives 0.4, while "0.4x", "nan" and "1.5" give 0.
    std::string part(begin, end);
    const char* s = part.c_str();
    char* stop = nullptr;
    const double value = std::strtod(s, &stop);
    if (stop == s)
        return 0.0;
    while (*stop == ' ' || *stop == '\t')
        ++stop;
    return *stop == '\0' && ValidRatio(value) ? value : 0.0;
}

// The attribute as a whole number when it is one, else `fallback` (also when
// it is missing).
int IntAttr(const CAttrSetHelper& h, LPCTSTR name, int fallback) {
    CString text;
    h.GetOptionalAttr(name, text, "");
    const char* s = text.GetString();
    char* stop = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number. The INT_MIN and INT_MAX tests matter where long is wider than int.
    errno = 0;
    const long value = std::strtol(s, &stop, 10);
    if (stop == s || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return fallback;
    while (*stop == ' ' || *stop == '\t')
        ++stop;
    return *stop == '\0' ? static_cast<int>(value) : fallback;
}

bool IsWebOrPrivilegeKind(int kind) { return kind == 6 || kind == 7 || kind == 19; }

} // namespace

IMPLEMENT_DYNCREATE(CQuickReportModeData, CModeData)

CQuickReportModeData::CQuickReportModeData() : CModeData(15) {}

void CQuickReportModeData::SetPaneRatioY(double ratio) { m_dRatioY = ValidRatio(ratio) ? ratio : 0.0; }

void CQuickReportModeData::SetPaneRatioX(double ratio) { m_dRatioX = ValidRatio(ratio) ? ratio : 0.0; }

// A number out of range leaves both layouts as they were. A valid one also becomes the shown
// layout, until AdjustLayoutToAccount works that out again.
void CQuickReportModeData::SetLayout(int kind) {
    if (kind < 0 || kind > kMaxKind)
        return;
    m_nLayout = kind;
    m_nShownLayout = kind;
}

void CQuickReportModeData::SetMiniTradeDealType(int type) {
    if (type >= 0 && type <= kMaxDealType)
        m_nMiniTradeDealType = type;
}

// Keeps the type and the trade bar switch in step: 0 turns the switch on and -1 turns it off.
// Types 1 and 2 are stored as -1, and other values change nothing.
void CQuickReportModeData::SetMiniSyncType(int type) {
    if (type == 1 || type == 2)
        type = -1;
    if (type != -1 && type != 0)
        return;
    m_nMiniSyncType = type;
    m_nSyncTradeBar = type == 0 ? 1 : 0;
}

BOOL CQuickReportModeData::GetPaneSwitch(int which, int& on) const {
    if (which != kPaneSwitchSyncTradeBar)
        return FALSE;
    on = m_nSyncTradeBar;
    return TRUE;
}

BOOL CQuickReportModeData::SetPaneSwitch(int which, int on) {
    if (which != kPaneSwitchSyncTradeBar)
        return FALSE;
    SetMiniSyncType(on ? 0 : -1);
    return TRUE;
}

void CQuickReportModeData::Normalize() {
    if (IsWebOrPrivilegeKind(m_nLayout))
        m_nLayout = 0;
    if (IsWebOrPrivilegeKind(m_nShownLayout))
        m_nShownLayout = 0;
    if (m_nMiniTradeDealType < 0 || m_nMiniTradeDealType > kMaxDealType)
        m_nMiniTradeDealType = 0;
    if (m_nMiniSyncType < -1 || m_nMiniSyncType > 0)
        m_nMiniSyncType = -1;
}

// The common part is copied from any mode data. The fields below follow only when the other object
// is of this class and is not this object itself.
void CQuickReportModeData::CopyFrom(const CModeData& other) {
    Assign(other);
    const auto* o = dynamic_cast<const CQuickReportModeData*>(&other);
    if (!o || o == this)
        return;
    m_dRatioY = o->m_dRatioY;
    m_dRatioX = o->m_dRatioX;
    m_nLayout = o->m_nLayout;
    m_nShownLayout = o->m_nShownLayout;
    m_nMiniTradeDealType = o->m_nMiniTradeDealType;
    m_nMiniSyncType = o->m_nMiniSyncType;
    m_nSyncTradeBar = o->m_nSyncTradeBar;
}

// "0.25,0.5" gives y 0.25 and x 0.5, and "0.25" alone gives x 0. In "0.2,0.3,0.4" the rest after
// the first comma is not one number, so x is 0.
void CQuickReportModeData::ParsePaneRatio(const CString& text, double& y, double& x) {
    const char* s = text.GetString();
    const char* comma = std::strchr(s, ',');
    if (!comma) {
        y = RatioOf(s, s + std::strlen(s));
        x = 0.0;
        return;
    }
    y = RatioOf(s, comma);
    x = RatioOf(comma + 1, comma + 1 + std::strlen(comma + 1));
}

BOOL CQuickReportModeData::Save(IAttrSet* set, int /*version*/) {
    if (!set)
        return FALSE;
    try {
        CAttrSetHelper h(set);
        SaveFontAttrs(set);
        char ratio[96];
        std::snprintf(ratio, sizeof ratio, "%f,%f", m_dRatioY, m_dRatioX);
        h.SetAttr("PaneRatio", ratio);
        // The chosen layout is saved, not the shown one, so a substitution made for one account
        // does not get into the page.
        h.SetAttr("Layout", m_nLayout);
        h.SetAttr("MiniTradeDealType", m_nMiniTradeDealType);
        h.SetAttr("MiniSyncType", m_nSyncTradeBar ? m_nMiniSyncType : -1);
        // Left out when the switch is off, because Load reads a missing SyncTradeBar as 0.
        if (m_nSyncTradeBar)
            h.SetAttr("SyncTradeBar", m_nSyncTradeBar);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error& e) {
        g_log.Write(QVLOG_WARN, "CQuickReportModeData::Save: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CQuickReportModeData::Load(IAttrSet* set, int /*version*/) {
    if (!set)
        return FALSE;
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        CString ratio;
        h.GetOptionalAttr("PaneRatio", ratio, "");
        ParsePaneRatio(ratio, m_dRatioY, m_dRatioX);
        const int kind = IntAttr(h, "Layout", 0);
        m_nLayout = kind >= 0 && kind <= kMaxKind ? kind : 0;
        const int deal = IntAttr(h, "MiniTradeDealType", 0);
        m_nMiniTradeDealType = deal >= 0 && deal <= kMaxDealType ? deal : 0;
        // Read before MiniSyncType, whose default depends on it: with "1" here a missing or
        // unknown sync type becomes 0, otherwise -1.
        const int bar = IntAttr(h, "SyncTradeBar", 0);
        m_nSyncTradeBar = bar == 1 ? 1 : 0;
        const int sync = IntAttr(h, "MiniSyncType", m_nSyncTradeBar ? 0 : -1);
        m_nMiniSyncType = sync == -1 || sync == 0 ? sync : (m_nSyncTradeBar ? 0 : -1);
        LoadUserSwitches(set);
        m_nShownLayout = m_nLayout;
        AdjustLayoutToAccount();
        return TRUE;
    } catch (const _com_error& e) {
        g_log.Write(QVLOG_WARN, "CQuickReportModeData::Load: %s", e.ErrorMessage());
        return FALSE;
    }
}

void CQuickReportModeData::AdjustLayoutToAccount() {
    const IAppServices* app = GetAppServices();
    const bool editSystemPage = app && app->GetEditSystemPage();
    int support = 0;
    // Without a deal manager or an active service, support stays 0 and is treated as an account
    // with none of the three kinds of trading.
    if (const CDealMgr* mgr = DealMgr()) {
        const CString tsid = mgr->GetActServiceTSID();
        if (!tsid.IsEmpty())
            support = mgr->GetAccountSupportTrade(tsid);
    }
    AdjustLayoutToAccount(support, editSystemPage);
}

// Changes only the shown layout. With support 1, layout 9 is shown as 0 and layout 5 as 3; with
// support 2, layout 5 is shown as 4. Layout 13 takes the first match of stock, futures/options and
// overseas, so support 17 gives 3 and support 16 gives 5. With support 0, layouts 5 and 13 stay as
// they are. While a system page is edited, nothing is substituted.
void CQuickReportModeData::AdjustLayoutToAccount(int support, bool editSystemPage) {
    int kind = m_nLayout;
    m_nShownLayout = kind;
    if (editSystemPage)
        return;
    const bool stock = (support & 1) != 0;
    const bool futOpt = (support & 2) != 0;
    const bool overseas = (support & 16) != 0;
    if (!overseas) {
        const int before = kind;
        if (kind == 9 || kind == 14)
            kind = 0;
        else if (kind == 10 || kind == 17)
            kind = 1;
        else if (kind == 5)
            kind = stock ? 3 : futOpt ? 4 : 5;
        if (kind != before) {
            m_nShownLayout = kind;
            return;
        }
    }
    if (kind == 13)
        kind = stock ? 3 : futOpt ? 4 : overseas ? 5 : 13;
    m_nShownLayout = kind;
}
