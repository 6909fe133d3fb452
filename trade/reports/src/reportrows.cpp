// The six rows of the order and fill report grids: cell texts and colours.
#include "trade/reports/reportrows.h"

#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvreport/datrecitem.h"
#include "qvreport/qvreport.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradecolor.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "trade/connection/tradesvcconfig.h"
#include "common/paint/colorset.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CQuickQueryRow, CStockTradeRec)
IMPLEMENT_DYNAMIC(CQuickStockAuthQuery, CQuickQueryRow)
IMPLEMENT_DYNAMIC(CQuickFutOptAuthQuery, CQuickQueryRow)
IMPLEMENT_DYNAMIC(CQuickOverseasAuthQuery, CQuickQueryRow)
IMPLEMENT_DYNAMIC(CQuickStockMatchQuery, CQuickQueryRow)
IMPLEMENT_DYNAMIC(CQuickFutOptMatchQuery, CQuickQueryRow)
IMPLEMENT_DYNAMIC(CQuickOverseasMatchQuery, CQuickQueryRow)

namespace {

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString Int(std::int64_t v) {
    CString s;
    s.Format("%lld", static_cast<long long>(v));
    return s;
}

// The order number, else the order id.
CString OrderNumber(const COrder& o) { return o.OrderNo.IsEmpty() ? o.OID : o.OrderNo; }

// Decimals of the order's price (-1: as the price needs).
int PriceDecimalsOf(const COrder& o) {
    const auto* r = dynamic_cast<const CReportOrder*>(&o);
    return r ? r->PriceDecimals : -1;
}

// The overseas side word, with the auction mark for price type 5.
CString OverseasSide(const COrder& o) {
    CString s = Load(o.BS == VT_BS_BUY ? 37201 : o.BS == VT_BS_SELL ? 37202 : 37142);
    if (o.PT == 5)
        s += "(" + Load(51035) + ")";
    return s;
}

// Decimals of an overseas average or fill price: Japanese prices and trade
// type 101 two, else the price's own.
int OverseasAvgDecimals(const COrder& o, int own) {
    if (o.Exchange.CompareNoCase("JP") == 0 || o.TT == 101)
        return 2;
    return own;
}

// The source name of an order's source code in its own trading service's
// list (kind 1 stock, 2 futures and options); empty when the service, the
// kind or the code is not listed.
CString ReportSourceName(const COrder& o, WORD kind, char code) {
    CString name;
    if (!code || o.TSID.IsEmpty())
        return name;
    if (CTradeSvcConfig* config = GetTradeSvcConfig(o.TSID))
        config->GetSourceName(kind, code, name);
    return name;
}

// The name of an emerging-stock dealer: field 1 of the first entry of the
// quote service's dealer table (info data 1) whose field 0 is the code;
// `known` when the table has no such entry.
CString ReportDealerName(const CString& code, const CString& known) {
    CStringArray entry;
    if (code.IsEmpty() || !CStockKey::GetInfoStringArray(INFO_EMG_BROKERS, code, entry, nullptr, 2))
        return known;
    return entry.GetAt(1);
}

// The symbol text of a futures or options order's line: the order's own
// symbol, or the second leg's code on the second-leg line.
CString FutOptSymbol(const COrder& o, int leg) {
    if (leg == 0 && o.IsSpreadContract())
        return o.SymbolCode;
    if (leg == 0) {
        CString s = o.FormatSymbolString(0);
        return s.IsEmpty() ? o.ID : s;
    }
    CString id, code;
    if (!COrderUtil::ConvertSymbol(o.Leg2ID, o.DealType, id, code))
        return o.Leg2ID;
    const CString s = COrderUtil::FormatSymbolString(code, id, 0);
    return s.IsEmpty() ? id : s;
}

// The offset word of a futures or options line ("新倉", "平倉" ...) after the side.
CString FutOptType(const COrder& o, char bs) {
    CString side = CTradeFormatUtil::FormatSideString(bs);
    CString offset = CTradeFormatUtil::FormatFutOptTypeString(o.Offset);
    return offset.IsEmpty() ? side : side + offset;
}

// A text cell that may show a link. The cell belongs to the one template row
// of a virtual grid, so whether it is a link is asked of the row source for
// the row painted or clicked; a click on a link cell is announced to the
// grid's parent as the kit's link notification.
class CReportLinkItem : public CRecordItemVirtualText {
public:
    using CRecordItemVirtualText::CRecordItemVirtualText;

