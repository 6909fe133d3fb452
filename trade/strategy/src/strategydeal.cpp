// The strategy order-entry view: legs, analysis panes, sending and history.
#include "trade/strategy/strategydeal.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "trade/strategy/strategyservices.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpframe.h"
#include "kit/xtppropexchange.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/optchain.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/strategypack.h"
#include "qvtradeview/datviewinterface.h"
#include "quote/vdapi.h"
#include "trade/quick/qtbucket.h"
#include "trade/strategy/strategyanalysis.h"
#include "trade/strategy/strategyhistory.h"
#include "trade/strategy/strategykchart.h"
#include "trade/views/tradeviewmsgs.h"
#include "trade/views/viewtrade.h"
#include "win32/afxwin.h"
#include "win32/menu.h"
#include "win32/msgbox.h"
#include "win32/ole.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

// Keeps a grid of option and futures legs, each a COrder held by its row, and sends the ticked
// ones as orders. Adding and deleting a leg keep three things in step: the grid, the quote pool
// and the analysis pane, which follows the ticks. Cell edits and toolbar commands change the order
// and its cell together and then tell the analysis. Quotes arrive by message and are spread to the
// legs by symbol. Sending works on copies and notes each client reference in m_pending, so that a
// later answer can find its row and remove it.
IMPLEMENT_DYNCREATE(CViewStrategyDeal, CViewStrategyTitleReport)

BEGIN_MESSAGE_MAP(CViewStrategyDeal, CViewStrategyTitleReport)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_NOTIFY(DAT_NM_ACTIONCLICK, kTitleReportGridId, OnRowAction)
    ON_NOTIFY(XTP_NM_REPORT_CHECKED, kTitleReportGridId, OnItemChecked)
    ON_NOTIFY(NM_CLICK, kTitleReportGridId, OnGridClick)
    ON_NOTIFY(NM_KEYDOWN, kTitleReportGridId, OnGridKeyDown)
    ON_NOTIFY(XTP_NM_REPORT_VALUECHANGED, kTitleReportGridId, OnValueChanged)
    ON_MESSAGE(WM_VT_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_VT_ORDER_RESULT, OnOrderResult)
    ON_MESSAGE(0x536, OnOrderResultList)
    ON_MESSAGE(WM_STRATEGYDEAL_DELETE_LEG, OnDeleteLegMsg)
END_MESSAGE_MAP()

namespace {

// Text loads these from the string table. Fail also passes the id back to its caller, so the
// number names the reason for a refusal.
enum : UINT {
    IDS_DEAL_STOPPED = 37021,
    IDS_DEAL_ROD = 37279,
    IDS_DEAL_FOK = 37282,
    IDS_DEAL_IOC = 37283,
    IDS_DEAL_TITLE = 37336,
    IDS_DEAL_NO_SIDE = 37453,
    IDS_DEAL_NONE_TICKED = 37462,
    IDS_DEAL_ASK_DELETE = 37463,
    IDS_DEAL_LIMIT_ALL = 37494,
    IDS_DEAL_MARKET_ALL = 37495,
    IDS_DEAL_LIMIT = 59340,
    IDS_DEAL_MARKET = 59344,
    // The view's own texts.
    IDS_DEAL_KIND_OPTION = 53200,
    IDS_DEAL_KIND_FUTURE = 53201,
    IDS_DEAL_BAD_VOLUME = 53202,
    IDS_DEAL_BAD_PRICE = 53203,
    IDS_DEAL_NO_ACCOUNT = 53204,
    IDS_DEAL_NO_PRICE = 53205,
    IDS_DEAL_NO_HISTORY = 53207,
};

// m_btn is indexed in this order: DoDataExchange attaches control i to m_btn[i], and EnableDeal
// reaches the send button as m_btn[7]. A button inserted before the send button would shift that
// index.
constexpr UINT kButtonIds[13] = {IDC_STRATEGYDEAL_PICK_OPTION, IDC_STRATEGYDEAL_PICK_FUTURE,
                                 IDC_STRATEGYDEAL_STRIKE_UP,   IDC_STRATEGYDEAL_STRIKE_DOWN,
                                 IDC_STRATEGYDEAL_MULTIPLY,    IDC_STRATEGYDEAL_CHECK_ALL,
                                 IDC_STRATEGYDEAL_DELETE,      IDC_STRATEGYDEAL_SEND,
                                 IDC_STRATEGYDEAL_QUERY_OI,    IDC_STRATEGYDEAL_LOAD,
                                 IDC_STRATEGYDEAL_STORE,       IDC_STRATEGYDEAL_PRICE_MENU,
                                 IDC_STRATEGYDEAL_TO_HISTORY};

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;

// BuildItems adds a row's cells in the same order as these columns, and the item getters look a
// cell up by its column id. Reordering one without the other makes the typed getters return null
// or the wrong cell.
const SorvikFieldReport kColumns[STRATEGYDEAL_COL_COUNT] = {
    {RUNTIME_CLASS(CDatRepColCheck), STRATEGYDEAL_COL_CHECK, 38120, 36, 0, 1, kLeft, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYDEAL_COL_ACTION, 38130, 38, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColBS), STRATEGYDEAL_COL_SIDE, 38122, 100, -1, 1, kLeft, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYDEAL_COL_SYMBOL, 38123, 180, -1, 1, kLeft, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYDEAL_COL_KIND, 38124, 64, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), STRATEGYDEAL_COL_PRICE_NOW, 38125, 64, -1, 1, kRight, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColVol), STRATEGYDEAL_COL_VOL, 38126, 110, 10, 1, kRight, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), STRATEGYDEAL_COL_PRICE, 38127, 204, 10, 1, kRight, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), STRATEGYDEAL_COL_OFFSET, 38128, 60, -1, 0, kLeft, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), STRATEGYDEAL_COL_COND, 38129, 60, -1, 1, kLeft, 1, 1, 0},
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The trade id of a quote id ("TXO17500L6" of "TXO17500L6.TF").
CString TradeIdOf(const CString& symbol) {
    char buffer[64] = {};
    // An empty result counts as a failure too. Then the part before the dot is used, and a symbol
    // with no dot, or one that starts with it, comes back whole.
    if (VDGetTradeID(symbol, buffer, sizeof buffer) && buffer[0])
        return buffer;
    const int dot = symbol.Find('.');
    return dot > 0 ? symbol.Left(dot) : symbol;
}

// The current price of a pooled symbol from its quote's integer units.
VTPrice PriceNowOf(const CString& symbol, CString* text = nullptr) {
    VTPrice price;
    // An empty symbol, or no pool, leaves the default price, which the callers treat as no price
    // yet.
    if (CStockMgr2* pool = StockMgr(); pool && !symbol.IsEmpty())
        pool->GetPriceNow(symbol, &price, text);
    return price;
}

// MakeGuidKey stands in when no GUID can be created, so a leg still gets a key. Order results and
// delete requests find their row by it.
CString NewUniqueKey() {
    GUID guid{};
    if (FAILED(CoCreateGuid(&guid)))
        return MakeGuidKey();
    return FormatGuidText(guid);
}

// The wait cursor while legs are loaded or deleted in bulk.
class WaitCursor {
public:
    // Begin and end are tied to the object's life, so an early return cannot leave the wait cursor
    // on. Copying is barred because a second destructor would end it twice.
    explicit WaitCursor(CCmdTarget* target) : m_target(target) { m_target->BeginWaitCursor(); }
    ~WaitCursor() { m_target->EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CCmdTarget* m_target;
};

// The local date as one number, year * 10000 + month * 100 + day. tm_year counts from 1900 and
// tm_mon from 0, hence the two corrections; the last day of December ends in 1231.
int TodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The option chain of the index options, loaded on first use.
void EnsureChains() {
    // Either list being empty triggers the load, so calls after a successful one cost only two
    // count checks, and a load that brought nothing is tried again next time.
    if (CStockMgr2::arrOption.GetCount() == 0 || CStockMgr2::arrFutures.GetCount() == 0)
        if (CStockMgr2* pool = StockMgr())
            pool->LoadChains("TSE.TW");
}

// A leg's symbol held in the quote pool: its stored data (kind 2) and its
// ticks (21) are asked for, as every quoted leg of the strategy views is.
void LoadLegKey(CStockMgr2* pool, const CString& symbol) {
    // The symbol must already be in the pool; without its key nothing is asked for.
    if (CStockKey* key = pool ? pool->GetPoolStockKey(symbol) : nullptr) {
        key->UpdateDBData(2, "");
        key->AddTickID(21);
    }
}

bool IsIndexFuturesProduct(const CString& product) {
    // The exchange's product codes of the index futures and the mini index futures.
    return product.CompareNoCase("TXF") == 0 || product.CompareNoCase("MXF") == 0 ||
           product.CompareNoCase("FITX") == 0 || product.CompareNoCase("FIMTX") == 0;
}

} // namespace

// ---- the leg row ---------------------------------------------------------------------

CStrategyDealRec::CStrategyDealRec(CActionArgs* pActions, COrder* pOrder)
    : CStockTradeRec(TRUE, pActions, pOrder, nullptr) {
    // The price list of the row: option ticks (prices with one decimal) or
    // whole futures points.
    const bool option = pOrder && pOrder->DealType == VT_DEAL_OPTION;
    SetPriceTable(option ? 2 : 1, option ? 1 : 0);
}

