// The futures and options fill window and what it shares with the
// open-interest window: the futures account's summary, the link to the
// transaction history and the account's notice stream.
#include "trade/acct/acctfutoptwnd.h"

#include "common/managers/msgsymbol.h"
#include "common/frame/framepages.h"
#include "common/base/appwnd.h"
#include "dizi/fontref.h"
#include "kit/xtpreportrow.h"
#include "qvnotice/qvnotice.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "trade/acct/acctpaint.h"
#include "trade/acct/acctqueryviews.h"
#include "trade/acct/acctschema.h"
#include "trade/acct/acctsettings.h"
#include "win32/afxwin.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cstring>

namespace {

// Shows the futures and options fills as report rows with child rows for partial fills and second
// legs, and runs the window around them. StartQuery sets up the identities and the notice stream;
// pushes and answers then fill the model, from which the arranger builds the rows, while quote
// updates rewrite only the price cells. The account summary travels separately, as an asynchronous
// query whose single handle is kept in the frame until it is released. Rows hold keys from the
// stock key pool, so they must be cleared before the pool is. The frame also lays out and paints
// the bands and handles the link shown while the summary is hidden.
CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// The characters are overwritten before Empty, which would otherwise let go of the buffer with the
// text still in it. SecureZeroMemory is used because the compiler may not optimise it away.
void Wipe(CString& text) {
    if (!text.IsEmpty())
        SecureZeroMemory(text.GetBuffer(text.GetLength()), static_cast<size_t>(text.GetLength()));
    text.Empty();
}

// Clears the whole field, then copies at most size - 1 characters, so the field stays terminated
// and a longer text is cut. The size must be at least 1.
void PutField(char* field, std::size_t size, const CString& text) {
    std::memset(field, 0, size);
    std::strncpy(field, text.GetString(), size - 1);
}

// The format needs a %s after the number exactly when a suffix is passed, since the two branches
// hand over different arguments.
CString Grouped(const char* format, double value, const char* suffix = nullptr) {
    CString text;
    if (suffix)
        text.Format(format, value, suffix);
    else
        text.Format(format, value);
    return CNumberUtil::ConvertNumber(text, -1);
}

bool IsFilledStatus(int status) { return status == ACCT_STATUS_PARTLY || status == ACCT_STATUS_FILLED; }

// The symbol type whose rows get no limit marking.
constexpr int kNoLimitSymbolType = 6;

const CMatchArrangerBase::Colors kFutOptColors{174, 172, 173, 175, 176, 177, 170, 170, 170, 170, 170, 171, 170, 171};

} // namespace

// ---- rows ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMatchFutOptQueryRec, CMatchFillRecBase)

CMatchFutOptQueryRec::CMatchFutOptQueryRec(const AuthMatchData& rec, CStockAttr* leg1, CStockAttr* leg2,
                                           CMatchColorSetPtr spColorSet)
    : CMatchFillRecBase(rec, leg1, std::move(spColorSet)), m_leg2(leg2) {
    // The market decides the row's shape once, at construction. Child rows come from the default
    // constructor instead and get their cells from the method that adds them.
    if (IsTwoLegMarket(m_record.Market))
        BuildTwoLegItems();
    else
        BuildSingleLegItems();
}

// Any other code, 2 included, gives an empty cell.
CString CMatchFutOptQueryRec::GetConditionText(int condition) {
    switch (condition) {
    case 0: return Text(IDS_FUTOPT_COND_ROD);
    case 1: return Text(IDS_FUTOPT_COND_IOC);
    case 3: return Text(IDS_FUTOPT_COND_FOK);
    default: return CString();
    }
}

// Adds the fourteen cells of a main row. Their order is the MFC_ column order, and colouring and
// price updates find cells by that index, so a cell added, dropped or moved here must be matched
// in the child rows and in the switch statements.
void CMatchFutOptQueryRec::BuildLegCells(int side) {
    const AuthMatchData& r = m_record;
    const int unit = GetUnit(r);
    AddTimeItem(r.Time);
    AddTextItem(r.AuthNo);
    AddSymbolItem(r.Symbol);
    AddTextItem(GetSideText(side));
    AddTextItem(GetConditionText(r.Condition));
    AddTextItem(GetChangeCodeText(r.ChangeCode));
    if (r.PriceType == 4) {
        // The cell holds 0 as its number and shows the caption in its place, so a price type 4
        // order displays words instead of a price.
        CXTPReportRecordItem* price = AddItem(new CXTPReportRecordItemNumber(0));
        price->SetCaption(Text(IDS_FUTOPT_MARKET_PRICE));
    } else {
        AddPriceItem(r.Price);
    }
    AddItem(new CAuthMatchReportRecordItemNumber(r.Qty / unit, -1, "", ""));
    CXTPReportRecordItem* state = AddItem(new CXTPReportRecordItemNumber(r.Status));
    state->SetCaption(GetStatusText(r.Status));
    AddNumItem(r.FillPrice, true, true);
    auto* filled = new CAuthMatchReportRecordItemNumber(r.FilledQty / unit, -1, "", "");
    // An order without fills shows a blank here instead of 0.
    filled->SetHideZero(true);
    AddItem(filled);
    AddItem(new CAuthMatchReportRecordItemNumber(GetRemainQuantity(r), -1, "", ""));
    AddQuoteItem(GetLastPriceText(GetStockKey()));
    AddTextItem(GetSourceName(1, r.NoteChar));
}

void CMatchFutOptQueryRec::BuildSingleLegItems() {
    BuildLegCells(m_record.Side);
    AddFillRows();
}

void CMatchFutOptQueryRec::BuildTwoLegItems() {
    BuildLegCells(m_record.Leg1Side);
    // The second leg must be added before the fills: quote updates take child 0 to be the second
    // leg's row.
    AddLeg2Row();
    AddLegFillRows();
}

