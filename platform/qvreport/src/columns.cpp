// Columns of the report grid and the pickers of their cells.
#include "qvreport/datreportcol.h"

#include "qvtradeproxy/tradeproxy.h"

#include <utility>
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/stocktraderec.h"
#include "market/tickrules.h"
#include "text_ids.h"

#include <cmath>

// Builds the grid's columns and the pickers that offer values for their cells. Columns are created
// by name with placeholder settings, so Init has to follow; each derived Init runs its base's Init
// first and then adjusts the column. Fixed lists, such as buy and sell, sit in the column's edit
// options, while a picker works out its list for one cell when Fill is called: the row's own
// choices come first, then the row's price table, then the default list of the picker's type.
// Default prices are stepped as scaled integers, so they stay on the tick table.
IMPLEMENT_DYNCREATE(CDatReportCol, CXTPReportColumn)
IMPLEMENT_DYNCREATE(CDatRepColCheck, CDatReportCol)
IMPLEMENT_DYNCREATE(CDatRepColOT, CDatReportCol)
IMPLEMENT_DYNCREATE(CDatRepColBS, CDatRepColOT)
IMPLEMENT_DYNCREATE(CDatRepColVol, CDatReportCol)
IMPLEMENT_DYNCREATE(CDatRepColPrice, CDatReportCol)

// ---------------------------------------------------------------------------
// Pickers

CDatPicker::CDatPicker(CDatReportCtrl* pGrid, int nType, int nFlag) : m_pGrid(pGrid), m_nType(nType), m_nFlag(nFlag) {}

void CDatPicker::AddChoice(LPCTSTR lpszText, double dValue) { m_choices.push_back({CString(lpszText ? lpszText : ""), dValue}); }

// An index outside the list gives an empty text here and 0 in GetValue, so a 0 alone does not
// prove that a choice exists.
CString CDatPicker::GetText(int i) const {
    return i >= 0 && i < GetCount() ? m_choices[static_cast<size_t>(i)].text : CString();
}

double CDatPicker::GetValue(int i) const { return i >= 0 && i < GetCount() ? m_choices[static_cast<size_t>(i)].value : 0; }

BOOL CDatPicker::Fill(CXTPReportRecord* pRecord, CXTPReportRecordItem* pItem) {
    Reset();
    if (auto* rec = dynamic_cast<CStockTradeRec*>(pRecord)) rec->FillData(this);
    if (GetCount() == 0) {
        double current = 0;
        if (auto* spin = dynamic_cast<CDatRecItemComboSpin*>(pItem))
            current = spin->GetValue();
        else if (auto* num = dynamic_cast<CXTPReportRecordItemNumber*>(pItem))
            current = num->GetValue();
        if (auto* rec = dynamic_cast<CStockTradeRec*>(pRecord); rec && rec->HasTable() && dynamic_cast<CDatPricePicker2*>(this)) {
            // The row's own price table around its price.
            int decimals = DatSpinDecimals(pItem);
            // Counting down from kSteps puts the highest price on top, 2 * kSteps + 1 entries at
            // most; steps for which the table gives no positive price are left out.
            for (int i = CDatPricePicker2::kSteps; i >= -CDatPricePicker2::kSteps; --i) {
                double v = rec->GetTableValue(i, 1, 0, current);
                if (v > 0) AddChoice(DatFormatNumber(v, decimals), v);
            }
        }
        if (GetCount() == 0) FillDefault(current);
    }
    return GetCount() > 0;
}

// The lots are the same whatever the cell holds, so this picker has choices even for an empty
// cell.
void CDatVolPicker::FillDefault(double) {
    static const int kLots[] = {1, 2, 3, 5, 10, 20, 50, 100};
    for (int lots : kLots) {
        CString t;
        t.Format("%d", lots);
        AddChoice(t, lots);
    }
}

namespace {

// Tick table and decimals of a picker type.
bool RuleOfType(int nType, market::TickRule* rule, int* decimals) {
    // The decimals also set the integer scale of FillDefault: a price of 52.3 counts as 5230 for
    // type 0, 523 for type 2 and 52300 for type 6. An unlisted type gets false and so no default
    // list.
    switch (nType) {
    case 0: *rule = market::TickRule::TwStock; *decimals = 2; return true;
    case 1: *rule = market::TickRule::Future; *decimals = 0; return true;
    case 2: *rule = market::TickRule::Option; *decimals = 1; return true;
    case 6: *rule = market::TickRule::HongKong; *decimals = 3; return true;
    // Emerging-market stocks step by the stock tick table.
    case 7: *rule = market::TickRule::TwStock; *decimals = 2; return true;
    default: return false;
    }
}

} // namespace

