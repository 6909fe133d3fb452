// The five views of the stock fill window.
#include "trade/acct/acctmatchwnd.h"

#include "qvreport/customheader.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "trade/acct/acctcompositeview.h"
#include "trade/acct/acctfillrows.h"
#include "trade/acct/acctpaint.h"
#include "trade/acct/acctstats.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cstdlib>

namespace {

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// The format settles the rounding before ConvertNumber sees the text: with "%.0f", 1234.6 is
// already "1235" by then. Callers that need the number back must strip the commas first, as
// AddSubtotal does.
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

// A quantity of the merged views: shares with "@" for classes 1 and 9, else
// in trading units.
CString QtyText(int qty, int tradeClass, int market, const CString& symbol) {
    // These two classes return before the lot size is looked up, so their count stays in shares: a
    // quantity of 350 becomes "@350".
    if (tradeClass == 1 || tradeClass == 9)
        return "@" + GroupedInt(qty);
    const int unit = CReportRecordModel::GetLotSize(market, tradeClass, GetQuoteSymbolID(symbol).GetString());
    // Integer division drops the remainder: 2500 shares with a unit of 1000 show as 2. A unit of
    // zero or less would make the division impossible or meaningless, so the plain quantity is
    // shown instead.
    return GroupedInt(unit > 0 ? qty / unit : qty);
}

// Marks a cell that carries no number, such as a caption or a spacer. It is the lowest 32-bit
// integer, which a double holds exactly.
constexpr double kNoValue = -2147483648.0;

// The two text colours of an item, one per colour-set index, read from the
// shared selector and restored afterwards.
template <typename Fn>
void SetBothColors(CAuthMatchReportRecordItemText* item, const CMatchColorSetPtr& colors, Fn colorOf) {
    // The selector belongs to the whole colour set, so its index is saved before the loop changes
    // it. The colour comes in as a callback and not as a finished value because it has to be
    // looked up again after each switch of the index.
    const int previous = colors->GetColorSetIndex();
    for (int index = 0; index <= 1; ++index) {
        colors->SetColorSetIndex(index);
        item->SetColorIndex(index);
        item->SetColor(colorOf());
    }
    colors->SetColorSetIndex(previous);
    // Just the slots 0 and 1 were filled, so every non-zero index falls back to slot 1; a previous
    // index of 2 would select 1.
    item->SetColorIndex(previous != 0 ? 1 : 0);
}

// UpdateRows and HasRowOf share this filter. A row that gets no live prices is therefore not
// reported as holding a symbol either, and the two answers stay in step.
bool IsMarketShown(int market) { return market != ACCT_MARKET_OPTCOMBO && market != ACCT_MARKET_FUTSPREAD; }

// The ids go into Colors by position, so a change to its member order must be made in these tables
// too. The query table is this one shifted by 37 and the merger table is this one shifted by 58:
// the first entry 17 becomes 54 and 75.
const CMatchArrangerBase::Colors kSortColors{17, 15, 16, 18, 19, 20, 7, 8, 9, 10, 11, 12, 13, 14};
const CMatchArrangerBase::Colors kQueryColors{54, 52, 53, 55, 56, 57, 44, 45, 46, 47, 48, 49, 50, 51};
const CMatchArrangerBase::Colors kMergerColors{75, 73, 74, 76, 77, 78, 65, 66, 67, 68, 69, 70, 71, 72};

} // namespace

// ---- the shared part --------------------------------------------------------

CMatchArrangerBase::CMatchArrangerBase(CAuthMatchReportCtrl& control, CReportFontSet& fonts, AcctReportKind kind,
                                       const char* layoutName, UINT titleId, const Colors& colors, bool savedSort)
    : CReportArranger(control, fonts), m_kind(kind), m_layoutName(layoutName), m_closeTag(CString("/") + layoutName),
      m_titleId(titleId), m_colors(colors), m_savedSort(savedSort) {}

