// The open-interest query: positions of a futures and options account,
// merged by symbol, side, currency and open/close code, with the closing
// order of a row.
#include "trade/reports/oiquery.h"

#include "common/base/appwnd.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrow.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "quote/vdapi.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsobject.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>

IMPLEMENT_DYNAMIC(CModeViewFutOptOIRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CModeViewFutOptTFXQueryOI, CQuickQueryFrame)

namespace {

constexpr UINT kStrColumns = 50018;
constexpr int kQuoteKinds[] = {3, 4, 5, 6};

// The query types in menu order and their captions.
struct TypeItem {
    UINT caption;
    int type;
};
constexpr TypeItem kTypes[] = {{37293, 7}, {59595, 5}, {37370, 10}, {59596, 6}, {37292, 8}};

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

bool IsCombination(int tt) { return tt == VT_TT_OPTION_COMBO || tt == VT_TT_FUTURE_COMBO || tt == 300; }
bool IsSingle(int tt) { return tt >= VT_TT_FUTURE && tt <= 7; }
bool TwoLegMarket(int deal) { return deal == VT_DEAL_OPTION_COMBO || deal == VT_DEAL_FUTURE_COMBO; }

SorvikFieldReport Field(int item, UINT caption, int align) {
    return {RUNTIME_CLASS(CDatReportCol), item, caption, 60, -1, 1, align | DT_VCENTER, 0, 1, 1};
}

const std::vector<SorvikFieldReport>& Columns() {
    static const std::vector<SorvikFieldReport> columns = {Field(0, 59550, DT_LEFT), Field(1, 59551, DT_CENTER),
                                                           Field(2, 59553, DT_RIGHT), Field(3, 59554, DT_RIGHT),
                                                           Field(4, 59555, DT_RIGHT), Field(5, 59556, DT_RIGHT)};
    return columns;
}

CString Member(const RAZRecord* r, int n) { return n <= r->MemberCount() ? r->Member(n) : CString(); }
double Number(const CString& text) { return text.IsEmpty() ? 0.0 : std::strtod(text.GetString(), nullptr); }
int DecimalsOf(const CString& text) {
    const char* dot = std::strchr(text.GetString(), '.');
    return dot ? static_cast<int>(std::strlen(dot + 1)) : 0;
}

char Opposite(char bs) { return bs == VT_BS_BUY ? VT_BS_SELL : bs == VT_BS_SELL ? VT_BS_BUY : VT_BS_NONE; }

UINT SideText(char bs) { return bs == VT_BS_BUY ? 37143 : bs == VT_BS_SELL ? 37144 : 37142; }

// The side's text in the trade colour of the side: buy, sell, anything else.
CXTPReportRecordItem* SideItem(char bs) {
    auto* item = new CXTPReportRecordItemText(Load(SideText(bs)));
    item->SetTextColor(GetColor(bs == VT_BS_BUY ? VTC_BUY : bs == VT_BS_SELL ? VTC_SELL : VTC_PANEL_LABEL));
    return item;
}

CString FormatOf(int decimals) {
    CString f;
    f.Format("%%.%df", decimals < 0 ? 0 : decimals);
    return f;
}

CString Key(const COrder& o) { return o.StockID.IsEmpty() ? o.ID : o.StockID; }
CString Key2(const COrder& o) { return o.Leg2StockID.IsEmpty() ? o.Leg2ID : o.Leg2StockID; }

} // namespace

// ---- rows ---------------------------------------------------------------------------------------------