// The child carries a copy of the whole record, so status and market colour it like its parent.
// Passing kOwnSide makes ColorSide read the side from that record; another value overrides it. The
// caller adds the cells and hands the child to the parent's list.
CMatchFutOptQueryRec* CMatchFutOptQueryRec::MakeChild(CStockAttr* attr, int sideForColors) {
    auto* child = new CMatchFutOptQueryRec;
    child->m_record = m_record;
    child->SetStockAttr(attr);
    child->SetColorSet(m_spColorSet);
    child->m_colorSide = sideForColors;
    return child;
}

bool CMatchFutOptQueryRec::AddFillRows() {
    CXTPReportRecords* children = GetChilds();
    if (m_record.SubLines.empty() || !children)
        return false;
    const int unit = GetUnit(m_record);
    for (const AuthMatchData& sub : m_record.SubLines) {
        CMatchFutOptQueryRec* child = MakeChild(m_pStockAttr, kOwnSide);
        // Blank cells pad the row so that the fill price and quantity land in their own columns;
        // the second loop fills up the rest.
        for (int i = MFC_TIME; i <= MFC_STATE; ++i)
            child->AddEmptyItem();
        child->AddNumItem(sub.FillPrice, true, true);
        child->AddItem(new CAuthMatchReportRecordItemNumber(sub.FilledQty / unit, -1, "", ""));
        for (int i = MFC_VOLREMAIN; i <= MFC_SOURCE; ++i)
            child->AddEmptyItem();
        children->Add(child);
    }
    return true;
}

// The first sub-line describes the second leg: its side, fill price and filled quantity. Symbol
// and quote come from the record's second symbol and m_leg2. Without sub-lines no row is made, and
// the second leg stays invisible.
bool CMatchFutOptQueryRec::AddLeg2Row() {
    CXTPReportRecords* children = GetChilds();
    if (m_record.SubLines.empty() || !children)
        return false;
    const AuthMatchData& sub = m_record.SubLines.front();
    const int unit = GetUnit(m_record);
    CMatchFutOptQueryRec* child = MakeChild(m_leg2, sub.Leg1Side);
    child->AddEmptyItem();
    child->AddEmptyItem();
    child->AddSymbolItem(m_record.Leg2Symbol);
    child->AddTextItem(GetSideText(sub.Leg1Side));
    for (int i = MFC_EQUEL; i <= MFC_STATE; ++i)
        child->AddEmptyItem();
    child->AddNumItem(sub.FillPrice, true, true);
    auto* qty = new CAuthMatchReportRecordItemNumber(sub.FilledQty / unit, -1, "", "");
    qty->SetHideZero(true);
    child->AddItem(qty);
    child->AddEmptyItem();
    child->AddQuoteItem(GetLastPriceText(child->GetStockKey()));
    child->AddEmptyItem();
    children->Add(child);
    return true;
}

bool CMatchFutOptQueryRec::AddLegFillRows() {
    CXTPReportRecords* children = GetChilds();
    if (m_record.SubLines.size() < 2 || !children)
        return false;
    const int unit = GetUnit(m_record);
    for (std::size_t i = 1; i < m_record.SubLines.size(); ++i) {
        const AuthMatchData& sub = m_record.SubLines[i];
        // Fills alternate between the legs: with five sub-lines, 1 and 3 belong to the first leg,
        // 2 and 4 to the second.
        CMatchFutOptQueryRec* child = MakeChild(i % 2 == 1 ? m_pStockAttr : m_leg2, sub.Leg1Side);
        for (int k = MFC_TIME; k <= MFC_STATE; ++k)
            child->AddEmptyItem();
        child->AddNumItem(sub.FillPrice, true, true);
        child->AddItem(new CAuthMatchReportRecordItemNumber(sub.FilledQty / unit, -1, "", ""));
        for (int k = MFC_VOLREMAIN; k <= MFC_SOURCE; ++k)
            child->AddEmptyItem();
        children->Add(child);
    }
    return true;
}

// Returns true once the cell has been written, even if the price is the same as before, so callers
// may redraw without a visible change. A null key falls back to the row's own. Value and caption
// are set together, since the caption is what the cell shows.
bool CMatchFutOptQueryRec::SetPriceFromKey(const CStockKey* key) {
    auto* item = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(MFC_PRICE));
    if (!item)
        return false;
    const QuoteValueText quote = GetLastPriceText(key ? key : GetStockKey());
    item->SetValue(quote.Value);
    item->SetCaption(quote.Text);
    return true;
}

int CMatchFutOptQueryRec::ColorSide() const {
    // An override set by MakeChild wins. Otherwise a two-leg record is coloured by its first leg's
    // side and a single-leg one by its only side.
    if (m_colorSide != kOwnSide)
        return m_colorSide;
    return IsTwoLegMarket(m_record.Market) ? m_record.Leg1Side : m_record.Side;
}

bool CMatchFutOptQueryRec::NoLimitMarking() const {
    return m_pStockAttr && m_pStockAttr->GetSymbolType() == kNoLimitSymbolType;
}

COLORREF CMatchFutOptQueryRec::GetRowBkColor(BOOL bEven) { return GetColor(bEven ? 176 : 177); }

COLORREF CMatchFutOptQueryRec::GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) {
    if (!pItem || NoLimitMarking())
        return clrRowBk;
    // Only the order price, fill price and last price can get a limit background; other cells keep
    // the row's.
    switch (pItem->GetIndex()) {
    case MFC_ASKPRICE:
    case MFC_BIDPRICE: return LimitBkColor(GetLimitState(pItem, true), clrRowBk);
    case MFC_PRICE: return LimitBkColor(GetLimitState(pItem, false), clrRowBk);
    default: return clrRowBk;
    }
}

