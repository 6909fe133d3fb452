// The warrant analysis of the quote-list pane (ShowType 2): the warrants of
// one base symbol as rows, the condition panel across the top and the
// warrant chart under the grids.
#include "panes/quotelist/quotepanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "panes/quotelist/conditionsetdlg.h"
#include "panes/quotelist/effectchartwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/calcengine.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Marks "no value" in prices, volatilities and years. A double holds this number exactly, so
// testing with == is reliable, and it can't be mistaken for a real price of 0.
constexpr double kNone = -2147483648.0;
constexpr UINT kIdsNoWarrants = 40146;
constexpr UINT kIdsAppTitle = 57344;
constexpr UINT kIdsLots = 41055;
constexpr UINT kIdsContracts = 41056;
constexpr UINT kIdsValueTitle = 40149;
// The colour-scheme entries of the chart, in WarrantChartColors order.
constexpr int kChartColourEntries[6] = {78, 41, 70, 74, 21, 73};
// Visible rows take twelve consecutive entries from here, 450 to 461, by their slot on the screen,
// so a row and its curve can be matched by colour. Slot 13 wraps round to entry 451.
constexpr int kLineColourBase = 450;

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// A number text of the panel or the settings; none for an empty text or "--".
double NumberOf(const CString& text) {
    // Trimming changes the string, so it works on a copy. Text that isn't a number gives 0 from
    // atof, not kNone, and trailing characters are ignored: "12.5x" reads as 12.5.
    CString t = text;
    t.Trim();
    if (t.IsEmpty() || t == "--") return kNone;
    return std::atof(t);
}

bool SameValue(double a, double b) { return a == b || (a == kNone && b == kNone); }

// The fallback is used when the window has no colour scheme, so callers get a usable colour in
// either case.
COLORREF SchemeColour(CWnd* wnd, int entry, COLORREF fallback) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : fallback;
}

// The text of a field of a key, "--" when the field has no value.
CString FieldText(CStockKey* key, int field) {
    CString t;
    if (!key || key->GetFieldString(field, t, 0) <= 0 || t.IsEmpty()) return "--";
    return t;
}

} // namespace

// ---- creation and layout ------------------------------------------------------------------

void CQuotePaneWnd::CreateWarrantPanel() {
    // Sets the show type and, for show type 2 only, builds the condition panel, the chart and the
    // pool that follows the base symbol. A second call does nothing once the panel exists. Without
    // mode data the type falls back to 1, so data can't be null past the next check.
    CQuoteModeData* data = GetQuoteModeData();
    m_nShowType = data ? data->GetShowType() : 1;
    if (m_nShowType != 2 || m_pConditionDlg) return;
    // A warrant analysis shows no title bar: the panel names the base.
    data->SetShowTitle(0);
    // The panel stays in a local pointer until its window exists. If Create fails, it is destroyed
    // and m_pConditionDlg stays null, so a later call can try again.
    auto panel = std::make_unique<CConditionSetDlg>();
    if (!panel->Create(this)) return;
    m_pConditionDlg = std::move(panel);
    m_pWarrantChart = std::make_unique<CEffectChartWnd>();
    // The style is WS_CHILD, WS_VISIBLE and WS_CLIPCHILDREN. The window starts with an empty
    // rectangle and gets its real place in ReserveWarrantPanel.
    if (m_pWarrantChart->Create(nullptr, "", 0x52000000, CRect(0, 0, 0, 0), this, CEffectChartWnd::kControlId))
        m_pWarrantChart->InitPages();
    // The base symbol has its own pool, apart from m_pool, which serves the rows. GetBaseKey looks
    // in both.
    m_underlyingPool = std::make_unique<CStockkeyPoolMgr>();
    m_underlyingPool->Init("warrant base");
}

