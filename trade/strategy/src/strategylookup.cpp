// The strategy lookup dialog: a card's candidate leg sets with their
// statistics, sorted and chosen.
#include "trade/strategy/strategylookup.h"

#include "common/base/appwnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/optchain.h"
#include "qvtrade/optioncalc.h"
#include "qvtrade/order.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/strategypack.h"
#include "trade/strategy/strategyanalysis.h"
#include "trade/strategy/strategycard.h"
#include "trade/strategy/strategyrule.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Column 0 holds the legs as text and columns 1 to 7 the figures CalcRow writes. The heading texts
// are read from consecutive string ids starting at IDS_STRATEGYLOOKUP_COLUMN0, so a larger count
// needs a further id as well.
constexpr int kColumns = 8;
// The least width of a column of the list, in pixels.
constexpr int kMinColumnWidth = 10;
// Quote notification of the stock manager.
constexpr UINT WM_STOCKMGR_NOTIFY = 1124;
constexpr UINT WM_STRATEGYLOOKUP_REFILL = 0x537;

// Clicks in a row on the header of one column, for the whole program.
int s_nHeaderClicks = 0;

// A value in the given format; a value that rounds to zero shows no minus
// sign ("0.0000", not "-0.0000").
CString Fmt(const char* format, double value) {
    // With "%.2f", -0.004 first becomes "-0.00". It has no digit from 1 to 9, so the sign is cut
    // and "0.00" is returned, while "-0.01" keeps its sign. Testing the text rather than the
    // number makes this work for whatever precision the format has.
    CString s;
    s.Format(format, value);
    if (!s.IsEmpty() && s[0] == '-' && s.FindOneOf("123456789") < 0)
        s = s.Mid(1);
    return s;
}

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// The last step RecalcAll accepted, shared by all instances, so a dialog opened later starts with
// it. CalcRow reads this value and not the edit field, so a half-typed step never reaches the
// statistics.
double CStrategyLookupDlg::s_dLastStep = 2.0;

// ---- the list ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CLookListCtrl, CXTListCtrl)

BEGIN_MESSAGE_MAP(CLookListCtrl, CXTListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

void CLookListCtrl::RowColors(BOOL bRecommended, int nRow, COLORREF* pText, COLORREF* pBack) {
    // A recommendation takes precedence over the striping: recommended rows look the same on odd
    // and even rows, the others alternate between white and light blue.
    if (bRecommended) {
        *pText = RGB(255, 0, 0);
        *pBack = RGB(255, 225, 96);
    } else {
        *pText = RGB(0, 0, 0);
        *pBack = (nRow % 2) ? RGB(225, 244, 253) : RGB(255, 255, 255);
    }
}

// Colours a row in three steps, as the list control sends a finer stage only when the one before
// asked for it. Leaving out either of the first two answers would mean the subitem stage never
// comes and the colours are never set.
void CLookListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(cd->nmcd.dwItemSpec);
        // The item data is the row's pack, or 0 once the pack was released or handed over; such a
        // row gets the plain striped colours.
        const auto* pack = reinterpret_cast<const CStrategyPack*>(GetItemData(row));
        RowColors(pack && pack->m_bRecommend, row, &cd->clrText, &cd->clrTextBk);
        break;
    }
    default:
        break;
    }
}

// ---- the dialog -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStrategyLookupDlg, CXTResizeDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_STRATEGYLOOKUP_MONTH, OnSelectionChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_STRATEGYLOOKUP_DISTANCE, OnSelectionChange)
    ON_BN_CLICKED(IDC_STRATEGYLOOKUP_RECALC, OnRecalc)
    ON_BN_CLICKED(IDC_STRATEGYLOOKUP_OK, OnOK)
    ON_BN_CLICKED(IDC_STRATEGYLOOKUP_AUTO, OnAutoRecalc)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_STOCKMGR_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_STRATEGYLOOKUP_REFILL, OnRefill)
END_MESSAGE_MAP()