    // Marks the whole text of the painted row's cell as a link, or nothing.
    void ShowLink(BOOL link, int length) {
        CXTPReportHyperlinks* links = GetHyperlinks();
        if (!links)
            return;
        const bool shown = link && length > 0;
        if (!shown) {
            if (links->GetSize() > 0)
                links->RemoveAll();
            return;
        }
        CXTPReportHyperlink* first = links->GetSize() == 1 ? links->GetAt(0) : nullptr;
        if (first && first->m_nHyperTextBegin == 0 && first->m_nHyperTextLen == length)
            return;
        links->RemoveAll();
        links->Add(new CXTPReportHyperlink(0, length));
    }

    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* args) override {
        if (!args || !args->pControl || !args->pRow || !args->pColumn)
            return;
        auto* row = dynamic_cast<CQuickQueryRow*>(GetRecord());
        IReportRowSource* source = row ? row->GetRowSource() : nullptr;
        if (!source || !source->IsRowLink(args->pRow->GetIndex(), args->pColumn->GetItemIndex()))
            return;
        CPoint pt = args->ptClient;
        args->pControl->SendMessageToParent(args->pRow, this, args->pColumn, XTP_NM_REPORT_HYPERLINK, &pt, 0);
    }
};

// The check box of the template row: a row whose cell has no box of its own
// (the second line of a two-leg order) shows only the cell's background and
// takes no click.
class CReportCheckItem : public CRecordItemVirtualCheck {
public:
    CReportCheckItem() : CRecordItemVirtualCheck(0, "") {}

    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* args) override {
        if (HasBox(args ? args->pRow : nullptr, args ? args->pColumn : nullptr))
            return CRecordItemVirtualCheck::Draw(args);
        HasCheckbox(FALSE);
        const int width = CXTPReportRecordItem::Draw(args);
        HasCheckbox(TRUE);
        return width;
    }
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* args) override {
        if (!HasBox(args ? args->pRow : nullptr, args ? args->pColumn : nullptr))
            return;
        // The item is shared by every row and holds the state of the row
        // drawn last: the clicked row's own mark decides whether it ticks.
        auto* record = dynamic_cast<CQuickQueryRow*>(GetRecord());
        if (IReportRowSource* source = record ? record->GetRowSource() : nullptr; source && args->pRow && args->pColumn) {
            BOOL editable = FALSE;
            SetChecked(source->GetCellCheck(args->pRow->GetIndex(), args->pColumn->GetItemIndex(), &editable) == 1);
            SetEditable(editable);
        }
        CRecordItemVirtualCheck::OnClick(args);
    }

private:
    BOOL HasBox(CXTPReportRow* row, CXTPReportColumn* column) {
        auto* record = dynamic_cast<CQuickQueryRow*>(GetRecord());
        IReportRowSource* source = record ? record->GetRowSource() : nullptr;
        return !source || !row || !column || source->HasCellCheckbox(row->GetIndex(), column->GetItemIndex());
    }
};

// The action buttons of the template row. Which buttons a row offers is the
// row source's answer for that row: an offered button is enabled and takes
// the command and picture the source gives it (an overseas order waiting to
// be sent offers its own cancel), a button not offered is disabled and shows
// the cell's own entry. The cell is shared by every row, so its entries are
// refreshed for each row drawn and for the clicked row before the click is
// taken.
class CReportButtonItem : public CRecordItemVirtualButton {
public:
    using CRecordItemVirtualButton::CRecordItemVirtualButton;

    void ShowRowActions(IReportRowSource* source, int row, int column) {
        CActionArgs* list = GetActions();
        if (!list || !source)
            return;
        if (m_own.size() != static_cast<size_t>(list->GetSize())) {
            m_own.clear();
            for (int i = 0; i < list->GetSize(); ++i) {
                const CActionArg* entry = list->GetAt(i);
                m_own.emplace_back(entry ? entry->nActionID : 0, entry ? entry->nValue : 0);
            }
        }
        for (int i = 0; i < list->GetSize(); ++i) {
            CActionArg* entry = list->GetAt(i);
            if (!entry)
                continue;
            const auto [id, image] = m_own[static_cast<size_t>(i)];
            CActionArg offered(id, image);
            const bool on = source->GetRowAction(row, column, i, &offered) == 1;
            entry->bEnabled = on;
            entry->nActionID = on ? offered.nActionID : id;
            entry->nValue = on ? offered.nValue : image;
        }
    }

    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* args) override {
        auto* row = dynamic_cast<CQuickQueryRow*>(GetRecord());
        IReportRowSource* source = row ? row->GetRowSource() : nullptr;
        if (args && args->pRow && args->pColumn && source)
            ShowRowActions(source, args->pRow->GetIndex(), args->pColumn->GetItemIndex());
        CRecordItemVirtualButton::OnClick(args);
    }