CModeViewFutOptOIRec::CModeViewFutOptOIRec(const std::shared_ptr<CFutOptPosition>& position, bool child)
    : m_position(position), m_bChild(child) {
    CFutOptPosition& p = *m_position;
    SetOrder(&p.order);
    if (!child) {
        AddItem(new CReportRecordItemProdID(p.order.FormatSymbolString(0)));
        AddItem(SideItem(p.order.BS));
        auto* qty = new CHyperlinkNumberItem(static_cast<double>(p.order.Vol));
        AddItem(qty);
        AddItem(new CXTPReportRecordItemNumber(p.priceValue, FormatOf(p.decimals)));
        AddItem(new CXTPReportRecordItemNumber(static_cast<double>(p.count)));
        AddItem(new CXTPReportRecordItemText(p.order.CurrencyName.IsEmpty() ? p.order.Currency : p.order.CurrencyName));
        SetBuySellMode(static_cast<DWORD>(p.order.BS));
    } else {
        AddItem(new CReportRecordItemProdID(COrderUtil::FormatSymbolString(p.order.Leg2ID, p.order.Leg2StockID, 0)));
        AddItem(SideItem(p.legSide));
        AddItem(new CReportRecordItemNumber(static_cast<double>(p.order.Vol2), 0));
        AddItem(new CXTPReportRecordItemNumber(p.priceValue2, FormatOf(p.decimals2)));
        AddItem(new CXTPReportRecordItemNumber(static_cast<double>(p.count2)));
        AddItem(new CXTPReportRecordItemText(p.order.CurrencyName.IsEmpty() ? p.order.Currency : p.order.CurrencyName));
    }
}

CModeViewFutOptOIRec::~CModeViewFutOptOIRec() { SetOrder(nullptr); }

void CModeViewFutOptOIRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                          XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    CStockTradeRec::GetItemMetrics(pDrawArgs, pMetrics);
    if (!pDrawArgs || !pMetrics || !pDrawArgs->pItem || !pDrawArgs->pControl)
        return;
    // The link in the cell's text colour (the grid's text colour when the
    // cell has none of its own).
    if (CXTPReportPaintManager* paint = pDrawArgs->pControl->GetPaintManager()) {
        if (pDrawArgs->pItem->GetHyperlinksCount() > 0)
            paint->m_clrHyperlink.SetCustomValue(pMetrics->clrForeground != XTP_REPORT_COLOR_DEFAULT
                                                     ? pMetrics->clrForeground
                                                     : static_cast<COLORREF>(paint->m_clrWindowText));
    }
}

DWORD CModeViewFutOptOIRec::BuySellMode() {
    const COrder& o = m_position->order;
    if (o.TT == VT_TT_OPTION_COMBO || o.TT == VT_TT_FUTURE_COMBO)
        return o.Leg2BS == VT_BS_BUY ? GetColor(VTC_RISE) : o.Leg2BS == VT_BS_SELL ? GetColor(VTC_FALL) : GetColor(VTC_PANEL_BK);
    return CStockTradeRec::BuySellMode();
}

// ---- the model ----------------------------------------------------------------------------------------

CFutOptOIQueryBase::~CFutOptOIQueryBase() {
    ReleasePool();
    if (m_pResult)
        m_pResult->Release();
}

void CFutOptOIQueryBase::ReleasePool() {
    CStockMgr2* mgr = StockMgr();
    for (const auto& p : m_positions) {
        if (!mgr)
            break;
        if (!Key(p->order).IsEmpty())
            mgr->DelPoolStockKey(Key(p->order));
        if (IsCombination(p->order.TT) && !Key2(p->order).IsEmpty())
            mgr->DelPoolStockKey(Key2(p->order));
    }
    m_positions.clear();
}

bool CFutOptOIQuery::TypeKeeps(int type, int tt) {
    return tt == type || type == 7 || (tt == VT_TT_OPTION_COMBO && type == VT_TT_OPTION) ||
           (tt == VT_TT_FUTURE_COMBO && type == VT_TT_FUTURE) || type == 300;
}

bool CFutOptOIQuery::SamePosition(const CFutOptPosition& a, const CFutOptPosition& b) {
    const COrder& x = a.order;
    const COrder& y = b.order;
    if (x.TT != y.TT || x.BS != y.BS || x.Currency != y.Currency || x.Offset != y.Offset)
        return false;
    if (IsSingle(x.TT))
        return x.ID == y.ID;
    if (x.TT == VT_TT_OPTION_COMBO || x.TT == VT_TT_FUTURE_COMBO)
        return x.ID == y.ID && x.Leg2BS == y.Leg2BS && x.Leg2ID == y.Leg2ID;
    return false;
}