// Climbs two levels, from the control to its window and from there to the view. The result is null
// before the control has a window, when the grandparent is no report view, or when IsHostView
// refuses it. InitColumns and SaveColumnLayout take null as having no stored layout to work with.
CReportViewBase* CMatchArrangerBase::GetHostView() const {
    if (!m_control.GetSafeHwnd())
        return nullptr;
    CWnd* window = m_control.GetParent();
    auto* view = window ? dynamic_cast<CReportViewBase*>(window->GetParent()) : nullptr;
    return view && IsHostView(*view) ? view : nullptr;
}

// The default accepts every report view; an arranger overrides it to tie its layout to one kind of
// view.
bool CMatchArrangerBase::IsHostView(CReportViewBase&) const { return true; }

CString CMatchArrangerBase::GetTitle() { return Text(m_titleId); }

namespace {

// A cast of the address yields null for another view type instead of throwing. The override in
// CMatchMergedArranger serves both merged views, which derive from it.
bool IsStockFillView(CReportViewBase& view) { return dynamic_cast<CReportView*>(&view) != nullptr; }

} // namespace

bool CMatchSortArranger::IsHostView(CReportViewBase& view) const { return IsStockFillView(view); }
bool CMatchQueryArranger::IsHostView(CReportViewBase& view) const { return IsStockFillView(view); }
bool CMatchTradeMergerArranger::IsHostView(CReportViewBase& view) const { return IsStockFillView(view); }
bool CMatchMergedArranger::IsHostView(CReportViewBase& view) const { return IsStockFillView(view); }

std::vector<CString> CMatchArrangerBase::GetColumnKeys() { return GetAcctSchema(m_kind).GetColumnKeys(); }

// Works only on the paint manager type that InitPaintManager installs. With another one the cast
// gives null and the colours are left alone, so InitPaintManager has to run first.
void CMatchArrangerBase::ApplyColors(const CMatchColorSetPtr& colors) {
    auto* paint = dynamic_cast<CSorvikReportPaintManager*>(m_control.GetPaintManager());
    if (!paint || !colors)
        return;
    paint->m_clrCaptionText.SetCustomValue(colors->GetColor(m_colors.headerText));
    paint->SetColumnColor(colors->GetColor(m_colors.gradientTop), colors->GetColor(m_colors.gradientBottom));
    paint->SetColumnSeparatorColor(colors->GetColor(m_colors.separator));
    paint->SetRowColors(colors->GetColor(m_colors.rowEven), colors->GetColor(m_colors.rowOdd));
}

// Captions outside the list get colour 1, and a missing colour set gives black. The sign matters
// just for the difference and net totals, which have a second colour for the negative case.
COLORREF CMatchArrangerBase::GetCaptionColor(UINT captionId, const CMatchColorSetPtr& colors, bool positive) {
    if (!colors)
        return RGB(0, 0, 0);
    int id = 1;
    switch (captionId) {
    case IDS_ACCT_TOTAL_BUY: id = m_colors.buy; break;
    case IDS_ACCT_TOTAL_FEE: id = m_colors.fee; break;
    case IDS_ACCT_TOTAL_SELL: id = m_colors.sell; break;
    case IDS_ACCT_TOTAL_TAX: id = m_colors.tax; break;
    case IDS_ACCT_TOTAL_DIFF: id = positive ? m_colors.diff : m_colors.diffNegative; break;
    case IDS_ACCT_TOTAL_NET: id = positive ? m_colors.net : m_colors.netNegative; break;
    default: break;
    }
    return colors->GetColor(id);
}

bool CMatchArrangerBase::InitPaintManager() {
    if (!m_control.GetSafeHwnd())
        return false;
    // SetPaintManager hands the new object to the control, so nothing here deletes it. Without a
    // font at index 0 the manager keeps the fonts it was created with.
    auto* paint = new CSorvikReportPaintManager;
    if (CFontRef* font = m_fonts.GetFont(0)) {
        LOGFONT lf = font->GetLogFont();
        paint->SetCaptionFont(lf);
        paint->SetTextFont(lf);
    }
    paint->SetGridStyle(FALSE, xtpReportGridNoLines);
    paint->SetGridStyle(TRUE, xtpReportGridNoLines);
    m_control.SetPaintManager(paint);
    return true;
}

