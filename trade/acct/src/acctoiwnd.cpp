// The futures and options open-interest window and its three views.
#include "trade/acct/acctoiwnd.h"

#include "common/managers/msgsymbol.h"
#include "common/base/appwnd.h"
#include "qvnotice/qvnotice.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctpaint.h"
#include "trade/acct/acctqueryviews.h"
#include "trade/acct/acctsettings.h"
#include "win32/afxwin.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr double kNoValue = -2147483648.0;
// Keys of this symbol type are not checked against price limits. AddLegRow and SetLivePrice both
// test for it, so the fill prices and the live price of a contract are treated alike.
constexpr int kNoLimitSymbolType = 6;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

CString Grouped(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return CNumberUtil::ConvertNumber(text, -1);
}

CString GroupedInt(int value) {
    CString text;
    text.Format("%d", value);
    return CNumberUtil::ConvertNumber(text, -1);
}

CString DateText(time_t t) {
    // Times below 1 stand for no date and give an empty cell instead of a day around 1970. The
    // date is in local time; its ten characters and the terminator fit the buffer of 16.
    if (t < 1)
        return CString();
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y/%m/%d", &local);
    return buffer;
}

// The argument order matches c1, c2 and c3 of a column. For the OIPL column of the collect view,
// with 217, 218 and 1, a value of 500 gives 217, -500 gives 218 and 0 gives 1.
int Sign3(double v, int above, int below, int zero) { return v > 0 ? above : v < 0 ? below : zero; }

// The two text colours of an item, one per colour-set index.
template <typename Fn>
void SetBothColors(CAuthMatchReportRecordItemText* item, const CMatchColorSetPtr& colors, Fn colorOf) {
    const int previous = colors->GetColorSetIndex();
    for (int index = 0; index <= 1; ++index) {
        // The index is switched before colorOf runs, because the callback has to read the colour
        // of the set that is now selected. Swapping the two would store the colour of the wrong
        // set.
        colors->SetColorSetIndex(index);
        item->SetColorIndex(index);
        item->SetColor(colorOf());
    }
    colors->SetColorSetIndex(previous);
    item->SetColorIndex(previous != 0 ? 1 : 0);
}

// The live price of a key: the text of quote field 48 ("--" without one).
CString LivePriceText(CStockKey* key) {
    CString text;
    // No key, a negative result from the field read and an empty text all end in the same "--".
    // AddLegRow compares against exactly that text to decide whether there is a number.
    if (!key || key->GetFieldString(48, text, 0) < 0 || text.IsEmpty())
        return CString("--");
    return text;
}

// The entries for the totals are plain 1s. These views override GetCaptionColor, so the base
// method that would read them is not used.
const CMatchArrangerBase::Colors kOIColors{174, 172, 173, 175, 176, 177, 1, 1, 1, 1, 1, 1, 1, 1};

using Col = CFXOPTOIArrangerBase::Column;
using R = CFXOPTOIArrangerBase::Role;

} // namespace

// ---- the shared arranger -------------------------------------------------------------

CFXOPTOIArrangerBase::CFXOPTOIArrangerBase(CAuthMatchReportCtrl& control, CReportFontSet& fonts, AcctReportKind kind,
                                           const char* layoutName, UINT titleId, int captionColor,
                                           std::vector<Column> columns)
    : CMatchArrangerBase(control, fonts, kind, layoutName, titleId, kOIColors, false), m_columns(std::move(columns)),
      m_captionColor(captionColor) {}

// Both id ranges include their ends: 50195 takes the view's caption colour, 50196 the contrast
// colour. The sign is ignored, unlike in the base method.
COLORREF CFXOPTOIArrangerBase::GetCaptionColor(UINT captionId, const CMatchColorSetPtr& colors, bool) {
    if (!colors)
        return RGB(0, 0, 0);
    const bool ours = (captionId >= 50190 && captionId <= 50195) || (captionId >= 50200 && captionId <= 50205);
    return colors->GetColor(ours ? m_captionColor : kMatchClrContrastText);
}

// Under any other view GetHostView returns null, and the column layout is then neither loaded nor
// saved.
bool CFXOPTOIArrangerBase::IsHostView(CReportViewBase& view) const {
    return dynamic_cast<CReportFXOPTOI*>(&view) != nullptr;
}