void CFutOptOIQuery::Fold(CFutOptPosition& e, const CFutOptPosition& p) {
    COrder& eo = e.order;
    const COrder& po = p.order;
    eo.TradeTime = std::max(eo.TradeTime, po.TradeTime);
    eo.NotifyTime = eo.TradeTime;
    const double q = static_cast<double>(eo.Vol + po.Vol);
    if (q != 0)
        e.priceValue = (static_cast<double>(eo.Vol) * e.priceValue + static_cast<double>(po.Vol) * p.priceValue) / q;
    eo.Vol += po.Vol;
    e.count += p.count;
    e.amount += p.amount;
    e.extra += p.extra;
    if (TwoLegMarket(eo.DealType)) {
        const double q2 = static_cast<double>(eo.Vol2 + po.Vol2);
        if (q2 != 0)
            e.priceValue2 =
                (static_cast<double>(eo.Vol2) * e.priceValue2 + static_cast<double>(po.Vol2) * p.priceValue2) / q2;
        eo.Vol2 += po.Vol2;
        e.count2 += p.count2;
        e.amount2 += p.amount2;
        e.extra2 += p.extra2;
    }
}

std::vector<std::shared_ptr<CFutOptPosition>> CFutOptOIQuery::Merge(
    const std::vector<std::shared_ptr<CFutOptPosition>>& positions) {
    std::vector<std::shared_ptr<CFutOptPosition>> merged;
    for (const auto& p : positions) {
        auto it = std::find_if(merged.begin(), merged.end(), [&](const auto& e) { return SamePosition(*e, *p); });
        if (it != merged.end())
            Fold(**it, *p);
        else
            merged.push_back(std::make_shared<CFutOptPosition>(*p));
    }
    return merged;
}

void CFutOptOIQuery::ShowColumns(BOOL full) {
    CXTPReportColumns* columns = m_pGrid && m_pGrid->GetSafeHwnd() ? m_pGrid->GetColumns() : nullptr;
    if (!columns)
        return;
    for (int i = 0; i < columns->GetCount(); ++i)
        if (CXTPReportColumn* c = columns->GetAt(i))
            c->SetVisible(full || c->GetItemIndex() <= 3);
}

void CFutOptOIQuery::AddRow(const std::shared_ptr<CFutOptPosition>& position) {
    if (!m_pGrid || position->order.Vol < 1)
        return;
    auto* row = new CModeViewFutOptOIRec(position, false);
    if (position->order.TT == VT_TT_OPTION_COMBO || position->order.TT == VT_TT_FUTURE_COMBO) {
        position->legSide = position->order.Leg2BS;
        row->GetChilds()->Add(new CModeViewFutOptOIRec(position, true));
    }
    m_pGrid->AddRecord(row);
}

BOOL CFutOptOIQuery::Start() {
    ReleasePool();
    if (!m_pOwner)
        return FALSE;
    m_pOwner->SetCurrentRequest(nullptr);
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject() : nullptr;
    if (!object || !m_pAccount)
        return FALSE;
    const CString tsid = mgr->GetActServiceTSID();
    const VTP_TFX_QUERYOI_INFO info{CQuickQueryFrame::TradeDate(tsid, CDealMgr::ConvertTT2TDateType(m_nType)),
                                    COrderUtil::Transform(m_nType), m_nAuto, 0};
    ITSRequest* request = nullptr;
    const BOOL made = IsSingle(m_nType) ? VTPRequest_TFXQueryOI(object, &request, &info)
                                        : VTPRequest_TFXQueryOI2(object, &request, &info);
    if (!made || !request) {
        if (request)
            request->Release();
        return FALSE;
    }
    return m_pOwner->StartRequest(object, request);
}

