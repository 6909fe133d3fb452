// The signal sheet's condition page, filter page and threshold dialogs.
#include "panes/signal/signalsheet.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kPriceNotSet = 43527;
constexpr UINT kVolumeNotSet = 43528;
constexpr UINT kNoExchange = 43512;
constexpr UINT kTSERow = 43200;
constexpr UINT kOTCRow = 43201;
constexpr UINT kHKStockRow = 43202;
constexpr UINT kHKFutOptRow = 43203;
constexpr UINT kNameTaiwan = 47343;
constexpr UINT kNameHongKong = 47344;
constexpr UINT kNameChina = 47345;
constexpr int kAlertGroups = 12;

// Two conditions per market: kind 0 with a large threshold, kind 1 with a
// count from 3 to 10. The spin boxes' indexes follow the table's values, not
// the control ids.
const AlertConditionControls kConditionTable = {
    {1, 0, 0, 1198, -1, 0, 0, -1, -1, -1},  {1, 2, 1, 1121, 1198, 0, 100, 100, 999999, 0},
    {1, 1, 0, 1199, -1, 1, 0, -1, -1, -1},  {1, 2, 1, 1122, 1199, 1, 3, 3, 10, 0},
    {7, 0, 0, 1200, -1, 2, 0, -1, -1, -1},  {7, 2, 1, 1123, 1200, 4, 15, 15, 999999, 0},
    {7, 1, 0, 1201, -1, 3, 0, -1, -1, -1},  {7, 2, 1, 1124, 1201, 5, 3, 3, 10, 0},
    {8, 0, 0, 1202, -1, 4, 0, -1, -1, -1},  {8, 2, 1, 1125, 1202, 2, 1000, 1000, 999999, 0},
    {8, 1, 0, 1203, -1, 5, 0, -1, -1, -1},  {8, 2, 1, 1126, 1203, 3, 3, 3, 10, 0},
};

// Hiding also disables the control, which ApplySpinRule relies on: it reads the enabled state to
// leave out conditions the user does not have. An id that the dialog lacks is ignored.
void ShowControl(CWnd* page, int id, BOOL on)
{
    if (CWnd* item = page->GetDlgItem(id)) {
        item->EnableWindow(on);
        item->ShowWindow(on ? SW_SHOW : SW_HIDE);
    }
}

} // namespace

// ---- condition page ----

BEGIN_MESSAGE_MAP(CSignalConditionPage, CModePropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, 1198, 1203, OnConditionClicked)
END_MESSAGE_MAP()

CSignalModeData* CSignalConditionPage::Record() const
{
    return SheetRecord<CSignalModeData, CSignalModeSheet>();
}

// Runs at every data exchange but copies the table only the first time, so m_controls stays the
// same for the life of the page.
void CSignalConditionPage::BuildControls()
{
    if (m_controls.empty())
        m_controls = kConditionTable;
}

void CSignalConditionPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    // Must precede the exchange below, which attaches the boxes and spins listed in m_controls.
    BuildControls();
    alertcond::ExchangeAlertConditionControls(pDX, m_controls, m_boxes, kGroups, m_spins);
}

BOOL CSignalConditionPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // These are the large-threshold spins, numbered by the table's index and not by position on
    // the page: 0 belongs to market 1, 2 to market 8 and 4 to market 7. The count spins 1, 3 and 5
    // are given no step here.
    m_spins[0].SetDelta(50);
    m_spins[2].SetDelta(500);
    m_spins[4].SetDelta(5);
    InitControls();
    return TRUE;
}