// The position in the column list is the cell index. -1 is a normal answer: the offset view has no
// live price, and the refresh methods use that to leave its cells alone.
int CFXOPTOIArrangerBase::GetColumnOf(Role role) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].role == role)
            return static_cast<int>(i);
    return -1;
}

// Builds one row from one leg. "second" makes the assortment cell show 2, and "firstOfOffset"
// leaves volume and gain empty. False means that no complete row came about, and both FillRows
// methods use it to decide about the other leg of the pair.
bool CFXOPTOIArrangerBase::AddLegRow(FXOPTOIData& leg, bool second, bool firstOfOffset, CStockkeyPoolMgr& pool,
                                     const CMatchColorSetPtr& colors) {
    if (!HasWindow() || leg.Symbol.IsEmpty())
        return false;
    CString id;
    CStockKey* key = nullptr;
    PoolSymbol(pool, leg.Symbol, id, key);
    // The leg is passed by reference, so this rewrites the caller's entry. It must come before the
    // cells are built, because without a key the contract cell falls back on this symbol for its
    // text and tip.
    leg.Symbol = id;
    auto* rec = new CXTPReportRecord;
    if (!m_control.AddRecord(rec))
        return false;
    const bool noLimits = key && key->GetSymbolType() == kNoLimitSymbolType;
    const CString& symbol = leg.Symbol;
    for (const Column& col : m_columns) {
        // Reset for each column, so a case that sets only the text gets no tip, number or
        // background and is drawn in the contrast colour.
        CString text, tip;
        double value = kNoValue;
        int background = 0;
        int color = kMatchClrContrastText;
        // Returns the background id: 3 at the upper limit, 4 at the lower and 0 for none. Without
        // a key, or for the type without limits, it is 0 and no comparison is made.
        auto limitOf = [&](double price) {
            if (noLimits || !key)
                return 0;
            return IsPriceAtLimitUp(key, price) ? 3 : IsPriceAtLimitDown(key, price) ? 4 : 0;
        };
        auto sideColor = [&] { return leg.Side == 'B' ? col.c1 : leg.Side == 'S' ? col.c2 : kMatchClrContrastText; };
        switch (col.role) {
        case Assortment:
            // Only combinations are numbered. The second leg shows 2, the first shows 1 if its
            // market is the option combination market, and a single contract stays blank.
            text = second ? "2" : (leg.Market == ACCT_MARKET_OPTCOMBO ? "1" : "");
            color = col.c1;
            break;
        case Contract:
            // A key can exist without a name, in which case the symbol id is shown. The tip holds
            // the id in either case; HasSymbol and the quote updates find their rows by it.
            text = key && !CString(key->GetName()).IsEmpty() ? CString(key->GetName()) : symbol;
            tip = key ? CString(key->GetID(0)) : symbol;
            color = col.c1;
            break;
        case BS:
            text = leg.Side == 'B' ? Text(37201) : leg.Side == 'S' ? Text(37202) : CString();
            color = sideColor();
            break;
        case MatchPriceFixed:
            // Shows the same field as MatchPrice, but with two fixed decimals, without a number
            // behind the cell and without a limit background.
            text.Format("%.2f", leg.Value2);
            color = col.c1;
            break;
        case MatchPrice:
            text = FormatPrice(leg.Value2, key, "%.2f");
            value = leg.Value2;
            background = limitOf(leg.Value2);
            color = col.c1;
            break;
        case OffsetPrice:
            text = FormatPrice(leg.Price, key, "%.2f");
            value = leg.Price;
            background = limitOf(leg.Price);
            color = col.c1;
            break;
        case OI:
            text = GroupedInt(leg.Qty2);
            color = sideColor();
            break;
        case OIPL:
            text = GroupedInt(leg.Value4);
            // The colour follows the sign of the figure, whereas the open interest cell above
            // takes its colour from the side of the leg.
            color = Sign3(leg.Value4, col.c1, col.c2, col.c3);
            break;
        case RTPrice:
            text = LivePriceText(key);
            value = text == "--" ? kNoValue : std::atof(text);
            break;  // colours and background in SetLivePrice
        case Holding:
            text = Grouped("%.0f", leg.Value6);
            color = col.c1;
            break;
        case Original:
            text = Grouped("%.0f", leg.Value5);
            color = col.c1;
            break;
        case Balance:
            text = FormatPrice(leg.Value3, key, "%.3f");
            // The balance is cut to a whole number before its sign is taken. Amounts such as 0.4
            // or -0.7 count as zero and get c3, although the text still shows the fraction.
            color = Sign3(static_cast<double>(static_cast<long long>(leg.Value3)), col.c1, col.c2, col.c3);
            break;
        case MatchDate:
            text = DateText(leg.Date1);
            color = col.c1;
            break;
        case AuthNo:
            text = leg.AuthNo;
            color = col.c1;
            break;
        case MatchNo:
            // Pads with zeros to eight digits: 1234 becomes "00001234". Longer numbers are not
            // shortened.
            text.Format("%.8d", leg.MatchNo);
            color = col.c1;
            break;
        case MatchVol:
            if (!firstOfOffset)
                text = GroupedInt(leg.Qty);
            color = col.c1;
            break;
        case OffsetPL:
            if (!firstOfOffset)
                text = Grouped("%.0f", leg.Value1);
            color = Sign3(leg.Value1, col.c1, col.c2, col.c3);
            break;
        }
        auto* item = new CAuthMatchReportRecordItemText(text, value);
        if (!rec->AddItem(item))
            return false;
        item->SetTooltip(tip);
        // SetLivePrice finds the cell through the record, so the cell has to be added first. The
        // jump to the next column then keeps the general colouring below from overwriting what it
        // has set.
        if (col.role == RTPrice) {
            SetLivePrice(rec, key, colors);
            continue;
        }
        if (background)
            item->SetBackgroundColor(colors->GetCellBkColor(background));
        SetBothColors(item, colors, [&] { return colors->GetColor(background ? kMatchClrContrastText : color); });
    }
    return true;
}

