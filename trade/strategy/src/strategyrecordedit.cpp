// The edit page of a tracked strategy: the legs' entry prices and signed
// volumes, the profit target and the loss limit, on a private copy.
#include "trade/strategy/strategytrack.h"

#include "dizi/qvspinbox.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"

#include <cmath>
#include <cstdlib>

// Lets the user edit a tracked strategy in a grid and two limit boxes without touching the
// original. The page copies the strategy, and the rows of the grid point at the orders inside that
// copy. A cell edit travels from OnValueChanged to CommitCell, which writes the order and then
// rewrites the cell from it. A limit travels from a lost focus or the Enter key to CommitLimit.
// Because of the pointers, the grid must be destroyed before the copy.
IMPLEMENT_DYNAMIC(CStrategyRecordEditRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStrategyRecordEditSetting, CPropertyPage)

namespace {

enum : UINT {
    IDS_EDIT_RANGE = 63566,  // 61715 is the dialogs' own "enter a number" prompt
    IDS_EDIT_FINISH = 63565,
};

enum : UINT {
    IDC_EDIT_PROFIT = 1121,
    IDC_EDIT_LOSS = 1122,
    // A placeholder in the dialog template: OnInitDialog gives its rectangle to the grid and
    // destroys it.
    IDC_EDIT_PLACE = 1151,
    IDC_EDIT_NEXT = 1152,
};

// Posted to the page when a limit box loses the focus (wParam its id).
constexpr UINT WM_STRATEGYEDIT_CHECKLIMIT = 0x1080;

constexpr DWORD kEditGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x15;
constexpr int kEditColumns = 3;

// The columns stand in the order in which AddLegItems adds the cells: symbol, price, signed
// volume. CommitCell and OnValueChanged address the last two as 1 and 2, so a new column in front
// would shift both.
const SorvikFieldReport kColumns[kEditColumns] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 63695, 180, -1, 0, DT_LEFT | DT_VCENTER, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 63696, 100, -1, 0, DT_RIGHT | DT_VCENTER, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 63697, 110, -1, 0, DT_RIGHT | DT_VCENTER, 1, 1, 0},
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Adds the three cells of one row. The symbol cell is locked, so only price and volume can raise
// an edit.
void AddLegItems(CStockTradeRec* row, const COrder& leg) {
    auto* symbol = new CReportRecordItemProdID(leg.FormatSymbolString(0), "");
    symbol->SetEditable(FALSE);
    row->AddItem(symbol);
    CString price;
    price.Format("%.2f", leg.Price.ToDouble());
    row->AddItem(new CDatRecItemEdit(price));
    CString vol;
    vol.Format("%lld", static_cast<long long>(CTrackedStrategy::SignedVol(leg)));
    row->AddItem(new CDatRecItemEdit(vol));
}

} // namespace

// ---- the rows ---------------------------------------------------------------------

CStrategyRecordEditRec::CStrategyRecordEditRec(CTrackedStrategy* pStrategy)
    : CStockTradeRec(FALSE, nullptr, pStrategy, nullptr) {
    if (!pStrategy)
        return;
    // The strategy is passed as an order itself, so the top row shows its own price and volume
    // above those of the legs.
    AddLegItems(this, *pStrategy);
    AddLegRows(pStrategy);
}

// Drops the link before the base class destructor runs, because the order belongs to the page's
// copy and not to the row.
CStrategyRecordEditRec::~CStrategyRecordEditRec() { SetOrder(nullptr); }

BOOL CStrategyRecordEditRec::AddLegRows(CTrackedStrategy* pStrategy) {
    CXTPReportRecords* childs = GetChilds();
    if (!pStrategy || pStrategy->legs.empty() || !childs)
        return FALSE;
    // Each child row keeps the address of its element, so legs must not be added, removed or moved
    // while the rows exist.
    for (COrder& leg : pStrategy->legs) {
        auto* child = new CStrategyRecordEditRec;
        child->SetOrder(&leg);
        AddLegItems(child, leg);
        childs->Add(child);
    }
    return TRUE;
}

// ---- the page ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStrategyRecordEditSetting, CPropertyPage)
    ON_CONTROL(EN_KILLFOCUS, IDC_EDIT_PROFIT, OnProfitKillFocus)
    ON_CONTROL(EN_KILLFOCUS, IDC_EDIT_LOSS, OnLossKillFocus)
    ON_MESSAGE(WM_STRATEGYEDIT_CHECKLIMIT, OnCheckLimit)
    ON_NOTIFY(XTP_NM_REPORT_VALUECHANGED, kStrategyRecordEditGridId, OnValueChanged)
