// The quick report pane's settings dialog.
#include "trade/reports/quickreportsheet.h"

#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "pages/records/defaultpanerecord.h"
#include "qvtrade/dealmgr.h"

namespace {

// Keeps the quick report's settings page and the one-page sheet around it in step with a
// CQuickReportModeData record. When the page opens it settles which markets the account supports,
// lays out the radios, then loads the record into m_nKind and m_nSyncType and fills the controls
// from those fields. Clicks and combo choices change only the fields; the record is written when
// ApplyChanges runs. The sheet's two default commands copy whole records between m_record and the
// stored defaults.
constexpr char kInstance[] = "659AAB91-AB0B-497d-B938-2A5B0BB3CEC3";

// The radio ids carry meaning: OnKindChanged and CheckKindRadio convert between a radio and its
// kind by the distance from 1178, so renumbering one changes what is stored in the record.
enum : UINT {
    kRadioOrders = 1178,
    kRadioFills = 1179,
    kRadioHoldings = 1181,
    kRadioOpenInterest = 1182,
    kRadioOverseasHoldings = 1183,
    kRadioMiniTrade = 1186,
    kRadioPrivileges = 1187,
    kComboOrders = 1275,
    kComboFills = 1276,
    kComboHoldings = 1278,
    kComboSync = 1279,
};
// The range reaches beyond the radios named above; both the lookup of the checked radio and the
// checking of a new one work over all of it.
constexpr UINT kFirstRadio = 1178, kLastRadio = 1197;
// The kind that follows from its radio: 1186 - 1178 = 8.
constexpr int kMiniTrade = 8;

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// Radios and market combos share one handler because the kind depends on both: the radio picks the
// combo, and the combo's entry gives the kind.
BEGIN_MESSAGE_MAP(CQuickReportPropertyPage, CModePropertyPage)
    ON_BN_CLICKED(kRadioOrders, OnKindChanged)
    ON_BN_CLICKED(kRadioFills, OnKindChanged)
    ON_BN_CLICKED(kRadioHoldings, OnKindChanged)
    ON_BN_CLICKED(kRadioOpenInterest, OnKindChanged)
    ON_BN_CLICKED(kRadioOverseasHoldings, OnKindChanged)
    ON_BN_CLICKED(kRadioMiniTrade, OnKindChanged)
    ON_BN_CLICKED(kRadioPrivileges, OnKindChanged)
    ON_CONTROL(CBN_SELCHANGE, kComboOrders, OnKindChanged)
    ON_CONTROL(CBN_SELCHANGE, kComboFills, OnKindChanged)
    ON_CONTROL(CBN_SELCHANGE, kComboHoldings, OnKindChanged)
    ON_CONTROL(CBN_SELCHANGE, kComboSync, OnSyncTypeChanged)
END_MESSAGE_MAP()

void CQuickReportPropertyPage::SetAccountSupport(int support, bool editSystemPage) {
    // Takes effect if called before the page's window exists, since OnInitDialog is where the
    // layout and the combos are built from these values. A later call changes the fields but moves
    // and refills nothing by itself.
    m_nSupport = support;
    m_bEditSystemPage = editSystemPage;
    m_bSupportSet = true;
}

void CQuickReportPropertyPage::DoDataExchange(CDataExchange* pDX) {
    CModePropertyPage::DoDataExchange(pDX);
    // The combo members have no window until this exchange has run once, which is why the code
    // using them tests GetSafeHwnd first.
    DDX_Control(pDX, kComboOrders, m_orders);
    DDX_Control(pDX, kComboFills, m_fills);
    DDX_Control(pDX, kComboHoldings, m_holdings);
    DDX_Control(pDX, kComboSync, m_sync);
}

CComboBox& CQuickReportPropertyPage::GetCombo(UINT id) {
    // An id other than the three market combos yields the sync combo.
    return id == kComboOrders ? m_orders : id == kComboFills ? m_fills : id == kComboHoldings ? m_holdings : m_sync;
}

CQuickReportModeData* CQuickReportPropertyPage::Record() const {
    // A record bound to the page wins over the sheet's. The result is null when neither is a
    // CQuickReportModeData, and loading and saving then do nothing.
    if (auto* bound = dynamic_cast<CQuickReportModeData*>(GetBoundModeData()))
        return bound;
    auto* sheet = dynamic_cast<CModePropertySheet*>(GetParentSheet());
    return sheet ? dynamic_cast<CQuickReportModeData*>(sheet->GetModeData()) : nullptr;
}

BOOL CQuickReportPropertyPage::OnInitDialog() {
    CModePropertyPage::OnInitDialog();
    // Values given through SetAccountSupport are kept. Otherwise the active account is asked, and
    // without a manager or an account id the support stays 0, so no market is offered.
    if (!m_bSupportSet) {
        m_nSupport = 0;
        if (const CDealMgr* mgr = DealMgr()) {
            const CString tsid = mgr->GetActServiceTSID();
            if (!tsid.IsEmpty())
                m_nSupport = mgr->GetAccountSupportTrade(tsid);
        }
        const IAppServices* app = GetAppServices();
        m_bEditSystemPage = app && app->GetEditSystemPage();
    }
    // Both steps need the support bits settled above, and the window handles made by the base
    // call.
    ArrangeForAccount();
    InitControls();
    return TRUE;
}

void CQuickReportPropertyPage::ArrangeForAccount() {
    for (UINT id : {kComboOrders, kComboFills, kComboHoldings})
        if (CWnd* w = GetDlgItem(id)) {
            // Hidden market combos are still filled later, and OnKindChanged still reads the kind
            // from their current entry.
            w->ShowWindow(m_bEditSystemPage ? SW_SHOW : SW_HIDE);
            w->EnableWindow(m_bEditSystemPage);
        }
    if (CWnd* w = GetDlgItem(kRadioPrivileges)) {
        w->ShowWindow(SW_HIDE);
        w->EnableWindow(FALSE);
    }
    // The radios the account has a use for follow one another below the
    // fills combo, at the spacing of the template's first two radios; the
    // holdings and sync combos go along with their radios, and the radios
    // below close up behind one that is hidden.
    CWnd* orders = GetDlgItem(kRadioOrders);
    CWnd* fills = GetDlgItem(kRadioFills);
    CWnd* below = GetDlgItem(kComboFills);
    if (!orders || !fills || !below)
        return;
    auto rectOf = [this](CWnd* w) {
        CRect rc;
        w->GetWindowRect(&rc);
        ScreenToClient(&rc);
        return rc;
    };
    // Measured from the template, so the spacing follows the dialog's font and scaling; 6 pixels
    // stand in when the two radios touch or overlap.
    int gap = rectOf(fills).top - rectOf(orders).bottom;
    if (gap <= 0)
        gap = 6;
    // With the combo ending at 100 and a gap of 6, the first kept radio goes to 106; if it is 16
    // high, the next goes to 106 + 16 + 6 = 128.
    int y = rectOf(below).bottom + gap;
    const struct {
        UINT id;
        bool keep;
        UINT combo;
    } radios[] = {
        {kRadioHoldings, (m_nSupport & (1 | 16)) != 0, kComboHoldings},
        {kRadioOpenInterest, (m_nSupport & 2) != 0, 0},
        {kRadioOverseasHoldings, true, 0},
        {kRadioMiniTrade, true, kComboSync},
    };
    for (const auto& r : radios) {
        CWnd* w = GetDlgItem(r.id);
        if (!w)
            continue;
        if (!r.keep) {
            // Its combo goes with it: the radios moving up would run into it.
            for (CWnd* gone : {w, r.combo ? GetDlgItem(r.combo) : nullptr})
                if (gone) {
                    gone->ShowWindow(SW_HIDE);
                    gone->EnableWindow(FALSE);
                }
            continue;
        }
        const CRect rc = rectOf(w);
        // The combo moves by the same distance as its radio, keeping its offset: a radio going
        // from 150 to 106 takes its combo up by 44.
        const int dy = y - rc.top;
        w->MoveWindow(rc.left, y, rc.Width(), rc.Height());
        if (CWnd* combo = r.combo ? GetDlgItem(r.combo) : nullptr) {
            const CRect rcCombo = rectOf(combo);
            combo->MoveWindow(rcCombo.left, rcCombo.top + dy, rcCombo.Width(), rcCombo.Height());
        }
        y += rc.Height() + gap;
    }
}

void CQuickReportPropertyPage::InitControls() {
    // The settings come first because the fills select entries by m_nKind and m_nSyncType.
    // Selecting and checking from code sends no change notification, so the handlers don't run
    // here.
    LoadSettings();
    FillMarketCombos();
    FillSyncTypeCombo();
    CheckKindRadio();
}

void CQuickReportPropertyPage::LoadSettings() {
    if (CQuickReportModeData* record = Record())
        ReadModeData(record);
}

void CQuickReportPropertyPage::SaveSettings() {
    if (CQuickReportModeData* record = Record())
        WriteModeData(record);
}

void CQuickReportPropertyPage::ReadModeData(CModeData* data) {
    auto* record = dynamic_cast<CQuickReportModeData*>(data);
    if (!record)
        return;
    m_nKind = record->GetLayout();
    m_nSyncType = record->GetMiniSyncType();
    m_nSyncTradeBar = record->GetSyncTradeBar();
}

void CQuickReportPropertyPage::WriteModeData(CModeData* data) {
    auto* record = dynamic_cast<CQuickReportModeData*>(data);
    if (!record)
        return;
    record->SetLayout(m_nKind);
    // The sync type is stored for the mini trade kind alone; with another kind the record keeps
    // the one it had.
    if (m_nKind == kMiniTrade)
        record->SetMiniSyncType(m_nSyncType);
}

BOOL CQuickReportPropertyPage::ApplyChanges() {
    // A failed exchange stops before anything is saved. A page without a window skips the exchange
    // and saves its fields as they stand.
    if (GetSafeHwnd() && !UpdateData(TRUE))
        return FALSE;
    SaveSettings();
    return TRUE;
}

void CQuickReportPropertyPage::FillMarketCombos() {
    // Item data: the kind each market gives (orders, fills, holdings).
    const struct {
        UINT combo;
        int stock, futOpt, overseas;
    } combos[] = {
        {kComboOrders, 0, 11, 9},
        {kComboFills, 1, 12, 10},
        {kComboHoldings, 3, -1, 5},
    };
    for (const auto& c : combos) {
        CComboBox* combo = &GetCombo(c.combo);
        if (!combo->GetSafeHwnd())
            continue;
        combo->ResetContent();
        const struct {
            int bit;
            UINT text;
            int kind;
        } markets[] = {{1, 37497, c.stock}, {2, 37498, c.futOpt}, {16, 37499, c.overseas}};
        int select = 0;
        for (const auto& m : markets) {
            // A market needs its support bit and a kind for this combo. Support 17 (1 | 16) gives
            // the orders combo kinds 0 and 9; support 2 leaves the holdings combo empty, as its
            // kind there is -1.
            if (!(m_nSupport & m.bit) || m.kind < 0)
                continue;
            const int at = combo->AddString(Load(m.text));
            if (at < 0)
                continue;
            combo->SetItemData(at, static_cast<DWORD_PTR>(m.kind));
            if (m.kind == m_nKind)
                select = at;
        }
        // The first entry is selected when none matches m_nKind, so each filled combo has a kind
        // ready for when its radio is clicked.
        if (combo->GetCount() > 0)
            combo->SetCurSel(select);
    }
}

void CQuickReportPropertyPage::FillSyncTypeCombo() {
    CComboBox* combo = &m_sync;
    if (!combo->GetSafeHwnd())
        return;
    combo->ResetContent();
    const struct {
        UINT text;
        int type;
    } types[] = {{62963, -1}, {62964, 0}};
    for (const auto& t : types) {
        const int at = combo->AddString(Load(t.text));
        if (at >= 0) {
            // Widened through INT_PTR so that -1 survives the unsigned item data;
            // OnSyncTypeChanged casts back the same way.
            combo->SetItemData(at, static_cast<DWORD_PTR>(static_cast<INT_PTR>(t.type)));
            if (t.type == m_nSyncType)
                combo->SetCurSel(at);
        }
    }
    // ResetContent cleared the selection, so a negative index means the stored type is not in the
    // list. The first entry is shown and m_nSyncType stays unchanged.
    if (combo->GetCurSel() < 0)
        combo->SetCurSel(0);
    combo->EnableWindow(m_nKind == kMiniTrade);
}

void CQuickReportPropertyPage::CheckKindRadio() {
    for (UINT id : {kComboOrders, kComboFills, kComboHoldings})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(FALSE);
    UINT radio;
    UINT combo = 0;
    // Several kinds share a radio, the market telling them apart; kinds without a case of their
    // own map by distance, 8 giving 1178 + 8 = 1186.
    switch (m_nKind) {
    case 0: case 2: case 9: case 11: case 14: case 15: radio = kRadioOrders; combo = kComboOrders; break;
    case 1: case 10: case 12: case 16: case 17: case 18: radio = kRadioFills; combo = kComboFills; break;
    case 3: case 5: radio = kRadioHoldings; combo = kComboHoldings; break;
    case 19: radio = kRadioPrivileges; break;
    default: radio = kFirstRadio + static_cast<UINT>(m_nKind); break;
    }
    // A kind outside the radios checks nothing: 25 gives 1203, and -1 wraps round to 1177.
    if (radio >= kFirstRadio && radio <= kLastRadio)
        CheckRadioButton(kFirstRadio, kLastRadio, radio);
    if (combo)
        if (CWnd* w = GetDlgItem(combo))
            w->EnableWindow(TRUE);
}

void CQuickReportPropertyPage::OnKindChanged() {
    // Recomputed from the checked radio whichever control sent the message; 0 means none is
    // checked, and the kind stays.
    const UINT radio = static_cast<UINT>(GetCheckedRadioButton(kFirstRadio, kLastRadio));
    if (radio == 0)
        return;
    UINT combo = 0;
    if (radio == kRadioOrders)
        combo = kComboOrders;
    else if (radio == kRadioFills)
        combo = kComboFills;
    else if (radio == kRadioHoldings)
        combo = kComboHoldings;
    for (UINT id : {kComboOrders, kComboFills, kComboHoldings})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(id == combo);
    if (combo) {
        CComboBox* box = &GetCombo(combo);
        const int sel = box->GetSafeHwnd() ? box->GetCurSel() : -1;
        // A combo without an entry (no market of the kind) keeps the kind.
        if (sel >= 0)
            m_nKind = static_cast<int>(box->GetItemData(sel));
    } else if (radio == kRadioPrivileges) {
        // Set by hand, because the distance rule would give 1187 - 1178 = 9, which is the overseas
        // orders kind.
        m_nKind = 19;
    } else {
        m_nKind = static_cast<int>(radio - kFirstRadio);
    }
    if (CWnd* w = GetDlgItem(kComboSync))
        w->EnableWindow(m_nKind == kMiniTrade);
}

void CQuickReportPropertyPage::OnSyncTypeChanged() {
    CComboBox* combo = &m_sync;
    const int sel = combo->GetSafeHwnd() ? combo->GetCurSel() : -1;
    if (sel >= 0)
        m_nSyncType = static_cast<int>(static_cast<INT_PTR>(combo->GetItemData(sel)));
}

// ---- sheet ----

CQuickReportPropertySheet::CQuickReportPropertySheet(CWnd* parent) : CModePropertySheet(kInstance, parent, kMode) {
    // The sheet keeps a pointer to the page, not a copy; m_page is a member and so lives as long
    // as the sheet.
    AddPage(&m_page);
}

CQuickReportPropertySheet::~CQuickReportPropertySheet() = default;

void CQuickReportPropertySheet::OnRestoreDefault() {
    auto* defaults = dynamic_cast<CQuickReportModeData*>(AskRestoreDefaults(kMode));
    if (!defaults)
        return;
    // Copied by value and normalized before the refresh, so the opened pages read the finished
    // record. A null result above leaves m_record alone.
    m_record.CopyFrom(*defaults);
    m_record.Normalize();
    RefreshOpenedPages();
}

BOOL CQuickReportPropertySheet::OnSaveAsDefault() {
    auto* defaults = dynamic_cast<CQuickReportModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->CopyFrom(m_record);
    // Set after the copy, so the flag ends up TRUE whatever the copy brought along.
    defaults->SetFontStored(TRUE);
    return GetQvcPathMgr().SaveDefaultPaneRecord();
}