// Starts with all columns visible and a default sort. Both are replaced only when there is a host
// view, its layout loads and it holds a record under this arranger's name, so a view that was
// never saved opens complete.
bool CMatchArrangerBase::InitColumns() {
    const ReportKeyList keys = GetAcctSchema(m_kind).GetColumnKeys();
    std::vector<bool> visible(keys.size(), true);
    LayoutSort sort;
    if (CReportViewBase* view = GetHostView()) {
        CString layout, record;
        if (view->LoadFieldLayout(layout) && FindLayoutRecord(layout, m_layoutName, m_closeTag, record) >= 0) {
            visible = ReadLayoutVisibility(record, keys);
            sort = ParseLayoutSort(record, keys);
        }
    }
    // The flags are matched to the columns by position. They come from the same schema key list
    // that sized the vector, and a different key order would hide the wrong columns.
    std::vector<SorvikFieldReport> table = MakeAcctColumnTable(m_kind, visible);
    if (!CCustomReportHeader::InitHeader(&m_control, table.data(), static_cast<int>(table.size())))
        return false;
    // The sort refers to columns, so the header has to exist before it is applied. The merged
    // views are built with this flag off: their lines, subtotals and spacers make sense only in
    // the order in which FillBlock adds them.
    if (m_savedSort)
        ApplyLayoutSort(&m_control, sort);
    return true;
}

// One layout string holds the records of several views. It is loaded again, this view's record is
// merged in, and the whole string is written back, which keeps the records of the others. Writing
// just the new record would lose them.
void CMatchArrangerBase::SaveColumnLayout() {
    CReportViewBase* view = GetHostView();
    if (!view)
        return;
    CString layout;
    view->LoadFieldLayout(layout);
    const CString record =
        BuildLayoutRecord(&m_control, m_layoutName, m_closeTag, GetAcctSchema(m_kind).GetColumnKeys());
    view->SaveFieldLayout(MergeLayoutRecord(layout, record, m_layoutName, m_closeTag));
}

// The symbol must be added to the pool before its key can be fetched. True means that the symbol
// gave an id, not that a key was found, so callers still have to test the key for null. An empty
// id returns false with a null key.
bool CMatchArrangerBase::PoolSymbol(CStockkeyPoolMgr& pool, const CString& symbol, CString& id, CStockKey*& key) {
    id = GetQuoteSymbolID(symbol);
    key = nullptr;
    if (id.IsEmpty())
        return false;
    pool.AddPoolStockKey(id.GetString(), false, true, true);
    key = pool.GetPoolStockKey(id.GetString());
    return true;
}

// ---- the three list views ------------------------------------------------

namespace {

// Live prices of the rows of one class: the rows of the symbol (or every
// row with `all`), markets 3 and 6 skipped. Whether a row changed.
template <typename Row>
bool UpdateRows(CAuthMatchReportCtrl& control, CStockkeyPoolMgr& pool, const CString& symbolId, bool all) {
    // Row is the record class of the calling arranger. Records of another class fail the cast in
    // the loop and are passed over.
    if (!control.GetSafeHwnd())
        return false;
    CXTPReportRecords* records = control.GetRecords();
    if (!records || records->GetCount() == 0)
        return false;
    CStockKey* key = nullptr;
    if (!all) {
        // For a single symbol the key is found and refreshed once, ahead of the loop. An unknown
        // or empty symbol leaves before any row is touched or redrawn.
        if (symbolId.IsEmpty() || !(key = pool.GetPoolStockKey(symbolId.GetString())))
            return false;
        key->UpdateQuote();
    }
    bool changed = false;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<Row*>(records->GetAt(i));
        if (!row || !IsMarketShown(row->GetMarket()))
            continue;
        const CString id = row->GetSymbolID();
        // In this mode each row looks up its own key, and a symbol shown in five rows is refreshed
        // five times. A row without a pooled key is skipped and does not count as changed.
        if (all) {
            CStockKey* own = pool.GetPoolStockKey(id.GetString());
            if (!own)
                continue;
            own->UpdateQuote();
        } else if (!key->IsMyID(id.GetString())) {
            continue;
        }
        row->UpdateQuote();
        // Records that a row was updated, not that its price differs from before.
        changed = true;
    }
    if (changed)
        control.RedrawControl();
    return changed;
}