// Makes the row's cells from its COrder. Whatever a cell held and the order did not is lost, so
// edits must reach the order first. The check cell comes from the record's own flag, which
// CheckLeg and OnItemChecked keep equal to the cell.
void CStrategyDealRec::BuildItems(int nDecimals, const CString& name) {
    // The row's action list goes to its button cell the first time; cells
    // built again (another contract, a kept order's values) get the same
    // delete button anew, so the leg keeps its button.
    CActionArgs* actions = TakeActions();
    if (!actions) {
        actions = new CActionArgs;
        actions->Add(DAT_ACTION_DELETE, DAT_IMAGE_DELETE);
    }
    RemoveAll();
    // The row must have its order at this point; it is used without a test.
    const COrder& o = *GetOrder();
    AddItem(new CDatRecItemCheck(IsChecked(), ""));
    AddItem(new CDatRecItemButton(actions));
    // The step through unsigned char keeps a char code from being sign-extended when it is widened
    // to DWORD_PTR. The same form is used where the order type cell is set later.
    AddItem(new CDatRecItemCombo(static_cast<DWORD_PTR>(static_cast<unsigned char>(o.BS))));
    // The symbol with the button that picks another contract for the leg.
    AddItem(new CDatRecItemSymbolSearch(kStrategyDealPickAction, o.FormatSymbolString(0), name));
    AddItem(new CXTPReportRecordItemText(Text(o.DealType == VT_DEAL_OPTION ? IDS_DEAL_KIND_OPTION : IDS_DEAL_KIND_FUTURE)));
    // A missing price is stored as NaN, which the cell shows as a blank instead of a misleading 0.
    auto* now = new CReportRecordItemNumber(o.PriceNow.IsZero() ? std::nan("") : o.PriceNow.ToDouble(), nDecimals);
    now->SetInvalidValueShowSpace(TRUE);
    AddItem(now);
    AddItem(new CDatRecItemComboSpin(static_cast<double>(o.Vol), 0));
    // A market leg shows the value 0 with the market kind, whatever Price the order holds.
    AddItem(new CDatRecItemComboSpinButton(o.PT == VT_PT_MARKET ? 0 : o.Price.ToDouble(),
                                           o.PT == VT_PT_MARKET ? VT_PT_MARKET : 0, TRUE, nDecimals));
    AddItem(new CDatRecItemCombo(static_cast<DWORD_PTR>(o.Offset)));
    AddItem(new CDatRecItemCombo(static_cast<DWORD_PTR>(static_cast<unsigned char>(o.Cond))));
}

// This getter and the ones below return null when the cell is absent or of another class.
CDatRecItemCheck* CStrategyDealRec::CheckItem() const {
    return dynamic_cast<CDatRecItemCheck*>(GetItem(STRATEGYDEAL_COL_CHECK));
}
CDatRecItemCombo* CStrategyDealRec::SideItem() const {
    return dynamic_cast<CDatRecItemCombo*>(GetItem(STRATEGYDEAL_COL_SIDE));
}
CXTPReportRecordItemNumber* CStrategyDealRec::PriceNowItem() const {
    return dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(STRATEGYDEAL_COL_PRICE_NOW));
}
CDatRecItemComboSpin* CStrategyDealRec::VolItem() const {
    return dynamic_cast<CDatRecItemComboSpin*>(GetItem(STRATEGYDEAL_COL_VOL));
}
CDatRecItemComboSpinButton* CStrategyDealRec::PriceItem() const {
    return dynamic_cast<CDatRecItemComboSpinButton*>(GetItem(STRATEGYDEAL_COL_PRICE));
}
CDatRecItemCombo* CStrategyDealRec::OffsetItem() const {
    return dynamic_cast<CDatRecItemCombo*>(GetItem(STRATEGYDEAL_COL_OFFSET));
}
CDatRecItemCombo* CStrategyDealRec::CondItem() const {
    return dynamic_cast<CDatRecItemCombo*>(GetItem(STRATEGYDEAL_COL_COND));
}

// ---- the view: creation and layout -----------------------------------------------------

CViewStrategyDeal::CViewStrategyDeal() : CViewStrategyTitleReport(kStrategyDealTemplate) {
    m_nReleaseQuoteKeys = 1;
}

CViewStrategyDeal::~CViewStrategyDeal() = default;

// Can be called again: a control that is already attached is passed over, and so is one that the
// template does not have.
void CViewStrategyDeal::DoDataExchange(CDataExchange* pDX) {
    CViewStrategyTitleReport::DoDataExchange(pDX);
    for (int i = 0; i < kButtonCount; ++i)
        if (!m_btn[i].m_hWnd && GetDlgItem(kButtonIds[i]))
            DDX_Control(pDX, kButtonIds[i], m_btn[i]);
    if (!m_btnKeep.m_hWnd && GetDlgItem(IDC_STRATEGYDEAL_KEEP))
        DDX_Control(pDX, IDC_STRATEGYDEAL_KEEP, m_btnKeep);
    if (!m_btnSave.m_hWnd && GetDlgItem(IDC_STRATEGYDEAL_SAVE))
        DDX_Control(pDX, IDC_STRATEGYDEAL_SAVE, m_btnSave);
    if (!m_cbAccount.m_hWnd && GetDlgItem(kTradeViewAccountId))
        DDX_Control(pDX, kTradeViewAccountId, m_cbAccount);
}

int CViewStrategyDeal::OnCreate(LPCREATESTRUCT lpcs) {
    ModifyStyle(0, WS_CLIPCHILDREN);
    // Returning -1 from WM_CREATE makes Windows destroy the window again; a grid without its
    // columns ends the same way below.
    if (CViewStrategyTitleReport::OnCreate(lpcs) == -1)
        return -1;
    for (CXTButton& button : m_btn)
        button.SetXButtonStyle(kButtonStyle, FALSE);
    if (!CCustomReportHeader::InitHeader(m_pReport, kColumns, STRATEGYDEAL_COL_COUNT))
        return -1;
    // The side, volume, price, offset and order type of a leg are edited in
    // their cells: a click on the focused cell opens its list or edit box.
    m_pReport->AllowEdit(TRUE);
    m_pReport->EditOnClick(TRUE);
    CXTPReportColumns* columns = m_pReport->GetColumns();
    // The report pictures have none for the check column's header (picture 0
    // is empty): drawn, it only pushed the caption out of the narrow column.
    if (CXTPReportColumn* check = columns->Find(STRATEGYDEAL_COL_CHECK))
        check->SetIconID(XTP_REPORT_NOICON);
    // The volume and price lists also take a typed value (a volume in digits
    // only); the price list steps by each leg's own tick table.
    if (auto* vol = dynamic_cast<CDatReportCol*>(columns->Find(STRATEGYDEAL_COL_VOL))) {
        vol->SetPicker(new CDatVolPicker(m_pReport, 4, 1), TRUE);
        vol->GetEditOptions()->m_bDigitsOnly = TRUE;
        vol->GetEditOptions()->m_bTypeInList = TRUE;
    }
    if (auto* price = dynamic_cast<CDatReportCol*>(columns->Find(STRATEGYDEAL_COL_PRICE))) {
        price->SetPicker(new CDatPricePicker2(m_pReport, 4), TRUE);
        price->GetEditOptions()->m_bTypeInList = TRUE;
    }
    if (auto* offset = dynamic_cast<CDatReportCol*>(columns->Find(STRATEGYDEAL_COL_OFFSET))) {
        offset->ClearChoices();
        // The choice data is the value itself, which OnValueChanged writes straight into
        // order->Offset.
        for (int value : {VT_OFFSET_OPEN, VT_OFFSET_CLOSE, VT_OFFSET_AUTO})
            offset->AddChoice(CTradeFormatUtil::FormatFutOptTypeString(value), static_cast<DWORD_PTR>(value));
    }
    // The list starts with the limit choices, since AddLeg makes each new leg a limit order.
    FillOrderTypeChoices(VT_PT_LIMIT);
    // Quote messages reach this window through the stock manager's list. OnDestroy takes the
    // window off again, so that nothing is sent to a dead handle.
    if (CStockMgr2* relay = StockMgr())
        relay->AddNotifyWnd(m_hWnd);
    return 0;
}

// Makes the panes and the first layout once the controls exist. With an empty client area it does
// nothing, not even the base call. The panes are made by the first full run only; a later one just
// sets the boxes, lays out and refreshes.
void CViewStrategyDeal::OnInitialUpdate() {
    CRect client;
    GetClientRect(&client);
    ExcludeFooter(client);
    if (client.IsRectEmpty())
        return;
    // The placeholder's top marks where the grid starts. It is kept in m_nGridTop, because
    // LayoutPanes needs it again at each size change.
    if (CWnd* place = GetDlgItem(kTitleReportPlaceholderId)) {
        CRect at;
        place->GetWindowRect(&at);
        ScreenToClient(&at);
        m_nGridTop = at.top;
    }
    CViewStrategyTitleReport::OnInitialUpdate();
    CreateStrategyButtons();
    // The history box is not offered: every sent strategy is kept. The
    // button beside the keep box keeps the ticked legs without sending them.
    if (m_btnSave.m_hWnd) {
        // Hidden but ticked: SendCheckedOrders still reads this box to decide whether the legs go
        // into the history.
        m_btnSave.ShowWindow(SW_HIDE);
        m_btnSave.SetCheck(BST_CHECKED);
    }
    if (m_btnKeep.m_hWnd)
        m_btnKeep.SetCheck(m_bKeepValue ? BST_CHECKED : BST_UNCHECKED);
    if (!m_pStat) {
        m_pStat = std::make_unique<CStrategyStatDlg>(this);
        m_pAnalysis = std::make_unique<CStrategyAnalysisDlg>(this);
        m_pStat->Create(this, CRect(0, 0, 0, 0));
        m_pAnalysis->Create(this, CRect(0, 0, 0, 0));
        // The two panes hold pointers to each other, so OnDestroy has to cut both links before
        // either pane is destroyed.
        m_pAnalysis->SetStatDlg(m_pStat.get());
        m_pStat->SetAnalysisWnd(m_pAnalysis.get());
        // The K chart follows the index's quotes on its own (it registers
        // with the trade library's stock manager while it has a window); a
        // chart that cannot be made leaves its place to the statistics pane.
        m_pKChart = std::make_unique<CStrategyKChart>();
        if (!m_pKChart->Create(this, CRect(0, 0, 0, 0), CStrategyKChart::kChildId))
            m_pKChart.reset();
        // Legs from the settings may already be in the grid. AnalysisAdd passed them by while the
        // pane had no window, so the ticked ones are added here.
        for (int i = 0; i < GetLegCount(); ++i)
            if (CStrategyDealRec* row = GetLeg(i); row && IsRowChecked(row))
                m_pAnalysis->AddLeg(row->GetOrder());
    }
    LayoutPanes();
    RefreshGrid();
}