// Runs once when a row is built and again at each refresh. It therefore works out background and
// text colour from scratch, and returns quietly if the view has no live price column.
void CFXOPTOIArrangerBase::SetLivePrice(CXTPReportRecord* rec, CStockKey* key, const CMatchColorSetPtr& colors) {
    const int column = GetColumnOf(RTPrice);
    auto* item = rec && column >= 0 ? dynamic_cast<CAuthMatchReportRecordItemText*>(rec->GetItem(column)) : nullptr;
    if (!item)
        return;
    const Column& col = m_columns[static_cast<std::size_t>(column)];
    item->SetValue(LivePriceText(key));
    int background = 0;
    if (key && key->GetSymbolType() != kNoLimitSymbolType)
        background = IsAtLimitUp(key) ? 3 : IsAtLimitDown(key) ? 4 : 0;
    // Clearing the background is an explicit step, since the cell is reused and would otherwise
    // keep the limit colour of an earlier price.
    item->SetBackgroundColor(background ? colors->GetCellBkColor(background) : static_cast<COLORREF>(-1));
    const int change = key ? key->GetField(78) : QuoteValueText::kMissing;
    // The order of the tests matters. A limit background demands contrast text whatever the change
    // is, and the missing marker has to be caught before Sign3 would take it for a real change.
    const int id = background                              ? kMatchClrContrastText
                   : change == QuoteValueText::kMissing ? kMatchClrContrastText
                                                          : Sign3(change, col.c1, col.c2, col.c3);
    SetBothColors(item, colors, [&] { return colors->GetColor(id); });
}

// The first leg carries the entry: if it is missing, has no symbol or cannot be added, the second
// leg is not shown either. Skipped entries do not make the method fail.
bool CFXOPTOIArrangerBase::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    for (const auto& pair : GetList(model)) {
        if (!pair || !pair->First || pair->First->Symbol.IsEmpty())
            continue;
        if (!AddLegRow(*pair->First, false, false, pool, colors))
            continue;
        if (pair->Second && !pair->Second->Symbol.IsEmpty())
            AddLegRow(*pair->Second, true, false, pool, colors);
    }
    return true;
}