// Compares id strings exactly, while UpdateRows asks the key through IsMyID. The symbol id passed
// in must therefore have the same form as the one GetSymbolID returns.
template <typename Row>
bool HasRowOf(CAuthMatchReportCtrl& control, const CString& symbolId) {
    CXTPReportRecords* records = control.GetRecords();
    if (!records)
        return false;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<Row*>(records->GetAt(i));
        if (row && IsMarketShown(row->GetMarket()) && row->GetSymbolID() == symbolId)
            return true;
    }
    return false;
}

// Adds one row of a list view: false (nothing added) for an empty symbol.
template <typename Row>
bool AddRow(CAuthMatchReportCtrl& control, const AuthMatchData& rec, CStockkeyPoolMgr& pool,
            const CMatchColorSetPtr& colors) {
    // The order matters: the id is checked, then pooled, and only then is the key fetched and
    // given to the new row. The row is handed over to the control.
    const CString id = GetQuoteSymbolID(rec.Symbol);
    if (id.IsEmpty())
        return false;
    pool.AddPoolStockKey(id.GetString(), false, true, true);
    CStockKey* key = pool.GetPoolStockKey(id.GetString());
    control.AddRecord(new Row(rec, key, colors));
    return true;
}

} // namespace

// The quoted name is the tag under which the columns are stored in the layout string, with "/"
// before it as the closing tag. Changing it would orphan layouts that users have already saved.
CMatchSortArranger::CMatchSortArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchArrangerBase(control, fonts, AcctReportKind::MatchSort, "CMatchSortDataTime", IDS_MATCH_TITLE_SORT,
                         kSortColors, true) {}

bool CMatchSortArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    AuthArrangeList* list = model.ArrangeByAuthNo(3, false, false);
    if (!list)
        return false;
    // An order gives at most one row. Orders that MakeDisplayRecord rejects or whose symbol yields
    // no id are left out, and the method still returns true because the list itself was available.
    for (const AuthArrangeData& order : *list) {
        AuthMatchData line;
        if (CReportRecordModel::MakeDisplayRecord(order, line))
            AddRow<CMatchSortRec>(m_control, line, pool, colors);
    }
    return true;
}

bool CMatchSortArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                     const CMatchColorSetPtr&) {
    return UpdateRows<CMatchSortRec>(m_control, pool, symbolId, false);
}

// The empty symbol is just a placeholder; with the last argument true UpdateRows does not read it.
bool CMatchSortArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr& pool, const CMatchColorSetPtr&) {
    return UpdateRows<CMatchSortRec>(m_control, pool, CString(), true);
}

bool CMatchSortArranger::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr&, const CString& symbolId) {
    return HasRowOf<CMatchSortRec>(m_control, symbolId);
}

CMatchQueryArranger::CMatchQueryArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchArrangerBase(control, fonts, AcctReportKind::MatchQuery, "CMatchQueryData", IDS_MATCH_TITLE_QUERY,
                         kQueryColors, true) {}

bool CMatchQueryArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    // Rows come from single fills here, not from orders folded into one line as in the sort and
    // merger views, so one order can take several rows.
    AuthMatchList fills;
    model.GetSortedStockFills(3, fills);
    for (const AuthMatchData& fill : fills)
        AddRow<CMatchQueryRec>(m_control, fill, pool, colors);
    return true;
}

bool CMatchQueryArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                      const CMatchColorSetPtr&) {
    return UpdateRows<CMatchQueryRec>(m_control, pool, symbolId, false);
}