// Takes the room for the panel and the chart out of rect and hands back what is left for the
// grids. With apply FALSE it only calculates and moves no window. In other show types, or while
// either window is missing, rect comes back unchanged.
void CQuotePaneWnd::ReserveWarrantPanel(CRect& rect, BOOL apply) {
    const bool panel = m_pConditionDlg && m_pConditionDlg->GetSafeHwnd();
    const bool chart = m_pWarrantChart && m_pWarrantChart->GetSafeHwnd();
    if (m_nShowType != 2) {
        if (apply) {
            if (chart) {
                m_pWarrantChart->MoveWindow(0, 0, 0, 0, FALSE);
                m_pWarrantChart->ShowWindow(SW_HIDE);
            }
            if (panel) {
                m_pConditionDlg->MoveWindow(0, 0, 0, 0, FALSE);
                m_pConditionDlg->ShowWindow(SW_HIDE);
            }
        }
        return;
    }
    if (!panel || !chart) return;
    const int h = m_pConditionDlg->GetPanelHeight();
    if (apply) {
        m_pConditionDlg->MoveWindow(rect.left, rect.top, rect.Width(), h, TRUE);
        m_pConditionDlg->ShowWindow(SW_SHOWNA);
    }
    const int g0 = rect.top + h;
    int g1 = g0;
    // The grids end at half the height and the chart gets the rest. With a rect from 0 to 600 and
    // a panel of 40, the grids run from 40 to 300 and the chart from 300 to 600.
    if (rect.Height() / 2 >= g0) g1 = rect.Height() / 2;
    if (CQuoteGridWnd* first = GetGrid(0)) {
        CQuoteModeData* data = GetQuoteModeData();
        const int gridRows = data ? std::max(data->GetRow(), 1) : 1;
        // When more than kWarrantChartRows rows would fit in one grid, the grids shrink to just
        // that many and the chart gains the space. The 2 pixels taken off for the test are added
        // back in the new height.
        if (first->GetVisibleRowCount(std::max((g1 - g0) / gridRows - 2, 0)) > kWarrantChartRows)
            g1 = g0 + 2 + first->GetRowsHeight(kWarrantChartRows);
    }
    const int chartTop = std::min(rect.bottom, g1);
    if (apply) {
        m_pWarrantChart->MoveWindow(rect.left, chartTop, rect.Width(), std::max(rect.bottom - chartTop, 0), TRUE);
        m_pWarrantChart->ShowWindow(SW_SHOWNA);
    }
    rect.SetRect(rect.left, g0, rect.right, g1);
}

// ---- the list of warrants --------------------------------------------------------------------

void CQuotePaneWnd::LoadWarrantsOfBase(CQuoteModeData* data, BOOL showMessage) {
    if (m_nShowType != 2 || !data || !m_pConditionDlg || !m_pConditionDlg->GetSafeHwnd()) return;
    const CString base = data->GetBaseSymbol();
    if (base.IsEmpty()) return;
    m_pConditionDlg->SetSymbol(base);
    // Starts as an empty ad hoc list. If no warrant group is found it is still stored below, which
    // clears the warrants of the previous base.
    CListID list(LISTTYPE_ADHOC, "");
    // A listed Taiwan stock names the group of its warrants in its
    // warrant-group attribute.
    CString market;
    if (g_pStockMgr) g_pStockMgr->LookUpSymbolText(SYMFLD_EXCH, base, "", market);
    CString group;
    bool found = false;
    if (market.CompareNoCase("TW") == 0 && CStaticKey::GetExtAttrField(base, EXTATTR_WARRANT_GROUP, "V1", group) &&
        !group.IsEmpty()) {
        // The attribute separates its parts with dots, while the list data is given with commas,
        // so "A.B" becomes "A,B".
        group.Replace('.', ',');
        list.SetData(LISTTYPE_GROUP, group, TRUE);
        found = true;
    }
    if (!found && showMessage) ::MessageBox(m_hWnd, Load(kIdsNoWarrants), Load(kIdsAppTitle), MB_OK);
    data->SetListID(list);
    // The base symbol's quote, for the base price and the curves.
    if (m_underlyingPool) {
        m_strUnderlyingCodes = base;
        // A handle of 0 means the base was never registered with the pool. Later changes of base
        // update the same entry, so the pool doesn't collect one entry for each base viewed.
        if (m_nUnderlyingHandle != 0)
            m_underlyingPool->UpdateQuoteListWithData(m_nUnderlyingHandle, base, true, false);
        else
            m_nUnderlyingHandle = m_underlyingPool->AddQuoteListWithData(base, true, false, true);
    }
    SetWarrantChartTitles();
}