BOOL CFutOptOIQuery::Process() {
    ITSRequest* request = m_pOwner ? m_pOwner->GetCurrentRequest() : nullptr;
    ITSResult* result = nullptr;
    if (!request || !request->GetResult(&result) || !result)
        return FALSE;
    if (m_pResult)
        m_pResult->Release();
    m_pResult = nullptr;
    const BOOL converted = IsSingle(m_nType) ? VTPResult_TFXQueryOI(result, &m_pResult, nullptr)
                                             : VTPResult_TFXQueryOI2(result, &m_pResult, nullptr);
    result->Release();
    if (!converted || !m_pResult)
        return FALSE;
    CDealMgr* mgr = DealMgr();
    const CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    if (m_nAuto == 0) {
        if (CMgrVT2* vt = GetMgrVT2())
            vt->RequestAccountRefresh(tsid, VTP_ACC_FUTOPT);
        m_pOwner->AnnounceRequery(CQuickQueryFrame::kMarketFutOpt);
    }
    if (!m_pAccount)
        return FALSE;
    // Every record of the answer as a position.
    m_positions.clear();
    std::vector<std::shared_ptr<CFutOptPosition>> all;
    using R = TSFutPositionRecord;
    for (int i = 0, n = m_pResult->GetCount(); i < n; ++i) {
        const RAZRecord* record = m_pResult->GetRecord(i);
        if (!record)
            continue;
        auto p = std::make_shared<CFutOptPosition>();
        COrder& o = p->order;
        o.Account = m_pAccount->tradeId;
        o.AccountText2 = m_pAccount->displayUid;
        o.AccountText = m_pAccount->tradeKey;
        o.TSID = tsid;
        if (!o.ImportFutOptQueryOIData(record))
            continue;
        const CString avg = Member(record, R::AvgPrice);
        const CString avg2 = Member(record, R::AvgPrice2);
        p->decimals = DecimalsOf(avg);
        p->decimals2 = DecimalsOf(avg2);
        p->priceValue = Number(avg) * static_cast<double>(o.Vol);
        p->priceValue2 = Number(avg2) * static_cast<double>(o.Vol2);
        const bool buy = o.BS == VT_BS_BUY;
        p->count = static_cast<std::int64_t>(Number(Member(record, buy ? R::BMQty : R::SMQty)));
        p->amount = Number(Member(record, R::Cost));
        p->amount2 = Number(Member(record, R::Cost2));
        p->extra = Number(Member(record, R::Gain));
        p->extra2 = Number(Member(record, R::Gain2));
        if (CTradeSvcConfig* config = GetTradeSvcConfig(o.TSID))
            config->ResolveCurrencyName(&o);
        all.push_back(p);
    }
    // The positions of the query type, and their symbols.
    CString symbols;
    for (const auto& p : all) {
        if (!TypeKeeps(m_nType, p->order.TT))
            continue;
        AddPosition(p);
        symbols += Key(p->order) + ",";
        if (p->order.TT == VT_TT_OPTION_COMBO || p->order.TT == VT_TT_FUTURE_COMBO)
            symbols += Key2(p->order) + ",";
    }
    if (!symbols.IsEmpty())
        symbols = CString(symbols.str().substr(0, symbols.str().size() - 1).c_str());
    // Merged into rows.
    for (const auto& e : Merge(m_positions))
        AddRow(e);
    // Their quotes in the trade library's pool, read in one batch of the
    // quote service. (Start gave back the pool entries of the last answer.)
    CStockMgr2* smgr = StockMgr();
    if (smgr && !symbols.IsEmpty()) {
        const int batch = VDAddQuote(symbols.GetString(), 1, 1);
        int start = 0;
        const std::string text = symbols.str();
        while (start < static_cast<int>(text.size())) {
            const size_t comma = text.find(',', static_cast<size_t>(start));
            const std::string id = text.substr(static_cast<size_t>(start), comma == std::string::npos ? std::string::npos
                                                                                                    : comma - start);
            if (!id.empty() && smgr->AddPoolStockKey(id.c_str(), 1))
                UpdateQuote(id.c_str());
            if (comma == std::string::npos)
                break;
            start = static_cast<int>(comma) + 1;
        }
        if (batch)
            VDRemoveQuote(batch, 1, 1);
    }
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        m_pGrid->Populate();
        m_pGrid->ExpandAll();
        m_pGrid->AdjustColWidth(TRUE, {-1, 10});
    }
    return TRUE;
}