bool CMatchQueryArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr& pool, const CMatchColorSetPtr&) {
    return UpdateRows<CMatchQueryRec>(m_control, pool, CString(), true);
}

bool CMatchQueryArranger::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr&, const CString& symbolId) {
    return HasRowOf<CMatchQueryRec>(m_control, symbolId);
}

CMatchTradeMergerArranger::CMatchTradeMergerArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchArrangerBase(control, fonts, AcctReportKind::MatchTradeMerger, "CMatchTradeMergerData",
                         IDS_MATCH_TITLE_MERGER, kMergerColors, true) {}

bool CMatchTradeMergerArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool,
                                         const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    // The same path as in the sort view, with other arguments for the arrangement and another row
    // class. A null list means nothing could be arranged and adds no rows.
    AuthArrangeList* list = model.ArrangeByAuthNo(8, false, true);
    if (!list)
        return false;
    for (const AuthArrangeData& order : *list) {
        AuthMatchData line;
        if (CReportRecordModel::MakeDisplayRecord(order, line))
            AddRow<CMatchTradeMergerRec>(m_control, line, pool, colors);
    }
    return true;
}

// Refreshes the pooled quote but touches no row, hence the constant false: callers learn that
// nothing on screen has changed.
bool CMatchTradeMergerArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                            const CMatchColorSetPtr&) {
    if (CStockKey* key = symbolId.IsEmpty() ? nullptr : pool.GetPoolStockKey(symbolId.GetString()))
        key->UpdateQuote();
    return false;
}

bool CMatchTradeMergerArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr&, const CMatchColorSetPtr&) {
    return false;
}

bool CMatchTradeMergerArranger::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr&, const CString& symbolId) {
    return HasRowOf<CMatchTradeMergerRec>(m_control, symbolId);
}

// ---- the two merged views ---------------------------------------------------

CMatchMergedArranger::CMatchMergedArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts, AcctReportKind kind,
                                           const char* layoutName, UINT titleId, const Look& look)
    : CMatchArrangerBase(control, fonts, kind, layoutName, titleId, kQueryColors, false), m_look(look) {}

// A role's position in the list is also its cell index, because FillBlock adds one cell per role
// in that order. LivePrice gives 6 in the view by order number and 5 in the view by side. A role
// that is not shown gives -1.
int CMatchMergedArranger::GetColumnOf(Role role) const {
    for (std::size_t i = 0; i < m_look.roles.size(); ++i)
        if (m_look.roles[i] == role)
            return static_cast<int>(i);
    return -1;
}

bool CMatchMergedArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool,
                                    const CMatchColorSetPtr& colors) {
    // Unlike the list views, this one needs the colour set at once, since SetBothColors
    // dereferences it for every cell.
    if (!HasWindow() || !colors)
        return false;
    const std::vector<TradeMergerData>& blocks = model.BuildTradeMerger(m_look.byClass);
    // The result of FillBlock is not tested: a block that breaks off early does not keep the
    // following blocks from being shown.
    for (const TradeMergerData& block : blocks)
        FillBlock(block, pool, colors);
    return true;
}