void CSignalConditionPage::InitControls()
{
    CSignalModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    std::vector<int> permitted;
    // When the permitted exchanges cannot be obtained, this block is skipped and the controls keep
    // the state the template gave them.
    if (alertcond::PermittedConditionExchanges(TRUE, permitted)) {
        for (const AlertConditionControl& c : m_controls) {
            // Only check boxes start a group; the spin entries of the table are reached through
            // their box below.
            if (c.type != 0 || !m_boxes[c.index].GetSafeHwnd())
                continue;
            const BOOL on = std::find(permitted.begin(), permitted.end(), c.conditionId) != permitted.end();
            // The ids of a group run in parallel, so the offset of the check box finds the rest.
            // Box 1202 gives group 4, and with it spin 1125 and the controls 1249 and 655.
            const int group = c.controlId - 1198;
            ShowControl(this, 1198 + group, on);
            ShowSpinBox(GetDlgItem(1121 + group), on, on);
            ShowControl(this, 1245 + group, on);
            ShowControl(this, 651 + group, on);
        }
    }
    // The boxes need their saved ticks before the loop below can decide which spins are enabled,
    // and hidden groups must already be disabled by then.
    alertcond::LoadAlertConditions(m_controls, m_boxes, m_spins, record->GetConditions());
    for (int i = 0; i < kGroups; ++i)
        ApplySpinRule(1198 + i);
}

void CSignalConditionPage::ApplySpinRule(int checkId)
{
    CWnd* box = GetDlgItem(checkId);
    // Both tests matter: a hidden group may still carry a tick from the record, and its disabled
    // box keeps the spin off.
    const BOOL on = box && box->IsWindowEnabled() && IsDlgButtonChecked(checkId) == BST_CHECKED;
    // The spin is found through its owner id in the table. Box 1202, for example, owns the entry
    // for control 1125, which is m_spins[2].
    for (const AlertConditionControl& c : m_controls)
        if (c.ownerId == checkId && c.type == 1 && m_spins[c.index].GetSafeHwnd())
            EnableSpinBox(&m_spins[c.index], on);
}

void CSignalConditionPage::OnConditionClicked(UINT id) { ApplySpinRule(static_cast<int>(id)); }

BOOL CSignalConditionPage::ApplyChanges()
{
    CSignalModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    record->SetConditions(alertcond::SaveAlertConditions(m_controls, m_boxes, m_spins, record->GetConditions()));
    return TRUE;
}

// ---- threshold dialogs ----

BEGIN_MESSAGE_MAP(CSignalThresholdDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 1198, 1203, OnRowClicked)
END_MESSAGE_MAP()

CSignalThresholdDlg::CSignalThresholdDlg(UINT templateId, BOOL price, int maximum, int decimals)
    : CDialog(templateId, nullptr), m_price(price), m_maximum(maximum), m_decimals(decimals)
{
}

// Copies one of the record's two filters into the dialog, price or average volume, as m_price
// says. The dialog then works on its copies, and the record changes only when StoreTo is called.
// Flags become exactly 0 or 1 because DDX_Check takes them as check states.
void CSignalThresholdDlg::LoadFrom(const CSignalModeData& record)
{
    for (int i = 0; i < kRows; ++i) {
        m_flags[i] = (m_price ? record.IsPriceFilterOn(i) : record.IsAvgVolFilterOn(i)) != 0 ? 1 : 0;
        m_values[i] = m_price ? record.GetPriceLimit(i) : record.GetAvgVolLimit(i);
    }
}

// Writes every row back, hidden ones included, so the members of hidden rows must still hold what
// LoadFrom gave them or the 0 of a switched-off row.
void CSignalThresholdDlg::StoreTo(CSignalModeData& record) const
{
    for (int i = 0; i < kRows; ++i) {
        if (m_price) {
            record.SetPriceFilter(m_flags[i], i);
            record.SetPriceLimit(m_values[i], i);
        } else {
            record.SetAvgVolFilter(m_flags[i], i);
            record.SetAvgVolLimit(m_values[i], i);
        }
    }
}

void CSignalThresholdDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kRows; ++i) {
        DDX_Control(pDX, 1151 + i, m_labels[i]);
        DDX_Control(pDX, 1198 + i, m_boxes[i]);
        DDX_Check(pDX, 1198 + i, m_flags[i]);
        // A hidden row is not the user's to change: OK keeps the value it
        // was loaded with rather than the box's (which holds it clamped to
        // the range).
        if (!pDX->m_bSaveAndValidate || RowShown(i))
            DDX_SpinBox(pDX, 1121 + i, Spin(i), 1, m_maximum, m_decimals, m_values[i]);
    }
    for (int i = 0; i < kRows; ++i) {
        // A row that is off carries the value 0 in both directions. On loading this happens before
        // OnInitDialog shows the values; on saving it discards whatever number the disabled spin
        // still holds.
        if (m_boxes[i].GetCheck() != BST_CHECKED) {
            m_values[i] = 0;
            continue;
        }
        // A hidden row cannot be corrected by the user, so only the shown
        // rows are held to the range.
        if (!pDX->m_bSaveAndValidate || RowShown(i))
            DDV_MinMaxSpinBox(pDX, 1121 + i, Spin(i), 1, m_maximum, m_decimals, m_values[i]);
    }
}

BOOL CSignalThresholdDlg::OnInitDialog()
{
    // The base call attaches the controls and passes the loaded members into them, so LoadFrom and
    // SetMarkets must have been called before the dialog opens.
    CDialog::OnInitDialog();
    for (int i = 0; i < kRows; ++i) {
        const BOOL visible = RowShown(i);
        // Row i owns one control in each of three id series: row 2 has box 1200, label 1153 and
        // control 1247. Its spin is handled separately below.
        for (int id : {1198 + i, 1151 + i, 1245 + i})
            ShowControl(this, id, visible);
        ShowSpinBox(&Spin(i), visible, visible);
        if (!visible)
            continue;
        m_boxes[i].SetCheck(m_flags[i] ? BST_CHECKED : BST_UNCHECKED);
        EnableSpinBox(&Spin(i), m_flags[i] != 0);
        Spin(i).SetValue(m_values[i]);
        // A switched-off row shows its 0 rather than the range's minimum.
        if (m_values[i] < 1 || m_values[i] > m_maximum)
            Spin(i).SetWindowText(Spin(i).FormatValue(m_values[i]));
    }
    // Must come after the loop, since it tells the controls to move from the hidden ones by their
    // visible style.
    CloseHiddenRows();
    return TRUE;
}