// poolFirst TRUE prefers the key from the rows' pool, FALSE the one from the base's own pool; the
// other pool is the fallback. The result is null when neither knows the symbol, so callers must
// test it.
CStockKey* CQuotePaneWnd::GetBaseKey(BOOL poolFirst) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return nullptr;
    const CString base = data->GetBaseSymbol();
    CStockKey* own = m_pool->GetPoolStockKey(base.GetString());
    CStockKey* under = m_underlyingPool ? m_underlyingPool->GetPoolStockKey(base.GetString()) : nullptr;
    return poolFirst ? (own ? own : under) : (under ? under : own);
}

// ---- the condition text -----------------------------------------------------------------------

LRESULT CQuotePaneWnd::OnWarrantAnalyze(WPARAM wParam, LPARAM) {
    // wParam carries the address of a CString, which has to stay alive during the call; this suits
    // a message that is sent, not posted.
    const auto* text = reinterpret_cast<const CString*>(wParam);
    return text && TakeWarrantCondition(*text) ? TRUE : FALSE;
}

// Reads the prefix followed by symbol, price, volatility in percent and hold days, separated by
// commas. "ABC,50,25,10" after the prefix gives symbol ABC, price 50, volatility 0.25 and 10 days.
// Returns FALSE only when the text isn't a condition or the pane isn't in show type 2; TRUE
// doesn't mean that something changed.
BOOL CQuotePaneWnd::TakeWarrantCondition(const CString& condition) {
    CQuoteModeData* data = GetQuoteModeData();
    if (m_nShowType != 2 || !data) return FALSE;
    if (condition.IsEmpty() || condition.Find(kWarrantAnalyzePrefix) < 0) return FALSE;
    CString rest = condition;
    rest.Replace(kWarrantAnalyzePrefix, "");
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int comma = rest.Find(',', start);
        if (comma < 0) {
            // The text after the last comma is kept even when empty, so "ABC,50," gives three
            // parts. The empty one then reads as no value through NumberOf.
            parts.push_back(rest.Mid(start));
            break;
        }
        parts.push_back(rest.Mid(start, comma - start));
        start = comma + 1;
    }
    const CString before = data->GetBaseSymbol();
    CString symbol = parts.empty() ? CString() : parts[0];
    symbol.MakeUpper();
    bool changed = symbol.CompareNoCase(before) != 0;

    if (parts.size() < 2) {
        m_fBasePrice = kNone;
    } else {
        const double price = NumberOf(parts[1]);
        if (!SameValue(price, m_fBasePrice)) changed = true;
        m_fBasePrice = price;
        data->SetBasePrice(parts[1]);
    }
    if (parts.size() < 3) {
        m_fVolatility = kNone;
    } else {
        const double v = NumberOf(parts[2]);
        // The text and the settings hold percents, the member a fraction: "25" becomes 0.25. kNone
        // must be passed through unscaled, or it would no longer compare equal to kNone.
        const double vol = v == kNone ? kNone : v * 0.01;
        if (!changed && !SameValue(vol, m_fVolatility)) {
            changed = true;
            m_warrantValues[symbol] = vol == kNone ? kNone : vol * 100.0;   // the map holds percents
        }
        m_fVolatility = vol;
        data->SetVolatility(parts[2]);
    }
    if (parts.size() < 4) {
        m_nHoldDays = 0;
    } else {
        const int days = std::atoi(parts[3]);
        if (days != m_nHoldDays) changed = true;
        m_nHoldDays = days;
        data->SetHoldDays(parts[3]);
    }
    if (symbol != before) {
        // The order matters: LoadWarrantsOfBase reads the base from data, and ReloadList then
        // follows the list it stored there.
        data->SetBaseSymbol(symbol);
        LoadWarrantsOfBase(data, TRUE);
        ReloadList();
        SetPageModified(1, 0, 0);
    } else if (changed) {
        // The same base with new numbers keeps its list. All rows are recalculated, not just the
        // visible ones, because the hold days shorten the remaining life of every warrant.
        ComputeRemainYears(FALSE);
        RefreshVisibleRows();
        RepaintVisibleRows();
        BuildWarrantCurves();
        if (m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) m_pWarrantChart->Invalidate(FALSE);
    }
    return TRUE;
}