// The end is exclusive here, unlike in CMatchMergedArranger::RowRange. With 30 rows, position 10
// and a page of 12, it gives 10 and 22, so rows 10 to 21 are visited. Loops over it must use "<".
bool CFXOPTOIArrangerBase::RowRange(int& first, int& last) {
    CXTPReportRecords* records = m_control.GetRecords();
    if (!records)
        return false;
    first = 0;
    last = records->GetCount();
    if (!m_control.IsVScrollVisible())
        return true;
    // a scrolling report looks at its visible page only; without a page there is none
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (!m_control.GetScrollInfo(SB_VERT, &si, SIF_ALL) || si.nPage == 0)
        return false;
    first = std::max(si.nPos, 0);
    last = std::min(last, si.nPos + static_cast<int>(si.nPage));
    return true;
}

// The contract cell's tooltip holds the symbol id of its key: rows are found
// by the id, so two contracts of one name are never mixed up.
bool CFXOPTOIArrangerBase::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId) {
    int first = 0, last = 0;
    CStockKey* key = pool.GetPoolStockKey(symbolId.GetString());
    // RowRange runs last in this test and succeeds only if the control has records, which is why
    // the list can be used below without another check. Only rows on the visible page are
    // searched.
    if (!HasWindow() || !key || !RowRange(first, last))
        return false;
    const int contract = GetColumnOf(Contract);
    CXTPReportRecords* records = m_control.GetRecords();
    for (int i = first; i < last; ++i) {
        CXTPReportRecord* rec = records->GetAt(i);
        CXTPReportRecordItem* cell = rec ? rec->GetItem(contract) : nullptr;
        if (cell && key->IsMyID(cell->GetTooltip().GetString()))
            return true;
    }
    return false;
}

bool CFXOPTOIArrangerBase::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                       const CMatchColorSetPtr& colors) {
    int first = 0, last = 0;
    CStockKey* key = pool.GetPoolStockKey(symbolId.GetString());
    if (!HasWindow() || !key || !RowRange(first, last))
        return false;
    const int contract = GetColumnOf(Contract);
    const bool live = GetColumnOf(RTPrice) >= 0;
    bool changed = false;
    CXTPReportRecords* records = m_control.GetRecords();
    // In a view without a live price column the loop does not run at all. The control is still
    // redrawn, and the method returns false.
    for (int i = first; i < last && live; ++i) {
        CXTPReportRecord* rec = records->GetAt(i);
        CXTPReportRecordItem* cell = rec ? rec->GetItem(contract) : nullptr;
        if (!cell || !key->IsMyID(cell->GetTooltip().GetString()))
            continue;
        SetLivePrice(rec, key, colors);
        // Says that a visible row belongs to the symbol; the price in it may be the same as
        // before.
        changed = true;
    }
    m_control.RedrawControl();
    return changed;
}

// Does not limit itself to the visible page as UpdateQuote does, so rows outside it get current
// prices too.
bool CFXOPTOIArrangerBase::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr& pool,
                                           const CMatchColorSetPtr& colors) {
    if (!HasWindow() || !m_control.GetRecords())
        return false;
    const int contract = GetColumnOf(Contract);
    const bool live = GetColumnOf(RTPrice) >= 0;
    for (CReportRecordCursor it = BeginRecords(&m_control); it.IsValid(); it.Next()) {
        CXTPReportRecord* rec = it.Current();
        CXTPReportRecordItem* cell = rec ? rec->GetItem(contract) : nullptr;
        CStockKey* key = cell ? pool.GetPoolStockKey(cell->GetTooltip().GetString()) : nullptr;
        if (!key)
            continue;
        // The key is refreshed first because SetLivePrice reads price, limits and change from it.
        // This happens even when the view has no live price cell to fill.
        key->UpdateQuote();
        if (live)
            SetLivePrice(rec, key, colors);
    }
    m_control.RedrawControl();
    return true;
}

// ---- the three views -------------------------------------------------------------------