COLORREF CMatchFutOptQueryRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow,
                                                COLORREF clrDefault) {
    if (!pItem || !pRow)
        return clrDefault;
    const int index = pItem->GetIndex();
    // Limit marking goes first and returns, so the contrast text meant for a limit background is
    // not replaced by the column colours below.
    if (!NoLimitMarking()) {
        if ((index == MFC_ASKPRICE || index == MFC_BIDPRICE) && GetLimitState(pItem, true) != 0)
            return GetColor(kMatchClrContrastText);
        if (index == MFC_PRICE && GetLimitState(pItem, false) != 0)
            return GetColor(kMatchClrContrastText);
    }
    const int side = ColorSide();
    const int status = m_record.Status;
    // Colours by side and progress: a pending buy gets 181, a partly or fully filled one 183, a
    // sell 182 or 184. Any other status or side falls back to the contrast text.
    auto sideState = [&] {
        if (side == 'B')
            return status == ACCT_STATUS_PENDING ? 181 : IsFilledStatus(status) ? 183 : kMatchClrContrastText;
        if (side == 'S')
            return status == ACCT_STATUS_PENDING ? 182 : IsFilledStatus(status) ? 184 : kMatchClrContrastText;
        return kMatchClrContrastText;
    };
    int id = 0;
    switch (index) {
    case MFC_TIME: id = 178; break;
    case MFC_NO: id = 179; break;
    case MFC_ID: id = 180; break;
    case MFC_TYPE:
    case MFC_EQUEL:
    case MFC_ASKPRICE: id = sideState(); break;
    case MFC_NOTE: id = 189; break;
    case MFC_ASKAMOUNT:
    case MFC_VOLREMAIN: id = 194; break;
    case MFC_STATE:
        // Status 0 is coloured like a pending order.
        id = (status == 0 || status == ACCT_STATUS_PENDING) ? 34 : IsFilledStatus(status) ? 35 : kMatchClrContrastText;
        break;
    case MFC_BIDPRICE: id = side == 'B' ? 36 : side == 'S' ? 37 : kMatchClrContrastText; break;
    case MFC_BIDAMOUNT: id = 199; break;
    case MFC_PRICE: id = GetQuoteChangeColorId(40, 39, 41); break;
    case MFC_SOURCE: id = kMatchClrContrastText; break;
    default: return clrDefault;
    }
    return GetColor(id);
}

// ---- arranger ----------------------------------------------------------------------

CMatchFutOptArranger::CMatchFutOptArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchArrangerBase(control, fonts, AcctReportKind::MatchFutOptQuery, "CMatchFutOptQueryData",
                         IDS_FUTOPT_MATCH_TITLE, kFutOptColors, true) {}

// Accepts by runtime type, so classes derived from CReportMatchViewFX also qualify.
bool CMatchFutOptArranger::IsHostView(CReportViewBase& view) const {
    return dynamic_cast<CReportMatchViewFX*>(&view) != nullptr;
}

COLORREF CMatchFutOptArranger::GetCaptionColor(UINT captionId, const CMatchColorSetPtr& colors, bool) {
    if (!colors)
        return RGB(0, 0, 0);
    // Two separate id ranges get colour 170; the ids between them, 50196 to 50199, get the
    // contrast colour like any other caption.
    const bool ours = (captionId >= 50190 && captionId <= 50195) || (captionId >= 50200 && captionId <= 50205);
    return colors->GetColor(ours ? 170 : kMatchClrContrastText);
}

// Appends rows and does not clear earlier ones, so the control has to be empty beforehand.
// Returning true means the list was walked, not that a row was added: lines that give no display
// record or whose symbol cannot be pooled are left out.
bool CMatchFutOptArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    AuthArrangeList* list = model.ArrangeByAuthNo(3, true, false);
    if (!list)
        return false;
    for (const auto& arrangement : *list) {
        AuthMatchData line;
        if (!CReportRecordModel::MakeDisplayRecord(arrangement, line))
            continue;
        CString id, id2;
        CStockKey* key = nullptr;
        CStockKey* key2 = nullptr;
        if (!PoolSymbol(pool, line.Symbol, id, key))
            continue;
        // A two-leg line needs both keys or it is skipped entirely. For a single leg the second
        // key stays null.
        if (CAuthMatchReportRec::IsTwoLegMarket(line.Market) && !PoolSymbol(pool, line.Leg2Symbol, id2, key2))
            continue;
        m_control.AddRecord(new CMatchFutOptQueryRec(line, key, key2, colors));
    }
    return true;
}

// Goes through all rows without stopping at the first hit, as several orders can share a symbol
// and one row can match by either leg. The caller refreshes the key beforehand; this only copies
// its price into the cells.
bool CMatchFutOptArranger::UpdateRowsOf(CStockKey* key) {
    CXTPReportRecords* records = m_control.GetRecords();
    if (!key || !records)
        return false;
    bool changed = false;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<CMatchFutOptQueryRec*>(records->GetAt(i));
        if (!row)
            continue;
        // The call stands left of the || on purpose: the other way round, a row already changed
        // would keep later ones from being updated.
        if (key->IsMyID(row->GetSymbolID().GetString()))
            changed = row->SetPriceFromKey(key) || changed;
        // The second leg's price lives in the first child row. A record without sub-lines has no
        // such row and is passed over.
        if (CAuthMatchReportRec::IsTwoLegMarket(row->GetMarket()) && key->IsMyID(row->GetLeg2SymbolID().GetString()))
            if (CXTPReportRecords* children = row->GetChilds(); children && children->GetCount() > 0)
                if (auto* first = dynamic_cast<CMatchFutOptQueryRec*>(children->GetAt(0)))
                    changed = first->SetPriceFromKey(key) || changed;
    }
    return changed;
}