// Fills the "--" fields of the panel from the settings or, failing that, from the base's quote,
// then copies the results to the members, the settings and the panel. A value the user has typed
// is not replaced.
void CQuotePaneWnd::SyncConditionDialog(BOOL first) {
    CQuoteModeData* data = GetQuoteModeData();
    if (m_nShowType != 2 || !data || !m_pConditionDlg || !m_pConditionDlg->GetSafeHwnd()) return;
    // Once the panel reports its values as fixed, incoming quotes no longer touch them.
    if (m_pConditionDlg->IsValuesFixed()) return;
    CStockKey* base = GetBaseKey(FALSE);
    if (!base) return;
    if (first && m_pConditionDlg->GetSymbolText().IsEmpty()) m_pConditionDlg->SetSymbol(data->GetBaseSymbol());
    std::vector<CString> texts = m_pConditionDlg->GetValues();
    // The three texts are price, volatility and hold days, in that order; the indexes below rely
    // on it.
    if (texts.size() != 3) return;
    // Price: "--" stands for the base symbol's last price (its reference
    // before the first trade) unless the settings hold one.
    if (texts[0] == "--") {
        if (data->GetBasePrice() == "--") {
            CString t = FieldText(base, FID_PRICE);
            if (t == "--") t = FieldText(base, FID_REF);
            texts[0] = t;
            m_fBasePrice = NumberOf(t);
        } else {
            texts[0] = data->GetBasePrice();
            m_fBasePrice = NumberOf(texts[0]);
        }
    }
    data->SetBasePrice(texts[0]);
    // Volatility: "--" stands for the base symbol's own volatility.
    if (texts[1] == "--") {
        if (data->GetVolatility() == "--") {
            CString t = FieldText(base, FID_UNDERLYING_VOL);
            const double v = NumberOf(t);
            // A volatility of zero or less counts as missing, so the field stays "--" and the
            // member is kNone.
            if (t != "--" && v > 0) {
                texts[1] = t;
                m_fVolatility = v * 0.01;
            } else {
                texts[1] = "--";
                m_fVolatility = kNone;
            }
        } else {
            texts[1] = data->GetVolatility();
            const double v = NumberOf(texts[1]);
            m_fVolatility = v == kNone ? kNone : v * 0.01;
        }
    }
    data->SetVolatility(texts[1]);
    m_nWrtChartType = data->GetWrtChartType();
    if (m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) m_pWarrantChart->SetPage(m_nWrtChartType);
    // The chosen warrant goes to the page once (this runs on every scroll and
    // every trade of the base: the linked panes would load it again each time).
    if (const CString active = data->GetWrtActiveID(); !active.IsEmpty()) {
        // SyncSymbolToPage records what it sent in m_strPagedSymbol. When the symbol is already
        // there, only the mark in the chart is renewed.
        if (active.CompareNoCase(m_strPagedSymbol) != 0) SyncSymbolToPage(active);
        else MarkWarrantSymbol(active);
    }
    // "0" in the settings counts as not set and leaves the member alone. The member is then
    // written back, so settings, panel and member agree.
    if (data->GetHoldDays() != "0") m_nHoldDays = std::atoi(data->GetHoldDays());
    CString days;
    days.Format("%d", m_nHoldDays);
    data->SetHoldDays(days);
    texts[2] = days;
    m_pConditionDlg->SetValues(texts);
}

void CQuotePaneWnd::SetWarrantChartTitles() {
    if (!m_pWarrantChart) return;
    int type = 0;
    // Symbol types 3 and 15 are counted in contracts, the others in lots. While no key of the base
    // is known, type stays 0 and the title says lots.
    if (CStockKey* base = GetBaseKey(TRUE)) type = base->GetSymbolType();
    m_pWarrantChart->SetTitles(Load(type == 3 || type == 15 ? kIdsContracts : kIdsLots), Load(kIdsValueTitle));
}