// The grid from the placeholder's top down to the panes; below it, three
// fifths of the client height above the footer: the analysis pane on the right
// (half the width), on the left the statistics pane at its own height with the
// K chart below it.
void CViewStrategyDeal::LayoutPanes() {
    CRect client;
    GetClientRect(&client);
    ExcludeFooter(client);
    if (client.IsRectEmpty() || !m_pReport || !m_pReport->m_hWnd)
        return;
    // A client area 500 high gives panes of 300, so the grid ends 300 pixels above the footer.
    // Before the panes exist their height is 0 and the grid reaches down to the footer.
    const int paneHeight = m_pAnalysis ? client.Height() * 3 / 5 : 0;
    const int paneTop = client.bottom - paneHeight;
    // In a low window the panes would start above the placeholder's top. The grid is then pulled
    // up to them and gets the height 0 instead of a negative one.
    const int gridTop = std::min(m_nGridTop, paneTop);
    m_pReport->SetWindowPos(nullptr, client.left, gridTop, client.Width(), std::max(0, paneTop - gridTop),
                            SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_pAnalysis || !m_pAnalysis->m_hWnd || !m_pStat || !m_pStat->m_hWnd)
        return;
    // The left side takes width - half, so an odd width leaves no gap: 801 splits into 401 on the
    // left and 400 on the right.
    const int half = client.Width() / 2;
    const bool chart = m_pKChart && m_pKChart->m_hWnd;
    // Without the chart the statistics pane fills the whole left side. With it, the pane keeps to
    // its own height, cut to what there is, and the chart gets the rest, which may be nothing.
    const int statHeight = chart ? std::min(paneHeight, StatPaneHeight()) : paneHeight;
    m_pStat->SetWindowPos(nullptr, client.left, paneTop, client.Width() - half, statHeight,
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (chart)
        m_pKChart->SetWindowPos(nullptr, client.left, paneTop + statHeight, client.Width() - half,
                                paneHeight - statHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_pAnalysis->SetWindowPos(nullptr, client.right - half, paneTop, half, paneHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The statistics pane's own height: its ten rows and the step line, in the
// font it draws with.
int CViewStrategyDeal::StatPaneHeight() const {
    CClientDC dc(m_pStat.get());
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // A negative height asks for the character height and not the cell height, so the row height
    // is measured from the text below instead of being taken from this number.
    lf.lfHeight = -12;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    const int rowHeight = dc.GetTextExtent("99999").cy + 4;
    dc.SelectObject(old);
    // With ten rows and a text height of 15, a row is 19 high and the pane (10 + 1) * 19 + 8 =
    // 217.
    return (CStrategyStatDlg::kRows + 1) * rowHeight + 8;
}

void CViewStrategyDeal::OnSize(UINT nType, int cx, int cy) {
    CViewStrategyTitleReport::OnSize(nType, cx, cy);
    // A size of zero, and sizes that come before the first update, are ignored; OnInitialUpdate
    // makes the first layout itself.
    if (cx > 0 && cy > 0 && m_bInitialUpdated)
        LayoutPanes();
}

// The order matters: first no more quote messages, then the links between the panes, then the
// legs, then the pane windows and last the objects that wrap them. Clearing the legs with the
// links still in place would let one pane call the other during the teardown.
void CViewStrategyDeal::OnDestroy() {
    if (CStockMgr2* relay = StockMgr())
        relay->RemoveNotifyWnd(m_hWnd);
    if (m_pAnalysis)
        m_pAnalysis->SetStatDlg(nullptr);
    if (m_pStat)
        m_pStat->SetAnalysisWnd(nullptr);
    // The legs leave the analysis before its pane goes.
    ClearLegs();
    if (m_pAnalysis && m_pAnalysis->m_hWnd)
        m_pAnalysis->DestroyWindow();
    if (m_pStat && m_pStat->m_hWnd)
        m_pStat->DestroyWindow();
    if (m_pKChart && m_pKChart->m_hWnd)
        m_pKChart->DestroyWindow();   // leaves the stock manager's list
    m_pAnalysis.reset();
    m_pStat.reset();
    m_pKChart.reset();
    CViewStrategyTitleReport::OnDestroy();
}

void CViewStrategyDeal::SetViewData(DWORD dwViewData) {
    CViewStrategyTitleReport::SetViewData(dwViewData);
    m_strCaption = Text(IDS_DEAL_TITLE);
}

void CViewStrategyDeal::DoPropExchange(CXTPPropExchange* pPX) {
    CViewStrategyTitleReport::DoPropExchange(pPX);
    if (!pPX)
        return;
    CXTPPropExchangeSection section(pPX, "UserUI");
    if (!section.operator->())
        return;
    // Starts from the current setting, so that saving writes it; on loading the same variable
    // receives the stored value.
    DWORD keep = IsKeepLegs() ? 1 : 0;
    // Settings without the switch leave it off.
    if (!PX_DWord(section.operator->(), "KeepOrder", keep) && pPX->IsLoading())
        keep = 0;
    if (pPX->IsLoading())
        SetKeepLegs(keep != 0);
    // The strategy buttons are made here as well as in OnInitialUpdate, which covers settings
    // loaded before and after the first update.
    if (pPX->IsLoading()) {
        ReadStrategyButtons(pPX);
        CreateStrategyButtons();
    }
    // The legs themselves, while the grid exists.
    if (m_pReport && m_pReport->m_hWnd && ExchangeOrders(pPX) > 0 && pPX->IsLoading())
        ShowMessageStr(this, Text(IDS_STRATEGYDEAL_FILE_SKIPPED), MB_ICONWARNING);
}

// Null for an id that is not in kButtonIds.
CXTButton* CViewStrategyDeal::GetCommandButton(UINT nId) {
    for (int i = 0; i < kButtonCount; ++i)
        if (kButtonIds[i] == nId)
            return &m_btn[i];
    return nullptr;
}

// The check box decides once it exists. Before that m_bKeepValue holds what the settings gave, and
// OnInitialUpdate copies it into the box.
BOOL CViewStrategyDeal::IsKeepLegs() const {
    if (m_btnKeep.m_hWnd)
        return m_btnKeep.GetCheck() == BST_CHECKED;
    return m_bKeepValue;
}

// Both places are set, so the value holds whether or not the box exists yet.
void CViewStrategyDeal::SetKeepLegs(BOOL bKeep) {
    m_bKeepValue = bKeep;
    if (m_btnKeep.m_hWnd)
        m_btnKeep.SetCheck(bKeep ? BST_CHECKED : BST_UNCHECKED);
}

// ---- accounts ------------------------------------------------------------------------

BOOL CViewStrategyDeal::AcceptAccount(const AccInfo* pAccount) {
    return pAccount && (pAccount->kind == 0 || pAccount->kind == 2);
}

// The chosen account is kept in a static of CDealMgr, so it outlives this view and EnableDeal can
// choose it again.
BOOL CViewStrategyDeal::OnAccountSelected(int nIndex, BOOL bRefresh) {
    const BOOL ok = CViewStrategyTitleReport::OnAccountSelected(nIndex, bRefresh);
    if (const AccInfo* account = GetSelectedAccount())
        CDealMgr::strAccLastTradeIDFutOpt = account->account;
    return ok;
}

void CViewStrategyDeal::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    // Copied before the base call, because a selection made during that call would go through
    // OnAccountSelected and overwrite the static.
    const CString last = CDealMgr::strAccLastTradeIDFutOpt;
    CViewStrategyTitleReport::EnableDeal(lpszTSID, bEnable);
    // The order files follow the trading connection.
    for (UINT id : {IDC_STRATEGYDEAL_LOAD, IDC_STRATEGYDEAL_STORE})
        if (CWnd* b = GetDlgItem(id))
            b->EnableWindow(bEnable);
    // Trading switched off also empties the grid, with the pool keys and analysis entries of its
    // legs. m_btn[7] is the send button, by its place in kButtonIds; switched on, it also needs at
    // least one account.
    if (!bEnable) {
        ClearLegs();
        RefreshGrid();
        if (m_btn[7].m_hWnd)
            m_btn[7].EnableWindow(FALSE);
        return;
    }
    const BOOL any = m_cbAccount.m_hWnd && m_cbAccount.GetCount() > 0;
    if (m_btn[7].m_hWnd)
        m_btn[7].EnableWindow(any);
    if (any && !last.IsEmpty())
        SelectAccountByTradeID(last, FALSE);
}

// ---- legs ----------------------------------------------------------------------------

int CViewStrategyDeal::GetLegCount() const {
    CXTPReportRecords* records = m_pReport ? m_pReport->GetRecords() : nullptr;
    return records ? records->GetCount() : 0;
}

// Null for an index out of range or a record of another class, so the loops over the legs test
// each row before using it.
CStrategyDealRec* CViewStrategyDeal::GetLeg(int nIndex) const {
    CXTPReportRecords* records = m_pReport ? m_pReport->GetRecords() : nullptr;
    return records && nIndex >= 0 && nIndex < records->GetCount()
               ? dynamic_cast<CStrategyDealRec*>(records->GetAt(nIndex))
               : nullptr;
}

// Reads the cell and not the record's flag: after a click in the grid the cell changes first, and
// OnItemChecked brings the flag up to it.
BOOL CViewStrategyDeal::IsRowChecked(const CStrategyDealRec* pRow) const {
    const CDatRecItemCheck* check = pRow ? pRow->CheckItem() : nullptr;
    return check ? check->IsChecked() : FALSE;
}

// Counts how often the base can be divided by ten: 100 gives 2 decimals, while 1, 0 or a missing
// pool gives none.
int CViewStrategyDeal::SymbolDecimals(const CString& symbol) const {
    CStockMgr2* pool = StockMgr();
    int base = pool ? pool->GetDecimalBase(symbol) : 0;
    int decimals = 0;
    while (base >= 10) {
        base /= 10;
        ++decimals;
    }
    return decimals;
}

// Populate builds the visible rows from the records again, so it is needed after legs are added or
// removed. Where only a cell has changed, RedrawControl alone is used.
void CViewStrategyDeal::RefreshGrid() {
    if (!m_pReport || !m_pReport->m_hWnd)
        return;
    m_pReport->Populate();
    m_pReport->RedrawControl();
}

// Accepts options whose chain has the product TXO, and futures whose chain has one of the index
// futures products. A futures symbol with no chain of its own is looked up among the aliases.
// pInfo is filled as soon as the symbol is known, even when the answer is then FALSE.
BOOL CViewStrategyDeal::IsStrategySymbol(const CString& symbol, SymbolInfo* pInfo) {
    SymbolInfo info{};
    if (symbol.IsEmpty() || !VDGetTradeSymbolInfo2(symbol, &info))
        return FALSE;
    if (pInfo)
        *pInfo = info;
    if (info.value != 9 && info.value != 6)
        return FALSE;
    // The lookups below find nothing while the chains are empty, and a valid symbol would be
    // refused.
    EnsureChains();
    if (info.value == 9) {
        CStrikeMonth* chain = CStockMgr2::arrOption.GetStrikeMonth(symbol);
        return chain && chain->product.CompareNoCase("TXO") == 0;
    }
    if (CStrikeMonth* chain = CStockMgr2::arrFutures.GetStrikeMonth(symbol))
        return IsIndexFuturesProduct(chain->product);
    // A continuous month stands for the chain it is an alias of.
    for (int i = 0; i < CStockMgr2::arrFutures.GetCount(); ++i) {
        CStrikeMonth* chain = CStockMgr2::arrFutures.GetAt(i);
        // A missing chain gives an empty list, so the inner loop just does not run for it.
        for (const CString& alias : chain ? chain->aliases : std::vector<CString>{})
            if (alias.CompareNoCase(symbol) == 0)
                return IsIndexFuturesProduct(chain->product);
    }
    return FALSE;
}

// Makes one leg: an order with its defaults, a quote pool key, a grid row and an entry in the
// analysis. After TRUE the order stays with the row until DeleteLeg frees it. The symbol's product
// is not tested here; AddStrategyPacks and AddOrders do that with IsStrategySymbol before they
// call.
BOOL CViewStrategyDeal::AddLeg(const CString& symbol, const CString& name, char side, BOOL bOption,
                               std::int64_t volume, const CString& groupKey) {
    CStockMgr2* pool = StockMgr();
    if (symbol.IsEmpty() || !pool || !m_pReport)
        return FALSE;
    // Held by a unique_ptr until the row takes it, so the early returns below free it.
    auto order = std::make_unique<COrder>();
    order->OrderFlags |= VT_FLAG_STRATEGY;
    order->DealType = bOption ? VT_DEAL_OPTION : VT_DEAL_FUTURE;
    order->TT = bOption ? VT_TT_OPTION : VT_TT_FUTURE;
    order->StockID = symbol;
    order->ID = TradeIdOf(symbol);
    // An unknown side becomes VT_BS_NONE, which SendCheckedOrders refuses, so the customer has to
    // choose one before sending.
    order->BS = side == VT_BS_BUY || side == VT_BS_SELL ? side : static_cast<char>(VT_BS_NONE);
    // A volume of 0 or less becomes 1, and a large one is cut to kStrategyLegMaxVolume, the same
    // limit that sending checks.
    order->Vol = volume > 0 ? std::min<std::int64_t>(volume, kStrategyLegMaxVolume) : 1;
    // The broker decides opening or closing unless the customer chooses.
    order->Offset = VT_OFFSET_AUTO;
    order->Cond = VT_COND_ROD;
    order->PT = VT_PT_LIMIT;
    // The leg takes its own pool key, which DeleteLeg gives back. It has to be there before
    // LoadLegKey and the price lookup below, as both work on the pooled symbol.
    if (!pool->AddPoolStockKey(symbol, 0) || !pool->GetPoolStockKey(symbol))
        return FALSE;
    LoadLegKey(pool, symbol);
    CString priceText;
    const VTPrice now = PriceNowOf(symbol, &priceText);
    order->Price = now;
    order->PriceNow = now;
    auto* actions = new CActionArgs;
    actions->Add(DAT_ACTION_DELETE, DAT_IMAGE_DELETE);
    COrder* raw = order.release();
    auto* row = new CStrategyDealRec(actions, raw);
    row->m_strUniqueKey = NewUniqueKey();
    row->m_strGroupKey = groupKey;
    // With no quote yet the leg counts as having no price, and UpdateLegQuotes fills it in from
    // the first one that is not zero.
    row->m_bPriceValid = !now.IsZero();
    CString shown = name;
    // An empty name is replaced by the one the pooled quote has.
    if (CStockKey* key = pool->GetPoolStockKey(symbol); key && shown.IsEmpty())
        shown = key->GetName();
    // The cells come after the order is complete, since BuildItems reads their values from it.
    row->BuildItems(SymbolDecimals(symbol), shown);
    if (!now.IsZero())
        row->SetValidCurPrice(now.ToDouble());
    // The order points back to its row. SendCheckedOrders uses this to focus the row at fault and
    // to note whose answer it is waiting for.
    raw->Row = row;
    if (!m_pReport->AddRecord2(row, 1, -1)) {
        delete raw;
        pool->DelPoolStockKey(symbol);
        return FALSE;
    }
    AnalysisAdd(row);
    return TRUE;
}

void CViewStrategyDeal::AnalysisAdd(CStrategyDealRec* pRow) {
    if (m_pAnalysis && m_pAnalysis->m_hWnd && pRow && pRow->GetOrder())
        m_pAnalysis->AddLeg(pRow->GetOrder());
}

void CViewStrategyDeal::AnalysisRemove(CStrategyDealRec* pRow) {
    if (m_pAnalysis && m_pAnalysis->m_hWnd && pRow && pRow->GetOrder())
        m_pAnalysis->RemoveLeg(pRow->GetOrder());
}

// An unticked leg is not in the analysis, so its changes are dropped here; ticking it later adds
// the order with its values of that moment. bRecalc chooses between a full update of the leg and
// one of its price only.
void CViewStrategyDeal::AnalysisUpdate(CStrategyDealRec* pRow, BOOL bRecalc) {
    if (!m_pAnalysis || !m_pAnalysis->m_hWnd || !pRow || !pRow->GetOrder() || !IsRowChecked(pRow))
        return;
    if (bRecalc) {
        m_pAnalysis->UpdateLeg(pRow->GetOrder());
    } else {
        m_pAnalysis->UpdateLegPrice(pRow->GetOrder());
    }
}

void CViewStrategyDeal::Recalculate() {
    if (m_pAnalysis && m_pAnalysis->m_hWnd)
        m_pAnalysis->Recalculate(TRUE, TRUE);
}

// Takes back what AddLeg set up. The analysis comes first, because it is handed the order's
// pointer, and the row lets go of the order before it is deleted, so removing the record cannot
// reach freed memory. The grid is not refreshed here: callers do that once, after all their
// deletions.
void CViewStrategyDeal::DeleteLeg(CStrategyDealRec* pRow) {
    if (!pRow)
        return;
    COrder* order = pRow->GetOrder();
    if (order) {
        if (IsRowChecked(pRow))
            AnalysisRemove(pRow);
        if (CStockMgr2* pool = StockMgr(); pool && !order->StockID.IsEmpty())
            pool->DelPoolStockKey(order->StockID);
        pRow->SetOrder(nullptr);
        delete order;
    }
    m_pReport->RemoveRecordEx(pRow);
}

void CViewStrategyDeal::ClearLegs() {
    if (!m_pReport)
        return;
    // Works from the end, as each deletion shortens the list.
    while (GetLegCount() > 0)
        DeleteLeg(GetLeg(GetLegCount() - 1));
    RefreshGrid();
}

// The leg grid has to go through DeleteLeg row by row, which gives back the orders, pool keys and
// analysis entries; other grids are left to the base.
void CViewStrategyDeal::ClearReport(CDatReportCtrl* pReport) {
    if (pReport == m_pReport)
        ClearLegs();
    else
        CViewStrategyTitleReport::ClearReport(pReport);
}

void CViewStrategyDeal::ResetView() { ClearLegs(); }

// Sets the cell and the record's flag together, but tells the analysis only of a real change, so
// ticking a ticked leg does not add it a second time.
void CViewStrategyDeal::CheckLeg(CStrategyDealRec* pRow, BOOL bCheck) {
    if (!pRow)
        return;
    // Read before the cell is set, or no change would ever be seen.
    const BOOL was = IsRowChecked(pRow);
    if (CDatRecItemCheck* check = pRow->CheckItem())
        check->SetChecked(bCheck);
    pRow->SetChecked(bCheck);
    if (was == bCheck)
        return;
    if (bCheck)
        AnalysisAdd(pRow);
    else
        AnalysisRemove(pRow);
}

void CViewStrategyDeal::CheckAllLegs(BOOL bCheck) {
    BOOL changed = FALSE;
    for (int i = 0; i < GetLegCount(); ++i)
        if (CStrategyDealRec* row = GetLeg(i); row && IsRowChecked(row) != bCheck) {
            CheckLeg(row, bCheck);
            changed = TRUE;
        }
    // One refresh after the loop instead of one for each leg, and none when all legs already had
    // the wanted state.
    if (changed)
        RefreshGrid();
}

// Adds each pack's legs with volume 1 and the pack's text as group key, so SaveToHistory can keep
// the legs of one pack as one record. Legs that IsStrategySymbol refuses are left out without a
// message; TRUE means that the list was handled, not that legs were added.
BOOL CViewStrategyDeal::AddStrategyPacks(const CPtrArray* pPacks, BOOL bClearAll, BOOL bUncheckAll) {
    if (!pPacks)
        return FALSE;
    WaitCursor wait(this);
    // While m_bBusy is set OnQuoteNotify does nothing, so no quote walks the legs while they are
    // being cleared and added.
    m_bBusy = TRUE;
    if (bClearAll)
        ClearLegs();
    else if (bUncheckAll)
        CheckAllLegs(FALSE);
    for (INT_PTR p = 0; p < pPacks->GetSize(); ++p) {
        const auto* pack = static_cast<const CStrategyPack*>(pPacks->GetAt(p));
        if (!pack)
            continue;
        for (INT_PTR i = 0; i < pack->GetCount(); ++i) {
            const CSymbolInfoFutOpt* leg = pack->GetLeg(i);
            if (!leg || !IsStrategySymbol(leg->id))
                continue;
            AddLeg(leg->id, leg->name, static_cast<char>(pack->GetSide(i)), leg->symbolType == 9, 1,
                   pack->m_strText);
        }
    }
    m_bBusy = FALSE;
    RefreshGrid();
    return TRUE;
}

// Turns orders into legs, two for a combined order, each with the order's full volume and its own
// side. Prices and order types are not taken over: AddLeg gives the current price and its own
// defaults.
BOOL CViewStrategyDeal::AddOrders(const std::vector<COrder>* pOrders, BOOL bClearAll, BOOL bUncheckAll) {
    if (!pOrders)
        return FALSE;
    WaitCursor wait(this);
    m_bBusy = TRUE;
    if (bClearAll)
        ClearLegs();
    else if (bUncheckAll)
        CheckAllLegs(FALSE);
    CString group;
    // Three orders marked plain, continuing, plain get the groups A, A and B. A first order marked
    // as continuing starts a group all the same, because there is none before it.
    for (const COrder& order : *pOrders) {
        // Each order is a strategy, or goes on with the one before it.
        if (group.IsEmpty() || !(order.OrderFlags & kStrategyOrderContinues))
            group = MakeGuidKey();
        // A leg with an empty symbol or another product is passed over on its own; the other leg
        // of the pair is still taken.
        auto take = [&](const CString& symbol, char side, int deal, std::int64_t volume) {
            if (symbol.IsEmpty() || !IsStrategySymbol(symbol))
                return;
            CString name;
            if (CStockMgr2* pool = StockMgr())
                if (CStockKey* key = pool->GetPoolStockKey(symbol))
                    name = key->GetName();
            AddLeg(symbol, name, side, deal == VT_DEAL_OPTION, volume, group);
        };
        if (order.IsTwoLeg()) {
            // A combined order's legs are options (or futures months) of their own.
            const int legDeal = order.DealType == VT_DEAL_OPTION_COMBO ? VT_DEAL_OPTION : VT_DEAL_FUTURE;
            take(order.StockID, order.Leg1BS, legDeal, order.Vol);
            take(order.Leg2StockID, order.Leg2BS, legDeal, order.Vol);
        } else {
            take(order.StockID, order.BS, order.DealType, order.Vol);
        }
    }
    m_bBusy = FALSE;
    RefreshGrid();
    return TRUE;
}

BOOL CViewStrategyDeal::DeleteCheckedLegs() {
    if (GetLegCount() == 0)
        return FALSE;
    // Collected first, because DeleteLeg removes records and would shift the indexes under a loop
    // over the grid.
    std::vector<CStrategyDealRec*> rows;
    for (int i = 0; i < GetLegCount(); ++i)
        if (CStrategyDealRec* row = GetLeg(i); row && IsRowChecked(row))
            rows.push_back(row);
    if (rows.empty()) {
        ShowTopMostMessage(Text(IDS_DEAL_NONE_TICKED), MB_ICONWARNING);
        return FALSE;
    }
    if (ShowTopMostMessage(Text(IDS_DEAL_ASK_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    WaitCursor wait(this);
    for (CStrategyDealRec* row : rows)
        DeleteLeg(row);
    RefreshGrid();
    return TRUE;
}

// ---- prices and order types ----------------------------------------------------------

void CViewStrategyDeal::FillOrderTypeChoices(int nPriceKind) {
    auto* column = m_pReport ? dynamic_cast<CDatReportCol*>(m_pReport->GetColumns()->Find(STRATEGYDEAL_COL_COND))
                             : nullptr;
    if (!column)
        return;
    // The choices belong to the column and not to a row, so they have to be refilled for the leg
    // being edited; OnGridClick and OnRowAction do that. ROD is offered with a limit price only.
    column->ClearChoices();
    if (nPriceKind == VT_PT_LIMIT)
        column->AddChoice(Text(IDS_DEAL_ROD), VT_COND_ROD);
    column->AddChoice(Text(IDS_DEAL_IOC), VT_COND_IOC);
    column->AddChoice(Text(IDS_DEAL_FOK), VT_COND_FOK);
}

// Switches one leg between market and limit in the order, the cells and the analysis. Market
// clears the price. Limit takes the current quote; if there is none yet, m_bPriceValid is cleared,
// so that the first quote fills the price in. A market leg that already has FOK keeps it, while
// going to limit gives ROD in each case.
void CViewStrategyDeal::SetLegPriceKind(CStrategyDealRec* pRow, BOOL bMarket) {
    COrder* order = pRow ? pRow->GetOrder() : nullptr;
    if (!order)
        return;
    order->PT = bMarket ? VT_PT_MARKET : VT_PT_LIMIT;
    order->Price = bMarket ? VTPrice() : PriceNowOf(order->StockID);
    if (!bMarket)
        pRow->m_bPriceValid = !order->Price.IsZero();
    // A market price does not rest in the book: ROD becomes IOC, and a
    // limit price goes back to ROD.
    if (bMarket && order->Cond == VT_COND_ROD)
        order->Cond = VT_COND_IOC;
    else if (!bMarket && order->Cond != VT_COND_ROD)
        order->Cond = VT_COND_ROD;
    if (CDatRecItemComboSpinButton* cell = pRow->PriceItem()) {
        cell->SetPriceType(order->PT);
        cell->SetValue(order->Price.ToDouble());
    }
    if (CDatRecItemCombo* cond = pRow->CondItem())
        cond->SetSelItemData(static_cast<DWORD_PTR>(static_cast<unsigned char>(order->Cond)));
    AnalysisUpdate(pRow, TRUE);
}

// Returns whether a leg's price kind or order type changed. A limit leg without a price goes
// through SetLegPriceKind again to pick up the current quote, and that alone does not count as a
// change.
BOOL CViewStrategyDeal::SetAllPriceKind(BOOL bMarket) {
    BOOL changed = FALSE;
    for (int i = 0; i < GetLegCount(); ++i) {
        CStrategyDealRec* row = GetLeg(i);
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order || !row->PriceItem())
            continue;
        const int before = order->PT;
        const char cond = order->Cond;
        if (!bMarket && order->PT == VT_PT_LIMIT && !order->Price.IsZero()) {
            // A limit leg keeps the price it has (the customer may have
            // typed it); only its order type returns to ROD.
            if (order->Cond != VT_COND_ROD) {
                order->Cond = VT_COND_ROD;
                if (CDatRecItemCombo* cell = row->CondItem())
                    cell->SetSelItemData(VT_COND_ROD);
                changed = TRUE;
            }
            continue;
        }
        SetLegPriceKind(row, bMarket);
        if (before != order->PT || cond != order->Cond)
            changed = TRUE;
    }
    RefreshGrid();
    return changed;
}

// IOC and FOK leave the price kind as it is. Only ROD can change it, and then the market leg takes
// the current quote as its limit price.
void CViewStrategyDeal::SetAllOrderType(char cond) {
    for (int i = 0; i < GetLegCount(); ++i) {
        CStrategyDealRec* row = GetLeg(i);
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order)
            continue;
        // ROD rests in the book: a market leg becomes a limit leg for it.
        if (cond == VT_COND_ROD && order->PT == VT_PT_MARKET)
            SetLegPriceKind(row, FALSE);
        order->Cond = cond;
        if (CDatRecItemCombo* cell = row->CondItem())
            cell->SetSelItemData(static_cast<DWORD_PTR>(static_cast<unsigned char>(cond)));
    }
    RefreshGrid();
}

// Factor 1 resets each leg to one contract instead of leaving it as it is. Other factors multiply,
// so 3 contracts by 5 give 15, cut at kStrategyLegMaxVolume. Legs are changed whether ticked or
// not.
void CViewStrategyDeal::MultiplyVolumes(int nFactor) {
    if (nFactor < 1)
        return;
    for (int i = 0; i < GetLegCount(); ++i) {
        CStrategyDealRec* row = GetLeg(i);
        COrder* order = row ? row->GetOrder() : nullptr;
        CDatRecItemComboSpin* cell = row ? row->VolItem() : nullptr;
        if (!order || !cell)
            continue;
        order->Vol = nFactor == 1 ? 1 : std::min<std::int64_t>(order->Vol * nFactor, kStrategyLegMaxVolume);
        cell->SetValue(static_cast<double>(order->Vol));
        AnalysisUpdate(row, TRUE);
    }
    RefreshGrid();
}

// Moves the option legs to the next strike up or down in their month, keeping call or put. The
// first pass only collects, so a leg at the edge returns FALSE before anything has changed; the
// second pass moves. With strikes 17400, 17500 and 17600, a leg at 17500 goes up to 17600. Futures
// legs and options not found in the chains stay where they are.
BOOL CViewStrategyDeal::ShiftStrikes(BOOL bUp) {
    struct Leg {
        CStrategyDealRec* row;
        COptSymbolList* month;
        CSymbolInfoFutOpt* info;
    };
    std::vector<Leg> legs;
    EnsureChains();
    for (int i = 0; i < GetLegCount(); ++i) {
        CStrategyDealRec* row = GetLeg(i);
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order || order->DealType != VT_DEAL_OPTION)
            continue;
        CSymbolInfoFutOpt* info = nullptr;
        // The lookup also hands back the contract's own entry, whose year and month choose the
        // strike list to walk.
        CStrikeMonth* chain = CStockMgr2::arrOption.GetStrikeMonth(order->StockID, &info);
        COptSymbolList* month = chain && info ? chain->GetStrikeListOnMonth(info->year, info->month) : nullptr;
        if (!month || !month->GetHead())
            continue;
        // A leg already at the last strike of its kind in that direction
        // keeps every leg where it is.
        const COptSymbolList::Node* edge = bUp ? month->GetTail() : month->GetHead();
        // The list mixes calls and puts, so the walk goes inward from the end until it meets one
        // of the leg's own kind.
        while (edge && (edge->info->call != 0) != (info->call != 0))
            edge = bUp ? edge->prev : edge->next;
        // An equal strike means that the leg already sits at the edge. Moving only the other legs
        // would change the distances between the strikes, and with them the strategy.
        if (edge && edge->info->strike == info->strike)
            return FALSE;
        legs.push_back({row, month, info});
    }
    CStockMgr2* pool = StockMgr();
    BOOL moved = FALSE;
    for (const Leg& leg : legs) {
        // The scan starts at the end behind the leg, so the first strike beyond the current one is
        // also the nearest, given a list ordered by strike. For a move up that is the first larger
        // number counted from the head.
        const double strike = CStockMgr2::Str2Dbl(leg.info->strike);
        const COptSymbolList::Node* n = bUp ? leg.month->GetHead() : leg.month->GetTail();
        for (; n; n = bUp ? n->next : n->prev) {
            if ((n->info->call != 0) != (leg.info->call != 0))
                continue;
            const double k = CStockMgr2::Str2Dbl(n->info->strike);
            if (bUp ? k > strike : k < strike)
                break;
        }
        if (!n || !pool)
            continue;
        COrder* order = leg.row->GetOrder();
        const bool wasChecked = IsRowChecked(leg.row);
        // The leg leaves the analysis before its contract changes and returns afterwards, so the
        // pane removes it in the state in which it was added.
        if (wasChecked)
            AnalysisRemove(leg.row);
        const CString old = order->StockID;
        // The new key is taken before the old one is given back. If that fails the leg returns to
        // the analysis with its old contract, and its quotes go on.
        if (!pool->AddPoolStockKey(n->info->id, 0)) {
            if (wasChecked)
                AnalysisAdd(leg.row);
            continue;
        }
        pool->DelPoolStockKey(old);
        LoadLegKey(pool, n->info->id);
        order->StockID = n->info->id;
        order->ID = TradeIdOf(n->info->id);
        CString text;
        const VTPrice now = PriceNowOf(order->StockID, &text);
        order->PriceNow = now;
        // A market leg's price is left alone. A limit leg takes the new contract's quote, even
        // over a typed price, which belonged to the old strike.
        if (order->PT == VT_PT_LIMIT)
            order->Price = now;
        leg.row->m_bPriceValid = !now.IsZero();
        leg.row->BuildItems(SymbolDecimals(order->StockID), n->info->name);
        if (wasChecked)
            AnalysisAdd(leg.row);
        moved = TRUE;
    }
    RefreshGrid();
    return moved;
}

// ---- quotes --------------------------------------------------------------------------

void CViewStrategyDeal::UpdateLegQuotes(const CString& symbol) {
    CStockMgr2* pool = StockMgr();
    if (!pool || !pool->GetPoolStockKey(symbol))
        return;
    CString text;
    const VTPrice now = PriceNowOf(symbol, &text);
    BOOL changed = FALSE;
    // The same contract can be in the grid more than once, so the loop does not stop at the first
    // match. PriceNow follows each quote, while Price is taken from a quote only for a leg still
    // without one, so a typed price is not overwritten.
    for (int i = 0; i < GetLegCount(); ++i) {
        CStrategyDealRec* row = GetLeg(i);
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order || order->StockID != symbol)
            continue;
        order->PriceNow = now;
        if (CXTPReportRecordItemNumber* cell = row->PriceNowItem())
            cell->SetValue(now.IsZero() ? std::nan("") : now.ToDouble());
        changed = TRUE;
        if (!row->m_bPriceValid && !now.IsZero()) {
            // The first quote gives a leg without a price its price.
            order->Price = now;
            if (order->PT != VT_PT_MARKET)
                if (CDatRecItemComboSpinButton* cell = row->PriceItem())
                    cell->SetValue(now.ToDouble());
            row->m_bPriceValid = TRUE;
            AnalysisUpdate(row, TRUE);
        }
    }
    if (changed) {
        // The analysis hears of the symbol once, after all legs with it have been updated.
        if (m_pAnalysis && m_pAnalysis->m_hWnd)
            m_pAnalysis->OnSymbolQuote(symbol);
        m_pReport->RedrawControl();
    }
}

// The message does not name a leg here: it is offered to the pool key of each symbol in the grid,
// and a key that accepts it has its legs updated.
LRESULT CViewStrategyDeal::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    CStockMgr2* pool = StockMgr();
    if (m_bBusy || !pool || GetLegCount() == 0 || !m_pStat || !m_pAnalysis)
        return 0;
    // Legs with one symbol share its pool key, so the key is asked once and UpdateLegQuotes then
    // reaches all of them.
    std::set<CString> seen;
    for (int i = 0; i < GetLegCount(); ++i) {
        CStrategyDealRec* row = GetLeg(i);
        const COrder* order = row ? row->GetOrder() : nullptr;
        if (!order || !seen.insert(order->StockID).second)
            continue;
        CStockKey* key = pool->GetPoolStockKey(order->StockID);
        if (key && key->OnVDSDataNotify(wParam, lParam))
            UpdateLegQuotes(order->StockID);
    }
    return 0;
}

// ---- sending -------------------------------------------------------------------------

BOOL CViewStrategyDeal::Fail(UINT nMessageId, CStrategyDealRec* pRow, UINT* pFailedId) {
    // Shows the message, reports its id and focuses the row at fault if one is given. The result
    // is FALSE throughout, so that a check can end with a plain return of this call.
    ShowTopMostMessage(Text(nMessageId), MB_ICONWARNING);
    if (pFailedId)
        *pFailedId = nMessageId;
    if (pRow && m_pReport->m_hWnd) {
        m_pReport->SetFocus();
        m_pReport->HandleFocusRow(pRow);
    }
    return FALSE;
}

// Checks the ticked legs, then sends copies of all of them in one call. The checks stop at the
// first refusal, before anything has been sent, so a batch with one bad leg does not go out in
// part. TRUE means that at least one order was sent; the answers come later by message.
BOOL CViewStrategyDeal::SendCheckedOrders(UINT* pFailedId) {
    if (pFailedId)
        *pFailedId = 0;
    if (GetLegCount() == 0)
        return FALSE;
    COrderArray orders;
    // The array points to the rows' own orders, so the account fields set below stay on the legs.
    CViewStrategyTitleBase::CollectCheckedOrders(m_pReport, orders, STRATEGYDEAL_COL_CHECK);
    if (orders.GetSize() == 0)
        return Fail(IDS_DEAL_NONE_TICKED, nullptr, pFailedId);
    CDealMgr* mgr = DealMgr();
    const AccInfo* account = GetSelectedAccount();
    if (!mgr || !account)
        return Fail(IDS_DEAL_NO_ACCOUNT, nullptr, pFailedId);
    // The main frame's TSID, when it has one, wins over the view's own.
    CString tsid = GetDealTSID();
    if (CDatViewInterface* face = GetDatViewFace()) {
        const CString frameTsid = face->GetMainFrameTradeTSID(this);
        if (!frameTsid.IsEmpty())
            tsid = frameTsid;
    }
    for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
        COrder* order = orders[i];
        auto* row = dynamic_cast<CStrategyDealRec*>(order->Row);
        mgr->GetOrderTDate(*order);
        if (order->OrderFlags & VT_FLAG_NO_SEND)
            return Fail(IDS_DEAL_STOPPED, nullptr, pFailedId);
        if (order->BS != VT_BS_BUY && order->BS != VT_BS_SELL)
            return Fail(IDS_DEAL_NO_SIDE, row, pFailedId);
        if (order->Vol < 1 || order->Vol > kStrategyLegMaxVolume)
            return Fail(IDS_DEAL_BAD_VOLUME, row, pFailedId);
        // A market order carries no price, so only limit legs are tested. A leg that never had a
        // quote stops here unless a price was typed.
        if (order->PT == VT_PT_LIMIT && order->Price.IsZero())
            return Fail(IDS_DEAL_NO_PRICE, row, pFailedId);
        // The account is written at each send and not when the leg is made, so the legs go out
        // under the account selected now.
        order->TSID = tsid;
        order->UID = account->uid;
        order->Account = account->account;
        order->AccountText2 = account->text2;
        order->AccountText = account->text3;
        order->AccountText3 = account->text3;
        order->AccountText4 = account->text4;
    }
    // SendOrder gets copies, and what it fills in reaches the grid through WriteBackOrders further
    // down.
    COrderArray copies;
    if (!CViewStrategyTitleBase::CopyOrders(orders, copies))
        return FALSE;
    // One deal type that wants confirmation is enough for the whole batch to be confirmed.
    BOOL confirm = FALSE;
    for (INT_PTR i = 0; i < orders.GetSize(); ++i)
        if (mgr->GetTradeSetting()->ConfirmFor(orders[i]->DealType))
            confirm = TRUE;
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    int sent = 0;
    const int result = mgr->SendOrder(copies, AUTH_NEW, &sent, m_hWnd, owner ? owner->GetSafeHwnd() : nullptr, confirm);
    // The answers name the client reference each leg left with.
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        if (COrder* copy = copies[i]; copy && !copy->CID.IsEmpty() && result)
            if (auto* row = dynamic_cast<CStrategyDealRec*>(copy->Row))
                m_pending[copy->CID] = row->m_strUniqueKey;
    if (!CViewStrategyTitleBase::WriteBackOrders(m_pReport, copies, TRUE))
        return FALSE;
    const BOOL left = result != 0 && sent > 0;
    if (left) {
        // The query view of the trade page shows the first leg's orders.
        if (CDatViewInterface* face = GetDatViewFace()) {
            std::pair<int, int> target;
            face->GetViewTarget(target, 0);
            // The posted number packs target.first - 500 into the low word and target.second into
            // the high word, so 503 and 2 are sent as 3 and 2. A first value below 500 posts
            // nothing.
            if (target.first >= 500 && target.second >= 0) {
                // The receiver takes over this copy. It has no row pointer, as the row may be gone
                // by the time the message is handled, and a failed post frees it here.
                auto* first = new COrder(*orders[0]);
                first->Row = nullptr;
                if (!face->PostToMainFrame(MAKELONG(target.first - 500, target.second),
                                           reinterpret_cast<LPARAM>(first)))
                    delete first;
            }
        }
        // With the box ticked, or without a box, the sent legs go into the history; the owner is
        // told only when they were saved.
        if (!m_btnSave.m_hWnd || m_btnSave.GetCheck() == BST_CHECKED) {
            if (SaveToHistory())
                if (CWnd* owner2 = GetOwner())
                    owner2->PostMessage(0x564, static_cast<WPARAM>(-1), 0);
        }
    }
    // A leg stays a prepared order: its next send places a new one.
    for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
        // References and status from this send are cleared, or the next send of the same leg would
        // carry them along.
        orders[i]->CID.Empty();
        orders[i]->OrderNo.Empty();
        orders[i]->OID.Empty();
        orders[i]->StatusText.Empty();
        orders[i]->OrderFlags |= VT_FLAG_STRATEGY;
    }
    RefreshGrid();
    return left;
}