void CSignalThresholdDlg::CloseHiddenRows()
{
    // The rows of markets the user does not have leave no gap: everything
    // below a hidden row moves up by that row's height and the dialog
    // shrinks by it.
    int tops[kRows + 1] = {};
    // All tops are measured in screen coordinates before anything moves, so later shifts cannot
    // disturb the comparisons. If a box has no window the layout is left alone.
    for (int i = 0; i < kRows; ++i) {
        if (!m_boxes[i].GetSafeHwnd())
            return;
        CRect r;
        m_boxes[i].GetWindowRect(&r);
        tops[i] = r.top;
    }
    // The last row has no row below to measure against, so it is given the height of the one
    // before: tops of 160 and 190 put the end at 220.
    tops[kRows] = tops[kRows - 1] + (tops[kRows - 1] - tops[kRows - 2]);
    int closed = 0;
    // m_markets holds one bit per market the user has, and a row is closed when its market's bit
    // is missing. The heights add up to the amount by which the dialog shrinks.
    for (int i = 0; i < kRows; ++i)
        if ((m_markets & kRowMarket[i]) == 0)
            closed += tops[i + 1] - tops[i];
    if (closed <= 0)
        return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if ((::GetWindowLong(child, GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        CRect r;
        ::GetWindowRect(child, &r);
        int shift = 0;
        // A control moves up by the height of each hidden row that it lies below. The middle of
        // the row is the dividing line, so a control set a few pixels lower than its own row's box
        // is not taken for one of the next row. If the row from 100 to 130 is hidden, a control at
        // 160 is past 115 and moves up 30.
        for (int i = 0; i < kRows; ++i)
            if ((m_markets & kRowMarket[i]) == 0 && r.top > (tops[i] + tops[i + 1]) / 2)
                shift += tops[i + 1] - tops[i];
        if (shift == 0)
            continue;
        // MoveWindow places a child in its parent's client coordinates, while the rectangle was
        // read in screen coordinates. The conversion waits until the shift is known because the
        // tops are screen values too.
        ScreenToClient(&r);
        ::MoveWindow(child, r.left, r.top - shift, r.Width(), r.Height(), TRUE);
    }
    CRect frame;
    GetWindowRect(&frame);
    // Only the height changes; the flags keep the position, stacking order and activation as they
    // are.
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height() - closed, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSignalThresholdDlg::OnRowClicked(UINT id)
{
    // Box and spin ids lie 77 apart: 1198 leads to 1121 and 1203 to 1126.
    EnableSpinBox(GetDlgItem(static_cast<int>(id) - 77), IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED);
}

// ---- filter page ----

BEGIN_MESSAGE_MAP(CSignalFilterPage, CModePropertyPage)
    ON_BN_CLICKED(1200, OnFilterByExchClicked)
    ON_CONTROL(CLBN_CHKCHANGE, 1225, OnExchangeChecked)
    ON_BN_CLICKED(1198, OnPriceClicked)
    ON_BN_CLICKED(1199, OnVolumeClicked)
    ON_BN_CLICKED(1101, OnPriceDialog)
    ON_BN_CLICKED(1102, OnVolumeDialog)
    ON_BN_CLICKED(1103, OnChooseList)
END_MESSAGE_MAP()

CSignalModeData* CSignalFilterPage::Record() const
{
    return SheetRecord<CSignalModeData, CSignalModeSheet>();
}

void CSignalFilterPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1225, m_exchanges);
    DDX_Control(pDX, 1200, m_filterByExch);
    DDX_Control(pDX, 1198, m_priceBox);
    DDX_Control(pDX, 1101, m_priceButton);
    DDX_Control(pDX, 1199, m_volumeBox);
    DDX_Control(pDX, 1102, m_volumeButton);
    DDX_Control(pDX, 1201, m_symbolList);
    DDX_Control(pDX, 1121, m_listName);
    DDX_Control(pDX, 1103, m_chooseList);
}

BOOL CSignalFilterPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    InitControls();
    return TRUE;
}

// Reads the record rather than the check box, so it tells whether any row's filter is really
// switched on. Without a record the loop does not run and the answer is FALSE.
BOOL CSignalFilterPage::AnyPriceFlag() const
{
    const CSignalModeData* record = Record();
    for (int i = 0; record && i < CSignalModeData::kMarketCount; ++i)
        if (record->IsPriceFilterOn(i))
            return TRUE;
    return FALSE;
}

BOOL CSignalFilterPage::AnyVolumeFlag() const
{
    const CSignalModeData* record = Record();
    for (int i = 0; record && i < CSignalModeData::kMarketCount; ++i)
        if (record->IsAvgVolFilterOn(i))
            return TRUE;
    return FALSE;
}

// Turns a stored list id into the text to show. Kinds 1 and 6 are looked up as symbol lists, kinds
// 2 and 7 as groups of kind 1 and 101. Without a list manager these give an empty text, while any
// other kind shows the id itself.
CString CSignalFilterPage::ListName(int kind, const CString& name)
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString text;
    switch (kind) {
    case 1:
    case 6:
        if (lists)
            lists->GetQVSymbolListName(name.GetString(), text, kind);
        return text;
    case 2:
        if (lists)
            lists->GetGroupName(1, name.GetString(), text, 1);
        return text;
    case 7:
        if (lists)
            lists->GetGroupName(101, name.GetString(), text, 1);
        return text;
    default: return name;
    }
}