void CQuotePaneWnd::ApplyWarrantFonts() {
    if (m_nShowType != 2) return;
    CFont* text = m_pTextFont ? m_pTextFont->GetFont() : nullptr;
    CFont* digit = m_pDigitFont ? m_pDigitFont->GetFont() : nullptr;
    if (m_pWarrantChart) m_pWarrantChart->SetFonts(text, text, digit);
    if (m_pConditionDlg && m_pConditionDlg->GetSafeHwnd() && text) m_pConditionDlg->SetFonts(text);
}

void CQuotePaneWnd::ApplyWarrantColors() {
    if (m_nShowType != 2) return;
    ApplyWarrantChartColors();
    if (m_pConditionDlg && m_pConditionDlg->GetSafeHwnd())
        m_pConditionDlg->SetColors(SchemeColour(this, 20, RGB(0, 0, 0)), SchemeColour(this, 21, RGB(255, 255, 255)));
}

void CQuotePaneWnd::ApplyWarrantChartColors() {
    if (!m_pWarrantChart) return;
    const COLORREF back = SchemeColour(this, 20, RGB(0, 0, 0));
    const COLORREF text = SchemeColour(this, 21, RGB(255, 255, 255));
    m_pWarrantChart->SetColors(back, text, text, text);
    WarrantChartColors colours;
    // The colours that WarrantChartColors starts with serve as fallbacks, so an entry keeps its
    // default when there is no scheme.
    for (int i = 0; i < 6; ++i) colours.colours[i] = SchemeColour(this, kChartColourEntries[i], colours.colours[i]);
    m_pWarrantChart->SetChartColors(colours);
    const int perScreen = GetRowsPerScreen();
    const int listCount = m_pStockList ? m_pStockList->GetCount() : 0;
    for (int j = m_nTopRow; j < m_nTopRow + perScreen && j < m_nRowCount; ++j) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(j)];
        if (row.listIndex >= listCount) break;
        if (row.listIndex < 0 || row.text.IsEmpty()) continue;
        // This must use the same slot formula as BuildWarrantCurves and UpdateWarrantCurve, or a
        // change of scheme would give a curve another colour than its rebuild does.
        m_pWarrantChart->SetCurveColor(row.text, SchemeColour(this, kLineColourBase + (j - m_nTopRow) % 12, RGB(255, 255, 255)));
    }
}

// ---- remaining life and curves ----------------------------------------------------------------

double CQuotePaneWnd::RemainYearsOf(CStockKey* key) const {
    int days = 0;
    if (!key || !CWarrantCalcEngine::GetRemDay(key, days)) return kNone;
    const double years = std::max(days - m_nHoldDays, 0) * 0.0027397260273972603;
    // Holding up to or past the last day gives 0 years. The tiny positive value keeps the time
    // above zero for the valuation and distinct from kNone.
    return years == 0 ? 1e-10 : years;
}

void CQuotePaneWnd::ComputeRemainYears(BOOL visibleOnly) {
    // The map is emptied first, so rows outside the chosen range have no entry afterwards, and
    // UpdateRemainYears ignores symbols without one.
    m_remainYears.clear();
    if (m_nShowType != 2) return;
    int from = 0, to = m_nRowCount;
    if (visibleOnly) {
        from = m_nTopRow;
        to = std::min(m_nRowCount, m_nTopRow + GetRowsPerScreen());
    }
    for (int r = from; r < to; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        m_remainYears[row.text] = RemainYearsOf(m_pool->GetPoolStockKey(row.text.GetString()));
    }
}

void CQuotePaneWnd::UpdateRemainYears(const CString& symbol) {
    auto it = m_remainYears.find(symbol);
    if (it == m_remainYears.end()) return;
    CStockKey* key = m_pool->GetPoolStockKey(symbol.GetString());
    if (!key) return;
    if (m_nShowType == 2) {
        it->second = RemainYearsOf(key);
    } else {
        // Outside show type 2 the hold days play no part, and the period comes from
        // COptCalcEngine.
        int days = 0;
        it->second = CWarrantCalcEngine::GetRemDay(key, days) ? COptCalcEngine::CalcYearPeriod(days) : kNone;
    }
}