// Adds the lines of a block, then a subtotal for each side that occurred, then an empty row as a
// spacer. Three buys and one sell give 4 + 2 + 1 = 7 rows.
bool CMatchMergedArranger::FillBlock(const TradeMergerData& block, CStockkeyPoolMgr& pool,
                                     const CMatchColorSetPtr& colors) {
    bool hasBuy = false, hasSell = false;
    for (const AuthMatchData& line : block.Lines) {
        if (line.Symbol.IsEmpty())
            return false;  // an empty symbol ends the block, subtotals included
        CString id;
        CStockKey* key = nullptr;
        PoolSymbol(pool, line.Symbol, id, key);
        // The record joins the control before it has cells; the cells are then appended one role
        // at a time.
        auto* rec = new CXTPReportRecord;
        if (!m_control.AddRecord(rec))
            return false;
        for (const Role role : m_look.roles) {
            // These are fresh for each role, so a case that sets just the text leaves the cell
            // without a tip, number or background.
            CString text, tip;
            double value = kNoValue;
            int background = 0;
            switch (role) {
            case AuthNo:
                text = line.AuthNo;
                break;
            case Name:
                // without a quote the cell shows the symbol id; either way
                // its tip holds the id the live prices are found by
                text = key ? key->GetName() : id;
                tip = key ? key->GetID() : id;
                break;
            case KindSide:
                // Three kinds have a caption of their own; with any other the cell shows the side
                // alone. The side is appended afterwards, so it stands behind the kind.
                switch (line.CreditKind) {
                case 0: text = Text(37203); break;
                case 5: text = Text(37204); break;
                case 6: text = Text(37205); break;
                default: break;
                }
                if (line.Side == 'B') {
                    text += Text(37201);
                    // Subtotals depend on the sides seen in the lines, not on the totals in the
                    // block. A line with a side other than B or S sets neither flag.
                    hasBuy = true;
                } else if (line.Side == 'S') {
                    text += Text(37202);
                    hasSell = true;
                }
                break;
            case Price:
                value = line.Price;
                text = FormatPrice(line.Price, key, "%.2f");
                if (IsPriceAtLimitUp(key, line.Price))
                    background = 3;
                else if (IsPriceAtLimitDown(key, line.Price))
                    background = 4;
                break;
            case Qty: text = QtyText(line.Qty, line.TradeClass, line.Market, line.Symbol); break;
            case Amount: text = Grouped("%.0f", line.Amount); break;
            // The cell is still created, empty, to keep the column positions intact. SetLivePrice
            // fills it once the row is complete.
            case LivePrice: break;  // below
            }
            auto* item = new CAuthMatchReportRecordItemText(text, value);
            if (!rec->AddItem(item))
                return false;
            item->SetTooltip(tip);
            if (background)
                item->SetBackgroundColor(colors->GetCellBkColor(background));
            // A limit background overrides the colour of the role and forces text colour 1.
            // Otherwise the role decides, and for the kind and price cells the side of the line
            // does. The order number takes the id just below that of the name.
            SetBothColors(item, colors, [&] {
                if (background)
                    return colors->GetColor(1);
                switch (role) {
                case AuthNo: return colors->GetColor(m_look.nameText - 1);
                case Name: return colors->GetColor(m_look.nameText);
                case KindSide:
                case Price:
                    return colors->GetColor(line.Side == 'B' ? m_look.sideBuy : line.Side == 'S' ? m_look.sideSell : 1);
                case Qty: return colors->GetColor(m_look.qtyText);
                case Amount: return colors->GetColor(m_look.amountText);
                default: return colors->GetColor(1);
                }
            });
        }
        // Must follow the loop, because the live cell is found by its index in the finished
        // record.
        SetLivePrice(rec, key, colors);
    }
    if (hasBuy)
        AddSubtotal(block, true, colors);
    if (hasSell)
        AddSubtotal(block, false, colors);
    // The spacer gets a full set of cells, so code that asks for a column by index finds one.
    // Their tooltips stay empty, which makes UpdateAllQuotes pass the row over.
    auto* blank = new CXTPReportRecord;
    if (m_control.AddRecord(blank))
        for (std::size_t i = 0; i < m_look.roles.size(); ++i) {
            auto* item = new CAuthMatchReportRecordItemText("", kNoValue);
            blank->AddItem(item);
            SetBothColors(item, colors, [&] { return colors->GetColor(m_look.subtotalText); });
        }
    return true;
}