void CSignalFilterPage::InitControls()
{
    CSignalModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    // Collects the user's markets from the captions of the alert groups: bit 1 for Taiwan, 2 for
    // Hong Kong, 4 for China. Taiwan and China together give 5. RunThresholdDialog hands the mask
    // to the dialogs, which hide the rows of missing markets.
    m_markets = 0;
    if (lists) {
        const int n = lists->GetGroupCount(kAlertGroups, nullptr);
        for (int i = 0; i < n; ++i) {
            GroupInfo info{};
            if (!lists->GetGroupInfo(kAlertGroups, nullptr, i, &info))
                continue;
            info.caption[sizeof info.caption - 1] = '\0';
            const CString name = info.caption;
            if (name.Find(CStrUtil::LoadResourceString(kNameTaiwan)) >= 0)
                m_markets |= 1;
            else if (name.Find(CStrUtil::LoadResourceString(kNameHongKong)) >= 0)
                m_markets |= 2;
            else if (name.Find(CStrUtil::LoadResourceString(kNameChina)) >= 0)
                m_markets |= 4;
        }
    }
    // m_volumeSet and m_priceSet remember whether the record has a filter switched on, apart from
    // the tick in the box. ApplyChanges compares the two to catch a ticked box with nothing behind
    // it.
    m_volumeSet = AnyVolumeFlag();
    m_volumeBox.SetCheck(m_volumeSet ? BST_CHECKED : BST_UNCHECKED);
    m_priceSet = AnyPriceFlag();
    m_priceBox.SetCheck(m_priceSet ? BST_CHECKED : BST_UNCHECKED);

    m_exchanges.ResetContent();
    // -1 marks a special row that is not in the list; it stays so for an exchange the table does
    // not carry.
    std::fill(std::begin(m_special), std::end(m_special), -1);
    int count = 0;
    const auto* table = static_cast<const QVExchRecord*>(CStockKey::GetExchInfo(&count));
    // Stores the exchange id with the row, from where ApplyChanges reads it back, and returns the
    // row number so that special rows can be remembered.
    auto add = [&](const CString& text, int exch) {
        const int at = m_exchanges.AddString(text);
        m_exchanges.SetItemData(at, static_cast<DWORD_PTR>(exch));
        return at;
    };
    for (int i = 0; table && i < count; ++i) {
        // The quote service lists only the exchanges it carries.
        char buffer[sizeof table[i].name + 1] = {};
        // The buffer is one byte longer than the field and zeroed, so a name that fills the whole
        // field is still terminated.
        std::memcpy(buffer, table[i].name, sizeof table[i].name);
        const int exch = table[i].exchId;
        switch (exch) {
        case 1:
            // One exchange becomes two rows here, both carrying id 1. The id cannot tell them
            // apart, so m_special keeps their row numbers; exchange 7 below is split in the same
            // way.
            m_special[kTSE] = add(CStrUtil::LoadResourceString(kTSERow), 1);
            m_special[kOTC] = add(CStrUtil::LoadResourceString(kOTCRow), 1);
            break;
        case 7:
            m_special[kHKStock] = add(CStrUtil::LoadResourceString(kHKStockRow), 7);
            m_special[kHKFutOpt] = add(CStrUtil::LoadResourceString(kHKFutOptRow), 7);
            break;
        case 2:
            // The OTC market, quoted as an exchange of its own: the OTC row
            // of exchange 1 above stands for it (both filters admit its
            // stocks under that switch), so it gets no second row.
            break;
        case 8: m_special[kShanghai] = add(buffer, 8); break;
        case 9: m_special[kShenzhen] = add(buffer, 9); break;
        default: add(buffer, exch); break;
        }
    }
    m_filterByExch.SetCheck(record->GetFilterByExch() ? BST_CHECKED : BST_UNCHECKED);
    // Skips rows that do not exist as well as switches that are off.
    auto tick = [&](int row, int on) {
        if (row >= 0 && on)
            m_exchanges.SetCheck(row, 1);
    };
    // For the split exchanges the id alone does not tick a row; the separate switch must be on
    // too. A saved id 1 with TSE on and OTC off ticks only the TSE row.
    for (UINT id : record->GetExchID()) {
        switch (id) {
        case 1:
            tick(m_special[kTSE], record->GetTSE());
            tick(m_special[kOTC], record->GetOTC());
            break;
        case 7:
            tick(m_special[kHKStock], record->GetHKStock());
            tick(m_special[kHKFutOpt], record->GetHKFutOpt());
            break;
        case 2: tick(m_special[kOTC], 1); break;   // the OTC market: its row under exchange 1
        case 8: tick(m_special[kShanghai], record->GetShanghai()); break;
        case 9: tick(m_special[kShenzhen], record->GetShenzhen()); break;
        default:
            // Other exchanges have no switch of their own, so the saved id is enough, and the row
            // is found by its item data.
            for (int row = 0; row < m_exchanges.GetCount(); ++row)
                if (m_exchanges.GetItemData(row) == id)
                    m_exchanges.SetCheck(row, 1);
            break;
        }
    }

    m_symbolList.SetCheck(record->GetSymbolList() ? BST_CHECKED : BST_UNCHECKED);
    const CListID* list = record->GetListID(1);
    m_listKind = list ? list->GetType() : 0;
    m_listText = list ? list->GetID() : CString();
    CString shown;
    // Kind 0 means the record names no list. The default list's name is then shown, but m_listKind
    // and m_listText stay as loaded, so saving does not turn the default into a choice.
    if (m_listKind != 0) {
        shown = ListName(m_listKind, m_listText);
    } else if (lists) {
        int index = -1;
        QVSymbolListInfo info{};
        if (lists->GetDefaultListIdx(&index) && index >= 0 && lists->GetQVSymbolListInfo(index, &info, 1)) {
            info.id[sizeof info.id - 1] = '\0';
            lists->GetQVSymbolListName(info.id, shown, 1);
        }
    }
    m_listName.SetWindowText(shown);
}