END_MESSAGE_MAP()

CStrategyRecordEditSetting::CStrategyRecordEditSetting(UINT nIDTemplate, const CTrackedStrategy& strategy)
    : CPropertyPage(nIDTemplate), m_pEdited(std::make_shared<CTrackedStrategy>(strategy)) {
    // The copy took over the original's Row pointer; the page must not reach that row through it.
    m_pEdited->Row = nullptr;
    m_nProfit = static_cast<int>(strategy.profitTarget);
    m_nLoss = static_cast<int>(strategy.lossLimit);
    for (auto& spin : m_spin)
        spin = std::make_unique<CDeltaSpinBox>();
}

CStrategyRecordEditSetting::~CStrategyRecordEditSetting() {
    // The rows point into the copy: they go first.
    m_pReport.reset();
}

void CStrategyRecordEditSetting::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // Each range check directly follows the exchange of the same box, as MFC expects, so that a
    // failed check returns the focus to the right control.
    DDX_SpinBox(pDX, IDC_EDIT_PROFIT, *m_spin[0], 0, kLimitMax, 0, m_nProfit);
    DDV_MinMaxSpinBox(pDX, IDC_EDIT_PROFIT, *m_spin[0], 0, kLimitMax, 0, m_nProfit);
    DDX_SpinBox(pDX, IDC_EDIT_LOSS, *m_spin[1], 0, kLimitMax, 0, m_nLoss);
    DDV_MinMaxSpinBox(pDX, IDC_EDIT_LOSS, *m_spin[1], 0, kLimitMax, 0, m_nLoss);
}

BOOL CStrategyRecordEditSetting::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (auto& spin : m_spin)
        spin->SetDelta(100);
    m_pReport = std::make_unique<CDatReportCtrl>();
    // The grid starts with an empty rectangle and gets its place below. On failure the half-made
    // control is released before the dialog is ended.
    if (!m_pReport->Create(this, kStrategyRecordEditGridId, CRect(0, 0, 0, 0), 32, 16, 74, kEditGridStyle)) {
        m_pReport.reset();
        EndDialog(IDCANCEL);
        return FALSE;
    }
    if (CWnd* place = GetDlgItem(IDC_EDIT_PLACE)) {
        CRect at;
        place->GetWindowRect(&at);
        // GetWindowRect answers in screen coordinates, while a child window is placed in those of
        // its parent.
        ScreenToClient(&at);
        place->DestroyWindow();
        m_pReport->SetWindowPos(nullptr, at.left, at.top, at.Width(), at.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!CCustomReportHeader::InitHeader(m_pReport.get(), kColumns, kEditColumns)) {
        m_pReport.reset();
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_pReport->AllowEdit(TRUE);
    m_pReport->EditOnClick(TRUE);
    m_pReport->AddRecord(new CStrategyRecordEditRec(m_pEdited.get()));
    // Populate turns the records into rows, so it has to come before ExpandAll, which opens the
    // leg rows.
    m_pReport->Populate();
    m_pReport->ExpandAll(TRUE);
    return TRUE;
}

BOOL CStrategyRecordEditSetting::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    if (CPropertySheet* sheet = GetSheet()) {
        sheet->SetWizardButtons(PSWIZB_FINISH);
        if (CWnd* back = sheet->GetDlgItem(ID_WIZBACK))
            back->ShowWindow(SW_HIDE);
        sheet->SetFinishText(Text(IDS_EDIT_FINISH));
    }
    return active;
}