BOOL CFutOptOIQuery::UpdateQuote(const char* symbol) {
    CStockMgr2* mgr = StockMgr();
    if (!mgr || !symbol || !*symbol || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return FALSE;
    CStockKey* key = mgr->GetPoolStockKey(symbol);
    if (!key)
        return FALSE;
    key->UpdateQuote();
    VTPrice now;
    if (!mgr->GetPriceNow(symbol, &now))
        return FALSE;
    BOOL changed = FALSE;
    auto apply = [&](COrder& o) {
        if (Key(o) == symbol && o.PriceNow != now) {
            o.PriceNow = now;
            changed = TRUE;
        }
        if (TwoLegMarket(o.DealType) && Key2(o) == symbol && o.Leg2Price != now) {
            o.Leg2Price = now;
            changed = TRUE;
        }
    };
    CXTPReportRecords* records = m_pGrid->GetRecords();
    for (int i = 0; records && i < records->GetCount(); ++i)
        if (auto* row = dynamic_cast<CModeViewFutOptOIRec*>(records->GetAt(i)))
            apply(row->GetPosition()->order);
    for (const auto& p : m_positions)
        apply(p->order);
    if (changed)
        m_pGrid->RedrawControl();
    return changed;
}

COrder CFutOptOIQuery::ClosingOrder(const CFutOptPosition& position, int itemIndex) {
    COrder copy = position.order;
    if (itemIndex != 2)
        return copy;
    CStockMgr2* mgr = StockMgr();
    CStockKey* key = mgr ? mgr->GetPoolStockKey(Key(copy)) : nullptr;
    if (IsSingle(copy.TT)) {
        copy.BS = Opposite(copy.BS);
        if (key)
            copy.Price = VTPrice::FromDouble(COrderUtil::GetFitPrice(key, copy.BS));
        copy.Offset = VT_OFFSET_CLOSE;
        return copy;
    }
    if (copy.TT != VT_TT_OPTION_COMBO && copy.TT != VT_TT_FUTURE_COMBO)
        return copy;
    if (!key)
        return copy;
    const char c = Opposite(copy.BS);
    const char e = Opposite(position.order.Leg2BS);
    copy.Leg1BS = c;
    copy.Leg2BS = e;
    copy.BS = e;
    CStockKey* key2 = mgr->GetPoolStockKey(Key2(copy));
    double price = 0;
    if (key2) {
        if (copy.DealType == VT_DEAL_OPTION_COMBO) {
            int d1 = 0, d2 = 0;
            long p1 = COrderUtil::GetFitPriceLong(key, c, &d1);
            long p2 = COrderUtil::GetFitPriceLong(key2, e, &d2);
            while (d1 < d2) {
                p1 *= 10;
                ++d1;
            }
            while (d2 < d1) {
                p2 *= 10;
                ++d2;
            }
            price = static_cast<double>(c == e ? p2 + p1 : p2 - p1) / std::pow(10.0, d1);
        } else {
            const double f1 = COrderUtil::GetFitPrice(key, c);
            const double f2 = COrderUtil::GetFitPrice(key2, e);
            price = f1 > 0 && f2 > 0 ? f2 - f1 : 0;
        }
    }
    copy.Price = VTPrice::FromDouble(price);
    copy.Offset = VT_OFFSET_CLOSE;
    return copy;
}

// ---- the dialog ---------------------------------------------------------------------------------------

CModeViewFutOptTFXQueryOI::CModeViewFutOptTFXQueryOI(CWnd* parent) : CQuickQueryFrame(kTemplate, parent) {
    m_model = std::make_shared<CFutOptOIQuery>(this);
}

CModeViewFutOptTFXQueryOI::~CModeViewFutOptTFXQueryOI() {
    if (GetSafeHwnd())
        DestroyWindow();
    m_model.reset();
}

BOOL CModeViewFutOptTFXQueryOI::InitOwnControls() {
    if (!m_btnType.Create(Load(37293), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_OWNERDRAW,
                          CRect(0, 0, 96, 22), this, IDC_QUERY_VIEW) ||
        !m_btnColumns.Create(Load(kStrColumns), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             CRect(0, 0, 72, 22), this, IDC_QUERY_COLUMNS))
        return FALSE;
    m_btnType.SetFont(GetFont());
    m_btnColumns.SetFont(GetFont());
    CMenu& menu = m_btnType.GetMenu();
    if (!menu.GetSafeHmenu())
        menu.CreatePopupMenu();
    while (menu.GetMenuItemCount() > 0)
        menu.RemoveMenu(0, MF_BYPOSITION);
    for (const TypeItem& t : kTypes)
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(t.type), Load(t.caption));
    m_model->SetType(7);
    return TRUE;
}