CStrategyLookupDlg::CStrategyLookupDlg(CStrategyPane* pCard, CWnd* pParent)
    : CXTResizeDialog(kStrategyLookupTemplate, pParent), m_pCard(pCard) {}

// Does nothing once the list window is gone, since ClearList tests the handle. The packs of a
// dialog that was shown are freed in OnDestroy, while the rows can still be read.
CStrategyLookupDlg::~CStrategyLookupDlg() { ClearList(); }

// The controls get their window handles here, when the base OnInitDialog first exchanges data.
// Before that m_hWnd is null, which is why the getters test it and fall back to a default.
void CStrategyLookupDlg::DoDataExchange(CDataExchange* pDX) {
    CXTResizeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STRATEGYLOOKUP_LIST, m_list);
    DDX_Control(pDX, IDC_STRATEGYLOOKUP_RECALC, m_btnRecalc);
    DDX_Control(pDX, IDC_STRATEGYLOOKUP_OK, m_btnOK);
    DDX_Control(pDX, IDC_STRATEGYLOOKUP_STEP, m_step);
    DDX_Control(pDX, IDC_STRATEGYLOOKUP_MONTH, m_cbMonth);
    DDX_Control(pDX, IDC_STRATEGYLOOKUP_DISTANCE, m_cbDistance);
}

// Sets the dialog up in a fixed order: the columns, combo boxes and step must be ready before
// FillList, which reads all of them. A card without a rule ends the dialog at once.
BOOL CStrategyLookupDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    BeginWaitCursor();
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kStrategyLookupIcon))) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // The list grows with the dialog in both directions, while the buttons keep their size and
    // stay at the top right corner.
    SetResize(IDC_STRATEGYLOOKUP_LIST, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    for (UINT id : {static_cast<UINT>(IDC_STRATEGYLOOKUP_RECALC), static_cast<UINT>(IDC_STRATEGYLOOKUP_OK),
                    static_cast<UINT>(IDC_STRATEGYLOOKUP_AUTO), static_cast<UINT>(IDCANCEL)})
        SetResize(id, SZ_TOP_RIGHT, SZ_TOP_RIGHT);
    CRuleBase* rule = m_pCard ? m_pCard->GetRule() : nullptr;
    if (!rule) {
        EndWaitCursor();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " " + m_pCard->m_strName);

    m_list.ModifyExtendedStyle(0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB | LVS_EX_INFOTIP);
    m_list.SubclassHeader();
    for (int c = 0; c < kColumns; ++c)
        m_list.InsertColumn(c, Str(IDS_STRATEGYLOOKUP_COLUMN0 + static_cast<UINT>(c)), c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT,
                            c == 0 ? 260 : 72);

    m_cbMonth.AddString(Str(IDS_STRATEGYLOOKUP_MONTH0));
    m_cbMonth.AddString(Str(IDS_STRATEGYLOOKUP_MONTH1));
    m_cbMonth.SetCurSel(0);
    // The distances 100, 200, 300, 400 and 500 are kept as item data too, so GetDistance needs no
    // parsing of the text. A rule that takes no strike distance leaves the box empty and disabled
    // with its label.
    if (rule->UsesStrikeDistance()) {
        for (int d = 100; d <= 500; d += 100) {
            CString text;
            text.Format("%d", d);
            const int at = m_cbDistance.AddString(text);
            m_cbDistance.SetItemData(at, static_cast<DWORD_PTR>(d));
        }
        m_cbDistance.SetCurSel(0);
    } else {
        for (UINT id : {static_cast<UINT>(IDC_STRATEGYLOOKUP_DISTANCE_LABEL), static_cast<UINT>(IDC_STRATEGYLOOKUP_DISTANCE)})
            if (CWnd* w = GetDlgItem(id))
                w->EnableWindow(FALSE);
    }

    // The control counts in tenths: the range 5 to 200 stands for 0.5 to 20.0, matching the factor
    // of 10 in SetStep.
    m_step.SetDP(1);
    m_step.SetRange(5, 200);
    m_step.EnsureArrows();
    SetStep(s_dLastStep);

    FillList();
    // EndDialog only marks the dialog for closing and returns, so the flag is needed to stop the
    // rest of the setup after a fill that failed.
    if (m_bEnded) {
        EndWaitCursor();
        return TRUE;
    }
    m_list.AutoSizeColumn(-1);
    // Sorting comes after the fill because it rearranges finished rows; selection and focus move
    // along with their row.
    SortByColumn(0, TRUE);
    m_list.SetFocus();

    // Recalculating on every quote stays off: the box is not offered.
    CheckDlgButton(IDC_STRATEGYLOOKUP_AUTO, BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(IDC_STRATEGYLOOKUP_AUTO)) {
        box->EnableWindow(FALSE);
        box->ShowWindow(SW_HIDE);
    }
    // Quote messages are asked for only once the list is filled; OnDestroy takes the window off
    // again.
    if (CStockMgr2* mgr = StockMgr())
        mgr->AddNotifyWnd(m_hWnd);
    EndWaitCursor();
    // FALSE tells the dialog manager to leave the focus where it was put, on the list; TRUE would
    // move it to the first control.
    return FALSE;
}

