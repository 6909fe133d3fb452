// The row base of the trade grids.
#include "qvreport/stocktraderec.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportcol.h"
#include "kit/xtppropexchange.h"
#include "kit/xtpreportcontrol.h"
#include "market/tickrules.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CStockTradeRec, CXTPReportRecord)

namespace {

bool RuleOfPickerType(int nType, market::TickRule* rule) {
    switch (nType) {
    case 0: *rule = market::TickRule::TwStock; return true;
    case 1: *rule = market::TickRule::Future; return true;
    case 2: *rule = market::TickRule::Option; return true;
    case 6: *rule = market::TickRule::HongKong; return true;
    default: return false;
    }
}

} // namespace

CStockTradeRec::CStockTradeRec() = default;

CStockTradeRec::CStockTradeRec(BOOL bChecked, CActionArgs* pActions, COrder* pOrder, CActionArgs* pActions2)
    : m_pOrder(pOrder), m_pActions(pActions), m_pActions2(pActions2), m_bChecked(bChecked) {}

CStockTradeRec::~CStockTradeRec() {
    delete m_pActions;
    delete m_pActions2;
}

CActionArgs* CStockTradeRec::TakeActions() {
    CActionArgs* a = m_pActions;
    m_pActions = nullptr;
    return a;
}

CActionArgs* CStockTradeRec::TakeActions2() {
    CActionArgs* a = m_pActions2;
    m_pActions2 = nullptr;
    return a;
}

void CStockTradeRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    DoGetItemMetrics2(pDrawArgs, pMetrics, 0);
}

void CStockTradeRec::DoGetItemMetrics2(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                       XTP_REPORTRECORDITEM_METRICS* pMetrics, int nMode) {
    if (!pDrawArgs || !pMetrics || nMode != 0) return;
    // The row's own background for cells that have none.
    if (pMetrics->clrBackground == XTP_REPORT_COLOR_DEFAULT && pDrawArgs->pRow) {
        DWORD back = EvenOddMode(pDrawArgs->pRow->GetIndex());
        if (back != XTP_REPORT_COLOR_DEFAULT) pMetrics->clrBackground = back;
    }
}

DWORD CStockTradeRec::EvenOddMode(int) { return XTP_REPORT_COLOR_DEFAULT; }

void CStockTradeRec::DoPropExchange(CXTPPropExchange* pPX) {
    if (!pPX) return;
    PX_Bool(pPX, "Checked", m_bChecked, FALSE);
}

CString CStockTradeRec::GetItemString(CWnd*, CXTPReportRow* pRow, int nItem) {
    CXTPReportRecordItem* item = GetItem(nItem);
    if (!item) return CString();
    CXTPReportColumn* column = nullptr;
    if (pRow && pRow->GetControl()) column = pRow->GetControl()->GetColumns()->Find(nItem);
    if (item->GetHasCheckbox()) return item->IsChecked() ? "V" : "";
    return item->GetCaption(column);
}

CString CStockTradeRec::GetLog(std::vector<std::tuple<int, bool, CString, CString>>& columns,
                               CXTPReportControl* pControl) {
    CString line;
    for (auto& [index, shown, caption, text] : columns) {
        CXTPReportRecordItem* item = GetItem(index);
        CXTPReportColumn* column = pControl ? pControl->GetColumns()->Find(index) : nullptr;
        text = item ? (item->GetHasCheckbox() ? CString(item->IsChecked() ? "V" : "") : item->GetCaption(column))
                    : CString();
        if (!shown) continue;
        if (!line.IsEmpty()) line += ", ";
        line += caption + "=" + text;
    }
    return line;
}

void CStockTradeRec::SetPriceTable(int nPickerType, int nDecimals) {
    market::TickRule rule;
    m_nTickRule = RuleOfPickerType(nPickerType, &rule) ? nPickerType : -1;
    m_nDecimals = nDecimals < 0 ? 0 : nDecimals;
}

double CStockTradeRec::GetTableValue(int nIndex, int nCount, DWORD, double dBase) {
    market::TickRule rule;
    if (m_nTickRule < 0 || !RuleOfPickerType(m_nTickRule, &rule) || !(dBase > 0)) return 0;
    double scale = std::pow(10.0, m_nDecimals);
    long long scaled = std::llround(dBase * scale);
    if (scaled <= 0 || scaled > 2000000000LL) return 0;
    int p = market::RoundToTick(rule, static_cast<int>(scaled));
    int steps = nIndex * (nCount > 0 ? nCount : 1);
    for (int i = 0; i < steps; ++i) p = market::PriceUp(rule, p);
    for (int i = 0; i > steps; --i) {
        int down = market::PriceDown(rule, p);
        if (down <= 0 || down >= p) return 0;
        p = down;
    }
    return p / scale;
}

int CStockTradeRec::GetTableIndex(double dPrice) {
    market::TickRule rule;
    if (m_nTickRule < 0 || !RuleOfPickerType(m_nTickRule, &rule) || !m_bHasCurPrice || !(dPrice > 0)) return 0;
    double scale = std::pow(10.0, m_nDecimals);
    int from = market::RoundToTick(rule, static_cast<int>(std::llround(m_dCurPrice * scale)));
    int to = market::RoundToTick(rule, static_cast<int>(std::llround(dPrice * scale)));
    int steps = 0;
    // Bounded walk: a ladder never spans more than a few thousand ticks.
    for (int p = from; p < to && steps < 100000; p = market::PriceUp(rule, p)) ++steps;
    for (int p = from; p > to && steps > -100000;) {
        int down = market::PriceDown(rule, p);
        if (down >= p) break;
        p = down;
        --steps;
    }
    return steps;
}

BOOL CStockTradeRec::SetValidCurPrice(double dPrice) {
    if (!std::isfinite(dPrice)) return FALSE;
    if (m_bHasCurPrice && m_dCurPrice == dPrice) return FALSE;
    m_dCurPrice = dPrice;
    m_bHasCurPrice = TRUE;
    return TRUE;
}

CStockTradeRec::TradeRecStrategy::TradeRecStrategy(BOOL bChecked, CActionArgs* pActions, COrder* pOrder)
    : CStockTradeRec(bChecked, pActions, pOrder, nullptr) {
    AddItem(new CDatRecItemCheck(bChecked, ""));
    AddItem(new CDatRecItemButton(TakeActions()));
}

CStockTradeRec::TradeRecEmerge::TradeRecEmerge(BOOL bChecked, CActionArgs* pActions, COrder* pOrder,
                                               CActionArgs* pActions2)
    : CStockTradeRec(bChecked, pActions, pOrder, pActions2) {
    AddItem(new CDatRecItemCheck(bChecked, ""));
    AddItem(new CDatRecItemButton(TakeActions()));
    AddItem(new CDatRecItemButton(TakeActions2()));
}
