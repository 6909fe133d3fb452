// Settings of the news pane.
#include "info/newsmodedata.h"

#include "common/stock/stockmgr.h"
#include "common/stock/newslists.h"
#include "msxml/com.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"

namespace {

CQVLog g_log("NewsModeData");

constexpr UINT kAllText = 43696;

} // namespace

IMPLEMENT_DYNCREATE(CNewsModeData, CModeData)

CNewsModeData::CNewsModeData() : CModeData(11) {}

// The fonts go through the setters and the arrays through Copy, since MFC's CStringArray has no
// assignment. A setting added to the class has to be added here too, because CopyFrom relies on
// this operator.
CNewsModeData& CNewsModeData::operator=(const CNewsModeData& other) {
    if (this == &other) return *this;
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_watchList = other.m_watchList;
    m_type = other.m_type;
    m_speed = other.m_speed;
    m_topSize = other.m_topSize;
    m_downSize = other.m_downSize;
    m_filterSymbol = other.m_filterSymbol;
    m_filterProvider = other.m_filterProvider;
    m_filterCat = other.m_filterCat;
    m_providers.Copy(other.m_providers);
    m_categories.Copy(other.m_categories);
    m_showTitle = other.m_showTitle;
    m_showDetail = other.m_showDetail;
    return *this;
}

void CNewsModeData::Normalize() {
    CModeData::Normalize();
    UnbindWatchList();
    // Called for its effect, the validation of m_watchList; the returned pointer isn't needed.
    GetListID(0);
}

void CNewsModeData::CopyFrom(const CModeData& other) {
    // The shared settings are taken from whatever mode data comes in; the news fields follow when
    // it is a CNewsModeData.
    Assign(other);
    if (const auto* news = dynamic_cast<const CNewsModeData*>(&other)) *this = *news;
}

void CNewsModeData::ResetFont() {
    CModeData::ResetFont();
    // SetListID takes a non-const reference, hence the named variable. A font reset thus also puts
    // the watch list back to this default.
    CListID id(1, "");
    SetListID(id);
}

void CNewsModeData::ApplyCommandText(const CString& text, int /*flag*/) {
    CString part = text;
    int cut = part.Find(';');
    // "ABC|1;2" is cut to "ABC|1" at the semicolon and then to "ABC" at the bar.
    if (cut != -1) part = part.Left(cut);
    cut = part.Find('|');
    if (cut != -1) part = part.Left(cut);
    CString all;
    all.LoadString(kAllText);
    // A failed string load leaves "all" empty; without the first test an empty part would match it
    // and clear the filters.
    if (!all.IsEmpty() && part == all) {
        m_filterSymbol = m_filterProvider = m_filterCat = 0;
        m_providers.RemoveAll();
        m_categories.RemoveAll();
        return;
    }
    if (part.IsEmpty()) return;
    CStringArray names, kept;
    names.Add(part);
    KeepKnownProviders(names, kept);
    // An unknown provider code leaves the present filter untouched.
    if (kept.GetSize() == 0) return;
    m_filterProvider = 1;
    m_providers.Copy(kept);
}

// Copies the codes out in the order of the manager's provider list, not of names. The output is
// emptied before names is read, so the two arguments have to be different arrays.
void CNewsModeData::KeepKnownProviders(const CStringArray& names, CStringArray& out) {
    out.RemoveAll();
    if (!g_pStockMgr) return;
    CNewsFilterList filter;
    if (!g_pStockMgr->FillNewsFilterList(&filter)) return;
    for (int i = 0; i < filter.GetProviderCount(); ++i) {
        NewsProviderRecord p;
        if (!filter.GetProvider(i, &p)) continue;
        const CString code = NewsFieldText(p.code, sizeof p.code);
        for (INT_PTR k = 0; k < names.GetSize(); ++k) {
            if (names[k] == code) {
                out.Add(code);
                break;
            }
        }
    }
}

// A bad pair is replaced in the members too, so 0:0 becomes 1:1 for later calls and for Save.
void CNewsModeData::GetSplitSizes(int& top, int& down) {
    // Only the ratio counts: a zero sum or a negative share gives an even split.
    if (m_topSize + m_downSize == 0 || m_topSize < 0 || m_downSize < 0) m_topSize = m_downSize = 1;
    top = m_topSize;
    down = m_downSize;
}

BOOL CNewsModeData::Save(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        // The font and the watch list are written when IsInit() holds, while Load asks for them
        // either way.
        if (IsInit()) {
            SaveFontAttrs(set);
            CListIDUtil::SetAttr(h, "WatchListID", m_watchList);
        }
        h.SetAttr("Type", m_type);
        h.SetAttr("Speed", m_speed);
        h.SetAttr("TopSize", m_topSize);
        h.SetAttr("DownSize", m_downSize);
        h.SetAttr("FilterSymbol", m_filterSymbol);
        h.SetAttr("FilterProvider", m_filterProvider);
        h.SetAttr("FilterCat", m_filterCat);
        h.SetAttr("arProvider", m_providers);
        h.SetAttr("arCat", m_categories);
        h.SetAttr("ShowTitle", m_showTitle);
        h.SetAttr("ShowDetailWnd", m_showDetail);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error& e) {
        g_log.Write(QVLOG_WARN, "CNewsModeData::Save: %s", e.ErrorMessage());
        return FALSE;
    }
}

BOOL CNewsModeData::Load(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        CListIDUtil::GetOptionalAttr(h, "WatchListID", m_watchList, CListID());
        h.GetAttr("Type", m_type);
        h.GetAttr("Speed", m_speed);
        h.GetAttr("TopSize", m_topSize);
        h.GetAttr("DownSize", m_downSize);
        h.GetAttr("FilterSymbol", m_filterSymbol);
        h.GetAttr("FilterProvider", m_filterProvider);
        h.GetAttr("FilterCat", m_filterCat);
        h.GetAttr("arProvider", m_providers);
        h.GetAttr("arCat", m_categories);
        // Both switches fall back to 1 when their attribute is absent.
        h.GetOptionalAttr("ShowTitle", m_showTitle, 1);
        h.GetOptionalAttr("ShowDetailWnd", m_showDetail, 1);
        LoadUserSwitches(set);
        return TRUE;
    } catch (const _com_error& e) {
        // Fields read before the error keep their new values; nothing is rolled back.
        g_log.Write(QVLOG_WARN, "CNewsModeData::Load: %s", e.ErrorMessage());
        return FALSE;
    }
}

CListID* CNewsModeData::GetListID(int checkFlag) {
    ValidateListID(m_watchList, checkFlag);
    // Points at the member itself, so a write through it changes these settings.
    return &m_watchList;
}

void CNewsModeData::SetListID(CListID& id) {
    // The round trip through text rewrites the caller's object as well as the copy kept here.
    id.FromString(id.ToString());
    m_watchList = id;
}

void CNewsModeData::StripUserSettings() {
    if (!GetUseUserFont()) {
        SetFontSize(0);
        SetTextFontFace(CString());
        SetDigitFontFace(CString());
    }
    if (!GetUseUserList()) m_watchList = CListID(1, "");
}
