// The holdings query dialogs: stock holdings in the detailed, odd-lot and
// overseas views, and the overseas holdings dialog.
#include "trade/reports/holdingquery.h"

#include "common/base/appwnd.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvtrade/dealmgr.h"
#include "tsapi/tsobject.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradepanes.h"

#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CModeViewStockHolding, CQuickQueryFrame)
IMPLEMENT_DYNAMIC(CModeViewHKStockHolding, CQuickQueryFrame)

namespace {

constexpr UINT kStrDetailedView = 37148;
constexpr UINT kStrOddLotView = 37146;
constexpr UINT kStrEmergingView = 37149;
constexpr UINT kStrColumns = 50018;
constexpr UINT kStrView = 59497;
constexpr int kOrderTypeSix = 6;
constexpr int kOrderTypeFive = 5;

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The item number ties a column to its cell: the row constructors below append their cells in the
// same order, and SetShown and the link rules name columns by it.
SorvikFieldReport Field(int item, UINT caption, int align, bool sortable, bool editable = false) {
    return {RUNTIME_CLASS(CDatReportCol), item, caption, 60, -1, static_cast<BYTE>(sortable), align,
            static_cast<BYTE>(editable), 1, 1};
}

// The detailed view's nineteen columns.
const std::vector<SorvikFieldReport>& DetailedColumns() {
    static const std::vector<SorvikFieldReport> columns = [] {
        std::vector<SorvikFieldReport> c;
        c.push_back(Field(0, 59500, 5, true));
        const UINT captions[3][6] = {{59510, 59511, 59512, 59513, 59514, 59506},
                                     {59510, 59511, 59512, 59513, 59514, 59506},
                                     {59510, 59511, 59512, 59513, 59514, 59507}};
        // Column 0 is the symbol, so group g starts at 1 + g * 6: the third column of the second
        // group (g = 1, k = 2) is number 9. ShowColumns and LinkOrder rely on this numbering.
        for (int g = 0; g < 3; ++g)
            for (int k = 0; k < 6; ++k)
                c.push_back(Field(1 + g * 6 + k, captions[g][k], 6, false));
        return c;
    }();
    return columns;
}

// The two-level header over them: the symbol, then the three group heads.
const std::vector<TreeReportHeaderField>& DetailedTree() {
    static std::vector<TreeReportHeaderField> tree = [] {
        // One root, the symbol, three group heads and eighteen leaves make 23. Entries are
        // numbered by their place in the tree, so a leaf is 4 above its number in DetailedColumns:
        // column 9 is entry 12.
        std::vector<TreeReportHeaderField> t(23);
        auto entry = [](int id, UINT caption, int align, bool sortable) {
            return SorvikFieldReport{RUNTIME_CLASS(CDatReportCol), id, caption, 60, -1,
                                     static_cast<BYTE>(sortable), align, 0, 1, 1};
        };
        t[0].field = {RUNTIME_CLASS(CDatReportCol), 0, 0, 60, -1, 0, 1, 0, 0, 1};
        t[0].pParent = nullptr;
        t[1].field = entry(1, 59500, 5, true);
        const UINT heads[3] = {59501, 59502, 59503};
        for (int g = 0; g < 3; ++g)
            t[2 + g].field = entry(2 + g, heads[g], 5, false);
        const UINT captions[3][6] = {{59510, 59511, 59512, 59513, 59514, 59506},
                                     {59510, 59511, 59512, 59513, 59514, 59506},
                                     {59510, 59511, 59512, 59513, 59514, 59507}};
        for (int g = 0; g < 3; ++g)
            for (int k = 0; k < 6; ++k)
                t[5 + g * 6 + k].field = entry(5 + g * 6 + k, captions[g][k], 6, false);
        return t;
    }();
    // The parents are linked once the vector is in its final static place, because the pointers
    // aim at its own elements. Adding entries afterwards could move the storage and leave every
    // pParent dangling.
    static bool linked = false;
    if (!linked) {
        tree[1].pParent = &tree[0];
        for (int g = 0; g < 3; ++g) {
            tree[2 + g].pParent = &tree[0];
            for (int k = 0; k < 6; ++k)
                tree[5 + g * 6 + k].pParent = &tree[2 + g];
        }
        linked = true;
    }
    return tree;
}

// The captions follow the cell order of CModeViewStockHoldingTT9Rec, where HoldingValue[1] comes
// last, under 59506.
const std::vector<SorvikFieldReport>& EmergingColumns() {
    static const std::vector<SorvikFieldReport> columns = {
        Field(0, 59500, 5, true), Field(1, 59510, 6, true), Field(2, 59511, 6, true), Field(3, 59512, 6, true),
        Field(4, 59513, 6, true), Field(5, 59514, 6, true), Field(6, 59506, 6, true)};
    return columns;
}

const std::vector<SorvikFieldReport>& OddLotColumns() {
    static const std::vector<SorvikFieldReport> columns = {Field(0, 59500, 5, true), Field(1, 59510, 6, true),
                                                           Field(2, 59506, 6, true)};
    return columns;
}

// The overseas holdings' nine columns; the held quantity (column 2) starts
// hidden, and no column set of the views shows it.
const std::vector<SorvikFieldReport>& OverseasColumns() {
    // Captions 59525 and 59524 stand in this order because CModeViewHKStockHoldingRec appends
    // HoldingValue[4] before HoldingValue[3]. Swapping one without the other would put the figures
    // under the wrong heads.
    static const std::vector<SorvikFieldReport> columns = {
        Field(0, 59520, 5, true), Field(1, 59521, 5, true),
        SorvikFieldReport{RUNTIME_CLASS(CDatReportCol), 2, 59522, 60, -1, 1, 6, 0, 0, 1},
        Field(3, 59523, 6, true), Field(4, 59525, 6, true), Field(5, 59524, 6, true),
        Field(6, 59526, 6, true), Field(7, 37973, 6, true), Field(8, 37968, 6, true)};
    return columns;
}

// The columns keep the widths of their contents; a grid wider than its
// window scrolls rather than cutting every text, the first `frozen` columns
// staying in place.
BOOL KeepHoldingColumnWidths(CDatReportCtrl* grid, BOOL made, int frozen = 0) {
    // The header call is evaluated as the argument, so its columns are already made here. Its
    // result is passed through unchanged, which lets callers return this call directly.
    if (made && grid) {
        if (CCustomReportHeader* header = grid->GetCustomHeader())
            header->SetAutoColumnSizing(FALSE);
        grid->SetFreezeColumnsCount(frozen);
    }
    return made;
}

BOOL InitPlainHeader(CDatReportCtrl* grid, const std::vector<SorvikFieldReport>& columns) {
    if (!grid || !grid->GetSafeHwnd())
        return FALSE;
    // A one-level header: the height a two-level header set is given back.
    if (CXTPReportPaintManager* paint = grid->GetPaintManager())
        paint->SetHeaderHeight(0);
    // The new header is handed to the grid and not deleted here.
    auto* header = new CCustomReportHeader(grid, grid->GetColumns(), 19);
    grid->SetReportHeader(header);
    return KeepHoldingColumnWidths(
        grid, CCustomReportHeader::InitHeader(grid, columns.data(), static_cast<int>(columns.size())));
}

// A plain number cell of a holding row; an invalid value shows empty.
CReportRecordItemNumber* PlainNumber(CXTPReportRecord* row, std::int64_t value) {
    // The row owns the item once it is added; the returned pointer is only borrowed. The value
    // travels as a double, exact for whole numbers up to 2^53.
    auto* item = new CReportRecordItemNumber(static_cast<double>(value), -1, "", "", 0);
    row->AddItem(item);
    item->SetInvalidValueShowSpace(TRUE);
    return item;
}

// A link number cell: the value stored once appended; with `link` one
// hyperlink over the caption as it then reads.
CReportRecordItemNumber* LinkNumber(CXTPReportRecord* row, std::int64_t value, bool link) {
    // The value has to be set before the link, whose length is measured once from the caption. A
    // value changed later would leave the link at its old length.
    auto* item = new CReportRecordItemLinkNumber;
    row->AddItem(item);
    item->SetValue(static_cast<double>(value));
    if (link)
        item->AddHyperlink(new CXTPReportHyperlink(0, item->GetCaption(nullptr).GetLength()));
    item->SetInvalidValueShowSpace(TRUE);
    return item;
}

// A holding row's symbol cell: the symbol text alone.
CReportRecordItemProdID* Symbol(const COrder& o) { return new CReportRecordItemProdID(o.FormatSymbolString(1), ""); }

std::int64_t Q(const COrder& o, int q) { return CTradeFormatUtil::GetTT3(o, q); }

// The pool key of an order's symbol, refreshed; null when the pool has none.
CStockKey* QuoteOf(CStockkeyPoolMgr& pool, const COrder& o) {
    // StockID is preferred and ID is the fallback, the same choice both Process methods make when
    // they build the subscription list. The two must agree, or a subscribed holding would not be
    // found here.
    CStockKey* key = pool.GetPoolStockKey(o.StockID.IsEmpty() ? o.ID.GetString() : o.StockID.GetString());
    if (key)
        key->UpdateQuote();
    return key;
}

void SetFitPrice(COrder& o, CStockKey* key) {
    // The price depends on the side, so o.BS must be set before this call. The link rules keep
    // that order.
    o.Price = VTPrice::FromDouble(COrderUtil::GetFitPrice(key, o.BS));
}

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// Sets the visibility of every column by the item indexes to show.
BOOL SetShown(CDatReportCtrl* grid, const std::vector<int>& shown, int untouched = -1) {
    // Columns are matched by item index, not by their position in the grid, so the result does not
    // depend on their order on screen. The column named by untouched keeps its present visibility;
    // the default -1 is meant to match none.
    CXTPReportColumns* columns = grid && grid->GetSafeHwnd() ? grid->GetColumns() : nullptr;
    if (!columns || columns->GetCount() == 0)
        return FALSE;
    for (int i = 0; i < columns->GetCount(); ++i) {
        CXTPReportColumn* c = columns->GetAt(i);
        if (!c || c->GetItemIndex() == untouched)
            continue;
        bool on = false;
        for (int s : shown)
            on = on || s == c->GetItemIndex();
        c->SetVisible(on);
    }
    grid->Populate();
    grid->AdjustColWidth(TRUE, {-1, 10});
    return TRUE;
}

// The overseas market and currency names of a holding.
void ResolveOverseas(COrder& o) {
    // The configuration is found by the order's own TSID, which NewHolding fills in beforehand.
    // Without one the names stay as they are, and the exchange name is asked for only while the
    // market name is still empty.
    if (CTradeSvcConfig* config = GetTradeSvcConfig(o.TSID)) {
        config->ResolveMarketInfo(&o, TRUE);
        config->ResolveCurrencyName(&o);
        if (o.MarketName.IsEmpty())
            config->ResolveExchangeName(&o);
    }
}

std::shared_ptr<COrder> NewHolding(const VTP_ACCOUNT_INFO& account, const CString& tsid) {
    auto o = std::make_shared<COrder>();
    o->Account = account.tradeId;
    o->AccountText = account.tradeKey;
    o->AccountText2 = account.displayUid;
    // A service ID the order already carries is kept; the argument only fills an empty one.
    if (o->TSID.IsEmpty())
        o->TSID = tsid;
    return o;
}

// Subscribes a comma-joined symbol list in a pool (trailing commas dropped).
int Subscribe(CStockkeyPoolMgr& pool, CString& list) {
    // Both callers add a comma after each symbol, so \"A,B,\" becomes \"A,B\" here, and the
    // caller's string is rewritten to match. With no symbols nothing is subscribed and 0 comes
    // back, which RemoveList takes as no list.
    std::string text = list.str();
    while (!text.empty() && text.back() == ',')
        text.pop_back();
    list = text.c_str();
    return text.empty() ? 0 : pool.AddQuoteListWithData(text.c_str(), true, false, true);
}

} // namespace