private:
    std::vector<std::pair<int, int>> m_own;   // the cell's own command and picture of each button
};

// The details button of an order row: one icon button of a fixed size
// (32 x 16 here) centred in its cell, whatever the cell's width and height,
// so that it neither stretches over a wide column nor fills a tall row.
class CVirtualIconRecordButton : public CReportButtonItem {
public:
    CVirtualIconRecordButton(CActionArgs* pActions, int nIconBase, CSize size, int nIconFlags)
        : CReportButtonItem(pActions, nIconBase, nIconFlags), m_size(size) {}

protected:
    CRect ButtonRect(const CRect& rcItem, int nIndex) const override {
        CActionArgs* list = GetActions();
        const int n = list ? list->GetSize() : 0;
        const int w = std::min<int>(m_size.cx, n > 0 ? (rcItem.Width() - 2 - (n - 1) * 2) / n : rcItem.Width());
        const int h = std::min<int>(m_size.cy, rcItem.Height() - 2);
        const int total = n * w + (n > 0 ? (n - 1) * 2 : 0);
        const int left = rcItem.left + std::max(1, (rcItem.Width() - total) / 2) + nIndex * (w + 2);
        const int top = rcItem.top + std::max(1, (rcItem.Height() - h) / 2);
        CRect rc(left, top, left + std::max(0, w), top + std::max(0, h));
        rc.IntersectRect(&rc, &rcItem);
        return rc;
    }

private:
    CSize m_size;
};

} // namespace

// ---- CQuickQueryRow ---------------------------------------------------------

CQuickQueryRow::CQuickQueryRow(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport)
    : m_bTradeReport(bTradeReport), m_clrGridBack(GetColor(VTC_REPORT_BK)), m_hHost(hHost) {
    SetOrder(pOrder);
}

CQuickQueryRow::~CQuickQueryRow() {
    if (m_pSource)
        m_pSource->OnTemplateDestroyed(this);
    delete static_cast<CReportOrder*>(GetOrder());
    SetOrder(nullptr);
}

CString CQuickQueryRow::UnitWord(const COrder& order) { return order.GetVolUnitType() == 1 ? Load(37274) : CString(); }

std::int64_t CQuickQueryRow::Units(const COrder& order, std::int64_t single) {
    int unit = order.GetVolUnit();
    return unit > 1 ? single / unit : single;
}

CString CQuickQueryRow::PriceText(VTPrice price, int nDecimals) {
    if (nDecimals > VTPrice::kMaxDecimals)
        nDecimals = VTPrice::kMaxDecimals;
    return CString(price.Text(nDecimals < 0 ? -1 : nDecimals));
}

CString CQuickQueryRow::GroupThousands(const CString& text) { return COrderUtil::ConvertNumber(text, -1); }

CString CQuickQueryRow::TTString(int tt) { return CTradeFormatUtil::FormatStockTypeString(tt); }

CString CQuickQueryRow::TimeText(time_t t, const char* format) {
    if (t == 0)
        return CString();
    struct tm lt {};
    localtime_r(&t, &lt);
    char buf[64];
    size_t n = strftime(buf, sizeof buf, format, &lt);
    return CString(buf, static_cast<int>(n));
}

void CQuickQueryRow::SetItemColor(int nColumn, COLORREF clr) {
    if (CXTPReportRecordItem* item = GetItem(nColumn))
        item->SetTextColor(clr);
}

void CQuickQueryRow::SetItemCaption(int nColumn, const CString& text) {
    if (CXTPReportRecordItem* item = GetItem(nColumn))
        item->SetCaption(text);
}

void CQuickQueryRow::ResetItemColor(int nColumn) {
    if (m_bTradeReport)
        SetItemColor(nColumn, 0);
}

COLORREF CQuickQueryRow::SideColor(char bs) const {
    return GetColor(bs == VT_BS_BUY ? VTC_BUY : bs == VT_BS_SELL ? VTC_SELL : VTC_PANEL_LABEL);
}

COLORREF CQuickQueryRow::StateColor(const COrder& order) const {
    if (order.ResultState == 1)
        return m_bTradeReport ? 0 : m_clrState;
    return RGB(255, 0, 0);
}