int DatSpinDecimals(CXTPReportRecordItem* pItem) {
    if (auto* spin = dynamic_cast<CDatRecItemComboSpin*>(pItem)) return spin->GetDecimals();
    return -1;
}

void CDatPricePicker2::FillDefault(double dCurrent) {
    market::TickRule rule;
    int decimals = 0;
    // Written as !(dCurrent > 0), the test also refuses a NaN, which dCurrent <= 0 would let
    // through.
    if (!RuleOfType(GetType(), &rule, &decimals) || !(dCurrent > 0)) return;
    double scale = std::pow(10.0, decimals);
    // Rounding is needed because a binary fraction may fall just short: 1.15 * 100 is
    // 114.99999999999999, which a plain cast would cut to 114.
    long long scaled = std::llround(dCurrent * scale);
    // Keeps the value within the range of int, whose limit is 2147483647, with some room for the
    // steps up.
    if (scaled <= 0 || scaled > 2000000000LL) return;
    int base = market::RoundToTick(rule, static_cast<int>(scaled));
    // Ten steps up (highest first), the price, ten steps down.
    std::vector<int> up;
    int p = base;
    for (int i = 0; i < kSteps; ++i) {
        p = market::PriceUp(rule, p);
        up.push_back(p);
    }
    // Read backwards, so that the whole list falls from top to bottom: from base 6000 with ten
    // steps of 10, 61.00 down to 60.10 come before 60.00.
    for (auto it = up.rbegin(); it != up.rend(); ++it) AddChoice(DatFormatNumber(*it / scale, decimals), *it / scale);
    AddChoice(DatFormatNumber(base / scale, decimals), base / scale);
    p = base;
    for (int i = 0; i < kSteps; ++i) {
        int down = market::PriceDown(rule, p);
        // Ends the list early when the next price is no longer positive or does not fall, so a low
        // price gets fewer entries below it and no duplicates.
        if (down <= 0 || down >= p) break;
        p = down;
        AddChoice(DatFormatNumber(p / scale, decimals), p / scale);
    }
}

// ---------------------------------------------------------------------------
// Columns

CDatReportCol::CDatReportCol() : CXTPReportColumn(0, "", 60) {}

CDatReportCol::~CDatReportCol() {
    if (m_bDeletePicker) delete m_pPicker;
}

void CDatReportCol::Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int, int nIconID, BOOL bSortable,
                         int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {
    SetItemIndex(nItemIndex);
    SetCaption(lpszCaption);
    SetWidth(nWidth > 0 ? nWidth : 60);
    SetIconID(nIconID);
    SetSortable(bSortable);
    // DrawText alignment: DT_CENTER (1) or DT_RIGHT (2) with or without
    // DT_VCENTER (4).
    int h = nAlignment & (DT_CENTER | DT_RIGHT);
    // With the DT_VCENTER bit dropped, 5 & 3 = 1 is centred and 6 & 3 = 2 is right; a 3 has both
    // bits, matches neither and ends up left.
    SetAlignment(h == DT_CENTER ? DT_CENTER : (h == DT_RIGHT ? DT_RIGHT : DT_LEFT));
    SetEditable(bEditable);
    SetVisible(bVisible);
    SetAutoSize(bAutoSize);
}

void CDatReportCol::SetPicker(CDatPicker* pPicker, BOOL bAutoDelete) {
    if (m_pPicker == pPicker) {
        // The same picker only changes its ownership here; deleting it as an old one would leave
        // m_pPicker dangling.
        m_bDeletePicker = bAutoDelete;
        return;
    }
    if (m_bDeletePicker) delete m_pPicker;
    m_pPicker = pPicker;
    m_bDeletePicker = bAutoDelete;
}

void CDatReportCol::AddChoice(LPCTSTR lpszText, DWORD_PTR dwData) {
    CXTPReportRecordItemEditOptions* options = GetEditOptions();
    options->AddConstraint(lpszText, dwData);
    options->AddComboButton();
    options->m_bConstraintEdit = TRUE;
    options->m_bAllowEdit = FALSE;
}