// Unticking the filter clears every exchange row. Ticking it selects nothing by itself, which is
// why ApplyChanges checks for at least one row.
void CSignalFilterPage::OnFilterByExchClicked()
{
    if (m_filterByExch.GetCheck() == BST_CHECKED)
        return;
    for (int row = 0; row < m_exchanges.GetCount(); ++row)
        m_exchanges.SetCheck(row, 0);
}

// The opposite direction: the filter box follows the rows, going on with the first tick and off
// when the last one is removed.
void CSignalFilterPage::OnExchangeChecked()
{
    BOOL any = FALSE;
    for (int row = 0; row < m_exchanges.GetCount() && !any; ++row)
        any = m_exchanges.GetCheck(row) != 0;
    m_filterByExch.SetCheck(any ? BST_CHECKED : BST_UNCHECKED);
}

// Unticking switches off every market's price filter in the record at once, without waiting for
// ApplyChanges. The limits themselves are not touched.
void CSignalFilterPage::OnPriceClicked()
{
    CSignalModeData* record = Record();
    if (record && m_priceBox.GetCheck() != BST_CHECKED)
        for (int i = 0; i < CSignalModeData::kMarketCount; ++i)
            record->SetPriceFilter(0, i);
}

void CSignalFilterPage::OnVolumeClicked()
{
    CSignalModeData* record = Record();
    if (record && m_volumeBox.GetCheck() != BST_CHECKED)
        for (int i = 0; i < CSignalModeData::kMarketCount; ++i)
            record->SetAvgVolFilter(0, i);
}