void CQuickQueryRow::AddText() { AddItem(new CXTPReportRecordItemText("")); }
void CQuickQueryRow::AddType() { AddItem(new CQuickRecordItemType("")); }
void CQuickQueryRow::AddCheck() { AddItem(new CReportCheckItem); }
void CQuickQueryRow::AddButton(std::initializer_list<std::pair<int, int>> actions) {
    auto* list = new CActionArgs;
    for (auto [id, image] : actions)
        list->Add(id, image, TRUE, 0);
    AddItem(new CReportButtonItem(list, 19, 0));
}
void CQuickQueryRow::AddProdID() { AddItem(new CReportRecordItemProdID("", "")); }
void CQuickQueryRow::AddNumber() { AddItem(new CQuickRecordItemNumber(0.0, TRUE)); }
void CQuickQueryRow::AddNumberReport() { AddItem(new CReportRecordItemNumber(0.0, -1, "", "", 0)); }
void CQuickQueryRow::AddVirtualText() { AddItem(new CReportLinkItem("", m_hHost)); }
// A date-time cell at the zero date; the row makes its text for each painted row.
void CQuickQueryRow::AddDateTime() { AddItem(new CXTPReportRecordItemDateTime(COleDateTime(static_cast<DATE>(0)))); }
void CQuickQueryRow::AddIconButton(int nAction, int nImage) {
    auto* list = new CActionArgs;
    list->Add(nAction, nImage, TRUE, 0);
    AddItem(new CVirtualIconRecordButton(list, 74, CSize(32, 16), 38));
}

void CQuickQueryRow::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!pDrawArgs || !pMetrics)
        return;
    // Order rows take the state colour of a working order from the grid's scheme.
    if (IsOrderRow())
        if (auto* grid = dynamic_cast<CDatReportCtrl*>(pDrawArgs->pControl))
            if (const QvReportColors* colors = grid->GetColors())
                m_clrState = colors->flat;
    int column = pDrawArgs->pColumn ? pDrawArgs->pColumn->GetItemIndex() : -1;
    // The check box and the action buttons of a virtual row show the row's own state.
    CXTPReportRecordItem* cell = GetItem(column);
    if (cell && m_pSource && pDrawArgs->pRow) {
        const int row = pDrawArgs->pRow->GetIndex();
        if (dynamic_cast<CDatRecItemCheck*>(cell)) {
            BOOL editable = FALSE;
            cell->SetChecked(m_pSource->GetCellCheck(row, column, &editable) == 1);
            cell->SetEditable(editable);
        } else if (auto* actions = dynamic_cast<CReportButtonItem*>(cell)) {
            actions->ShowRowActions(m_pSource, row, column);
        } else if (auto* buttons = dynamic_cast<CDatRecItemButton*>(cell)) {
            CActionArgs* list = buttons->GetActions();
            for (int i = 0; list && i < list->GetSize(); ++i) {
                CActionArg offered;
                CActionArg* entry = list->GetAt(i);
                entry->bEnabled = m_pSource->GetRowAction(row, column, i, &offered) == 1;
            }
        }
    }
    if (pDrawArgs->pControl)
        if (CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager())
            m_clrGridBack = pm->m_clrBackground;
    CWnd* host = pDrawArgs->pControl ? pDrawArgs->pControl->GetParent() : nullptr;
    // While this cell is painted its row's order is read once.
    struct PaintedRow {
        int& row;
        PaintedRow(int& r, int index) : row(r) { row = index; }
        ~PaintedRow() { row = -1; }
    } painted(m_nMetricsRow, pDrawArgs->pRow ? pDrawArgs->pRow->GetIndex() : -1);
    m_nHeldRow = -1;
    pMetrics->strText = GetItemString(host, pDrawArgs->pRow, column);
    if (auto* link = dynamic_cast<CReportLinkItem*>(cell))
        link->ShowLink(m_pSource && pDrawArgs->pRow && m_pSource->IsRowLink(pDrawArgs->pRow->GetIndex(), column),
                       pMetrics->strText.GetLength());
    if (CXTPReportRecordItem* item = GetItem(column))
        if (item->GetTextColor() != XTP_REPORT_COLOR_DEFAULT)
            pMetrics->clrForeground = item->GetTextColor();
    // The row base's colours: the trade report's routine of the market's
    // rows, the quick report's one for every row.
    if (!m_bTradeReport)
        DoGetItemMetrics2(pDrawArgs, pMetrics, 0);
    else if (dynamic_cast<CQuickFutOptAuthQuery*>(this) || dynamic_cast<CQuickFutOptMatchQuery*>(this))
        DoGetItemMetrics3(pDrawArgs, pMetrics, 0);
    else
        CStockTradeRec::GetItemMetrics(pDrawArgs, pMetrics);
}