// Handles the answer to one order. m_pending turns the client reference into the row's unique key,
// a text instead of a row pointer, because the row may have been deleted in between. A refused
// order is shown and its leg stays; an accepted one removes its leg unless legs are kept.
LRESULT CViewStrategyDeal::OnOrderResult(WPARAM, LPARAM lParam) {
    const auto* result = reinterpret_cast<const VTOrderResult*>(lParam);
    if (!result)
        return 0;
    CString key;
    // Only new orders are entered in m_pending. The entry is erased before the result code is
    // tested, so a refused order does not leave one behind.
    if (result->option == AUTH_NEW) {
        auto it = m_pending.find(result->order.CID);
        if (it != m_pending.end()) {
            key = it->second;
            m_pending.erase(it);
        }
    }
    if (result->code != VT_RESULT_OK) {
        CViewTrade::ShowOrderResult(this, result);
        return 0;
    }
    // An accepted leg leaves the grid unless the customer keeps them.
    if (key.IsEmpty() || IsKeepLegs())
        return 0;
    // Runs backwards, so that deleting a row does not move one that is still to be looked at.
    for (int i = GetLegCount() - 1; i >= 0; --i)
        if (CStrategyDealRec* row = GetLeg(i); row && row->m_strUniqueKey == key)
            DeleteLeg(row);
    RefreshGrid();
    return 0;
}