CFXOPTOICollectArranger::CFXOPTOICollectArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CFXOPTOIArrangerBase(control, fonts, AcctReportKind::FXOPTOICollect, "CFXOPTOICollectQueryData",
                           IDS_FXOPTOI_TITLE_COLLECT, 208,
                           {Col{R::Assortment, 210, 0, 0}, Col{R::Contract, 211, 0, 0}, Col{R::BS, 212, 213, 0},
                            Col{R::MatchPriceFixed, 214, 0, 0}, Col{R::OI, 215, 216, 0}, Col{R::OIPL, 217, 218, 1},
                            Col{R::RTPrice, 219, 220, 221}, Col{R::Holding, 222, 0, 0}, Col{R::Original, 223, 0, 0},
                            Col{R::Balance, 224, 225, 226}}) {}

// Each column lists its role and up to three colour ids, chosen by side or by sign; a 0 fills a
// slot that the role does not read. The list order must follow the schema columns of this kind.
// This view adds date, order number and fill number to the roles of the collect view.
CFXOPTOIClassificationArranger::CFXOPTOIClassificationArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CFXOPTOIArrangerBase(control, fonts, AcctReportKind::FXOPTOIClassification, "CFXOPTOIClassificationQueryData",
                           IDS_FXOPTOI_TITLE_CLASS, 232,
                           {Col{R::Assortment, 234, 0, 0}, Col{R::Contract, 235, 0, 0}, Col{R::BS, 236, 237, 0},
                            Col{R::MatchDate, 238, 0, 0}, Col{R::AuthNo, 239, 0, 0}, Col{R::MatchNo, 240, 0, 0},
                            Col{R::MatchPrice, 241, 0, 0}, Col{R::OI, 242, 243, 0}, Col{R::OIPL, 244, 245, 1},
                            Col{R::RTPrice, 246, 247, 248}, Col{R::Holding, 249, 0, 0}, Col{R::Original, 250, 0, 0},
                            Col{R::Balance, 251, 252, 253}}) {}

// Without a live price column the quote updates change no cell here. There is no assortment column
// either, so the leg number is not shown.
CFXOPTOffsetArranger::CFXOPTOffsetArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CFXOPTOIArrangerBase(control, fonts, AcctReportKind::FXOPTOffset, "CFXOPTOffsetQueryData",
                           IDS_FXOPTOI_TITLE_OFFSET, 259,
                           {Col{R::Contract, 261, 0, 0}, Col{R::MatchDate, 262, 0, 0}, Col{R::AuthNo, 263, 0, 0},
                            Col{R::MatchNo, 264, 0, 0}, Col{R::BS, 265, 266, 0}, Col{R::OffsetPrice, 267, 0, 0},
                            Col{R::MatchVol, 268, 0, 0}, Col{R::OffsetPL, 269, 270, 1}}) {}

// Reverses the leg order of the base method: the second leg comes first and the first leg goes
// below it. If the second leg is absent or has no symbol, the first one is still shown alone.
bool CFXOPTOffsetArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    for (const auto& pair : GetList(model)) {
        if (!pair || !pair->First)
            continue;
        // the closing fill carries the volume and the gain; a row that could
        // not be built ends the rows of its entry
        if (pair->Second && !pair->Second->Symbol.IsEmpty() && !AddLegRow(*pair->Second, true, false, pool, colors))
            continue;
        if (!pair->First->Symbol.IsEmpty())
            AddLegRow(*pair->First, false, true, pool, colors);
    }
    return true;
}

// ---- the window ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CReportFXOPTOIWnd, CReportFutOptFrame)