BOOL CQuickQueryRow::HoldRowOrder(int nRowIndex, const CReportOrder* pOrder) {
    CReportOrder* held = static_cast<CReportOrder*>(GetOrder());
    m_nHeldRow = -1;
    if (!held)
        return FALSE;
    std::shared_ptr<CReportOrder> fetched;
    if (!pOrder) {
        int leg = 0;
        fetched = m_pSource ? m_pSource->GetRowOrder(nRowIndex, &leg) : nullptr;
        pOrder = fetched.get();
    }
    if (!pOrder)
        return FALSE;
    *held = *pOrder;
    held->Row = nullptr;
    m_nHeldRow = nRowIndex;
    return TRUE;
}

DWORD CQuickQueryRow::EvenOddMode(int nRowIndex) {
    if (!TintsOwnRows() || !m_pSource)
        return CStockTradeRec::EvenOddMode(nRowIndex);
    // The scratch order is the painted row's while its side colour is read
    // (a cell being painted has already taken it in).
    if ((nRowIndex != m_nMetricsRow || m_nHeldRow != nRowIndex) && !HoldRowOrder(nRowIndex, nullptr))
        return CStockTradeRec::EvenOddMode(nRowIndex);
    const DWORD own = BuySellMode();
    if (own == CStockTradeRec::BuySellMode())
        return CStockTradeRec::EvenOddMode(nRowIndex);
    // A faint wash of the side colour, as the grid tints its buy and sell rows.
    auto mix = [](int back, int side) { return (back * 15 + side) / 16; };
    const COLORREF back = m_clrGridBack;
    return RGB(mix(GetRValue(back), GetRValue(own)), mix(GetGValue(back), GetGValue(own)),
               mix(GetBValue(back), GetBValue(own)));
}

CString CQuickQueryRow::GetItemString(CWnd*, CXTPReportRow* pRow, int nItem) {
    if (!pRow || !m_pSource)
        return CString();
    int leg = 0;
    std::shared_ptr<CReportOrder> order = m_pSource->GetRowOrder(pRow->GetIndex(), &leg);
    if (!order)
        return CString();
    // A cell painted in a row class that tints its own rows keeps the order
    // for the row's background, read next.
    if (TintsOwnRows() && pRow->GetIndex() == m_nMetricsRow)
        HoldRowOrder(m_nMetricsRow, order.get());
    return FormatColumnText(order.get(), nItem, leg);
}

// ---- CQuickStockAuthQuery -----------------------------------------------------

CQuickStockAuthQuery::CQuickStockAuthQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport)
    : CQuickQueryRow(pOrder, hHost, bTradeReport) {
    AddText();                                          // 0 order number
    AddType();                                          // 1 trade type
    AddCheck();                                         // 2
    AddButton({{6901, 4}, {6902, 9}, {6903, 5}});      // 3
    AddProdID();                                        // 4 symbol
    AddType();                                          // 5 side and kind
    for (int i = 6; i <= 10; ++i)
        AddNumber();                                    // 6 price .. 10 average price
    AddVirtualText();                                   // 11 state
    AddDateTime();                                      // 12 time
    AddNumber();                                        // 13 cancelled
    AddDateTime();                                      // 14 last change
    AddDateTime();                                      // 15 date
    AddText();                                          // 16 source
    AddText();                                          // 17 dealer
    AddIconButton(6914, 12);                            // 18 details
}

CString CQuickStockAuthQuery::FormatColumnText(const COrder* pOrder, int nColumn, int) {
    if (!pOrder)
        return CString();
    const COrder& o = *pOrder;
    const CReportOrder* r = Report(pOrder);
    ResetItemColor(nColumn);
    const CString unit = UnitWord(o);
    std::int64_t vol = o.Vol, cancel = o.CancelVol;
    if (o.TT == VT_TT_ODDLOT && cancel < 0) {
        vol += -cancel;
        cancel = 0;
    }
    switch (nColumn) {
    case 0: return OrderNumber(o);
    case 1: return TTString(o.TT);
    case 4: {
        CString s = o.FormatSymbolString(1);
        SetItemCaption(4, s);
        return s;
    }
    case 5:
        SetItemColor(5, SideColor(o.BS));
        return CTradeFormatUtil::FormatSideString(o.BS) + TTString(o.TT);
    case 6:
        if (!o.Price.IsZero())
            return PriceText(o.Price, PriceDecimalsOf(o));
        return o.PT == VT_PT_MARKET ? Load(37229) : CString("--");
    case 7: return Int(Units(o, vol)) + unit;
    case 8: return Int(Units(o, vol - cancel)) + unit;
    case 9: return Int(Units(o, o.MatchVol)) + unit;
    case 10:
        if (r && r->AvgPrice.Micros() > 0)
            return PriceText(r->AvgPrice, r->AvgDecimals);
        return "--";
    case 11:
        SetItemColor(11, StateColor(o));
        return o.StatusText;
    case 12: return TimeText(o.OrderTime, "%H:%M:%S");
    case 13: return Int(Units(o, cancel)) + unit;
    case 14: return r ? TimeText(r->UpdateTime, "%Y/%m/%d %H:%M:%S") : CString();
    case 15: return r ? TimeText(r->OrderDate, "%Y/%m/%d") : CString();
    case 16: {
        const CString s = r ? ReportSourceName(o, 1, r->SourceCode) : CString();
        return s.IsEmpty() && r ? r->SourceText : s;
    }
    case 17: {
        if (o.DealType != VT_DEAL_EMERGING || !r)
            return CString();
        return COrderUtil::ConvertBroker(r->DealerCode, ReportDealerName(r->DealerCode, r->DealerName));
    }
    default: return CString();
    }
}