// Returns the chosen strike distance, or 0 when the rule uses none, the box does not exist yet or
// nothing is selected.
int CStrategyLookupDlg::GetDistance() const {
    CRuleBase* rule = m_pCard ? m_pCard->GetRule() : nullptr;
    if (!rule || !rule->UsesStrikeDistance() || !m_cbDistance.m_hWnd)
        return 0;
    const int at = m_cbDistance.GetCurSel();
    return at < 0 ? 0 : static_cast<int>(m_cbDistance.GetItemData(at));
}

// Yields 1 for the second entry only. The first entry, no selection (-1) and a missing box all
// give 0.
int CStrategyLookupDlg::GetMonth() const {
    const int at = m_cbMonth.m_hWnd ? m_cbMonth.GetCurSel() : 0;
    return at == 1 ? 1 : 0;
}

// The pointer still belongs to the row, and it is null for a row whose pack was given away in
// OnOK.
CStrategyPack* CStrategyLookupDlg::GetRowPack(int nRow) const {
    return m_list.m_hWnd ? reinterpret_cast<CStrategyPack*>(m_list.GetItemData(nRow)) : nullptr;
}

// Builds the text of column 0 and, as a side effect, notes whether a leg that is not an option was
// met, which OnRefill depends on. A call with strike 17800 and month 3 reads as its side letter
// followed by "17800 3月CALL"; further legs are joined with "／".
CString CStrategyLookupDlg::PackText(const CStrategyPack& pack) {
    CString text;
    for (INT_PTR i = 0; i < pack.GetCount(); ++i) {
        const CSymbolInfoFutOpt* leg = pack.GetLeg(i);
        if (!leg)
            continue;
        CString part;
        if (leg->symbolType == 9) {
            part.Format("%c %s %d月%s", static_cast<char>(pack.GetSide(i)), leg->strike.GetString(), leg->month,
                        leg->call ? "CALL" : "PUT");
        } else {
            part.Format("%c %s", static_cast<char>(pack.GetSide(i)), leg->name.GetString());
            m_bHasFuturesLeg = TRUE;
        }
        if (!text.IsEmpty())
            text += "／";
        text += part;
    }
    return text;
}

// Adds the symbols of a pack's legs to the stock manager's pool or takes them out. FillList adds
// them per row, and ClearList or OnOK must remove them once before the pack is deleted or handed
// over. CalcRow gives up on a row if a leg is not in the pool.
void CStrategyLookupDlg::PoolPackSymbols(const CStrategyPack& pack, bool add) {
    CStockMgr2* mgr = StockMgr();
    if (!mgr)
        return;
    for (INT_PTR i = 0; i < pack.GetCount(); ++i) {
        const CSymbolInfoFutOpt* leg = pack.GetLeg(i);
        if (!leg)
            continue;
        if (!add) {
            mgr->DelPoolStockKey(leg->id);
        } else if (mgr->AddPoolStockKey(leg->id, 0)) {
            // The leg's stored data and its quote, for the statistics.
            if (CStockKey* key = mgr->GetPoolStockKey(leg->id)) {
                key->UpdateDBData(2, "");
                key->UpdateQuote();
            }
        }
        // The underlying of the first option leg, once for the whole list.
        if (leg->symbolType == 9 && add && m_strUnderlying.IsEmpty()) {
            // The name is stored only if the pool accepted it, so a failed attempt is repeated at
            // the next option leg and ClearList removes only what was added.
            if (const CStrikeMonth* chain = CStockMgr2::arrOption.GetStrikeMonth(leg->id))
                if (!chain->underlying.IsEmpty() && mgr->AddPoolStockKey(chain->underlying, 0))
                    m_strUnderlying = chain->underlying;
        }
    }
}