bool CMatchFutOptArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                       const CMatchColorSetPtr&) {
    if (!HasWindow() || !m_control.GetRecords() || symbolId.IsEmpty())
        return false;
    CStockKey* key = pool.GetPoolStockKey(symbolId.GetString());
    if (!key)
        return false;
    // The key must be refreshed before the rows read it, otherwise they would be rewritten with
    // the old price.
    key->UpdateQuote();
    const bool changed = UpdateRowsOf(key);
    if (changed)
        m_control.RedrawControl();
    return changed;
}

bool CMatchFutOptArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr& pool, const CMatchColorSetPtr&) {
    CXTPReportRecords* records = HasWindow() ? m_control.GetRecords() : nullptr;
    if (!records)
        return false;
    bool changed = false;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<CMatchFutOptQueryRec*>(records->GetAt(i));
        if (!row)
            continue;
        // A symbol absent from the pool leaves its cell as it is; the second leg is still tried.
        if (CStockKey* key = pool.GetPoolStockKey(row->GetSymbolID().GetString())) {
            key->UpdateQuote();
            changed = row->SetPriceFromKey(key) || changed;
        }
        if (!CAuthMatchReportRec::IsTwoLegMarket(row->GetMarket()))
            continue;
        CStockKey* key2 = pool.GetPoolStockKey(row->GetLeg2SymbolID().GetString());
        CXTPReportRecords* children = row->GetChilds();
        if (key2 && children && children->GetCount() > 0)
            if (auto* first = dynamic_cast<CMatchFutOptQueryRec*>(children->GetAt(0))) {
                key2->UpdateQuote();
                changed = first->SetPriceFromKey(key2) || changed;
            }
    }
    // One redraw after the loop covers all rows, instead of one per changed cell.
    if (changed)
        m_control.RedrawControl();
    return changed;
}

// Answers from the rows on display, not from the model, so a fill whose line was skipped by
// FillRows does not count.
bool CMatchFutOptArranger::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr&, const CString& symbolId) {
    CXTPReportRecords* records = HasWindow() ? m_control.GetRecords() : nullptr;
    if (!records)
        return false;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<CMatchFutOptQueryRec*>(records->GetAt(i));
        if (!row)
            continue;
        if (row->GetSymbolID() == symbolId)
            return true;
        if (CAuthMatchReportRec::IsTwoLegMarket(row->GetMarket()) && row->GetLeg2SymbolID() == symbolId)
            return true;
    }
    return false;
}

// ---- the shared frame ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CReportFutOptFrame, CReportWindowFrame)

BEGIN_MESSAGE_MAP(CReportFutOptFrame, CReportWindowFrame)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CReportFutOptFrame::CReportFutOptFrame(UINT controlId, int totalsColor, int negativeColor, bool negativeRatios)
    : CReportWindowFrame(controlId, 1), m_totalsColor(totalsColor), m_negativeColor(negativeColor),
      m_negativeRatios(negativeRatios) {
    m_linkRect.SetRectEmpty();
}

// A summary query still running is cancelled and its handle released with the window.
CReportFutOptFrame::~CReportFutOptFrame() { CancelSummary(true); }

bool CReportFutOptFrame::IsSummaryShown() const {
    // The cast is needed because the painter takes a non-const window.
    return CReportBandPainter::IsSummaryShown(const_cast<CReportFutOptFrame*>(this));
}

// The id comes from the summary record, so it is empty until FillIdentity has succeeded and again
// after ClearReport.
CString CReportFutOptFrame::GetLinkAddress() const {
    CString address;
    address.Format("module://13?%s", m_summaryQuery.queryId);
    return address;
}

// Without release the query is cancelled but the handle is kept, so that a later call with release
// can still give it back. Once released, the handle is zeroed, which makes repeated calls
// harmless.
void CReportFutOptFrame::CancelSummary(bool release) {
    if (m_summaryHandle) {
        TORCancel(m_summaryHandle);
        if (release)
            TORRelease(m_summaryHandle);
    }
    if (release)
        m_summaryHandle = 0;
}

// Gathers two identities, the account's (0) and the one for the ready notices (3), and writes the
// members only when both are complete, so a failure leaves the earlier ones standing. The optional
// second record lets a window prepare another query for the same account. Needs a report view.
bool CReportFutOptFrame::FillIdentity(const char* summaryCode, TORParamQueryTDF* more, const char* moreCode) {
    CReportViewBase* view = GetReportView();
    if (!view)
        return false;
    CString userId, branch, queryId, password;
    bool ok = view->GetAccountIdentity(userId, branch, queryId, password, 0);
    // The password is not used here and is wiped at once, before the result is checked, so the
    // failing path clears it too.
    Wipe(password);
    if (!ok || queryId.IsEmpty())
        return false;
    CString unused, readyId, readyKey;
    ok = view->GetAccountIdentity(unused, readyId, readyKey, password, 3);
    Wipe(password);
    if (!ok || readyId.IsEmpty() || readyKey.IsEmpty())
        return false;
    auto fill = [&](TORParamQueryTDF& record, const char* code) {
        // The requery flag is saved across the memset, as a requery may have been asked for before
        // the identity is filled again.
        const std::int32_t requery = record.requery;
        std::memset(&record, 0, sizeof record);
        PutField(record.userId, sizeof record.userId, userId);
        PutField(record.branch, sizeof record.branch, branch);
        PutField(record.queryId, sizeof record.queryId, queryId);
        PutField(record.codes, sizeof record.codes, code);
        record.requery = requery;
    };
    fill(m_summaryQuery, summaryCode);
    if (more)
        fill(*more, moreCode);
    // Read back from the record, so the account line shows the text as it was cut to the field
    // size.
    m_branch = m_summaryQuery.branch;
    m_queryId = m_summaryQuery.queryId;
    m_readyId = readyId.Left(8);
    m_readyKey = readyKey.Left(16);
    return true;
}