// ---- CQuickFutOptAuthQuery ----------------------------------------------------

CQuickFutOptAuthQuery::CQuickFutOptAuthQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport)
    : CQuickQueryRow(pOrder, hHost, bTradeReport) {
    AddText();                                          // 0 order number
    AddCheck();                                         // 1
    AddButton({{6901, 4}, {6902, 5}, {6903, 5}});      // 2
    AddProdID();                                        // 3 symbol
    AddText();                                          // 4 side and offset
    for (int i = 5; i <= 9; ++i)
        AddNumber();                                    // 5 price .. 9 average price
    AddVirtualText();                                   // 10 state
    AddDateTime();                                      // 11 time
    AddNumber();                                        // 12 cancelled
    AddDateTime();                                      // 13 last change
    AddDateTime();                                      // 14 date
    AddText();                                          // 15 source
    AddIconButton(6914, 12);                            // 16 details
}

CString CQuickFutOptAuthQuery::FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) {
    if (!pOrder)
        return CString();
    const COrder& o = *pOrder;
    const CReportOrder* r = Report(pOrder);
    ResetItemColor(nColumn);
    if (nLeg != 0 && nColumn != 3 && nColumn != 4)
        return CString();
    switch (nColumn) {
    case 0: return OrderNumber(o);
    case 3: {
        CString s = FutOptSymbol(o, nLeg);
        SetItemCaption(3, s);
        return s;
    }
    case 4: {
        char bs = nLeg ? o.Leg2BS : o.BS;
        SetItemColor(4, SideColor(bs));
        return FutOptType(o, bs);
    }
    case 5:
        if (o.PT == VT_PT_MARKET && o.Price.IsZero())
            return Load(37229);
        return PriceText(o.Price, PriceDecimalsOf(o));
    case 6: return Int(Units(o, o.Vol));
    case 7: return Int(Units(o, o.Vol - o.CancelVol));
    case 8: return Int(Units(o, o.MatchVol));
    case 9:
        if (r && r->AvgPrice.Micros() > 0)
            return PriceText(r->AvgPrice, r->AvgDecimals);
        return "--";
    case 10:
        SetItemColor(10, StateColor(o));
        return o.StatusText;
    case 11: return TimeText(o.OrderTime, "%H:%M:%S");
    case 12: return Int(Units(o, o.CancelVol));
    case 13: return r ? TimeText(r->UpdateTime, "%H:%M:%S") : CString();
    case 14: return r ? TimeText(r->OrderDate, "%Y/%m/%d") : CString();
    case 15: {
        const CString s = r ? ReportSourceName(o, 2, r->SourceCode) : CString();
        return s.IsEmpty() && r ? r->SourceText : s;
    }
    default: return CString();
    }
}

DWORD CQuickFutOptAuthQuery::BuySellMode() {
    const COrder* o = GetOrder();
    if (o && (o->TT == VT_TT_OPTION_COMBO || o->TT == VT_TT_FUTURE_COMBO))
        return GetColor(o->Leg2BS == VT_BS_BUY ? VTC_RISE : o->Leg2BS == VT_BS_SELL ? VTC_FALL : VTC_PANEL_BK);
    return CQuickQueryRow::BuySellMode();
}

// ---- CQuickOverseasAuthQuery --------------------------------------------------