BEGIN_MESSAGE_MAP(CReportFXOPTOIWnd, CReportFutOptFrame)
    ON_WM_DESTROY()
    AFX_WM_ENTRY(WM_KEYDOWN, p_->OnOIKeyDown(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_MSG_NOTIFY, OnNoticePush)
    ON_MESSAGE(WM_REPORT_REQUERY, OnRequery)
END_MESSAGE_MAP()

CReportFXOPTOIWnd::CReportFXOPTOIWnd() : CReportFutOptFrame(kControlId, 208, 209, true) {
    // Gives the window a usable arranger from the start. SetupView later replaces it with the one
    // for the stored page.
    m_arranger = std::make_shared<CFXOPTOICollectArranger>(m_control, m_fonts);
}

// OnDestroy normally has released the query already. Because the handle is then 0, this second
// call does nothing.
CReportFXOPTOIWnd::~CReportFXOPTOIWnd() { CancelList(true); }

// The page is kept in the settings per main frame, not in the window. It is read anew each time,
// so SwitchView can change it simply by storing the next number.
int CReportFXOPTOIWnd::GetViewKind() const {
    return GetReportSettings().GetFXOIPage(GetMainFrameOfWnd(const_cast<CReportFXOPTOIWnd*>(this)));
}

// Null means an unknown page, and both SetupView and SwitchView stop on it. OnListAnswer
// translates the same codes back into list kinds, so a new code has to be added in both places.
const char* CReportFXOPTOIWnd::GetListCode(int kind) {
    switch (kind) {
    case 0: return "Q030";
    case 1: return "Q050";
    case 2: return "Q020";
    default: return nullptr;
    }
}

// Accepts the same page numbers as GetListCode. SetupView checks the code first and therefore does
// not install a null arranger.
CReportArrangerPtr CReportFXOPTOIWnd::MakeArranger(int kind) {
    switch (kind) {
    case 0: return std::make_shared<CFXOPTOICollectArranger>(m_control, m_fonts);
    case 1: return std::make_shared<CFXOPTOIClassificationArranger>(m_control, m_fonts);
    case 2: return std::make_shared<CFXOPTOffsetArranger>(m_control, m_fonts);
    default: return nullptr;
    }
}

// Without "release" the request is cancelled but the handle is kept, so a later call with true
// must still give it back. With true the handle becomes 0, which makes repeated calls harmless.
void CReportFXOPTOIWnd::CancelList(bool release) {
    if (m_listHandle) {
        TORCancel(m_listHandle);
        if (release)
            TORRelease(m_listHandle);
    }
    if (release)
        m_listHandle = 0;
}

// The window is marked ready only after the page, the host view and the identity fields have all
// been accepted. The list code is kept because OnListAnswer uses it to pick its item from the
// answer.
bool CReportFXOPTOIWnd::SetupView() {
    if (!m_control.GetSafeHwnd())
        return false;
    m_control.Clear();
    const int kind = GetViewKind();
    const char* code = GetListCode(kind);
    if (!code)
        return false;
    // the query parameters are the open-interest view's account's only
    if (!dynamic_cast<CReportFXOPTOI*>(GetReportView()))
        return false;
    if (!FillIdentity("Q011", &m_listQuery, code))
        return false;
    m_listCode = code;
    m_ready = true;
    InstallArranger(MakeArranger(kind));
    return true;
}

// If a summary is shown and its query cannot be sent, the list query is not sent either. The old
// handle is released before the call writes a new one into the same variable; otherwise it would
// be lost.
bool CReportFXOPTOIWnd::SendQueries() {
    if (IsSummaryShown() && !SendSummaryQuery())
        return false;
    CancelList(true);
    return TORAsyncQueryTDF(&m_listQuery, &m_listHandle) != FALSE;
}

// The order counts: SetupView creates an arranger that uses the fonts, so they are rebuilt before
// it. Queries go out only if the view could be set up and the registration succeeded.
void CReportFXOPTOIWnd::StartQuery() {
    m_pool.Init(QuotePoolName());
    RebuildFontSet();
    if (!SetupView())
        return;
    if (RegisterKind(3))
        SendQueries();
}

void CReportFXOPTOIWnd::SwitchView() {
    const int kind = GetViewKind();
    if (!GetListCode(kind))
        return;
    // Pages go round 0, 1, 2, 0: from page 2, (2 + 1) % 3 is 0. The new number must be stored
    // before SetupView, which reads it back from the settings.
    GetReportSettings().SetFXOIPage(GetMainFrameOfWnd(this), (kind + 1) % 3);
    SetupView();
    if (GetSafeHwnd())
        SendMessage(WM_REPORT_REQUERY, 0, 0);
}

// Takes the window back to its state before a query. The requests are cancelled but their handles
// are kept, and clearing m_ready makes OnRequery and OnNoticePush ignore messages until SetupView
// succeeds again.
void CReportFXOPTOIWnd::ClearReport() {
    if (IsSummaryShown())
        CancelSummary(false);
    CancelList(false);
    m_control.Clear();
    m_pool.ClearPoolStockKey();
    m_model.ClearOIHold();
    m_model.ClearOIDetail();
    m_model.ClearOIOffset();
    m_model.ClearQuerySummary();
    std::memset(&m_summaryQuery, 0, sizeof m_summaryQuery);
    std::memset(&m_listQuery, 0, sizeof m_listQuery);
    m_branch.Empty();
    m_queryId.Empty();
    m_readyId.Empty();
    m_readyKey.Empty();
    m_ready = false;
    ResetScrollState();
    UnregisterKinds();
    if (GetSafeHwnd()) {
        m_control.RedrawControl();
        InvalidateBands(true, true, true);
        InvalidateFutOptBands();
        UpdateWindow();
    }
}

void CReportFXOPTOIWnd::OnDestroy() {
    if (m_control.GetSafeHwnd())
        m_control.Clear();
    UnregisterKinds();
    CancelSummary(true);
    CancelList(true);
    CReportWindowBase::OnDestroy();
}

LRESULT CReportFXOPTOIWnd::OnListAnswer(WPARAM wParam, LPARAM lParam) {
    // Answers to the summary and the list query arrive through the same message, so the handle
    // decides whose it is. An answer to a query that has since been replaced no longer matches and
    // is dropped.
    if (m_listHandle == 0 || static_cast<DWORD>(lParam) != m_listHandle)
        return 0;
    if (wParam != 0) {
        // The service could not answer: the view says which, the handle is
        // given back like any answer's and the rows stay as they were.
        if (CReportViewBase* view = GetReportView())
            view->ShowQueryError(static_cast<int>(wParam), 0);
        TORRelease(m_listHandle);
        m_listHandle = 0;
        return 0;
    }
    ITORTDF* answer = nullptr;
    // On this path the model has not been touched yet, so the rows on screen survive a failed
    // answer. A status can be shown only if an answer object was obtained.
    if (!TORGetInterfaceAsyncQueryTDF(m_listHandle, &answer) || !answer || answer->GetStatus() != 0) {
        if (answer)
            if (CReportViewBase* view = GetReportView())
                view->ShowQueryError(0, answer->GetStatus());
        CancelList(true);
        return 0;
    }
    // All three lists are emptied although one answer fills one list at most. That way no rows
    // from a previously shown page remain in the model.
    m_model.ClearOIHold();
    m_model.ClearOIDetail();
    m_model.ClearOIOffset();
    ITORTDFItem* item = nullptr;
    if (answer->GetItemCount() > 0 && answer->GetItem(m_listCode.GetString(), &item) && item) {
        m_model.SetBalanceDate(item->GetBalanceDate());
        const CString code = item->GetCode();
        const int length = item->GetRecordLength();
        const int count = item->GetRecordCount();
        std::vector<unsigned char> records;
        if (length > 0 && count > 0) {
            // The factors are widened before they are multiplied, so a large answer does not
            // overflow int. 50 records of 120 bytes need 6000 bytes. If reading fails the buffer
            // is emptied, and the load below is skipped.
            records.assign(static_cast<std::size_t>(length) * static_cast<std::size_t>(count), 0);
            if (!item->ReadRecords(records.data()))
                records.clear();
        }
        // An unknown code gives -1 and the item is read as summary data instead. A known code
        // without records matches neither branch, which leaves its list empty.
        const int list = code == "Q020" ? OI_OFFSET : code == "Q030" ? OI_HOLD : code == "Q050" ? OI_DETAIL : -1;
        if (list >= 0 && !records.empty())
            m_model.LoadOIRecords(static_cast<OIListKind>(list), records.data(), count, length);
        else if (list < 0)
            ReadSummaryItems(answer, {code});
    }
    // Released only after the last use of the answer and its item, both of which were obtained
    // through this handle.
    TORRelease(m_listHandle);
    m_listHandle = 0;
    // Runs even if the answer held no item. The lists are empty then, so an empty result also
    // replaces the old rows.
    LoadModel(true);
    InvalidateBands(true, false, false);
    return 1;
}

LRESULT CReportFXOPTOIWnd::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    // A failure of either query is the window's too: reported and released.
    const LRESULT summary = OnSummaryAnswer(wParam, lParam);
    // Both handlers run, and each ignores a handle that is not its own. Calling them inside the
    // condition below would let a hit in the first one skip the second.
    const LRESULT list = OnListAnswer(wParam, lParam);
    return wParam == 0 ? 1 : (summary || list ? 1 : 0);
}