// Replaces the whole list with the rule's candidates for the chosen distance and month. The old
// packs go first, so their pool symbols are released before new ones are added. When the rule has
// no list to give, the dialog closes as cancelled.
void CStrategyLookupDlg::FillList() {
    ClearList();
    CRuleBase* rule = m_pCard ? m_pCard->GetRule() : nullptr;
    CStrategyPackVector packs;
    if (!rule || !rule->ListCandidates(GetDistance(), &packs, GetMonth())) {
        m_bEnded = TRUE;
        EndDialog(IDCANCEL);
        return;
    }
    // Row 0 is selected unless a pack is recommended; with several recommended packs the last one
    // wins.
    int chosen = 0;
    for (INT_PTR i = 0; i < packs.GetSize(); ++i) {
        CStrategyPack* pack = packs.GetPack(i);
        const int row = m_list.InsertItem(m_list.GetItemCount(), PackText(*pack));
        // A pack whose row could not be inserted stays in the vector, and its symbols are not
        // added to the pool.
        if (row < 0)
            continue;
        PoolPackSymbols(*pack, true);
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(pack));
        packs.SetAt(i, nullptr);   // the row owns it now
        if (pack->m_bRecommend)
            chosen = row;
    }
    packs.RemoveAll();
    if (m_list.GetItemCount() > 0) {
        m_list.EnsureVisible(chosen, FALSE);
        m_list.SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_DROPHILITED);
    }
    m_list.SetFocus();
    // Must follow the loop, as the statistics need the packs in the rows and their legs in the
    // pool. FALSE keeps a bad step from raising a message during a fill.
    RecalcAll(FALSE);
}

// Undoes FillList: releases each row's symbols, deletes its pack and removes the shared
// underlying. It may be called repeatedly, since the item data is zeroed and the underlying's name
// emptied.
void CStrategyLookupDlg::ClearList() {
    if (!m_list.m_hWnd)
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        CStrategyPack* pack = GetRowPack(row);
        // Rows emptied by OnOK are passed over here; their packs now belong to the dialog's
        // caller.
        if (!pack)
            continue;
        PoolPackSymbols(*pack, false);
        m_list.SetItemData(row, 0);
        delete pack;
    }
    if (!m_strUnderlying.IsEmpty()) {
        if (CStockMgr2* mgr = StockMgr())
            mgr->DelPoolStockKey(m_strUnderlying);
        // An empty name lets the next fill pool its own underlying.
        m_strUnderlying.Empty();
    }
    m_list.DeleteAllItems();
}

// ---- statistics -------------------------------------------------------------------

double CStrategyLookupDlg::GetStep() const {
    if (!m_step.m_hWnd)
        return 2.0;
    CString text;
    m_step.GetWindowText(text);
    // Text that does not start with a number gives 0, which RecalcAll rejects.
    return std::atof(text);
}

void CStrategyLookupDlg::SetStep(double value) {
    if (!m_step.m_hWnd)
        return;
    // Rounding keeps a product just below a whole number from losing a tenth: 2.5 is set as 25.
    m_step.SetValue(static_cast<int>(std::lround(value * 10)));
    m_step.SetSel(0, -1);
}