// ---- rows ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CModeViewStockHoldingTT3Rec, COwnedOrderRec)
IMPLEMENT_DYNAMIC(CModeViewStockHoldingTT1Rec, COwnedOrderRec)
IMPLEMENT_DYNAMIC(CModeViewStockHoldingTT9Rec, COwnedOrderRec)
IMPLEMENT_DYNAMIC(CModeViewHKStockHoldingRec, COwnedOrderRec)

CModeViewStockHoldingTT3Rec::CModeViewStockHoldingTT3Rec(std::shared_ptr<COrder> order) : COwnedOrderRec(*order) {
    // The order is dereferenced without a check, here and in the other row constructors, so it
    // must not be null.
    const COrder& o = *order;
    const auto& held = o.HoldingValue;
    AddItem(Symbol(o));
    // Each group: opening, the four movements, then the current quantity
    // (record indexes, 1-based as GetTT3 takes them).
    static const int groups[3][6] = {{1, 3, 4, 5, 6, 2}, {7, 9, 10, 11, 12, 8}, {13, 15, 16, 17, 18, 14}};
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 6; ++k) {
            // Traced for g = 1, k = 2: this is column 9 and it shows value 10. Column numbers and
            // value numbers differ because the current quantity is value 2 of its group but is
            // shown last.
            const int column = 1 + g * 6 + k;
            const std::int64_t value = Q(o, groups[g][k]);
            // The current quantities and the short group's movements are plain.
            if (k == 5 || (g == 2 && k >= 1 && k <= 3)) {
                PlainNumber(this, value);
                continue;
            }
            // The linked columns must be those LinkOrder has a rule for in view 1: 1, 9, 13 and
            // 17. The two opening columns are linked regardless of value.
            bool link = column == 1 || column == 13;
            // held counts from 0, so held[9] and held[17] are values 10 and 18, the ones columns 9
            // and 17 stand for. At most one of the two is linked, the larger; with equal values
            // neither is.
            if (column == 9)
                link = held[9] > held[17];
            if (column == 17)
                link = held[9] < held[17];
            LinkNumber(this, value, link);
        }
}