LRESULT CViewStrategyDeal::OnOrderResultList(WPARAM wParam, LPARAM lParam) {
    // Order results handed over as a list (101, 102): the legs of accepted
    // orders leave the grid unless they are kept.
    auto* list = reinterpret_cast<COrderArray*>(lParam);
    if (IsKeepLegs() || (wParam != 101 && wParam != 102) || !list)
        return 0;
    for (INT_PTR n = 0; n < list->GetSize(); ++n) {
        const COrder* done = list->GetAt(n);
        // An order with a negative ReportCode keeps both its leg and its entry in m_pending.
        if (!done || done->ReportCode < 0)
            continue;
        auto it = m_pending.find(done->CID);
        if (it == m_pending.end())
            continue;
        const CString key = it->second;
        m_pending.erase(it);
        for (int i = GetLegCount() - 1; i >= 0; --i)
            if (CStrategyDealRec* row = GetLeg(i); row && row->m_strUniqueKey == key)
                DeleteLeg(row);
    }
    RefreshGrid();
    return 1;
}

CStrategyHistory* CViewStrategyDeal::GetStrategyHistory() const {
    // A history set on the view itself takes the place of the shared one. Null is a possible
    // answer, and SaveToHistory then writes a log line and returns FALSE.
    if (m_pHistory)
        return m_pHistory;
    CDatViewInterface* face = GetDatViewFace();
    // A host that has no frame manager gives no history.
    IStrategyServices* frames = !face || face->GetFrameMgr() ? GetStrategyServices() : nullptr;
    return frames ? frames->GetStrategyHistory() : nullptr;
}