// Accepts steps above 0 and up to 20. Outside that range the last good step is put back; with a
// message nothing is recalculated, without one the rows are computed with the restored step.
void CStrategyLookupDlg::RecalcAll(BOOL bShowMessage) {
    const double step = GetStep();
    if (step <= 0 || step > 20) {
        if (bShowMessage) {
            CString text;
            text.Format(Str(IDS_STRATEGYLOOKUP_STEP_RANGE), 0, 20);
            ShowMessageStr(this, text);
            SetStep(s_dLastStep);
            return;
        }
        SetStep(s_dLastStep);
    } else {
        s_dLastStep = step;
    }
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        CalcRow(row);
}

// Turns each leg into an order of one lot at its current price, passes them to the option engine
// together and writes the results to columns 1 to 7. Any early return leaves the row's texts as
// they were, so cells are written only when everything needed is there.
void CStrategyLookupDlg::CalcRow(int nRow) {
    const CStrategyPack* pack = GetRowPack(nRow);
    CStockMgr2* mgr = StockMgr();
    if (!pack || !mgr || pack->GetCount() == 0)
        return;
    const double step = s_dLastStep;
    using Eng = OptionCalcEng::COptionCalcEng;
    std::vector<Eng::Item> items;
    // The pack is valued to its nearest expiry, capped at 365 days: option legs with 40 and 12
    // days left give 12. Futures legs do not count.
    int days = 365;
    const CSymbolInfoFutOpt* firstOption = nullptr;
    for (INT_PTR i = 0; i < pack->GetCount(); ++i) {
        const CSymbolInfoFutOpt* leg = pack->GetLeg(i);
        VTPrice price;
        if (!leg || !mgr->GetPoolStockKey(leg->id) || !mgr->GetPriceNow(leg->id, &price) || price.Micros() == 0)
            return;   // a leg without a price leaves the row as it was
        COrder order;
        order.StockID = leg->id;
        order.BS = pack->GetSide(i) == STRATEGY_SIDE_BUY ? VT_BS_BUY : VT_BS_SELL;
        order.DealType = leg->symbolType == 9 ? VT_DEAL_OPTION : VT_DEAL_FUTURE;
        order.PT = VT_PT_LIMIT;
        order.Price = price;
        order.Vol = 1;
        Eng::Item item{};
        if (!StrategyItemFromOrder(order, &item))
            return;
        items.push_back(item);
        if (leg->symbolType == 9) {
            days = std::min(days, item.remainDays);
            if (!firstOption)
                firstOption = leg;
        }
    }
    // Without an option leg there is no chain to find the underlying by, so a pack of futures
    // alone gets no statistics.
    if (!firstOption)
        return;
    const CStrikeMonth* chain = CStockMgr2::arrOption.GetStrikeMonth(firstOption->id);
    CStockKey* key = chain ? mgr->GetPoolStockKey(chain->underlying) : nullptr;
    VTPrice underlying;
    if (!key || !mgr->GetPriceNow(chain->underlying, &underlying))
        return;
    const double S = underlying.ToDouble();
    // The underlying's volatility and the riskless rate, as the analysis
    // panes read them.
    double vol = 0, rate = 0;
    CString text;
    // The field is text in percent: "25" becomes 0.25. An absent or empty field leaves the
    // volatility at 0.
    if (key->GetFieldString(FID_UNDERLYING_VOL, text) && !text.IsEmpty())
        vol = std::atof(text) / 100.0;
    // The rate comes as an integer in units of 1/10000, so 150 means 0.015. A missing, zero or
    // negative value counts as 0.
    const int r = key->GetField(FID_RATE);
    if (!QVIsMissing(r) && r > 0)
        rate = r / 10000.0;
    if (S == 0)
        return;
    Eng eng;
    eng.Set_RisklessR(rate);
    // The result of the engine is owned here and freed on leaving the method.
    std::unique_ptr<Eng::StatData> stat(eng.CalcStrategyStat(static_cast<int>(items.size()), items.data(), S, vol, 0.0,
                                                            step, 1, nullptr, nullptr, TRUE, days, nullptr, nullptr));
    if (!stat)
        return;
    const double* s = stat->stat;   // statistics 1 to 7 are s[0] to s[6]
    m_list.SetItemText(nRow, 1, Fmt("%.2f", s[0]));
    m_list.SetItemText(nRow, 2, Fmt("%.2f", s[1]));
    m_list.SetItemText(nRow, 3, Fmt("%.2f%%", s[2] * 100));
    m_list.SetItemText(nRow, 4, Fmt("%.2f", s[3]));
    m_list.SetItemText(nRow, 5, Fmt("%.2f", s[5]));
    // The ratio is formed only with a divisor other than zero, otherwise a text stands in its
    // place. For example 50 and 200 show "0.2500".
    m_list.SetItemText(nRow, 6, s[5] == 0 ? Str(IDS_STRATEGYLOOKUP_NO_LOSS) : Fmt("%.4f", s[3] / s[5]));
    // No break-even point leaves the cell blank, one is shown alone, and of more than two only the
    // first two appear.
    CString breakEven;
    if (stat->breakEvens.size() == 1)
        breakEven = Fmt("%.2f", stat->breakEvens[0]);
    else if (stat->breakEvens.size() >= 2)
        breakEven.Format("%.2f,%.2f", stat->breakEvens[0], stat->breakEvens[1]);
    m_list.SetItemText(nRow, 7, breakEven);
}