CQuickOverseasAuthQuery::CQuickOverseasAuthQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport)
    : CQuickQueryRow(pOrder, hHost, bTradeReport) {
    AddCheck();                 // 0
    AddButton({{6901, 4}});     // 1
    AddDateTime();              // 2 time
    AddText();                  // 3 order number
    AddType();                  // 4 side
    AddText();                  // 5 market
    AddProdID();                // 6 symbol
    AddNumber();                // 7 quantity
    AddNumber();                // 8 price
    AddText();                  // 9 currency
    AddNumber();                // 10 cancelled
    AddNumber();                // 11 filled
    AddNumber();                // 12 average price
    AddVirtualText();           // 13 state
    AddText();                  // 14 source
    AddText();                  // 15 long-life type
    AddText();                  // 16 long-life rule
    AddNumber();                // 17 trigger price
    AddNumber();                // 18 long-life time
    AddCheck();                 // 19
    AddText();                  // 20 long-life date
}

CString CQuickOverseasAuthQuery::FormatColumnText(const COrder* pOrder, int nColumn, int) {
    if (!pOrder)
        return CString();
    const COrder& o = *pOrder;
    const CReportOrder* r = Report(pOrder);
    ResetItemColor(nColumn);
    const int dec = PriceDecimalsOf(o);
    switch (nColumn) {
    case 2: return TimeText(o.OrderTime, "%Y/%m/%d %H:%M:%S");
    case 3: return OrderNumber(o);
    case 4:
        SetItemColor(4, SideColor(o.BS));
        return OverseasSide(o);
    case 5: return o.MarketName;
    case 6: {
        CString s = o.FormatSymbolString(1);
        SetItemCaption(6, s);
        return s;
    }
    case 7: return GroupThousands(Int(Units(o, o.Vol)));
    case 8: return o.Price.IsZero() ? Load(39118) : GroupThousands(PriceText(o.Price, dec));
    case 9: return o.CurrencyName;
    case 10: return GroupThousands(Int(Units(o, o.CancelVol)));
    case 11: return GroupThousands(Int(Units(o, o.MatchVol)));
    case 12:
        if (r && r->AvgPrice.Micros() > 0)
            return GroupThousands(PriceText(r->AvgPrice, OverseasAvgDecimals(o, dec)));
        return Load(39118);
    case 13:
        SetItemColor(13, StateColor(o));
        return o.StatusText;
    case 14: return r ? r->SourceText : CString();
    case 15: {
        if (o.TT != 102)
            return CString();
        CString text;
        CTradeFormatUtil::FormatGTCType(o.PT, o.Cond, text);
        return text;
    }
    case 16:
        if (o.TT != 102 || !r)
            return CString();
        return CTradeFormatUtil::FormatGTCRule(r->GTCRule);
    case 17:
        if (o.TT != 102)
            return CString();
        return r && r->GTCPrice.Micros() > 0 ? PriceText(r->GTCPrice, dec) : CString("--");
    case 18:
        if (r && r->GTCTime > 0 && r->GTCTime != 999999) {
            CString s;
            s.Format("%02ld:%02ld:%02ld", r->GTCTime / 10000, r->GTCTime / 100 % 100, r->GTCTime % 100);
            return s;
        }
        return "--";
    case 20:
        if (r && r->GTCDate > 0) {
            CString s;
            s.Format("%ld/%02ld/%02ld", r->GTCDate / 10000, r->GTCDate / 100 % 100, r->GTCDate % 100);
            return s;
        }
        return "--";
    default: return CString();
    }
}

// ---- CQuickStockMatchQuery ----------------------------------------------------

CQuickStockMatchQuery::CQuickStockMatchQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport)
    : CQuickQueryRow(pOrder, hHost, bTradeReport) {
    for (int i = 0; i < 8; ++i)
        AddText();
}

CString CQuickStockMatchQuery::FormatColumnText(const COrder* pOrder, int nColumn, int) {
    if (!pOrder)
        return CString();
    const COrder& o = *pOrder;
    const CReportOrder* r = Report(pOrder);
    ResetItemColor(nColumn);
    switch (nColumn) {
    case 0: return OrderNumber(o);
    case 1: return TTString(o.TT);
    case 2: {
        CString s = o.FormatSymbolString(0).IsEmpty() ? CString() : o.FormatSymbolString(1);
        SetItemCaption(2, s);
        return s;
    }
    case 3:
        SetItemColor(3, SideColor(o.BS));
        return CTradeFormatUtil::FormatSideString(o.BS) + TTString(o.TT);
    case 4: return GroupThousands(PriceText(o.Price, PriceDecimalsOf(o)));
    case 5: return Int(Units(o, o.MatchVol ? o.MatchVol : o.Vol)) + UnitWord(o);
    case 6: return TimeText(o.OrderTime, "%H:%M:%S");
    case 7: {
        // Whole currency units, rounded half away from zero.
        std::int64_t micros = r ? r->AmountMicros : o.Price.Micros() * o.MatchVol;
        std::int64_t whole = (micros >= 0 ? micros + VTPrice::kScale / 2 : micros - VTPrice::kScale / 2) / VTPrice::kScale;
        return GroupThousands(Int(whole));
    }
    default: return CString();
    }
}