void CMatchMergedArranger::AddSubtotal(const TradeMergerData& block, bool buy, const CMatchColorSetPtr& colors) {
    const BSTotalData& total = buy ? block.Buy : block.Sell;
    // The first line supplies class, market and symbol for the subtotal quantity, so the result
    // holds for blocks whose lines share one trading unit. A block without lines leaves the
    // quantity cell empty.
    const AuthMatchData* first = block.Lines.empty() ? nullptr : &block.Lines.front();
    auto* rec = new CXTPReportRecord;
    if (!m_control.AddRecord(rec))
        return;
    const int nameColumn = GetColumnOf(Name);
    for (std::size_t i = 0; i < m_look.roles.size(); ++i) {
        const Role role = m_look.roles[i];
        CString text;
        if (i == 0)
            text = Text(IDS_MATCH_SUBTOTAL);
        // the symbol-and-side view shows the name column first: its side
        // caption goes into the kind-and-side column
        const bool sideHere = nameColumn == 0 ? role == KindSide : role == Name;
        if (sideHere)
            text = Text(buy ? IDS_MATCH_SUBTOTAL_BUY : IDS_MATCH_SUBTOTAL_SELL);
        if (role == Price)
            text = Grouped("%.4f", total.AvgPrice);
        else if (role == Qty && first)
            text = QtyText(total.Qty, first->TradeClass, first->Market, first->Symbol);
        else if (role == Amount)
            text = Grouped("%.0f", total.Amount);
        // The number is read back from the shown text. atof stops at the first comma and would
        // turn "1,234.5000" into 1, so the commas go first.
        CString plain = text;
        plain.Remove(',');
        auto* item = new CAuthMatchReportRecordItemText(text, text.IsEmpty() ? kNoValue : std::atof(plain));
        rec->AddItem(item);
        SetBothColors(item, colors, [&] { return colors->GetColor(m_look.subtotalText); });
    }
}

// Serves new rows as well as later refreshes, so it must set every property of the cell again, not
// just those that changed. Rows without a cell of the expected type in that column are ignored.
void CMatchMergedArranger::SetLivePrice(CXTPReportRecord* rec, const CStockKey* key, const CMatchColorSetPtr& colors) {
    const int column = GetColumnOf(LivePrice);
    auto* item = rec && column >= 0 ? dynamic_cast<CAuthMatchReportRecordItemText*>(rec->GetItem(column)) : nullptr;
    if (!item)
        return;
    const QuoteValueText quote = GetLastPriceText(key);
    // Number and caption follow the same test. Without a key or a price the cell shows "--" and
    // holds kNoValue, never a stale figure.
    const bool has = key && quote.Value != QuoteValueText::kMissing;
    item->SetValue(has ? std::atof(quote.Text) : kNoValue);
    item->SetCaption(has ? quote.Text : CString("--"));
    int background = 0;
    if (IsAtLimitUp(key))
        background = 3;
    else if (IsAtLimitDown(key))
        background = 4;
    // The cell is reused, so the default colour has to be set explicitly; otherwise a price that
    // has left its limit would keep the limit background.
    item->SetBackgroundColor(background ? colors->GetCellBkColor(background) : XTP_REPORT_COLOR_DEFAULT);
    const int change = key ? key->GetField(78) : QuoteValueText::kMissing;
    SetBothColors(item, colors, [&] {
        if (background)
            return colors->GetColor(1);
        // The missing marker is tested before the sign, or it would be read as a real change.
        // After that a change of 15 takes changeUp, -15 takes changeDown and 0 takes changeZero.
        if (change == QuoteValueText::kMissing)
            return colors->GetColor(m_look.changeNone);
        return colors->GetColor(change == 0 ? m_look.changeZero : change > 0 ? m_look.changeUp : m_look.changeDown);
    });
}

// Gives an inclusive range and takes the scroll position as a row index. With 40 rows, position 10
// and a page of 12, it yields 10 to min(39, 21) = 21. An empty report without a scroll bar gives 0
// to -1, so the callers' loops do not run. False means that the visible page is unknown.
bool CMatchMergedArranger::RowRange(int& first, int& last) {
    CXTPReportRecords* records = m_control.GetRecords();
    const int count = records ? records->GetCount() : 0;
    first = 0;
    last = count - 1;
    if (!m_control.IsVScrollVisible())
        return true;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!m_control.GetScrollInfo(SB_VERT, &si, SIF_ALL) || si.nPage == 0)
        return false;
    first = si.nPos;
    last = std::min(count - 1, si.nPos + static_cast<int>(si.nPage) - 1);
    return true;
}