CModeViewStockHoldingTT1Rec::CModeViewStockHoldingTT1Rec(std::shared_ptr<COrder> order) : COwnedOrderRec(*order) {
    const COrder& o = *order;
    AddItem(Symbol(o));
    // Column 1 is the link that LinkOrder answers in view 2, although the volume sold there is the
    // second value.
    LinkNumber(this, CTradeFormatUtil::GetTT1(o, 1), true);
    PlainNumber(this, CTradeFormatUtil::GetTT1(o, 2));
}

CModeViewStockHoldingTT9Rec::CModeViewStockHoldingTT9Rec(std::shared_ptr<COrder> order) : COwnedOrderRec(*order) {
    const COrder& o = *order;
    AddItem(Symbol(o));
    LinkNumber(this, o.HoldingValue[0], true);
    // Value 1 is appended last so that it falls in column 6, as the captions of EmergingColumns
    // expect.
    for (int index : {2, 3, 4, 5, 1})
        LinkNumber(this, o.HoldingValue[index], false);
}

CModeViewHKStockHoldingRec::CModeViewHKStockHoldingRec(std::shared_ptr<COrder> order) : COwnedOrderRec(*order) {
    const COrder& o = *order;
    // The values are widened to 64 bits before use, so the sum in the last cell cannot overflow a
    // 32-bit holding value.
    auto value = [&](int index) { return static_cast<std::int64_t>(o.HoldingValue[index]); };
    AddItem(new CXTPReportRecordItemText(o.MarketName));
    AddItem(Symbol(o));
    LinkNumber(this, value(0), false);
    for (int index : {2, 4, 3, 5})
        PlainNumber(this, value(index));
    // This is column 7, the one linked cell of the row. LinkOrder in view 4 reads the same
    // HoldingValue[1] for the volume to sell.
    LinkNumber(this, value(1), true);
    LinkNumber(this, value(4) + value(1), false);
}

// ---- the stock dialog's models ------------------------------------------------------------------------

CStockHoldingQueryBase::CStockHoldingQueryBase(CModeViewStockHolding* owner, int view)
    : m_nView(view), m_pOwner(owner) {}

CStockHoldingQueryBase::~CStockHoldingQueryBase() {
    // The quote list goes first, while m_pool still exists; members are destroyed only after this
    // body. The converted results are then given back, each pointer holding one reference.
    RemoveList();
    if (m_pStock)
        m_pStock->Release();
    if (m_pOverseas)
        m_pOverseas->Release();
}

void CStockHoldingQueryBase::RemoveList() {
    // Zero stands for no list. Clearing the number afterwards means a second call does nothing,
    // which matters because Start, Process and the destructor all come through here.
    if (m_nList)
        m_pool.RemoveQuoteListWithData(m_nList);
    m_nList = 0;
}

void CStockHoldingQueryBase::InitPool() { m_pool.Init(CQuickQueryFrame::QuotePoolName()); }

BOOL CStockHoldingQueryBase::ShowColumnSet(const std::vector<int>& shown) { return SetShown(m_pGrid, shown); }

BOOL CStockHoldingQueryBase::Start() {
    // The quotes of the listed holdings go with the rows a new query empties.
    RemoveList();
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject() : nullptr;
    if (!object || !m_pOwner || !m_pAccount)
        return FALSE;
    const CString tsid = mgr->GetActServiceTSID();
    // m_nAuto goes into the query and is read again in Process, where 0 also triggers the account
    // refresh. It must therefore be set through SetAuto before Start.
    const VTP_QUERY_INFO2 info{CQuickQueryFrame::TradeDate(tsid, CDealMgr::ConvertTT2TDateType(0)), m_nAuto};
    ITSRequest* request = nullptr;
    // The account type picks the kind of request, and Process picks the conversion by the type of
    // the account set at that time. Both must see the same kind for the answer to convert.
    const BOOL made = m_pAccount->type == VTP_ACC_OVERSEAS ? VTPRequest_HKQueryHolding(object, &request, &info)
                                                            : VTPRequest_QueryHolding(object, &request, &info);
    // A request can be left behind even when the call reports failure, so it is released here. On
    // success it passes to the owner's StartRequest and is not released in this method.
    if (!made || !request) {
        if (request)
            request->Release();
        return FALSE;
    }
    return m_pOwner->StartRequest(object, request);
}