bool CReportFutOptFrame::RegisterKind(int kind) {
    CReportViewBase* view = GetReportView();
    if (!view || kind < 0 || kind > 3)
        return false;
    // The view is asked only while the kind is unregistered; a repeated call returns true at once
    // and a failed one is retried next time.
    if (!m_registered[kind])
        m_registered[kind] = view->RegisterNoticeKey(kind);
    return m_registered[kind];
}

void CReportFutOptFrame::UnregisterKinds() {
    CReportViewBase* view = GetReportView();
    for (int kind = 0; kind < 4; ++kind) {
        if (m_registered[kind] && view)
            view->UnregisterNoticeKey(kind);
        // The flag is dropped even if the view is gone, so a later RegisterKind starts afresh.
        m_registered[kind] = false;
    }
}

// A hidden summary counts as success with nothing sent. Otherwise the previous query is released
// first, because m_summaryHandle has room for one handle and would lose the old one.
bool CReportFutOptFrame::SendSummaryQuery() {
    if (!IsSummaryShown())
        return true;
    CancelSummary(true);
    return TORAsyncQueryTDF(&m_summaryQuery, &m_summaryHandle) != FALSE;
}

void CReportFutOptFrame::ReadSummaryItems(ITORTDF* answer, const std::vector<CString>& codes) {
    const int items = answer->GetItemCount();
    // Bounded by both the codes asked for and the items received, so a short answer is read as far
    // as it goes.
    for (int i = 0; i < static_cast<int>(codes.size()) && i < items; ++i) {
        ITORTDFItem* item = nullptr;
        if (!answer->GetItem(codes[static_cast<std::size_t>(i)].GetString(), &item) || !item)
            continue;
        m_model.SetBalanceDate(item->GetBalanceDate());
        const SummaryType type = GetSummaryType(item->GetCode());
        // An item can bring its figures in a header, in records or in both. Either part is stored
        // only if it has a length, was read successfully and its code is known; the header goes in
        // first, so the records follow it.
        if (const int header = item->GetHeaderLength(); header > 0) {
            std::vector<unsigned char> buffer(static_cast<std::size_t>(header), 0);
            if (item->ReadHeader(buffer.data(), header) && type != SUMMARY_NONE)
                m_model.SetSummaryValues(buffer.data(), type, header);
        }
        const int length = item->GetRecordLength();
        const int count = item->GetRecordCount();
        if (length > 0 && count > 0) {
            std::vector<unsigned char> records(static_cast<std::size_t>(length) * static_cast<std::size_t>(count), 0);
            // The buffer holds all records, while the length passed on is that of one: three
            // records of 40 bytes fill 120 bytes and are announced as 40.
            if (item->ReadRecords(records.data()) && type != SUMMARY_NONE)
                m_model.SetSummaryValues(records.data(), type, length);
        }
    }
}

LRESULT CReportFutOptFrame::OnSummaryAnswer(WPARAM wParam, LPARAM lParam) {
    // An answer to an earlier query carries another handle and is ignored, so it cannot overwrite
    // newer figures or release the current handle.
    if (m_summaryHandle == 0 || static_cast<DWORD>(lParam) != m_summaryHandle)
        return 0;
    if (wParam != 0) {
        // The service could not answer (not connected, the send failed, the
        // line dropped): the view says which, the handle is given back like
        // any answer's and the bands keep their figures.
        if (CReportViewBase* view = GetReportView())
            view->ShowQueryError(static_cast<int>(wParam), 0);
        TORRelease(m_summaryHandle);
        m_summaryHandle = 0;
        return 0;
    }
    ITORTDF* answer = nullptr;
    if (!TORGetInterfaceAsyncQueryTDF(m_summaryHandle, &answer) || !answer || answer->GetStatus() != 0) {
        if (answer)
            if (CReportViewBase* view = GetReportView())
                view->ShowQueryError(0, answer->GetStatus());
        // A failed fetch or a bad status ends the query but leaves the figures in the model; they
        // are cleared only once a good answer is at hand.
        CancelSummary(true);
        return 0;
    }
    m_model.ClearQuerySummary();
    // The items are read while the handle is still held; it is released straight afterwards, and
    // the interface must not be used from then on.
    ReadSummaryItems(answer, {CString(m_summaryQuery.codes)});
    TORRelease(m_summaryHandle);
    m_summaryHandle = 0;
    InvalidateFutOptBands();
    return 1;
}

void CReportFutOptFrame::InvalidateFutOptBands() {
    InvalidateBands(false, true, true);
    // The link has its own rectangle beside the account line and is invalidated separately.
    if (GetSafeHwnd())
        InvalidateRect(&m_linkRect, FALSE);
}

// Only the last row of the update matters. It must begin with "12", and up to 16 characters after
// that go into the ready request: "12ABC" sends "ABC" with the rest zero. An empty update or a row
// index outside the array is ignored.
LRESULT CReportFutOptFrame::OnReadyPush(const CMsgSymbol& symbol) {
    const int last = symbol.m_nUpdateStart + symbol.m_nUpdateCount - 1;
    if (symbol.m_nUpdateCount <= 0 || last < 0 || last >= symbol.m_arrRows.GetSize())
        return 0;
    const CString& text = symbol.m_arrRows.GetAt(last);
    if (text.GetLength() < 2 || text[0] != '1' || text[1] != '2')
        return 0;
    TORParamAsyncTDFReady ready{};
    std::memcpy(ready.notice, text.GetString() + 2, std::min<size_t>(16, static_cast<size_t>(text.GetLength() - 2)));
    return TORAsyncTDFReady(&ready) ? 1 : 0;
}

// ---- layout and bands ------------------------------------------------------------