// Writes the ticked legs into the history, those with one group key into one record. Two legs of
// group A and one of group B make two records. FALSE means no ticked legs, no history or a record
// that could not be added; records written before such a failure stay.
BOOL CViewStrategyDeal::SaveToHistory() {
    std::vector<CStrategyDealRec*> rows;
    for (int i = 0; i < GetLegCount(); ++i)
        if (CStrategyDealRec* row = GetLeg(i); row && row->GetOrder() && IsRowChecked(row))
            rows.push_back(row);
    if (rows.empty()) {
        ShowTopMostMessage(Text(IDS_DEAL_NONE_TICKED), MB_ICONWARNING);
        return FALSE;
    }
    CStrategyHistory* history = GetStrategyHistory();
    if (!history) {
        CQvLogMgr::WriteLog("CViewStrategyDeal", "SaveToHistory", Text(IDS_DEAL_NO_HISTORY));
        return FALSE;
    }
    // One record per group key; a leg without a group key is a record of
    // its own.
    std::map<CString, CString> records;
    for (CStrategyDealRec* row : rows) {
        const COrder& order = *row->GetOrder();
        CStrategyRecord* record = nullptr;
        auto it = row->m_strGroupKey.IsEmpty() ? records.end() : records.find(row->m_strGroupKey);
        // The map holds record keys and not pointers, so a record is fetched again through the
        // history after others have been added.
        if (it != records.end())
            record = history->FindByKey(it->second);
        if (!record) {
            const CString key = history->Add(std::make_unique<CStrategyRecord>(TodayDate(), 0.0, 0.0));
            record = history->FindByKey(key);
            if (!record)
                return FALSE;
            records[row->m_strGroupKey] = key;
        }
        // A sell is stored with a negative volume: selling 3 contracts gives -3, buying them gives
        // 3.
        const int volume = static_cast<int>(order.BS == VT_BS_SELL ? -order.Vol : order.Vol);
        // A market leg has no limit price, so the current price is recorded in its place.
        const double price = order.PT == VT_PT_MARKET ? order.PriceNow.ToDouble() : order.Price.ToDouble();
        record->AddUnit(order.StockID, volume, price);
    }
    return TRUE;
}