// Writes one edited cell into the row's order. NaN or infinity stands for an unusable text: the
// order stays as it is, but the cell is still rewritten, which wipes the bad text.
void CStrategyRecordEditSetting::CommitCell(CStockTradeRec* pRow, int nColumn, double dValue) {
    COrder* leg = pRow ? pRow->GetOrder() : nullptr;
    if (!leg || (nColumn != 1 && nColumn != 2))
        return;
    // A text that is no number changes nothing.
    if (std::isfinite(dValue)) {
        if (nColumn == 1) {
            // Entry prices are not negative.
            if (dValue >= 0)
                leg->Price = VTPrice::FromDouble(dValue);
        } else {
            // The sign selects the side and the rest the volume: -2.7 becomes a sell of 2. Zero
            // sets the volume to 0 and keeps the side.
            if (dValue > 0)
                leg->BS = VT_BS_BUY;
            else if (dValue < 0)
                leg->BS = VT_BS_SELL;
            // The cap is applied while the value is still a double, because converting something
            // like 1e30 to a 64-bit integer would be undefined.
            leg->Vol = static_cast<std::int64_t>(std::min(std::fabs(std::trunc(dValue)), 1.0e9));
        }
    }
    // The cell shows what the copy holds (also after a refused text).
    if (auto* cell = dynamic_cast<CXTPReportRecordItemText*>(pRow->GetItem(nColumn))) {
        CString text;
        if (nColumn == 1)
            text.Format("%.2f", leg->Price.ToDouble());
        else
            text.Format("%lld", static_cast<long long>(CTrackedStrategy::SignedVol(*leg)));
        cell->SetValue(text);
    }
}

void CStrategyRecordEditSetting::OnValueChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    auto* row = nm && nm->pRow ? dynamic_cast<CStockTradeRec*>(nm->pRow->GetRecord()) : nullptr;
    if (!row || !nm->pColumn)
        return;
    const int column = nm->pColumn->GetItemIndex();
    auto* cell = dynamic_cast<CXTPReportRecordItemText*>(row->GetItem(column));
    if (!cell || (column != 1 && column != 2))
        return;
    const CString text = cell->GetValue();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // When strtod reads nothing, end stays at the start of the text and NaN is passed on. A
    // leading number is enough: "12x" counts as 12.
    CommitCell(row, column, end && end != text.GetString() ? value : std::nan(""));
    m_pReport->RedrawControl();
    *pResult = 1;
}

// Takes one limit box over into the page and the copy. FALSE means that the text was empty or too
// large, or that the box has no window; both stored values then keep their old state. bReport
// decides whether the user is told.
BOOL CStrategyRecordEditSetting::CommitLimit(UINT nID, BOOL bReport) {
    CDeltaSpinBox* spin = nID == IDC_EDIT_PROFIT ? m_spin[0].get() : nID == IDC_EDIT_LOSS ? m_spin[1].get() : nullptr;
    if (!spin || !spin->m_hWnd)
        return FALSE;
    CString text;
    spin->GetWindowText(text);
    text.Trim();
    const long long value = std::atoll(text);
    if (text.IsEmpty() || std::llabs(value) > kLimitMax) {
        if (bReport) {
            CString message = Text(IDS_EDIT_RANGE);
            message.Replace("%1", "0");
            message.Replace("%2", "100000000");
            MessageBox(message, nullptr, MB_OK | MB_ICONEXCLAMATION);
            spin->SetFocus();
            spin->SetSel(0, -1);
        }
        return FALSE;
    }
    // The text only serves the check; the number kept is the one the spin box itself reports.
    const int kept = spin->GetValue();
    if (nID == IDC_EDIT_PROFIT) {
        m_nProfit = kept;
        m_pEdited->profitTarget = kept;
    } else {
        m_nLoss = kept;
        m_pEdited->lossLimit = kept;
    }
    return TRUE;
}

// The check is posted, not called, so that the focus change can finish first: CommitLimit may open
// a message box and take the focus back.
void CStrategyRecordEditSetting::OnProfitKillFocus() { PostMessage(WM_STRATEGYEDIT_CHECKLIMIT, IDC_EDIT_PROFIT, 0); }
void CStrategyRecordEditSetting::OnLossKillFocus() { PostMessage(WM_STRATEGYEDIT_CHECKLIMIT, IDC_EDIT_LOSS, 0); }

LRESULT CStrategyRecordEditSetting::OnCheckLimit(WPARAM wParam, LPARAM) {
    CommitLimit(static_cast<UINT>(wParam), TRUE);
    return 0;
}

// Enter in a limit box commits it first, without a message. An accepted value lets the key go on
// to the base class. A refused one moves the focus away, which posts the reporting check, and the
// key is swallowed so that it cannot finish the page.
BOOL CStrategyRecordEditSetting::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        const UINT id = focus ? static_cast<UINT>(focus->GetDlgCtrlID()) : 0;
        if (id == IDC_EDIT_PROFIT || id == IDC_EDIT_LOSS) {
            if (!CommitLimit(id, FALSE)) {
                // Leaving the box reports the value.
                if (CWnd* next = GetDlgItem(IDC_EDIT_NEXT))
                    next->SetFocus();
                return TRUE;
            }
        }
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}