void CReportFutOptFrame::RecalcLayout(int cx, int cy) {
    CRect area(0, 0, cx, cy);
    area.DeflateRect(2, 2);
    const int band = CReportBandPainter::GetLineHeight(this, m_fonts, 0);
    const int title = CReportBandPainter::GetLineHeight(this, m_fonts, 1);
    const int spacing = band / 2;
    // Cuts a strip off the top or bottom of the remaining area and trims it by spacing / 2 at both
    // edges: with a line height of 16, spacing is 8, the strip 25 and the trimmed band 17. If the
    // strip does not fit, the part gets all that is left and the area collapses, so later parts
    // end up with no height.
    auto take = [&](CRect& rect, int height, bool bottom) {
        if (height < area.Height()) {
            if (bottom) {
                rect.SetRect(area.left, area.bottom - height, area.right, area.bottom);
                area.bottom -= height;
            } else {
                rect.SetRect(area.left, area.top, area.right, area.top + height);
                area.top += height;
            }
            rect.DeflateRect(0, spacing / 2);
            return true;
        }
        rect = area;
        area.SetRect(area.left, area.top, area.right, area.top);
        return false;
    };
    take(m_titleRect, spacing + (title + 1), false);
    const bool fits = take(m_accountRect, spacing + (band + 1), false);
    const bool shown = IsSummaryShown();
    // The link takes the right end of the account line, and only when that line fitted, the
    // summary is hidden and a main frame exists. The rectangle is not reset otherwise, which is
    // why drawing and clicking test IsSummaryShown themselves.
    if (fits && !shown && GetMainFrameOfWnd(this)) {
        m_linkRect = m_accountRect;
        const int width = CReportBandPainter::GetTextWidth(this, Text(IDS_FUTOPT_LINK), m_fonts.GetFont(0));
        if (m_linkRect.right - width >= m_accountRect.left)
            m_linkRect.left = m_linkRect.right - width;
        if (m_linkRect.bottom - 1 >= m_linkRect.top)
            m_linkRect.bottom -= 1;
        // The account texts end where the link begins, so the two do not overlap.
        m_accountRect.right = m_linkRect.left;
    }
    if (shown)
        take(m_totalsRect, spacing + 2 * (band + 1), true);
    else
        m_totalsRect.SetRectEmpty();
    // The list gets what the bands have left, so it must come after them.
    m_controlRect = area;
    if (m_control.GetSafeHwnd()) {
        m_control.MoveWindow(&m_controlRect, FALSE);
        m_control.RedrawControl();
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

CString CReportFutOptFrame::MakeTitleText(CDC* dc, const CString& title, const CString& note, const CString& page,
                                          int width) {
    // At least 1, because the gap is divided by it below.
    const int space = std::max(1, static_cast<int>(dc->GetTextExtent(" ").cx));
    int gap = 8 * space;
    const int texts = dc->GetTextExtent(title).cx + dc->GetTextExtent(note).cx + dc->GetTextExtent(page).cx;
    // The gap of eight spaces shrinks when the line is tight: with a space of 4, texts of 300 and
    // a width of 320, 20 pixels remain and five spaces are used. It never goes below zero.
    if (width < texts + gap)
        gap = std::max(0, width - texts);
    return title + CString(' ', gap / space) + note;
}

void CReportFutOptFrame::DrawTitle(CDC* dc) {
    const CString title = m_arranger ? m_arranger->GetTitle() : CString();
    const CString page = CReportBandPainter::GetPageText(m_control);
    CFontRef* font = m_fonts.GetFont(2);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_colorSet->GetColor(1));
    const CString text = MakeTitleText(dc, title, Text(IDS_FUTOPT_TITLE_NOTE), page, m_titleRect.Width());
    CRect titleRect = m_titleRect;
    // The page text is measured in the title font selected above, and its width is kept free at
    // the right so the title cannot run into it.
    titleRect.right -= dc->GetTextExtent(page).cx;
    CRect pageRect = m_titleRect;
    pageRect.left = titleRect.right;
    dc->DrawText(text, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->DrawText(page, &pageRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (old)
        dc->SelectObject(old);
}

// One text while the summary is hidden, three when it is shown; DrawAccountLine takes its number
// of cells from this.
std::vector<CString> CReportFutOptFrame::MakeAccountTexts() const {
    std::vector<CString> texts{m_branch + " - " + m_queryId};
    if (IsSummaryShown()) {
        texts.push_back(Grouped("%.0f", m_model.QuerySummary.QueryValue2));
        texts.push_back(Grouped("%.0f", m_model.QuerySummary.QueryValue8));
    }
    return texts;
}

// The order must agree with the values in IsTotalNegative and with the labels counted from
// IDS_FUTOPT_TOTAL_FIRST. Positions 2 and 3 are the ratios, whose percent sign is passed as an
// argument so it needs no escaping in the format.
std::vector<CString> CReportFutOptFrame::MakeTotalsTexts() const {
    const ReportQuerySummary& s = m_model.QuerySummary;
    return {Grouped("%.0f", s.QueryValue1),        Grouped("%.0f", s.QueryValue7),
            Grouped("%.2f%s", s.QueryValue6, "%"), Grouped("%.2f%s", s.QueryValue5, "%"),
            Grouped("%.0f", s.QueryValue4),        Grouped("%.0f", s.QueryValue3)};
}

bool CReportFutOptFrame::IsTotalNegative(int i) const {
    const ReportQuerySummary& s = m_model.QuerySummary;
    const double values[6] = {s.QueryValue1, s.QueryValue7, s.QueryValue6, s.QueryValue5, s.QueryValue4, s.QueryValue3};
    if (i < 0 || i >= 6 || values[i] >= 0)
        return false;
    // the fill window keeps its two ratios in the figures' colour
    return m_negativeRatios || (i != 2 && i != 3);
}

void CReportFutOptFrame::DrawAccountLine(CDC* dc) {
    // Nothing is drawn until an account has been set.
    if (m_queryId.IsEmpty())
        return;
    const std::vector<CString> texts = MakeAccountTexts();
    const std::vector<COLORREF> colors(texts.size(), m_colorSet->GetColor(169));
    const int cells = static_cast<int>(texts.size());
    m_summaryGrid.SetLayout(cells, cells, 1);
    m_summaryGrid.SetTexts(&texts, nullptr, &colors);
    m_summaryGrid.Draw(m_accountRect, dc, m_fonts.GetFont(0), m_fonts.GetFont(1), IDS_FUTOPT_ACCOUNT_FIRST);
    if (m_linkRect.IsRectEmpty() || IsSummaryShown())
        return;
    CFontRef* font = m_fonts.GetFont(0);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_colorSet->GetColor(169));
    CRect link = m_linkRect;
    dc->DrawText(Text(IDS_FUTOPT_LINK), &link, DT_VCENTER | DT_SINGLELINE);
    // The underline lies just below the link rectangle, in the row RecalcLayout set aside.
    if (m_linkHover)
        dc->FillSolidRect(CRect(m_linkRect.left, m_linkRect.bottom, m_linkRect.right, m_linkRect.bottom + 1),
                          m_colorSet->GetColor(169));
    if (old)
        dc->SelectObject(old);
}

void CReportFutOptFrame::DrawTotals(CDC* dc) {
    if (m_totalsRect.IsRectEmpty() || m_queryId.IsEmpty() || !IsSummaryShown())
        return;
    const std::vector<CString> texts = MakeTotalsTexts();
    std::vector<COLORREF> colors;
    // Each total gets its own colour, chosen by sign; the grid takes texts and colours by the same
    // index.
    for (int i = 0; i < 6; ++i)
        colors.push_back(m_colorSet->GetColor(IsTotalNegative(i) ? m_negativeColor : m_totalsColor));
    m_summaryGrid.SetLayout(3, 6, 1);
    m_summaryGrid.SetTexts(&texts, nullptr, &colors);
    m_summaryGrid.Draw(m_totalsRect, dc, m_fonts.GetFont(0), m_fonts.GetFont(1), IDS_FUTOPT_TOTAL_FIRST);
}

// ---- the link ------------------------------------------------------------------------

void CReportFutOptFrame::OnMouseMove(UINT nFlags, CPoint point) {
    // The strip under the link is invalidated on every move, so the underline appears on entering
    // and goes away on leaving, without repainting the text.
    m_linkHover = !m_linkRect.IsRectEmpty() && m_linkRect.PtInRect(point);
    CRect strip(m_linkRect.left, m_linkRect.bottom, m_linkRect.right, m_linkRect.bottom + 1);
    InvalidateRect(&strip, FALSE);
    CReportWindowFrame::OnMouseMove(nFlags, point);
}

void CReportFutOptFrame::OnLinkClick(CPoint point) {
    auto* frame = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    // Opens the transaction history only when the main frame can show pages and the link is really
    // on display and under the pointer.
    if (!frame || m_linkRect.IsRectEmpty() || !m_linkRect.PtInRect(point) || IsSummaryShown())
        return;
    frame->ExecuteUrl(GetLinkAddress(), 0);
}

void CReportFutOptFrame::OnLButtonDown(UINT nFlags, CPoint point) {
    OnLinkClick(point);
    CReportWindowFrame::OnLButtonDown(nFlags, point);
}

void CReportFutOptFrame::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Windows delivers the second press of a quick pair as a double click, not as another
    // button-down, so the link is handled here as well.
    OnLinkClick(point);
    CReportWindowFrame::OnLButtonDblClk(nFlags, point);
}

// ---- the fill window -------------------------------------------------------------

IMPLEMENT_DYNCREATE(CReportMatchFutOptWnd, CReportFutOptFrame)

BEGIN_MESSAGE_MAP(CReportMatchFutOptWnd, CReportFutOptFrame)
    ON_WM_DESTROY()
    AFX_WM_ENTRY(WM_KEYDOWN, p_->OnFutOptKeyDown(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_MSG_NOTIFY, OnNoticePush)
    ON_MESSAGE(WM_MSG_DIRECT_NOTIFY, OnNoticeAnswer)
    ON_MESSAGE(WM_REPORT_REQUERY, OnRequery)
END_MESSAGE_MAP()

CReportMatchFutOptWnd::CReportMatchFutOptWnd() : CReportFutOptFrame(kControlId, 170, 171, false) {
    // Gives the window a title and an arranger from the start; SetupView installs a fresh one for
    // each query.
    m_arranger = std::make_shared<CMatchFutOptArranger>(m_control, m_fonts);
}

CReportMatchFutOptWnd::~CReportMatchFutOptWnd() = default;

// Order matters: the rows go first, then the summary and ready identities are filled, then the
// stream is opened with identity 2. m_streamOpen records the outcome, and the push and requery
// handlers do nothing while it is false.
bool CReportMatchFutOptWnd::SetupView() {
    if (!m_control.GetSafeHwnd())
        return false;
    m_control.Clear();
    if (!FillIdentity("Q011"))
        return false;
    // the stream keys are those of the futures fill view hosting the window
    CReportViewBase* view = dynamic_cast<CReportMatchViewFX*>(GetReportView());
    CString userId, account, queryId, password;
    const bool ok = view && view->GetAccountIdentity(userId, account, queryId, password, 2);
    Wipe(password);
    // the reader refuses an empty or over-long id (8) or key (16)
    m_streamOpen = ok && m_notice.SetStream(account.GetString(), queryId.GetString());
    if (!m_streamOpen)
        return false;
    InstallArranger(std::make_shared<CMatchFutOptArranger>(m_control, m_fonts));
    return true;
}

void CReportMatchFutOptWnd::StartQuery() {
    // The pool has to be ready before pushes start to arrive, as the rows take their keys from it.
    m_pool.Init(QuotePoolName());
    RebuildFontSet();
    if (!SetupView())
        return;
    // the stream's first push of rows sends the first query from the mark
    if (RegisterKind(2) && RegisterKind(3))
        SendSummaryQuery();
}

// Takes the window back to its state before StartQuery. The handle of a cancelled summary is kept
// here and given back by the next releasing call.
void CReportMatchFutOptWnd::ClearReport() {
    if (IsSummaryShown())
        CancelSummary(false);
    m_notice.Clear();
    m_control.Clear();
    // The pool is emptied only after the control, because the rows point to its keys.
    m_pool.ClearPoolStockKey();
    m_model.ClearFutOpt();
    m_model.ClearQuerySummary();
    m_model.ResetMark(1);
    // Clears the requery flag too, so the next account starts with an ordinary query.
    std::memset(&m_summaryQuery, 0, sizeof m_summaryQuery);
    m_branch.Empty();
    m_queryId.Empty();
    m_readyId.Empty();
    m_readyKey.Empty();
    ResetScrollState();
    // With the kinds unregistered and the stream marked closed, a push still under way is ignored.
    UnregisterKinds();
    m_streamOpen = false;
    if (GetSafeHwnd()) {
        m_control.RedrawControl();
        InvalidateBands(true, true, true);
        InvalidateFutOptBands();
        UpdateWindow();
    }
}

void CReportMatchFutOptWnd::OnDestroy() {
    // The stream, rows, registrations and summary query are ended here, while the window and its
    // view can still be reached.
    m_notice.Clear();
    if (m_control.GetSafeHwnd())
        m_control.Clear();
    UnregisterKinds();
    CancelSummary(true);
    CReportWindowBase::OnDestroy();
}

LRESULT CReportMatchFutOptWnd::OnQueryNotify(WPARAM wParam, LPARAM lParam) { return OnSummaryAnswer(wParam, lParam); }

LRESULT CReportMatchFutOptWnd::OnNoticePush(WPARAM wParam, LPARAM lParam) {
    const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
    if (!symbol || !m_streamOpen)
        return 0;
    const int event = static_cast<int>(wParam);
    // The id and key tell the two streams apart: the account's own fills and the ready notices,
    // which arrive through the same message.
    const bool ours = symbol->m_strMsgID == m_notice.GetMsgId() && symbol->m_strMsgKey == m_notice.GetMsgKey();
    const bool ready = symbol->m_strMsgID == m_readyId && symbol->m_strMsgKey == m_readyKey;
    // A reset or new header makes the loaded rows obsolete, so everything is fetched again.
    // SendMessage returns only after OnRequery has run.
    if (ours && (event == MSGN_RESET || event == MSGN_HEADER)) {
        SendMessage(WM_REPORT_REQUERY, 0, 0);
        return 1;
    }
    if (ours && (event == MSGN_ROW || event == MSGN_ROWS)) {
        // The key takes the latest mark even while a query runs; the
        // query then answers for the rows.
        if (m_notice.IsOutstanding()) {
            m_notice.CopyMark(m_model);
            return 1;
        }
        // With no query running, the push goes to the notice reader, which works on the model
        // directly.
        return m_notice.OnNoticePush(event, m_notice.GetMsgId(), m_notice.GetMsgKey(), m_model) ? 1 : 0;
    }
    if (ready && (event == MSGN_ROW || event == MSGN_ROWS))
        return OnReadyPush(*symbol);
    return 0;
}

LRESULT CReportMatchFutOptWnd::OnNoticeAnswer(WPARAM wParam, LPARAM lParam) {
    bool loaded = false;
    if (!m_notice.OnNoticeAnswer(wParam, lParam, m_model, &loaded))
        return 0;
    // Rows are rebuilt only when the reader reports the data as loaded; an answer can be accepted
    // without that.
    if (loaded)
        LoadModel(true);
    InvalidateBands(true, false, false);
    return 1;
}

// Drops model, mark and rows, paints the empty window, then asks again for both the summary and
// the notice. Does nothing unless the stream is open.
LRESULT CReportMatchFutOptWnd::OnRequery(WPARAM, LPARAM) {
    if (!m_control.GetSafeHwnd() || !m_streamOpen)
        return 0;
    m_model.ClearFutOpt();
    m_model.ClearQuerySummary();
    m_model.ResetMark(1);
    m_summaryQuery.requery = 1;
    ClearRows();
    ResetScrollState();
    m_control.RedrawControl();
    InvalidateBands(true, true, true);
    InvalidateFutOptBands();
    // Paints at once, so the old figures are gone before the new queries are sent.
    UpdateWindow();
    if (IsSummaryShown()) {
        CancelSummary(true);
        m_summaryQuery.requery = 1;
        // If the summary cannot be sent, the notice is not requested either and 0 is returned.
        if (!TORAsyncQueryTDF(&m_summaryQuery, &m_summaryHandle))
            return 0;
    }
    return m_notice.Requery(m_model) ? 1 : 0;
}

// Turns navigation keys into scroll messages for the list, so it scrolls while the window itself
// has the focus. A key outside the table scrolls nothing but still reaches the base class. The
// repeat count is not applied: each message scrolls one step.
void CReportMatchFutOptWnd::OnFutOptKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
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
        for (const auto& m : keys)
            if (m.key == nChar) {
                m_control.SendMessage(m.message, m.code, 0);
                break;
            }
    }
    InvalidateBands(true, false, false);
    CReportWindowBase::OnKeyDown(nChar, nRepCnt, nFlags);
}
