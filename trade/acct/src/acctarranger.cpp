// The base of the report views: header set-up, the load sequence of a view
// after each answer and the defaults of the quote hooks.
#include "trade/acct/acctarranger.h"

#include "qvreport/customheader.h"
#include "trade/acct/acctreportctrl.h"

CReportArranger::CReportArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : m_control(control), m_fonts(fonts) {}

CReportArranger::~CReportArranger() = default;

bool CReportArranger::HasWindow() const {
    return m_control.GetSafeHwnd() != nullptr && ::IsWindow(m_control.GetSafeHwnd());
}

// Stops at the first step that fails, so the columns are set up only once the header and the paint
// manager are in place.
bool CReportArranger::Init() {
    if (!HasWindow()) return false;
    return InitHeader() && InitPaintManager() && InitColumns();
}

// Returns false without a window or when FillRows fails; in the second case a requested clear has
// already emptied the control.
bool CReportArranger::Load(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors,
                           int scrollCode, int topRow, bool clear) {
    if (!HasWindow()) return false;
    if (clear) m_control.ResetContent();
    if (!FillRows(model, pool, colors)) return false;

    // Redrawing stays off until the rows are populated, expanded and fitted, so the steps between
    // are not painted one by one.
    m_control.SetRedraw(FALSE);
    m_control.Populate();
    m_control.ExpandAll();
    m_control.AdjustColWidth(true, std::pair<int, int>(-1, 10));
    m_control.SetRedraw(TRUE);
    m_control.RedrawControl();

    // Only the thumb codes carry a row, in the high word: SB_THUMBPOSITION with row 120 packs 4
    // low and 120 high. For other codes topRow is ignored.
    const WPARAM wParam = (scrollCode == SB_THUMBPOSITION || scrollCode == SB_THUMBTRACK)
                              ? MAKEWPARAM(static_cast<WORD>(scrollCode), static_cast<WORD>(topRow))
                              : static_cast<WPARAM>(static_cast<WORD>(scrollCode));
    // Sent last, because the position refers to the rows just built, and sent rather than posted,
    // so the scroll is handled before Load returns.
    m_control.SendMessage(WM_VSCROLL, wParam, 0);
    return true;
}

// The defaults of the quote hooks touch no row and report success; HasSymbol below answers false
// for any symbol.
bool CReportArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr&, const CString&, const CMatchColorSetPtr&) {
    return true;
}

bool CReportArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr&, const CMatchColorSetPtr&) {
    return true;
}

bool CReportArranger::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr&, const CString&) {
    return false;
}

bool CReportArranger::InitPaintManager() {
    return true;
}

bool CReportArranger::InitHeader() {
    if (!HasWindow()) return false;
    m_control.SetReportHeader(new CCustomReportHeader(&m_control, m_control.GetColumns()));
    // The header is read back and its type checked; with another type the setting is skipped and
    // the result is still true.
    if (auto* header = dynamic_cast<CCustomReportHeader*>(m_control.GetReportHeader()))
        header->SetAscendingFirst(FALSE);
    return true;
}