void CSignalFilterPage::RunThresholdDialog(CSignalThresholdDlg& dlg, BOOL price)
{
    CSignalModeData* record = Record();
    if (!record)
        return;
    // Both calls must come before DoModal, because the dialog reads the values and the market mask
    // while it initialises. Leaving it by anything but OK returns before the record is written.
    dlg.LoadFrom(*record);
    dlg.SetMarkets(m_markets);
    if (dlg.DoModal() != IDOK)
        return;
    dlg.StoreTo(*record);
    // Worked out again from the record, since the user may have pressed OK with every row off, in
    // which case the box loses its tick.
    if (price) {
        m_priceSet = AnyPriceFlag();
        m_priceBox.SetCheck(m_priceSet ? BST_CHECKED : BST_UNCHECKED);
    } else {
        m_volumeSet = AnyVolumeFlag();
        m_volumeBox.SetCheck(m_volumeSet ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CSignalFilterPage::OnPriceDialog()
{
    CSignalPriceFilterDlg dlg;
    RunThresholdDialog(dlg, TRUE);
}

void CSignalFilterPage::OnVolumeDialog()
{
    CSignalVolumeFilterDlg dlg;
    RunThresholdDialog(dlg, FALSE);
}

void CSignalFilterPage::OnChooseList()
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return;
    // The selection dialog works on local copies, so cancelling leaves the page's current list
    // alone.
    int kind = m_listKind;
    CString name = m_listText;
    // g_pStockMgr can be used without a test here, because lists would be null if it were.
    if (!CQVSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, kind, name, 0, FALSE))
        return;
    m_listName.SetWindowText(ListName(kind, name));
    m_listKind = kind;
    m_listText = name;
    // Choosing a list also switches the list filter on.
    m_symbolList.SetCheck(BST_CHECKED);
}

BOOL CSignalFilterPage::ApplyChanges()
{
    CSignalModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    // All the checks come before the first write, so a refused page leaves the record as it was.
    // This one refuses a ticked box when no market's price filter is on in the record.
    if (!m_priceSet && m_priceBox.GetCheck() == BST_CHECKED) {
        ShowMessageId(this, kPriceNotSet);
        return FALSE;
    }
    if (!m_volumeSet && m_volumeBox.GetCheck() == BST_CHECKED) {
        ShowMessageId(this, kVolumeNotSet);
        return FALSE;
    }
    BOOL anyTicked = FALSE;
    for (int row = 0; row < m_exchanges.GetCount() && !anyTicked; ++row)
        anyTicked = m_exchanges.GetCheck(row) != 0;
    // A filter by exchange with no exchange ticked is refused.
    if (m_filterByExch.GetCheck() == BST_CHECKED && !anyTicked) {
        ShowMessageId(this, kNoExchange);
        return FALSE;
    }
    if (!UpdateData(TRUE))
        return FALSE;
    record->SetFilterByExch(m_filterByExch.GetCheck() == BST_CHECKED ? 1 : 0);
    // Rows of a split exchange add the same id twice: TSE, OTC and Shanghai ticked give 1, 1, 8.
    // On loading, the repeated id just sets the same ticks again.
    CUIntArray ids;
    for (int row = 0; row < m_exchanges.GetCount(); ++row)
        if (m_exchanges.GetCheck(row))
            ids.Add(static_cast<UINT>(m_exchanges.GetItemData(row)));
    record->SetExchID(ids);
    // The switches record which half of a split exchange was ticked, which the ids cannot express.
    // A row that is not in the list counts as off.
    auto ticked = [&](Special s) { return m_special[s] >= 0 && m_exchanges.GetCheck(m_special[s]) ? 1 : 0; };
    record->SetTSE(ticked(kTSE));
    record->SetOTC(ticked(kOTC));
    record->SetHKStock(ticked(kHKStock));
    record->SetHKFutOpt(ticked(kHKFutOpt));
    record->SetShanghai(ticked(kShanghai));
    record->SetShenzhen(ticked(kShenzhen));
    record->SetSymbolList(m_symbolList.GetCheck() == BST_CHECKED ? 1 : 0);
    CListID list;
    // The list is stored even when the list filter is off, so the user's choice is still there the
    // next time the page opens.
    FillListIDByKind(&list, m_listKind, m_listText);
    record->SetListID(list);
    return TRUE;
}