BOOL CStockHoldingQueryBase::Process() {
    ITSRequest* request = m_pOwner ? m_pOwner->GetCurrentRequest() : nullptr;
    ITSResult* result = nullptr;
    if (!request || !request->GetResult(&result) || !result)
        return FALSE;
    // From here on this method holds a reference to result, so each exit below has to release it.
    if (!m_pAccount) {
        result->Release();
        return FALSE;
    }
    const bool overseas = m_pAccount->type == VTP_ACC_OVERSEAS;
    BOOL converted;
    // The earlier converted result is released and its pointer cleared before the new conversion.
    // If that fails, the pointer is null rather than aimed at a released object, and the
    // destructor has nothing left to release twice.
    if (overseas) {
        if (m_pOverseas)
            m_pOverseas->Release();
        m_pOverseas = nullptr;
        converted = VTPResult_HKQueryHolding(result, &m_pOverseas) && m_pOverseas;
    } else {
        if (m_pStock)
            m_pStock->Release();
        m_pStock = nullptr;
        converted = VTPResult_QueryHolding(result, &m_pStock) && m_pStock;
    }
    if (!converted) {
        result->Release();
        return FALSE;
    }
    CDealMgr* mgr = DealMgr();
    const CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    // Only a query with m_nAuto at 0 refreshes the account and announces itself. ChooseView sets 1
    // before it calls Process, so redrawing an old answer in another view causes neither.
    if (m_nAuto == 0) {
        if (CMgrVT2* vt = GetMgrVT2())
            vt->RequestAccountRefresh(tsid, overseas ? VTP_ACC_OVERSEAS : VTP_ACC_STOCK);
        m_pOwner->AnnounceRequery(CQuickQueryFrame::kMarketStock);
    }
    // The rows: nothing unless the result is of the selected account's kind.
    ITSResultList* list = overseas ? m_pOverseas : m_pStock;
    m_strSymbols.Empty();
    // A null list counts as empty: the loop is skipped, and the code below still gives up the old
    // quotes and repaints the grid.
    for (int i = 0, n = list ? list->GetCount() : 0; i < n; ++i) {
        const RAZRecord* record = list->GetRecord(i);
        if (!record)
            continue;
        std::shared_ptr<COrder> o = NewHolding(*m_pAccount, tsid);
        if (overseas) {
            if (!o->ImportHKHoldingRec(record))
                continue;
            o->DealType = VT_DEAL_OVERSEAS;
            ResolveOverseas(*o);
        } else {
            if (!o->ImportStockHoldingRec(record) || o->TT == VT_TT_EMERGING)
                continue;
        }
        // The symbol joins the list before AddRow decides, and the result of AddRow is not looked
        // at, so a holding the view leaves out is subscribed as well.
        m_strSymbols += (o->StockID.IsEmpty() ? o->ID : o->StockID) + ",";
        AddRow(o);
    }
    // m_nList has room for one list, so the old one is given up before its number is overwritten;
    // otherwise it could no longer be removed.
    RemoveList();
    m_nList = Subscribe(m_pool, m_strSymbols);
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        m_pGrid->Populate();
        m_pGrid->AdjustColWidth(TRUE, {-1, 10});
    }
    result->Release();
    return TRUE;
}

void CStockHoldingQueryBase::OnLink(int itemIndex, const COrder& rowOrder) {
    if (!m_pOwner)
        return;
    // The quote may be null, which LinkOrder handles. An order goes to the trade pane in any case:
    // when no rule applies it is a plain copy of the row's order.
    m_pOwner->RouteToTradePane(LinkOrder(m_nView, itemIndex, rowOrder, QuoteOf(m_pool, rowOrder)));
}

// Turns a clicked cell into the order to propose, working on a copy so the row stays as it is.
// Views 1 to 3 change nothing without a quote; view 4 still sets side and volume and only leaves
// the price alone. Wherever a price is fitted, the side is set first.
COrder CStockHoldingQueryBase::LinkOrder(int view, int itemIndex, const COrder& rowOrder, CStockKey* key) {
    COrder copy(rowOrder);
    switch (view) {
    case 1:
        if (!key)
            break;
        if (itemIndex == 1) {
            copy.BS = VT_BS_SELL;
            // The opening value less value 5, which column 4 shows: 10 in column 1 and 3 in column
            // 4 propose selling 7.
            copy.Vol = Q(copy, 1) - Q(copy, 5);
            SetFitPrice(copy, key);
        } else if (itemIndex == 9 && copy.DealType == VT_DEAL_STOCK) {
            copy.OT = kOrderTypeSix;
            copy.BS = VT_BS_SELL;
            copy.Vol = Abs(Q(copy, 10) - Q(copy, 17));
        } else if (itemIndex == 13) {
            copy.OT = kOrderTypeSix;
            copy.BS = VT_BS_BUY;
            // The opening value of the third group less value 15, which column 14 shows: 5 and 2
            // propose buying 3.
            copy.Vol = Q(copy, 13) - Q(copy, 15);
            SetFitPrice(copy, key);
        } else if (itemIndex == 17 && copy.DealType == VT_DEAL_STOCK) {
            copy.OT = kOrderTypeFive;
            copy.BS = VT_BS_BUY;
            copy.Vol = Abs(Q(copy, 9) - Q(copy, 18));
        }
        break;
    case 2:
        if (!key)
            break;
        // Set for any column of this view once there is a quote; side, volume and price follow
        // only for column 1.
        copy.TT = VT_TT_ODDLOT;
        if (itemIndex == 1) {
            copy.BS = VT_BS_SELL;
            copy.Vol = CTradeFormatUtil::GetTT1(copy, 2);
            SetFitPrice(copy, key);
        }
        break;
    case 3:
        // The shares held now, to sell.
        if (itemIndex == 1 && key) {
            // The link sits on column 1, but the volume comes from HoldingValue[1], which this
            // view shows in column 6.
            copy.BS = VT_BS_SELL;
            copy.Vol = copy.HoldingValue[1];
            SetFitPrice(copy, key);
        }
        break;
    case 4:
        if (itemIndex == 7) {
            copy.BS = VT_BS_SELL;
            copy.Vol = copy.HoldingValue[1];
            if (key)
                SetFitPrice(copy, key);
        }
        break;
    default: break;
    }
    return copy;
}