// Looks at the rows in the visible range only: a symbol that is scrolled out of sight counts as
// absent. The match is by displayed name, which is what FillBlock puts into the name cell when a
// key exists.
bool CMatchMergedArranger::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId) {
    CStockKey* key = symbolId.IsEmpty() ? nullptr : pool.GetPoolStockKey(symbolId.GetString());
    CXTPReportRecords* records = m_control.GetRecords();
    if (!key || !records || records->GetCount() == 0)
        return false;
    int first = 0, last = -1;
    if (!RowRange(first, last))
        return false;
    const int nameColumn = GetColumnOf(Name);
    const CString name = key->GetName();
    for (int i = first; i <= last; ++i) {
        CXTPReportRecordItem* item = records->GetAt(i)->GetItem(nameColumn);
        if (item && item->GetCaption(nullptr) == name)
            return true;
    }
    return false;
}

// Uses the same range and name match as HasSymbol, but does not stop at the first hit, since a
// symbol can fill several rows. True means the range was searched and redrawn, even if no row
// matched.
bool CMatchMergedArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                       const CMatchColorSetPtr& colors) {
    CStockKey* key = symbolId.IsEmpty() ? nullptr : pool.GetPoolStockKey(symbolId.GetString());
    CXTPReportRecords* records = m_control.GetRecords();
    if (!key || !records || records->GetCount() == 0)
        return false;
    int first = 0, last = -1;
    if (!RowRange(first, last))
        return false;
    const int nameColumn = GetColumnOf(Name);
    const CString name = key->GetName();
    for (int i = first; i <= last; ++i) {
        CXTPReportRecordItem* item = records->GetAt(i)->GetItem(nameColumn);
        if (item && item->GetCaption(nullptr) == name)
            SetLivePrice(records->GetAt(i), key, colors);
    }
    m_control.RedrawControl();
    return true;
}

// Goes through all records, not just the visible ones, so rows that UpdateQuote left alone while
// they were scrolled away are brought up to date here.
bool CMatchMergedArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr& pool,
                                           const CMatchColorSetPtr& colors) {
    CXTPReportRecords* records = m_control.GetRecords();
    if (!records)
        return false;
    const int nameColumn = GetColumnOf(Name);
    for (int i = 0; i < records->GetCount(); ++i) {
        CXTPReportRecordItem* item = records->GetAt(i)->GetItem(nameColumn);
        // the tooltip of a name cell holds the symbol id
        const CString id = item ? item->GetTooltip() : CString();
        // Subtotals and spacers have no tooltip, so they yield no key and are skipped.
        CStockKey* key = id.IsEmpty() ? nullptr : pool.Search(id.GetString());
        if (!key)
            continue;
        key->UpdateQuote();
        SetLivePrice(records->GetAt(i), key, colors);
    }
    m_control.RedrawControl();
    return true;
}

CMatchArrangeByAuthNoArranger::CMatchArrangeByAuthNoArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchMergedArranger(control, fonts, AcctReportKind::MatchArrangeByAuthNo, "CMatchArrangeByAuthNoData",
                           IDS_MATCH_TITLE_BY_AUTHNO,
                           Look{{AuthNo, Name, KindSide, Price, Qty, Amount, LivePrice},
                                102, 103, 104, 107, 108, 1, 111, 109, 110, 112, false}) {}

// With no order number column the name moves to column 0. That is the case AddSubtotal tests for
// when it places the side caption. The role list must keep the order of the schema columns of this
// kind, or cells would appear under the wrong headers.
CMatchStatisticsByBSArranger::CMatchStatisticsByBSArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchMergedArranger(control, fonts, AcctReportKind::MatchStatisticsByBS, "CMatchStatisticsByBSData",
                           IDS_MATCH_TITLE_BY_BS,
                           Look{{Name, KindSide, Price, Qty, Amount, LivePrice},
                                116, 117, 118, 121, 122, 1, 125, 123, 124, 126, true}) {}