// ---- commands and grid notifications ---------------------------------------------------

BOOL CViewStrategyDeal::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Menu commands carry the code 0, the same number as BN_CLICKED, so menu and button both pass
    // here. Other notifications go to the base.
    if (code != BN_CLICKED && code != 0)
        return CViewStrategyTitleReport::OnCommand(wParam, lParam);
    // The ten ids from kStrategyButtonFirstId on stand for the button indexes 0 to 9.
    if (id >= kStrategyButtonFirstId && id < kStrategyButtonFirstId + 10) {
        RunStrategyButton(static_cast<int>(id - kStrategyButtonFirstId));
        return TRUE;
    }
    switch (id) {
    case IDC_STRATEGYDEAL_STRIKE_UP:
    case IDC_STRATEGYDEAL_STRIKE_DOWN:
        // The whole analysis is recalculated once, after all legs have moved, and not at all when
        // ShiftStrikes left them in place.
        if (ShiftStrikes(id == IDC_STRATEGYDEAL_STRIKE_UP))
            Recalculate();
        return TRUE;
    case IDC_STRATEGYDEAL_MULTIPLY: {
        // The multiplier gallery of menu 7002, made by the frame manager on
        // its command bars; its items' ids are the multipliers.
        CWnd* mgr = GetFrameMgrWindow();
        // No frame manager, or one of another window class, leaves bars null, and the command ends
        // without a menu.
        auto* host = dynamic_cast<CXTPFrameWnd*>(mgr);
        CXTPCommandBars* bars = host ? host->GetCommandBars() : nullptr;
        CMenu menu;
        if (!bars || !menu.LoadMenu(7002) || !menu.GetSubMenu(0))
            return TRUE;
        CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
        popup->LoadMenu(menu.GetSubMenu(0));
        auto* gallery = dynamic_cast<CXTPControlGallery*>(popup->FindControl(IFrameMgrServices::kGalleryItems));
        int factor = 0;
        if (gallery) {
            CRect rc;
            GetDlgItem(id)->GetWindowRect(&rc);
            const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTALIGN, rc.right,
                                                                rc.bottom + 1, this, nullptr, mgr);
            // The chosen item is read before InternalRelease lets the popup and its gallery go.
            // factor stays 0 when the menu is dismissed, and then no volume changes.
            CXTPControlGalleryItem* item = gallery->GetItem(gallery->GetSelectedItem());
            if (chosen == static_cast<UINT>(IFrameMgrServices::kGalleryItems) && item)
                factor = item->GetID();
        }
        popup->InternalRelease();
        if (factor > 0)
            MultiplyVolumes(factor);
        return TRUE;
    }
    // The price menu further down sends these ids and the three order type ids back through
    // OnCommand.
    case IDC_STRATEGYDEAL_LIMIT_ALL:
    case IDC_STRATEGYDEAL_MARKET_ALL:
        SetAllPriceKind(id == IDC_STRATEGYDEAL_MARKET_ALL);
        return TRUE;
    case IDC_STRATEGYDEAL_ROD_ALL: SetAllOrderType(VT_COND_ROD); return TRUE;
    case IDC_STRATEGYDEAL_IOC_ALL: SetAllOrderType(VT_COND_IOC); return TRUE;
    case IDC_STRATEGYDEAL_FOK_ALL: SetAllOrderType(VT_COND_FOK); return TRUE;
    case IDC_STRATEGYDEAL_CHECK_ALL: CheckAllLegs(TRUE); return TRUE;
    case IDC_STRATEGYDEAL_DELETE: DeleteCheckedLegs(); return TRUE;
    case IDC_STRATEGYDEAL_SEND: SendCheckedOrders(); return TRUE;
    case IDC_STRATEGYDEAL_PICK_OPTION: PickSymbol(VT_DEAL_OPTION); return TRUE;
    case IDC_STRATEGYDEAL_PICK_FUTURE: PickSymbol(VT_DEAL_FUTURE); return TRUE;
    case IDC_STRATEGYDEAL_QUERY_OI:
        SetTrackedQuery(0);
        StartQuery();
        return TRUE;
    case IDC_STRATEGYDEAL_LOAD: LoadOrderFile(BrowseOrderFile(TRUE)); return TRUE;
    case IDC_STRATEGYDEAL_STORE: SaveOrderFile(BrowseOrderFile(FALSE)); return TRUE;
    case IDC_STRATEGYDEAL_PRICE_MENU: {
        CMenu menu;
        if (!menu.CreatePopupMenu())
            return TRUE;
        menu.AppendMenu(MF_STRING, IDC_STRATEGYDEAL_LIMIT_ALL, Text(IDS_DEAL_LIMIT_ALL));
        menu.AppendMenu(MF_STRING, IDC_STRATEGYDEAL_MARKET_ALL, Text(IDS_DEAL_MARKET_ALL));
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, IDC_STRATEGYDEAL_ROD_ALL, Text(IDS_DEAL_ROD));
        menu.AppendMenu(MF_STRING, IDC_STRATEGYDEAL_IOC_ALL, Text(IDS_DEAL_IOC));
        menu.AppendMenu(MF_STRING, IDC_STRATEGYDEAL_FOK_ALL, Text(IDS_DEAL_FOK));
        CRect rc;
        GetDlgItem(id)->GetWindowRect(&rc);
        // TPM_RETURNCMD hands back the chosen id instead of sending a command, so it is passed to
        // OnCommand by hand; 0 means that the menu was dismissed.
        const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTALIGN, rc.right, rc.bottom + 1, this);
        if (chosen)
            OnCommand(MAKEWPARAM(chosen, BN_CLICKED), 0);
        return TRUE;
    }
    case IDC_STRATEGYDEAL_TO_HISTORY:
        // Nothing is posted to the owner unless the legs were saved.
        if (SaveToHistory())
            if (CDatViewInterface* face = GetDatViewFace())
                if (CWnd* owner = GetOwner()) {
                    std::pair<int, int> target;
                    face->GetViewTarget(target, 4);
                    owner->PostMessage(0x562, static_cast<WPARAM>(target.second), 0);
                }
        return TRUE;
    default: break;
    }
    return CViewStrategyTitleReport::OnCommand(wParam, lParam);
}