namespace {

// The 21 points of one warrant: base price less 10 steps of 1 % up to the
// base price, then up 10 steps.
bool CurvePoints(CStockKey* key, CStockKey* base, double basePrice, double vol, double years,
                 std::vector<std::pair<double, double>>& out) {
    out.clear();
    // The step is 1 % of the base price, not of the previous point, so the points are evenly
    // spaced. A base price of 50 gives steps of 0.5 and a range from 45 to 55.
    const double step = basePrice * 0.01;
    std::vector<double> prices;
    for (int k = 1; k <= 10; ++k) prices.push_back(basePrice - k * step);
    prices.push_back(basePrice);
    for (int k = 1; k <= 10; ++k) prices.push_back(basePrice + k * step);
    for (double price : prices) {
        // The order is fixed: volatility as a fraction, assumed base price, years left. Only the
        // price differs between the points of one curve.
        std::vector<double> params{vol, price, years};
        CString text;
        const double v = key->GetWarrantFieldString(FID_WRT_ANALYSIS_VALUE, base, &params,
                                                    quotetable::GetWarrantCrossMarketFlag(key, base), text);
        out.emplace_back(price, v);
    }
    return true;
}

} // namespace

// A gate for both curve builders. Besides a quoted price it needs m_fBasePrice above zero, since
// the price steps are a percentage of it and would collapse at zero.
BOOL CQuotePaneWnd::HasCurveBase(CStockKey* base) const {
    // The base's price (its last trade, else its reference), its tick size
    // and decimals at that price, and a base price to move around.
    if (!base) return FALSE;
    int price = base->GetField(FID_PRICE);
    if (price == QV_MISSING || FieldText(base, FID_PRICE) == "--") {
        if (FieldText(base, FID_REF) == "--") return FALSE;
        price = base->GetField(FID_REF);
    }
    if (price == QV_MISSING || base->FindSpread(price) == -1 || base->GetDecimalPt() == -1) return FALSE;
    return m_fBasePrice != kNone && m_fBasePrice > 0;
}

BOOL CQuotePaneWnd::BuildWarrantCurves() {
    CQuoteModeData* data = GetQuoteModeData();
    if (m_nShowType != 2 || !m_pWarrantChart || !m_pWarrantChart->GetSafeHwnd() || !data) return FALSE;
    // The old curves go before the checks, so a base without usable data leaves an empty chart and
    // not the curves of an earlier state.
    m_pWarrantChart->ClearCurves();
    CStockKey* base = GetBaseKey(TRUE);
    if (!base) return FALSE;
    if (!HasCurveBase(base)) return FALSE;
    m_pWarrantChart->SetUnderlyingCodes(m_strUnderlyingCodes);
    const int perScreen = GetRowsPerScreen();
    for (int j = m_nTopRow; j < m_nTopRow + perScreen && j < m_nRowCount; ++j) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(j)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
        if (!key) continue;
        WarrantCurve curve;
        // Index and colour follow the position on the screen, not in the list. After scrolling, a
        // warrant can have another colour, so the curves have to be built again.
        curve.index = j - m_nTopRow;
        curve.symbol = row.text;
        curve.colour = SchemeColour(this, kLineColourBase + (j - m_nTopRow) % 12, RGB(255, 255, 255));
        CurvePoints(key, base, m_fBasePrice, m_fVolatility, RemainYearsOf(key), curve.points);
        m_pWarrantChart->AddCurve(curve);
    }
    return TRUE;
}

// Recalculates the curve of one warrant and swaps it in, leaving the others as they are. It
// doesn't clear the chart when a check fails, unlike BuildWarrantCurves.
BOOL CQuotePaneWnd::UpdateWarrantCurve(const CString& symbol) {
    CQuoteModeData* data = GetQuoteModeData();
    if (m_nShowType != 2 || !m_pWarrantChart || !m_pWarrantChart->GetSafeHwnd() || !data) return FALSE;
    CStockKey* base = GetBaseKey(TRUE);
    if (!base) return FALSE;
    if (!HasCurveBase(base)) return FALSE;
    CStockKey* key = m_pool->GetPoolStockKey(symbol.GetString());
    if (!key) return FALSE;
    WarrantCurve curve;
    curve.symbol = symbol;
    const int perScreen = GetRowsPerScreen();
    for (int j = m_nTopRow; j < m_nTopRow + perScreen && j < m_nRowCount; ++j) {
        const CString& id = m_rows[static_cast<size_t>(j)].text;
        // The row is looked up only for its colour, and the base symbol's own row is passed over.
        // Without a visible match the curve keeps its default colour.
        if (id.CompareNoCase(symbol) == 0 && id.CompareNoCase(m_strUnderlyingCodes) != 0) {
            curve.colour = SchemeColour(this, kLineColourBase + (j - m_nTopRow) % 12, RGB(255, 255, 255));
            break;
        }
    }
    CurvePoints(key, base, m_fBasePrice, m_fVolatility, RemainYearsOf(key), curve.points);
    m_pWarrantChart->ReplaceCurve(curve, TRUE);
    return TRUE;
}