// ---- sorting ----------------------------------------------------------------------

void CStrategyLookupDlg::OnHeaderClick(int nColumn) {
    // Clicking another column sorts by it in the current direction. On columns other than 0 a
    // further click reverses the order and the next returns to column 0 ascending; column 0 itself
    // just reverses each time.
    if (nColumn != m_nSortColumn) {
        s_nHeaderClicks = 0;
        SortByColumn(nColumn, m_bSortAscending);
    } else if (nColumn == 0) {
        s_nHeaderClicks = 0;
        SortByColumn(0, !m_bSortAscending);
    } else if (++s_nHeaderClicks > 1) {
        s_nHeaderClicks = 0;
        SortByColumn(0, TRUE);
    } else {
        SortByColumn(nColumn, !m_bSortAscending);
    }
}

// Columns other than 0 go to the toolkit's decimal sort. Column 0 needs its own, as its text
// starts with the side letter and would not sort by strike.
void CStrategyLookupDlg::SortByColumn(int nColumn, BOOL bAscending) {
    m_nSortColumn = nColumn;
    m_bSortAscending = bAscending;
    m_list.SetSortImage(nColumn, bAscending);
    if (nColumn != 0) {
        CXTSortClass sorter(&m_list, nColumn);
        sorter.Sort(bAscending != FALSE, xtSortDecimal);
        return;
    }
    // Column 0 by the first leg's strike.
    struct Row {
        CString cells[kColumns];
        DWORD_PTR data;
        long strike;
        UINT state;
    };
    // The rows are copied out in full, sorted and written back over the same items. Text, item
    // data and state must move together, or a row would show one pack and own another.
    std::vector<Row> rows(static_cast<size_t>(m_list.GetItemCount()));
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        Row& row = rows[static_cast<size_t>(i)];
        for (int c = 0; c < kColumns; ++c)
            row.cells[c] = m_list.GetItemText(i, c);
        row.data = m_list.GetItemData(i);
        const auto* pack = reinterpret_cast<const CStrategyPack*>(row.data);
        const CSymbolInfoFutOpt* leg = pack && pack->GetCount() ? pack->GetLeg(0) : nullptr;
        // A row without a pack or first leg counts as strike 0.
        row.strike = leg ? std::atol(leg->strike) : 0;
        row.state = m_list.GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // The stable sort keeps rows with equal first strikes in their previous order, in both
    // directions.
    std::stable_sort(rows.begin(), rows.end(), [bAscending](const Row& a, const Row& b) {
        return bAscending ? a.strike < b.strike : a.strike > b.strike;
    });
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        for (int c = 0; c < kColumns; ++c)
            m_list.SetItemText(i, c, row.cells[c]);
        m_list.SetItemData(i, row.data);
        m_list.SetItemState(i, row.state, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// Picks out the header's clicks and width changes before the base class sees them. Clicks are
// still passed on, a refused width change is not.
BOOL CStrategyLookupDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    const bool fromHeader = hdr && m_list.m_hWnd && m_list.GetHeaderCtrl() &&
                            hdr->hwndFrom == m_list.GetHeaderCtrl()->GetSafeHwnd();
    if (fromHeader && hdr->code == HDN_ITEMCLICK)
        OnHeaderClick(reinterpret_cast<const NMHEADER*>(lParam)->iItem);
    if (fromHeader && hdr->code == HDN_ITEMCHANGING) {
        // No column is made narrower than the least width: a narrower width
        // is refused and the column set to the least width instead.
        const auto* nh = reinterpret_cast<const NMHEADER*>(lParam);
        if (nh->pitem && (nh->pitem->mask & HDI_WIDTH) && nh->pitem->cxy < kMinColumnWidth && nh->iItem >= 0) {
            // Setting the width sends another change notification, but with exactly 10 pixels,
            // which passes the test above and so ends the recursion. The comparison avoids the
            // call when the column is already that wide.
            if (m_list.GetColumnWidth(nh->iItem) != kMinColumnWidth)
                m_list.SetColumnWidth(nh->iItem, kMinColumnWidth);
            if (pResult)
                *pResult = TRUE;
            return TRUE;
        }
    }
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

// ---- commands -----------------------------------------------------------------------

void CStrategyLookupDlg::OnSelectionChange() { FillList(); }

void CStrategyLookupDlg::OnRecalc() { RecalcAll(TRUE); }

// Flips the flag that OnQuoteNotify tests.
void CStrategyLookupDlg::OnAutoRecalc() { m_bAutoRecalc = !m_bAutoRecalc; }

// Hands the selected packs to the caller through m_ppResult in a new vector, which the caller then
// owns. With nothing selected the dialog stays open and the result is untouched.
void CStrategyLookupDlg::OnOK() {
    if (m_list.GetSelectedCount() == 0) {
        ShowMessageStr(this, Str(IDS_STRATEGYLOOKUP_NONE_SELECTED));
        return;
    }
    if (m_ppResult) {
        auto* chosen = new CStrategyPackVector;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            if (!(m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
                continue;
            CStrategyPack* pack = GetRowPack(row);
            if (!pack)
                continue;
            PoolPackSymbols(*pack, false);
            // Clearing the item data takes the pack away from the row, so that ClearList does not
            // delete it when the dialog is destroyed.
            m_list.SetItemData(row, 0);
            chosen->Add(pack);
        }
        *m_ppResult = chosen;
    }
    EndDialog(IDOK);
}

// The list must be cleared here, while its window still exists: the packs are reachable only
// through the item data. Notification ends first, so no quote is asked for on rows being freed.
void CStrategyLookupDlg::OnDestroy() {
    if (CStockMgr2* mgr = StockMgr())
        mgr->RemoveNotifyWnd(m_hWnd);
    ClearList();
    CXTResizeDialog::OnDestroy();
}

// Recalculates only the rows with a leg of the quoted symbol, and only while automatic
// recalculation is on. A null or empty symbol is ignored.
LRESULT CStrategyLookupDlg::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    const char* symbol = reinterpret_cast<const char*>(lParam);
    if (m_list.GetItemCount() > 0 && (wParam == 4 || wParam == 5 || wParam == 6) && symbol && *symbol &&
        m_bAutoRecalc) {
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            if (const CStrategyPack* pack = GetRowPack(row); pack && pack->FindSymbol(symbol))
                CalcRow(row);
    }
    return 1;
}

// Refills on two values of lParam, the second only if PackText has met a leg that is not an
// option. Other messages are answered with 1 and change nothing.
LRESULT CStrategyLookupDlg::OnRefill(WPARAM wParam, LPARAM lParam) {
    if (static_cast<int>(wParam) == -6 && (lParam == 5 || (lParam == 10 && m_bHasFuturesLeg)))
        FillList();
    return 1;
}