void CViewStrategyDeal::CommitVolume(CStrategyDealRec* pRow) {
    COrder* order = pRow->GetOrder();
    CDatRecItemComboSpin* cell = pRow->VolItem();
    const double value = cell->GetValue();
    // Also catches NaN and infinity, which no integer can hold. 2.5 is refused, while 3.0 passes.
    if (!std::isfinite(value) || value != std::floor(value)) {
        // Volumes are whole contracts: a fraction is refused and the old
        // volume comes back.
        ShowTopMostMessage(Text(IDS_DEAL_BAD_VOLUME), MB_ICONWARNING);
        cell->SetValue(static_cast<double>(order->Vol));
        return;
    }
    // The inner clamp keeps the number small enough for the cast to an integer, and the outer one
    // applies the real range. So 0 and -5 both become 1, and 1.0e9 is cut to 1.0e6 before it meets
    // the volume limit.
    const std::int64_t volume =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(std::clamp(value, -1.0, 1.0e6)), 1, kStrategyLegMaxVolume);
    cell->SetValue(static_cast<double>(volume));
    // The cell has been corrected by now even if the order does not change: 0 typed over 1 shows 1
    // again and costs no recalculation.
    if (volume == order->Vol)
        return;
    order->Vol = volume;
    AnalysisUpdate(pRow, TRUE);
}

// A typed price makes the leg a limit leg with ROD, even if it was at market. The price must be
// finite, above 0 and accepted by CheckPrice under this order's rule. Otherwise the cell returns
// to the order's price, or to 0 for a market leg, and the order is not touched.
void CViewStrategyDeal::CommitPrice(CStrategyDealRec* pRow) {
    COrder* order = pRow->GetOrder();
    CDatRecItemComboSpinButton* cell = pRow->PriceItem();
    const double value = cell->GetValue();
    const VTPrice price = std::isfinite(value) && value > 0 ? VTPrice::FromDouble(value) : VTPrice();
    if (price.IsZero() || CTradeUtility::CheckPrice(price, CTradeUtility::GetPriceRule(*order)) != VT_CHECK_OK) {
        ShowTopMostMessage(Text(IDS_DEAL_BAD_PRICE), MB_ICONWARNING);
        cell->SetValue(order->PT == VT_PT_MARKET ? 0 : order->Price.ToDouble());
        return;
    }
    order->PT = VT_PT_LIMIT;
    order->Price = price;
    cell->SetPriceType(0);
    pRow->m_bPriceValid = TRUE;
    if (order->Cond != VT_COND_ROD) {
        order->Cond = VT_COND_ROD;
        if (CDatRecItemCombo* cond = pRow->CondItem())
            cond->SetSelItemData(VT_COND_ROD);
    }
    AnalysisUpdate(pRow, TRUE);
}

// Carries an edited cell into the order. The cell already holds the new value when this arrives,
// so a refusal has to write the order's value back; CommitVolume, CommitPrice and the order type
// case each do that.
void CViewStrategyDeal::OnValueChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    CStrategyDealRec* row = nm && nm->pRow ? dynamic_cast<CStrategyDealRec*>(nm->pRow->GetRecord()) : nullptr;
    if (!row || !row->GetOrder() || !nm->pColumn)
        return;
    COrder* order = row->GetOrder();
    switch (nm->pColumn->GetItemIndex()) {
    case STRATEGYDEAL_COL_SIDE:
        if (CDatRecItemCombo* side = row->SideItem()) {
            // Whatever is not sell is stored as buy, so a leg that came without a side has a valid
            // one after the first edit.
            order->BS = static_cast<char>(side->GetSelItemData()) == VT_BS_SELL ? VT_BS_SELL : VT_BS_BUY;
            AnalysisUpdate(row, TRUE);
        }
        *pResult = 1;
        break;
    case STRATEGYDEAL_COL_OFFSET:
        if (CDatRecItemCombo* offset = row->OffsetItem())
            order->Offset = static_cast<int>(offset->GetSelItemData());
        break;
    case STRATEGYDEAL_COL_COND:
        if (CDatRecItemCombo* cond = row->CondItem()) {
            const char chosen = static_cast<char>(cond->GetSelItemData());
            // ROD is not taken for a market price.
            if (chosen == VT_COND_ROD && order->PT == VT_PT_MARKET)
                cond->SetSelItemData(static_cast<DWORD_PTR>(static_cast<unsigned char>(order->Cond)));
            else
                order->Cond = chosen;
        }
        break;
    case STRATEGYDEAL_COL_VOL: CommitVolume(row); break;
    case STRATEGYDEAL_COL_PRICE: CommitPrice(row); break;
    // Other columns change no field of the order, so the redraw is skipped as well.
    default: return;
    }
    m_pReport->RedrawControl();
}

void CViewStrategyDeal::OnItemChecked(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    CStrategyDealRec* row = nm && nm->pRow ? dynamic_cast<CStrategyDealRec*>(nm->pRow->GetRecord()) : nullptr;
    if (!row || !nm->pColumn || nm->pColumn->GetItemIndex() != STRATEGYDEAL_COL_CHECK)
        return;
    // The cell has already flipped, while the record's flag still holds the state last passed to
    // the analysis. Equal values mean that CheckLeg has done the work and nothing is left to tell.
    const BOOL now = IsRowChecked(row);
    if (row->IsChecked() == now)
        return;
    row->SetChecked(now);
    if (now)
        AnalysisAdd(row);
    else
        AnalysisRemove(row);
}

void CViewStrategyDeal::OnGridClick(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    if (!nm || !nm->pColumn)
        return;
    if (!nm->pRow) {
        // The check column's header ticks or clears every leg in turn.
        if (nm->pColumn->GetItemIndex() == STRATEGYDEAL_COL_CHECK) {
            CheckAllLegs(m_bCheckToggle ? FALSE : TRUE);
            m_bCheckToggle = m_bCheckToggle ? 0 : 1;
        }
        return;
    }
    // The column's order types are set to match this leg's price kind, so a market leg is not
    // offered ROD just because the leg edited before it was a limit leg.
    CStrategyDealRec* row = dynamic_cast<CStrategyDealRec*>(nm->pRow->GetRecord());
    if (row && row->GetOrder() && nm->pColumn->GetItemIndex() == STRATEGYDEAL_COL_COND)
        FillOrderTypeChoices(row->GetOrder()->PT);
    // The index chart hears of the click in the list.
    if (m_pKChart && m_pKChart->m_hWnd)
        m_pKChart->OnListClick();
}

void CViewStrategyDeal::OnGridKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* key = reinterpret_cast<NMKEY*>(pNMHDR);
    *pResult = 0;
    CXTPReportRow* focused = m_pReport->GetFocusedRow();
    CStrategyDealRec* row = focused ? dynamic_cast<CStrategyDealRec*>(focused->GetRecord()) : nullptr;
    if (!key || !row)
        return;
    // The keys handled here are kept from the grid, which would toggle the
    // check box a second time.
    if (key->nVKey == VK_SPACE) {
        CheckLeg(row, !IsRowChecked(row));
        RefreshGrid();
        *pResult = 1;
    } else if (key->nVKey == VK_DELETE) {
        // The key deletes the focused leg at once, without the question that the row's delete
        // button asks.
        DeleteLeg(row);
        RefreshGrid();
        *pResult = 1;
    }
}

// Serves the price cell's kind button, the contract picker and the delete button. The price column
// is tested first, because its action ids are price kinds and must not be read as row actions.
void CViewStrategyDeal::OnRowAction(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<DAT_NM_REPORTACTION*>(pNMHDR);
    *pResult = 0;
    CStrategyDealRec* row = nm && nm->item.pRow ? dynamic_cast<CStrategyDealRec*>(nm->item.pRow->GetRecord()) : nullptr;
    if (!row || !row->GetOrder())
        return;
    const int column = nm->item.pColumn ? nm->item.pColumn->GetItemIndex() : -1;
    if (column == STRATEGYDEAL_COL_PRICE) {
        // The price-kind button of the price cell.
        SetLegPriceKind(row, nm->nActionID == VT_PT_MARKET);
        // Refilled at once, since the leg's price kind has just changed and the column's list may
        // still be that of the old one.
        FillOrderTypeChoices(row->GetOrder()->PT);
        m_pReport->RedrawControl();
        *pResult = nm->nActionID != 0 ? 1 : 0;
        return;
    }
    if (nm->nActionID == kStrategyDealPickAction) {
        ChangeLegContract(row);
        *pResult = 1;
        return;
    }
    if (nm->nActionID == DAT_ACTION_DELETE) {
        if (ShowTopMostMessage(Text(IDS_DEAL_ASK_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The grid is still in the click on the row's cell: the row goes after it.
        auto* key = new CString(row->m_strUniqueKey);
        // The key is a heap copy that the receiving handler frees; if the post fails it is freed
        // here. A text is sent and not the row's pointer, because the row may be gone when the
        // message arrives.
        if (!PostMessage(WM_STRATEGYDEAL_DELETE_LEG, 0, reinterpret_cast<LPARAM>(key)))
            delete key;
    }
}

// The unique_ptr takes over the posted string, so it is freed on each path, also when its leg is
// no longer in the grid.
LRESULT CViewStrategyDeal::OnDeleteLegMsg(WPARAM, LPARAM lParam) {
    std::unique_ptr<CString> key(reinterpret_cast<CString*>(lParam));
    if (!key)
        return 0;
    // Only a leg still in the grid.
    for (int i = 0; i < GetLegCount(); ++i)
        if (CStrategyDealRec* row = GetLeg(i); row && row->m_strUniqueKey == *key) {
            DeleteLeg(row);
            RefreshGrid();
            break;
        }
    return 0;
}