// Removes the entries only; the combo button and the edit flags set by AddChoice remain.
void CDatReportCol::ClearChoices() { GetEditOptions()->GetConstraints()->RemoveAll(); }

// Alignment and auto-size are decided here, so the values passed for them have no effect.
void CDatRepColCheck::Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID,
                           BOOL bSortable, int, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {
    // The check box sits in the middle and the column keeps its width.
    CDatReportCol::Init(nItemIndex, lpszCaption, nWidth, nReserved, nIconID, bSortable, DT_CENTER, bEditable,
                        bVisible, FALSE);
    SetResizable(FALSE);
}

void CDatRepColOT::Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
                        int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {
    CDatReportCol::Init(nItemIndex, lpszCaption, nWidth, nReserved, nIconID, bSortable, nAlignment, bEditable,
                        bVisible, bAutoSize);
    // Set here as well as in AddChoice, so typing is barred and the button is there even while the
    // list is still empty.
    GetEditOptions()->AddComboButton();
    GetEditOptions()->m_bAllowEdit = FALSE;
}

void CDatRepColOT::SetOTChoices(BOOL bCredit, ITSConfig* pConfig) {
    // Clearing first means that a credit call without pConfig ends with an empty list, not with
    // the choices of an earlier call.
    ClearChoices();
    struct Choice {
        UINT text;
        int value;
    };
    static constexpr Choice kCash[] = {{37153, 0}};
    static constexpr Choice kOwnMargin[] = {{37153, 0}, {37154, 1}, {37155, 2}, {37156, 3}, {37157, 4}};
    static constexpr Choice kAgencyMargin[] = {{37153, 0}, {37158, 5}, {37159, 6}};
    auto add = [this](const auto& choices) {
        for (const Choice& c : choices) {
            CString text;
            text.LoadString(c.text);
            AddChoice(text, static_cast<DWORD_PTR>(c.value));
        }
    };
    // Cash trading needs no word of the service; the credit types are the
    // service's to name, so without its settings none are offered.
    if (!bCredit) {
        add(kCash);
        return;
    }
    if (!pConfig)
        return;
    // Zeroed, so a marginKind the service leaves alone stays 0 and selects kAgencyMargin, as any
    // value but 2 does.
    VTP_ORDERTYPE_SETTING setting{};
    pConfig->GetOrderTypeSetting(&setting);
    if (setting.marginKind == 2)
        add(kOwnMargin);
    else
        add(kAgencyMargin);
}

void CDatRepColOT::SetTTChoices() {
    ClearChoices();
    // The entries are listed in this order, 0, 2, 1; the number stored with an entry, not its
    // position, identifies the choice.
    static constexpr std::pair<UINT, int> kChoices[] = {{37145, 0}, {37147, 2}, {37146, 1}};
    for (const auto& [id, value] : kChoices) {
        CString text;
        text.LoadString(id);
        AddChoice(text, static_cast<DWORD_PTR>(value));
    }
}

void CDatRepColBS::Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
                        int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {
    CDatRepColOT::Init(nItemIndex, lpszCaption, nWidth, nReserved, nIconID, bSortable, nAlignment, bEditable,
                       bVisible, bAutoSize);
    CString buy, sell;
    buy.LoadString(IDS_QVREPORT_BUY);
    sell.LoadString(IDS_QVREPORT_SELL);
    // Keeps a second Init from listing buy and sell twice. The data added below are the letters
    // CStockTradeRec::BuySellMode uses for its tint.
    ClearChoices();
    AddChoice(buy, 'B');
    AddChoice(sell, 'S');
}

void CDatRepColVol::Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
                         int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {
    CDatReportCol::Init(nItemIndex, lpszCaption, nWidth, nReserved, nIconID, bSortable, nAlignment, bEditable,
                        bVisible, bAutoSize);
    // Nine digits reach 999999999 at most, which still fits a 32-bit int.
    GetEditOptions()->m_nMaxLength = 9;
}

void CDatRepColPrice::Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID,
                           BOOL bSortable, int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) {
    CDatReportCol::Init(nItemIndex, lpszCaption, nWidth, nReserved, nIconID, bSortable, nAlignment, bEditable,
                        bVisible, bAutoSize);
    // The decimal point counts too: 12345678.125 just fits.
    GetEditOptions()->m_nMaxLength = 12;
}