BOOL CModeViewFutOptTFXQueryOI::InitGrid() {
    m_model->SetGrid(m_grid.get());
    m_model->SetAccount(m_selected);
    auto* header = new CCustomReportHeader(m_grid.get(), m_grid->GetColumns(), 19);
    m_grid->SetReportHeader(header);
    if (!CCustomReportHeader::InitHeader(m_grid.get(), Columns().data(), static_cast<int>(Columns().size())))
        return FALSE;
    ApplyColours();
    m_model->ShowColumns(m_bFullColumns);
    return TRUE;
}

void CModeViewFutOptTFXQueryOI::OnSelectionTaken() {
    if (m_model)
        m_model->SetAccount(m_selected);
}

void CModeViewFutOptTFXQueryOI::OnAccountSelChange() {
    TakeSelection();
    AutoQuery();
    m_model->ShowColumns(m_bFullColumns);
}

void CModeViewFutOptTFXQueryOI::ChooseType(UINT type) {
    if (type == 0)
        return;
    EmptyRows();
    m_model->SetGrid(m_grid.get());
    m_model->SetType(static_cast<int>(type));
    for (const TypeItem& t : kTypes)
        if (t.type == static_cast<int>(type) && m_btnType.GetSafeHwnd())
            m_btnType.SetWindowText(Load(t.caption));
    m_nAuto = IsSingle(static_cast<int>(type)) ? 1 : 0;
    RunQuery();
}

void CModeViewFutOptTFXQueryOI::ToggleColumns() {
    if (!m_grid || !m_grid->GetSafeHwnd())
        return;
    m_bFullColumns = !m_bFullColumns;
    m_model->ShowColumns(m_bFullColumns);
    m_grid->Populate();
    m_grid->AdjustColWidth(TRUE, {-1, 10});
}

BOOL CModeViewFutOptTFXQueryOI::OnOwnCommand(UINT id) {
    if (id == IDC_QUERY_VIEW) {
        ChooseType(m_btnType.TrackMenu(GetMainFrameOfWnd(this)));
        return TRUE;
    }
    if (id == IDC_QUERY_COLUMNS) {
        ToggleColumns();
        return TRUE;
    }
    return FALSE;
}

BOOL CModeViewFutOptTFXQueryOI::StartQuery() {
    m_model->SetAuto(m_nAuto);
    return m_model->Start();
}

void CModeViewFutOptTFXQueryOI::ProcessAnswer() { m_model->Process(); }

LRESULT CModeViewFutOptTFXQueryOI::OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) {
    auto* row = item && item->pRow ? dynamic_cast<CModeViewFutOptOIRec*>(item->pRow->GetRecord()) : nullptr;
    if (!row || !item->pColumn)
        return 0;
    RouteToTradePane(CFutOptOIQuery::ClosingOrder(*row->GetPosition(), item->pColumn->GetItemIndex()));
    return 0;
}

LRESULT CModeViewFutOptTFXQueryOI::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    bool kind = false;
    for (int k : kQuoteKinds)
        kind = kind || static_cast<int>(wParam) == k;
    // The notification's record starts with the symbol id (at most 19 bytes).
    const char* record = reinterpret_cast<const char*>(lParam);
    if (!kind || !record)
        return 0;
    const std::string symbol(record, strnlen(record, 19));
    if (!symbol.empty())
        m_model->UpdateQuote(symbol.c_str());
    return 0;
}

void CModeViewFutOptTFXQueryOI::OnGridDestroying() {
    if (m_model)
        m_model->SetGrid(nullptr);
}

LRESULT CModeViewFutOptTFXQueryOI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = CQuickQueryFrame::WindowProc(message, wParam, lParam);
    // After the tool row and the grid were placed; a minimised or empty size
    // places nothing.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED && LOWORD(lParam) > 0 && HIWORD(lParam) > 0 && m_grid &&
        m_grid->GetSafeHwnd())
        m_grid->AdjustColWidth(TRUE, {-1, 10});
    return r;
}