LRESULT CReportFXOPTOIWnd::OnNoticePush(WPARAM wParam, LPARAM lParam) {
    const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
    // A push counts only if the view is set up and both its id and its key match the stored ones.
    // Messages for another registration are left unhandled.
    if (!symbol || !m_ready || symbol->m_strMsgID != m_readyId || symbol->m_strMsgKey != m_readyKey)
        return 0;
    const int event = static_cast<int>(wParam);
    // These two events invalidate the whole list and start a complete new query, while row events
    // are passed on to OnReadyPush.
    if (event == MSGN_RESET || event == MSGN_HEADER) {
        SendMessage(WM_REPORT_REQUERY, 0, 0);
        return 1;
    }
    if (event == MSGN_ROW || event == MSGN_ROWS)
        return OnReadyPush(*symbol);
    return 0;
}

// Empties the data but keeps the identity in the query structures and the ready mark, so the same
// queries can be sent again. ClearReport wipes those as well.
void CReportFXOPTOIWnd::ResetForRequery() {
    m_model.ClearOIHold();
    m_model.ClearOIDetail();
    m_model.ClearOIOffset();
    m_model.ClearQuerySummary();
    m_summaryQuery.requery = 1;
    m_listQuery.requery = 1;
    ClearRows();
    ResetScrollState();
    m_control.RedrawControl();
    InvalidateBands(true, true, true);
    InvalidateFutOptBands();
    UpdateWindow();
}

