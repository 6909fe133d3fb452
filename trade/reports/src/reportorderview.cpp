// The lines of the trade-view library's order windows for report orders.
#include "trade/reports/reportorderview.h"
#include "resources/strings.h"

#include "qvtrade/orderutil.h"
#include "trade/reports/reportrows.h"

namespace {

CString Int(std::int64_t v) {
    CString s;
    s.Format("%lld", static_cast<long long>(v));
    return s;
}

} // namespace

BOOL CReportOrderText::Describe(int nDetail, int, LPCTSTR, COrder* pOrder, CTradeServiceInterface*,
                                CTradeViewLines& lines) {
    if (!pOrder)
        return FALSE;
    const COrder& o = *pOrder;
    const CString number = o.OrderNo.IsEmpty() ? o.OID : o.OrderNo;
    if (number.IsEmpty() && o.ID.IsEmpty())
        return FALSE;   // an empty order: nothing to show
    CString symbol = o.FormatSymbolString(0);
    if (symbol.IsEmpty())
        symbol = o.ID;
    lines.push_back({CStrUtil::LoadResourceString(51001), number});
    if (nDetail == TRADEVIEW_ERRMSG) {
        lines.push_back({CStrUtil::LoadResourceString(51005), symbol});
        lines.push_back({CStrUtil::LoadResourceString(37438), o.ErrorCode});
        lines.push_back({CStrUtil::LoadResourceString(37439), o.ErrorText});
        return TRUE;
    }
    const auto* r = dynamic_cast<const CReportOrder*>(pOrder);
    const CString unit = CQuickQueryRow::UnitWord(o);
    lines.push_back({CStrUtil::LoadResourceString(37502), o.Account});
    lines.push_back({CStrUtil::LoadResourceString(51005), symbol});
    lines.push_back({CStrUtil::LoadResourceString(51006), CTradeFormatUtil::FormatSideString(o.BS)});
    lines.push_back({CStrUtil::LoadResourceString(51007), o.Price.IsZero() && o.PT == VT_PT_MARKET
                                      ? CStrUtil::LoadResourceString(37229)
                                      : CQuickQueryRow::PriceText(o.Price, r ? r->PriceDecimals : -1)});
    lines.push_back({CStrUtil::LoadResourceString(51011), Int(CQuickQueryRow::Units(o, o.Vol)) + unit});
    lines.push_back({CStrUtil::LoadResourceString(51012), Int(CQuickQueryRow::Units(o, o.MatchVol)) + unit});
    lines.push_back({CStrUtil::LoadResourceString(51016), Int(CQuickQueryRow::Units(o, o.CancelVol)) + unit});
    if (r && r->AvgPrice.Micros() > 0)
        lines.push_back({CStrUtil::LoadResourceString(51008), CQuickQueryRow::PriceText(r->AvgPrice, r->AvgDecimals)});
    lines.push_back({CStrUtil::LoadResourceString(51017), o.StatusText});
    lines.push_back({CStrUtil::LoadResourceString(51003), CQuickQueryRow::TimeText(o.OrderTime, "%Y/%m/%d %H:%M:%S")});
    return TRUE;
}

void CReportOrderText::ReleaseOrder(COrder* pOrder) { delete pOrder; }

void EnsureReportOrderText() {
    static CReportOrderText text;
    if (!qvTradeViewGetOrderText())
        qvTradeViewSetOrderText(&text);
}