// ---- CQuickFutOptMatchQuery ---------------------------------------------------

CQuickFutOptMatchQuery::CQuickFutOptMatchQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport)
    : CQuickQueryRow(pOrder, hHost, bTradeReport) {
    AddText();          // 0 order number
    AddProdID();        // 1 symbol
    AddText();          // 2 offset
    AddText();          // 3 side
    AddNumber();        // 4 price
    AddNumber();        // 5 quantity
    AddDateTime();      // 6 time
    AddText();          // 7 currency
}

CString CQuickFutOptMatchQuery::FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) {
    if (!pOrder)
        return CString();
    const COrder& o = *pOrder;
    ResetItemColor(nColumn);
    if (nLeg != 0 && nColumn != 1 && nColumn != 3 && nColumn != 4 && nColumn != 5 && nColumn != 7)
        return CString();
    switch (nColumn) {
    case 0: return OrderNumber(o);
    case 1: {
        CString s = FutOptSymbol(o, nLeg);
        SetItemCaption(1, s);
        return s;
    }
    case 2:
        switch (o.Offset) {
        case VT_OFFSET_OPEN: return Load(37276);
        case VT_OFFSET_CLOSE: return Load(37277);
        case VT_OFFSET_DAYTRADE: return Load(37278);
        case VT_OFFSET_AUTO: return Load(37369);
        default: return CString();
        }
    case 3: {
        char bs = nLeg ? o.Leg2BS : o.BS;
        SetItemColor(3, SideColor(bs));
        return FutOptType(o, bs);
    }
    case 4: return nLeg ? PriceText(o.Price2, 3) : PriceText(o.Price, PriceDecimalsOf(o));
    case 5: return Int(nLeg ? o.Vol2 : o.MatchVol);
    case 6:
        SetItemCaption(6, TimeText(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
        return TimeText(o.OrderTime, "%H:%M:%S");
    case 7: return o.CurrencyName;
    default: return CString();
    }
}

// ---- CQuickOverseasMatchQuery -------------------------------------------------

CQuickOverseasMatchQuery::CQuickOverseasMatchQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport)
    : CQuickQueryRow(pOrder, hHost, bTradeReport) {
    AddText();              // 0 order number
    AddNumber();            // 1 amount
    AddProdID();            // 2 symbol
    AddText();              // 3 side
    AddNumber();            // 4 price
    AddNumberReport();      // 5 quantity
    AddDateTime();          // 6 time
    AddNumberReport();      // 7 second value
    AddNumberReport();      // 8 integer value
    AddText();              // 9 market
    AddText();              // 10 currency
    AddText();              // 11 kind
    AddText();              // 12 source
}

CString CQuickOverseasMatchQuery::FormatColumnText(const COrder* pOrder, int nColumn, int) {
    if (!pOrder)
        return CString();
    const COrder& o = *pOrder;
    const CReportOrder* r = Report(pOrder);
    ResetItemColor(nColumn);
    auto twoDecimals = [](std::int64_t micros) {
        return GroupThousands(CString(VTPrice::FromMicros(micros).Text(2)));
    };
    switch (nColumn) {
    case 0: return OrderNumber(o);
    case 1: return twoDecimals(r ? r->AmountMicros : o.Price.Micros() * o.MatchVol);
    case 2: {
        CString s = o.FormatSymbolString(1);
        SetItemCaption(2, s);
        return s;
    }
    case 3:
        SetItemColor(3, SideColor(o.BS));
        return OverseasSide(o);
    case 4:
        if (o.Price.IsZero())
            return Load(39118);
        return GroupThousands(PriceText(o.Price, OverseasAvgDecimals(o, PriceDecimalsOf(o))));
    case 5: return Int(o.Vol);
    case 6: return TimeText(o.OrderTime, "%H:%M:%S");
    case 7: return CString(VTPrice::FromMicros(r ? r->FillValue2Micros : 0).Text(2));
    case 8: return Int(r ? r->FillInt : 0);
    case 9: return o.MarketName;
    case 10: return o.CurrencyName;
    case 11:
        if (!r)
            return CString();
        return r->FillKind == 0 ? Load(62976) : r->FillKind == 1 ? Load(62975) : CString();
    case 12: return r ? r->SourceText : CString();
    default: return CString();
    }
}