int CStockHoldingTT3Query::ShowColumns(BOOL full) {
    if (full)
        return ShowColumnSet({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    // The short set keeps the symbol and, for each group, its first and last column: 1 and 6, 7
    // and 12, 13 and 18. The four movements between them are hidden.
    return ShowColumnSet({0, 1, 6, 7, 12, 13, 18});
}

BOOL CStockHoldingTT3Query::AddRow(const std::shared_ptr<COrder>& order) {
    // The six values tested are the opening and current quantities of the three groups. A holding
    // with none of them above zero gets no row, even if it has movements.
    bool kept = false;
    for (int q : {1, 2, 7, 8, 13, 14})
        kept = kept || CTradeFormatUtil::GetTT3(*order, q) > 0;
    if (!kept || !m_pGrid)
        return FALSE;
    return m_pGrid->AddRecord(new CModeViewStockHoldingTT3Rec(order)) != nullptr;
}

BOOL CStockHoldingTT3Query::InitHeader() {
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return FALSE;
    // Both tables are function statics, so the pointers passed below stay valid after the call.
    // The tree header is set up first, and the plain columns are laid only if that succeeded.
    const auto& tree = DetailedTree();
    const auto& columns = DetailedColumns();
    if (!CTreeReportHeader::InitTreeReportHeader(m_pGrid, tree.data(), static_cast<int>(tree.size()),
                                                 columns.data(), static_cast<int>(columns.size())))
        return FALSE;
    // The symbol stays in sight while the three groups scroll.
    return KeepHoldingColumnWidths(
        m_pGrid, CCustomReportHeader::InitHeader(m_pGrid, columns.data(), static_cast<int>(columns.size())), 1);
}

BOOL CStockHoldingTT1Query::AddRow(const std::shared_ptr<COrder>& order) {
    // One positive value of the two is enough for a row; only when both are zero or below is the
    // holding left out.
    if ((CTradeFormatUtil::GetTT1(*order, 1) <= 0 && CTradeFormatUtil::GetTT1(*order, 2) <= 0) || !m_pGrid)
        return FALSE;
    return m_pGrid->AddRecord(new CModeViewStockHoldingTT1Rec(order)) != nullptr;
}

BOOL CStockHoldingTT1Query::InitHeader() { return InitPlainHeader(m_pGrid, OddLotColumns()); }

BOOL CStockHoldingTT9Query::AddRow(const std::shared_ptr<COrder>& order) {
    return m_pGrid && m_pGrid->AddRecord(new CModeViewStockHoldingTT9Rec(order)) != nullptr;
}

BOOL CStockHoldingTT9Query::InitHeader() { return InitPlainHeader(m_pGrid, EmergingColumns()); }

int CStockHKHoldingQuery::ShowColumns(BOOL full) {
    CXTPReportColumns* columns = m_pGrid && m_pGrid->GetSafeHwnd() ? m_pGrid->GetColumns() : nullptr;
    if (!columns || columns->GetCount() == 0)
        return 0;
    // Both sets leave out column 2 and also name it as untouched, so switching never changes its
    // visibility. The short set differs from the full one only by column 0, the market.
    if (full)
        return SetShown(m_pGrid, {0, 1, 3, 4, 5, 6, 7, 8}, 2);
    return SetShown(m_pGrid, {1, 3, 4, 5, 6, 7, 8}, 2);
}

BOOL CStockHKHoldingQuery::AddRow(const std::shared_ptr<COrder>& order) {
    // Takes the imported values as they stand and keeps every holding while there is a grid,
    // whereas CHKHoldingQuery::AddRow recalculates two values first and drops empty rows.
    return m_pGrid && m_pGrid->AddRecord(new CModeViewHKStockHoldingRec(order)) != nullptr;
}

BOOL CStockHKHoldingQuery::InitHeader() { return InitPlainHeader(m_pGrid, OverseasColumns()); }

// ---- CModeViewStockHolding ----------------------------------------------------------------------------

CModeViewStockHolding::CModeViewStockHolding(int mode, CWnd* parent)
    : CQuickQueryFrame(kTemplate, parent), m_nMode(mode) {
    // The detailed model is built in either mode; mode 1 only marks it as view 4. InitGrid puts
    // the overseas model in its place once an overseas account is selected.
    m_model = std::make_shared<CStockHoldingTT3Query>(this);
    m_model->SetView(mode == 1 ? 4 : 1);
}

CModeViewStockHolding::~CModeViewStockHolding() {
    // The window is destroyed here rather than in a base destructor, because virtual calls still
    // reach this class's WindowProc and the model is still alive to let go of the grid. The model
    // holds a plain pointer to this dialog, so it is dropped straight after.
    if (GetSafeHwnd())
        DestroyWindow();
    m_model.reset();
}

BOOL CModeViewStockHolding::InitOwnControls() {
    m_model->InitPool();
    const CRect none(0, 0, 72, 22);
    if (!m_btnView.Create(Load(kStrDetailedView), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_OWNERDRAW,
                          CRect(0, 0, 84, 22), this, IDC_QUERY_VIEW) ||
        !m_btnColumns.Create(Load(kStrColumns), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this,
                             IDC_QUERY_COLUMNS))
        return FALSE;
    m_btnView.SetFont(GetFont());
    m_btnColumns.SetFont(GetFont());
    CMenu& menu = m_btnView.GetMenu();
    if (!menu.GetSafeHmenu())
        menu.CreatePopupMenu();
    // Emptied first, so a second initialisation does not double the entries. The command numbers 1
    // to 3 appended below are the view numbers themselves, which ChooseView passes on to
    // ReplaceModel.
    while (menu.GetMenuItemCount() > 0)
        menu.RemoveMenu(0, MF_BYPOSITION);
    menu.AppendMenu(MF_STRING, 1, Load(kStrDetailedView));
    menu.AppendMenu(MF_STRING, 2, Load(kStrOddLotView));
    menu.AppendMenu(MF_STRING, 3, Load(kStrEmergingView));
    m_model->SetView(1);
    return TRUE;
}

BOOL CModeViewStockHolding::InitGrid() {
    // The model needs the grid before InitHeader, which returns FALSE without one. The account is
    // then selected before the header is made, since its type decides which columns are laid.
    m_model->SetGrid(m_grid.get());
    EmptyRows();
    m_grid->ResetContent();
    ApplyColours();
    SelectByMode();
    if (m_selected && m_selected->type == VTP_ACC_OVERSEAS) {
        ReplaceModel(4);
    } else {
        m_model->InitHeader();
    }
    m_model->ShowColumns(m_bFullColumns);
    // Set last on purpose: while it is false OnSelectionTaken only hands the account to the model,
    // so a selection made during this method cannot replace the model halfway.
    m_bInitDone = true;
    return TRUE;
}

std::vector<UINT> CModeViewStockHolding::TopRowIds() const {
    return {IDC_QUERY_ACCOUNT, IDC_QUERY_BUTTON, IDC_QUERY_VIEW, IDC_QUERY_COLUMNS};
}

void CModeViewStockHolding::ShowViewButtons(bool show741, bool show745) {
    if (m_btnView.GetSafeHwnd())
        m_btnView.ShowWindow(show741 ? SW_SHOW : SW_HIDE);
    if (m_btnColumns.GetSafeHwnd())
        m_btnColumns.ShowWindow(show745 ? SW_SHOW : SW_HIDE);
    // The tool row again for the tools now shown (hidden ones take no room,
    // and a tool shown first after the last arrangement has no place yet).
    if (GetSafeHwnd()) {
        CRect rc;
        GetClientRect(&rc);
        Arrange(rc.Width(), rc.Height());
    }
}

void CModeViewStockHolding::OnAccountsFilled() {
    if (m_accounts.empty())
        return;
    // Only the first account counts: overseas gives mode 1, stock gives 0 and any other type gives
    // 2, for which SelectByMode clears the selection.
    const int first = m_accounts.front().type;
    m_nMode = first == VTP_ACC_OVERSEAS ? 1 : first == VTP_ACC_STOCK ? 0 : 2;
    SelectByMode();
}

void CModeViewStockHolding::SelectByMode() {
    if (!m_comboAccount.GetSafeHwnd() || m_comboAccount.GetCount() == 0)
        return;
    // Takes the first entry of the wanted type. If there is none, the present selection stays.
    auto selectKind = [this](int kind) {
        for (int i = 0; i < m_comboAccount.GetCount(); ++i) {
            const auto* a = reinterpret_cast<const VTP_ACCOUNT_INFO*>(m_comboAccount.GetItemData(i));
            if (a && a->type == kind) {
                m_comboAccount.SetCurSel(i);
                return;
            }
        }
    };
    switch (m_nMode) {
    case 0:
        selectKind(VTP_ACC_STOCK);
        ShowViewButtons(true, true);
        break;
    case 1:
        selectKind(VTP_ACC_OVERSEAS);
        ShowViewButtons(false, false);
        break;
    default:
        m_comboAccount.SetCurSel(-1);
        // The style bit is read instead of IsWindowVisible, which would also answer no while the
        // dialog itself is hidden. The button so keeps the state it had.
        ShowViewButtons(true, m_btnColumns.GetSafeHwnd() && (m_btnColumns.GetStyle() & WS_VISIBLE) != 0);
        break;
    }
    // SetCurSel sends no selection message, so the new choice has to be taken over explicitly, in
    // each of the three modes.
    TakeSelection();
}

void CModeViewStockHolding::OnSelectionTaken() {
    if (!m_model)
        return;
    // The model follows the kind of the account (a service check may list
    // an account of the other kind first).
    if (m_bInitDone && m_selected) {
        const bool overseas = m_selected->type == VTP_ACC_OVERSEAS;
        // View 4 is the overseas model and the others are stock, so the two sides differ exactly
        // when account and model do not match. ReplaceModel sets the account on the new model
        // itself, hence the early return.
        if (overseas != (m_model->GetView() == 4)) {
            ReplaceModel(overseas ? 4 : 1);
            ShowViewButtons(!overseas, !overseas);
            m_model->ShowColumns(m_bFullColumns);
            return;
        }
    }
    m_model->SetAccount(m_selected);
}

void CModeViewStockHolding::ReplaceModel(int view) {
    // The old rows and columns go first, as the new model lays a different set. The new model
    // starts with no answer of its own, so the grid stays empty until Process runs.
    EmptyRows();
    if (m_grid && m_grid->GetSafeHwnd())
        m_grid->ResetContent();
    std::shared_ptr<CStockHoldingQueryBase> model;
    if (view == 4)
        model = std::make_shared<CStockHKHoldingQuery>(this);
    else if (view == 2)
        model = std::make_shared<CStockHoldingTT1Query>(this);
    else if (view == 3)
        model = std::make_shared<CStockHoldingTT9Query>(this);
    else
        model = std::make_shared<CStockHoldingTT3Query>(this);
    // The grid comes before InitHeader, which needs it, and the model is complete before it
    // becomes m_model. That assignment drops this dialog's hold on the old model, whose destructor
    // gives up its quotes.
    model->SetGrid(m_grid.get());
    model->InitHeader();
    model->InitPool();
    model->SetAccount(m_selected);
    m_model = std::move(model);
    // The view button names the stock view shown.
    if (view >= 1 && view <= 3 && m_btnView.GetSafeHwnd())
        m_btnView.SetWindowText(Load(view == 1 ? kStrDetailedView : view == 2 ? kStrOddLotView : kStrEmergingView));
}

void CModeViewStockHolding::OnAccountSelChange() {
    TakeSelection();
    if (m_selected) {
        const bool overseas = m_selected->type == VTP_ACC_OVERSEAS;
        // Runs even if the kind of account is unchanged, so choosing a stock account always
        // returns to the detailed view. It must come before AutoQuery, so that the query starts on
        // the new model.
        ReplaceModel(overseas ? 4 : 1);
        ShowViewButtons(!overseas, !overseas);
    }
    AutoQuery();
    m_model->ShowColumns(m_bFullColumns);
}

void CModeViewStockHolding::ChooseView(UINT command) {
    if (!m_grid || !m_grid->GetSafeHwnd())
        return;
    EmptyRows();
    if (command < 1 || command > 3)
        return;
    ReplaceModel(static_cast<int>(command));
    m_model->SetView(static_cast<int>(command));
    // The last answer is shown in the new view, without a new query.
    m_model->SetAuto(1);
    // Process reads the owner's current request again, which ReplaceModel left in place. If there
    // is no answer yet it returns FALSE and the new view stays empty.
    m_model->Process();
    m_model->ShowColumns(m_bFullColumns);
}

void CModeViewStockHolding::ToggleColumns() {
    if (!m_grid || !m_grid->GetSafeHwnd())
        return;
    // The flag belongs to the dialog and not to the model, so the choice survives ReplaceModel;
    // the callers apply it to the new model with ShowColumns.
    m_bFullColumns = !m_bFullColumns;
    m_model->ShowColumns(m_bFullColumns);
}

BOOL CModeViewStockHolding::OnOwnCommand(UINT id) {
    if (id == IDC_QUERY_VIEW) {
        ChooseView(m_btnView.TrackMenu(GetMainFrameOfWnd(this)));
        return TRUE;
    }
    if (id == IDC_QUERY_COLUMNS) {
        ToggleColumns();
        return TRUE;
    }
    return FALSE;
}

void CModeViewStockHolding::CheckService() { CQuickQueryFrame::CheckService(); }

BOOL CModeViewStockHolding::StartQuery() {
    m_model->SetAuto(m_nAuto);
    return m_model->Start();
}

void CModeViewStockHolding::ProcessAnswer() { m_model->Process(); }

LRESULT CModeViewStockHolding::OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) {
    // A null record or a row of another type makes the cast null, and the click is then ignored.
    // The column is needed as well, since its item index selects the link rule.
    auto* row = item && item->pRow ? dynamic_cast<CStockTradeRec*>(item->pRow->GetRecord()) : nullptr;
    if (!row || !row->GetOrder() || !item->pColumn)
        return 0;
    m_model->OnLink(item->pColumn->GetItemIndex(), *row->GetOrder());
    return 0;
}

// ---- the overseas dialog ------------------------------------------------------------------------------

CHKHoldingQueryBase::~CHKHoldingQueryBase() {
    RemoveList();
    if (m_pResult)
        m_pResult->Release();
}

void CHKHoldingQueryBase::RemoveList() {
    if (m_nList)
        m_pool.RemoveQuoteListWithData(m_nList);
    m_nList = 0;
}

void CHKHoldingQuery::InitPool() { m_pool.Init(CQuickQueryFrame::QuotePoolName()); }

BOOL CHKHoldingQuery::InitHeader() { return InitPlainHeader(m_pGrid, OverseasColumns()); }

BOOL CHKHoldingQuery::Start() {
    RemoveList();
    if (!m_pOwner)
        return FALSE;
    // Cleared before anything can fail, so that after an unsuccessful start Process finds no
    // request and does not show the previous answer as new.
    m_pOwner->SetCurrentRequest(nullptr);
    CDealMgr* mgr = DealMgr();
    const CString tsid = m_pOwner->ServiceId();
    ITSObject* object = mgr ? mgr->GetTSObject(tsid.IsEmpty() ? nullptr : tsid.GetString()) : nullptr;
    if (!object || !m_pAccount)
        return FALSE;
    const VTP_QUERY_INFO2 info{CQuickQueryFrame::TradeDate(tsid, CDealMgr::ConvertTT2TDateType(100)), m_nAuto};
    ITSRequest* request = nullptr;
    if (!VTPRequest_HKQueryHolding(object, &request, &info) || !request) {
        if (request)
            request->Release();
        return FALSE;
    }
    return m_pOwner->StartRequest(object, request);
}

BOOL CHKHoldingQuery::Process() {
    ITSRequest* request = m_pOwner ? m_pOwner->GetCurrentRequest() : nullptr;
    ITSResult* result = nullptr;
    if (!request || !request->GetResult(&result) || !result)
        return FALSE;
    // As in the stock model, the old result is released and cleared before the conversion, and
    // result itself is released on each exit from here on.
    if (m_pResult)
        m_pResult->Release();
    m_pResult = nullptr;
    if (!VTPResult_HKQueryHolding(result, &m_pResult) || !m_pResult) {
        result->Release();
        return FALSE;
    }
    if (m_nAuto == 0) {
        CDealMgr* mgr = DealMgr();
        if (CMgrVT2* vt = GetMgrVT2())
            vt->RequestAccountRefresh(mgr ? mgr->GetActServiceTSID() : CString(), VTP_ACC_OVERSEAS);
        m_pOwner->AnnounceRequery(CQuickQueryFrame::kMarketOverseas);
    }
    // Without an account the answer is still converted and, with m_nAuto at 0, announced, but no
    // rows are made and FALSE is returned.
    BOOL shown = FALSE;
    if (m_pAccount) {
        const CString tsid = m_pOwner->ServiceId();
        m_strSymbols.Empty();
        for (int i = 0, n = m_pResult->GetCount(); i < n; ++i) {
            const RAZRecord* record = m_pResult->GetRecord(i);
            if (!record)
                continue;
            std::shared_ptr<COrder> o = NewHolding(*m_pAccount, tsid);
            if (!o->ImportHKHoldingRec(record))
                continue;
            ResolveOverseas(*o);
            m_strSymbols += (o->StockID.IsEmpty() ? o->ID : o->StockID) + ",";
            AddRow(o);
        }
        // The list from an earlier answer is given up before its number is replaced.
        RemoveList();
        m_nList = Subscribe(m_pool, m_strSymbols);
        if (m_pGrid && m_pGrid->GetSafeHwnd()) {
            m_pGrid->Populate();
            m_pGrid->AdjustColWidth(TRUE, {-1, 10});
        }
        shown = TRUE;
    }
    result->Release();
    return shown;
}

BOOL CHKHoldingQuery::AddRow(const std::shared_ptr<COrder>& order) {
    // Changes the shared order in place, before the row is built from it, so both the cells and
    // the later link rule see the derived values.
    COrder& o = *order;
    o.HoldingValue[1] = o.HoldingValue[3];
    // Added up in 64 bits and only then stored in 32. For 1000 held, 500 in value 3, 300 in value
    // 4 and a CancelVol of 200 the result is 1000 + 500 - 300 - 200 = 1000, shown in column 3.
    const long long q3 = static_cast<long long>(o.HoldingValue[0]) + o.HoldingValue[3] - o.HoldingValue[4] - o.CancelVol;
    o.HoldingValue[2] = static_cast<std::int32_t>(q3);
    if (o.HoldingValue[0] <= 0 && o.HoldingValue[1] <= 0 && o.HoldingValue[2] <= 0)
        return FALSE;
    return m_pGrid && m_pGrid->AddRecord(new CModeViewHKStockHoldingRec(order)) != nullptr;
}

void CHKHoldingQuery::OnLink(int itemIndex, const COrder& rowOrder) {
    if (m_pOwner)
        m_pOwner->RouteToTradePane(LinkOrder(itemIndex, rowOrder, QuoteOf(m_pool, rowOrder)));
}

COrder CHKHoldingQuery::LinkOrder(int itemIndex, const COrder& rowOrder, CStockKey* key) {
    // Only column 7 carries a link, and it has no rule: that copy goes as
    // imported. The held, sold-today and sellable-today columns sell what
    // they show.
    COrder copy(rowOrder);
    // Counts from 1, so q(1) is HoldingValue[0], q(4) is HoldingValue[3] and q(5) is
    // HoldingValue[4]. Case 8 is thus the same sum AddRow stores in HoldingValue[2].
    const auto q = [&](int n) { return static_cast<std::int64_t>(copy.HoldingValue[n - 1]); };
    std::int64_t vol;
    switch (itemIndex) {
    case 2: vol = q(1); break;
    case 5: vol = q(4); break;
    case 8: vol = q(1) + q(4) - q(5) - copy.CancelVol; break;
    default: return copy;
    }
    copy.OT = 0;
    copy.BS = VT_BS_SELL;
    copy.Vol = vol;
    // The side is already set, as the fitted price depends on it. Without a quote the copy keeps
    // the row's price.
    if (key)
        SetFitPrice(copy, key);
    return copy;
}

CModeViewHKStockHolding::CModeViewHKStockHolding(CWnd* parent) : CQuickQueryFrame(kTemplate, parent) {
    m_model = std::make_shared<CHKHoldingQuery>(this);
}

CModeViewHKStockHolding::~CModeViewHKStockHolding() {
    // Destroyed here so that WM_DESTROY still reaches this class's WindowProc while the model
    // exists.
    if (GetSafeHwnd())
        DestroyWindow();
    m_model.reset();
}

CString CModeViewHKStockHolding::ServiceId() {
    // The main frame's trade service comes first and the base class's answer is used only when
    // that is empty. Start and Process both ask here, so query and rows are labelled alike.
    const CString tsid = GetMainFrameTradeTSID(this);
    return tsid.IsEmpty() ? CQuickQueryFrame::ServiceId() : tsid;
}

BOOL CModeViewHKStockHolding::InitOwnControls() {
    m_model->InitPool();
    if (!m_btnView.Create(Load(kStrView), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_OWNERDRAW,
                          CRect(0, 0, 60, 22), this, IDC_QUERY_VIEW))
        return FALSE;
    m_btnView.SetFont(GetFont());
    return TRUE;
}

BOOL CModeViewHKStockHolding::InitGrid() {
    m_model->SetOwner(this);
    m_model->SetGrid(m_grid.get());
    return m_model->InitHeader();
}

void CModeViewHKStockHolding::OnSelectionTaken() {
    if (m_model)
        m_model->SetAccount(m_selected);
}

void CModeViewHKStockHolding::OnAccountSelChange() {
    // The account has to reach the model before the query, because Start refuses to run without
    // one.
    TakeSelection();
    AutoQuery();
}

BOOL CModeViewHKStockHolding::StartQuery() {
    m_model->SetAuto(m_nAuto);
    return m_model->Start();
}

void CModeViewHKStockHolding::ProcessAnswer() { m_model->Process(); }

LRESULT CModeViewHKStockHolding::OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) {
    auto* row = item && item->pRow ? dynamic_cast<CStockTradeRec*>(item->pRow->GetRecord()) : nullptr;
    if (!row || !row->GetOrder() || !item->pColumn)
        return 0;
    m_model->OnLink(item->pColumn->GetItemIndex(), *row->GetOrder());
    return 0;
}

LRESULT CModeViewHKStockHolding::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The overseas dialog keeps its own colours: a changed scheme is not its concern.
    if (message == kMsgColours)
        return CXTResizeDialog::WindowProc(message, wParam, lParam);
    // The base class handles the message first: on WM_SIZE the columns are fitted after it has
    // dealt with the new size, and on WM_DESTROY the model loses the grid only after its handling
    // is done.
    const LRESULT r = CQuickQueryFrame::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE && m_grid && m_grid->GetSafeHwnd())
        m_grid->AdjustColWidth(TRUE, {-1, 10});
    if (message == WM_DESTROY && m_model)
        m_model->SetGrid(nullptr);
    return r;
}

LRESULT CModeViewStockHolding::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // After the grid is taken away, AddRow and ShowColumns return without touching it and Process
    // skips the repaint, so a late answer cannot reach a destroyed window.
    const LRESULT r = CQuickQueryFrame::WindowProc(message, wParam, lParam);
    // The grid's window is gone: the model lets it go.
    if (message == WM_DESTROY && m_model)
        m_model->SetGrid(nullptr);
    return r;
}