// Collects the figures a warrant's analysis value depends on and compares them with the last set
// stored for that symbol. TRUE means they are new or different, so a caller can skip the
// recalculation on FALSE.
BOOL CQuotePaneWnd::UpdateCurveInputs(const CString& symbol) {
    CQuoteModeData* data = GetQuoteModeData();
    if (m_nShowType != 2 || !data) return FALSE;
    CStockKey* key = m_pool->GetPoolStockKey(symbol.GetString());
    if (!key) return FALSE;
    CurveInputs in;
    in.values[FID_DAYS_LEFT] = RemainYearsOf(key);
    // The warrant's own price: its last trade, else its reference price.
    CString own = FieldText(key, FID_PRICE);
    if (own == "--") own = FieldText(key, FID_REF);
    const double last = NumberOf(own);
    in.values[3] = last >= 1 || (last > 0 && own != "--") ? last : kNone;
    const double ratio = key->GetFieldValue(183);
    // A ratio that is missing, zero or negative is stored as kNone, which makes the inputs invalid
    // below.
    in.values[183] = ratio != QV_MISSING_DBL && ratio > 0 ? ratio : kNone;
    for (int f : {FID_ASK1, FID_STRIKE}) in.values[f] = NumberOf(FieldText(key, f));
    in.values[FID_UNDERLYING_PRICE] = m_fBasePrice;
    in.values[FID_UNDERLYING_VOL] = m_fVolatility;
    // A warrant needs both its own price and its ratio. The base symbol is exempt and counts as
    // valid without them.
    in.valid = symbol.CompareNoCase(data->GetBaseSymbol()) == 0 ||
               (in.values[3] != kNone && in.values[183] != kNone);
    const auto slot = std::make_pair(symbol, FID_WRT_ANALYSIS_VALUE);
    auto it = m_curveInputs.find(slot);
    if (it != m_curveInputs.end() && it->second == in) return FALSE;
    m_curveInputs[slot] = in;
    return TRUE;
}

void CQuotePaneWnd::SyncSymbolToPage(const CString& symbol) {
    if (symbol.IsEmpty()) return;
    // The page: the main frame's current symbol and the panes linked to this one.
    CPaneWnd::NotifyPageSymbol(symbol, FALSE, TRUE, CString(), -1);
    // Stored before the marking so that the next SyncConditionDialog finds the symbol already sent
    // and doesn't notify the linked panes again.
    m_strPagedSymbol = symbol;
    MarkWarrantSymbol(symbol);
}

void CQuotePaneWnd::MarkWarrantSymbol(const CString& symbol) {
    CQuoteModeData* data = GetQuoteModeData();
    if (m_nShowType != 2 || !data || symbol.IsEmpty()) return;
    if (m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) {
        m_pWarrantChart->MarkSymbol(symbol, RGB(0, 255, 0), RGB(255, 0, 0));
        // The choice is saved only when the chart window exists. SyncConditionDialog reads it back
        // to restore the mark.
        data->SetWrtActiveID(symbol);
    }
}

void CQuotePaneWnd::SetEffectTab(int tab) {
    // The tab goes into both the member and the settings, because SyncConditionDialog sets the
    // member from the settings and would otherwise return the chart to the earlier page.
    m_nWrtChartType = tab;
    if (CQuoteModeData* data = GetQuoteModeData()) {
        data->SetWrtChartType(tab);
        SetPageModified(2, 0, 0);
    }
}