LRESULT CReportFXOPTOIWnd::OnRequery(WPARAM, LPARAM) {
    // The query structures hold usable values only after SetupView, so a request that arrives
    // earlier is refused before anything is cleared.
    if (!m_control.GetSafeHwnd() || !m_ready)
        return 0;
    ResetForRequery();
    if (IsSummaryShown()) {
        // The old handle is given back before the call below stores a new one. If the summary
        // cannot be sent, the method ends with 0 and the list query is not started; the rows are
        // already gone by then.
        CancelSummary(true);
        m_summaryQuery.requery = 1;
        if (!TORAsyncQueryTDF(&m_summaryQuery, &m_summaryHandle))
            return 0;
    }
    CancelList(true);
    m_listQuery.requery = 1;
    return TORAsyncQueryTDF(&m_listQuery, &m_listHandle) ? 1 : 0;
}

void CReportFXOPTOIWnd::OnOIKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_control.GetSafeHwnd()) {
        static const struct {
            UINT key;
            UINT message;
            WPARAM code;
        } keys[] = {
            {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_VSCROLL, SB_BOTTOM},
            {VK_HOME, WM_VSCROLL, SB_TOP},     {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
            {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
        };
        // Navigation keys become the scroll messages that the control's own scroll bars would
        // send: Page Down turns into WM_VSCROLL with SB_PAGEDOWN. Other keys match nothing here,
        // and every key still goes on to the base handler below.
        for (const auto& m : keys)
            if (m.key == nChar) {
                m_control.SendMessage(m.message, m.code, 0);
                break;
            }
    }
    InvalidateBands(true, false, false);
    CReportWindowBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The header's column menu (-51, right click) is the frame's; a finished
// header sort (-56) and the link notification (-54) are not this window's.
BOOL CReportFXOPTOIWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // NMHDR holds its code as an unsigned number while these notification codes are negative,
    // hence the casts to int before comparing. The two codes go straight to CReportWindowBase,
    // which bypasses the handling in the frame class.
    if (hdr && hdr->idFrom == m_controlId &&
        (static_cast<int>(hdr->code) == static_cast<int>(AUTHMATCH_NM_HEADERCLICK) ||
         static_cast<int>(hdr->code) == AUTHMATCH_NM_HYPERLINK))
        return CReportWindowBase::OnNotify(wParam, lParam, pResult);
    return CReportFutOptFrame::OnNotify(wParam, lParam, pResult);
}
