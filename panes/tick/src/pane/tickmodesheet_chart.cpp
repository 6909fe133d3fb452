// The tick settings sheet's chart page: the intraday chart's type, scale,
// labels, line, volume part and price marks.
#include "panes/tick/pane/tickmodesheet.h"

#include "common/stock/stockmgr.h"
#include "qvstock/stockkey.h"
#include "win32/wnddc.h"

#include <memory>

namespace {

// Carries the chart settings between the sheet's shared record and the page's controls.
// InitControls checks buttons from the record, and ApplyChanges writes them back once UpdateData
// has accepted the percent. Radio groups are driven by tables of button id and stored value. Edits
// stay in the controls until ApplyChanges, except that OnShowWindow clears the CDP setting in the
// record at once for two symbol types. The m_remembered members hold the volume options while the
// volume part is off and its boxes are cleared.
constexpr int kMinPercent = 1;
constexpr int kMaxPercent = 100;

// Radio groups: (button, stored value).
#define CHART_GROUP {{1178, 1}, {1179, 2}, {1180, 3}, {1194, 4}, {1195, 5}, {1196, 6}}
// The ids are not in one run: 1191 stores 5 although 1184 stores 4, so a value cannot be computed
// from its button id.
#define YSCALE_GROUP {{1181, 1}, {1182, 2}, {1183, 3}, {1184, 4}, {1191, 5}}
#define YLABEL_GROUP {{1185, 1}, {1186, 2}}
#define LINECOLOR_GROUP {{1187, 1}, {1188, 2}}

// Only BST_CHECKED counts; an indeterminate button reads as unchecked.
bool Checked(const CWnd* page, int id) { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

// The symbol's stock key, deleted when it goes out of scope.
std::unique_ptr<CStockKey> KeyOf(CTickModeData* record)
{
    CString symbol;
    CStockKey* key = nullptr;
    // The order matters: the record is tested before it is used, and IsEmpty looks at the text
    // GetSymbol has just filled in. Null is the answer for every failure, so callers must test the
    // result.
    if (!record || !record->GetSymbol(symbol) || symbol.IsEmpty() || !g_pStockMgr)
        return nullptr;
    if (!g_pStockMgr->NewStockKey(symbol.GetString(), &key, 0))
        return nullptr;
    return std::unique_ptr<CStockKey>(key);
}

} // namespace

BEGIN_MESSAGE_MAP(CTickChartPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(1198, OnVolumeToggle)
    ON_CONTROL(EN_SETFOCUS, 1121, OnPercentFocus)
END_MESSAGE_MAP()

CTickModeData* CTickChartPage::Record() const
{
    return SheetRecord<CTickModeData, CTickModeSheet>();
}

void CTickChartPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1121, m_percentSpin);
    DDX_Control(pDX, 1275, m_lineWidth);
    // The percent is checked only while the percent scale is chosen.
    DDX_SpinBox(pDX, 1121, m_percentSpin, kMinPercent, kMaxPercent, 0, m_percentValue);
    // The button is read live, so a percent outside 1 to 100 refuses the exchange only under the
    // scale that uses it. With another scale chosen, a stray number cannot block ApplyChanges.
    if (Checked(this, 1184))
        DDV_MinMaxSpinBox(pDX, 1121, m_percentSpin, kMinPercent, kMaxPercent, 0, m_percentValue);
}

BOOL CTickChartPage::OnInitDialog()
{
    // The base call comes first because MFC's initial data exchange attaches m_percentSpin and
    // m_lineWidth to their windows, and the calls below need those windows.
    CModePropertyPage::OnInitDialog();
    // These two controls only mark places: OnPaint passes the same ids to DrawSeparators.
    for (int id : {1151, 1152})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    m_percentSpin.SetRange(kMinPercent, kMaxPercent);
    m_percentSpin.SetDP(0);
    m_percentSpin.EnsureArrows();
    InitControls();
    return TRUE;
}

void CTickChartPage::OnPaint()
{
    CPaintDC dc(this);
    static constexpr int kSeparators[] = {1151, 1152};
    DrawSeparators(dc, kSeparators);
}

int CTickChartPage::CheckedValue(std::initializer_list<std::pair<int, int>> group, int fallback) const
{
    // The first checked button in table order wins; the fallback answers when none is checked.
    for (const auto& [id, value] : group)
        if (Checked(this, id))
            return value;
    return fallback;
}

// Checks one button of a group and clears the others. A stored value the table does not know
// selects defaultId: a chart value of 9 matches none of 1 to 6, so button 1180 is checked, and
// ApplyChanges would then store 3.
void CTickChartPage::CheckValue(std::initializer_list<std::pair<int, int>> group, int value, int defaultId)
{
    bool found = false;
    // The whole table is searched before any button is set, because the default may only be used
    // once no entry has matched.
    for (const auto& [id, v] : group)
        found = found || v == value;
    for (const auto& [id, v] : group)
        CheckDlgButton(id, (found ? v == value : id == defaultId) ? BST_CHECKED : BST_UNCHECKED);
}

// Clears the four boxes as well as disabling them, so a caller that wants their states back must
// save them first.
void CTickChartPage::VolumeOptionsOff()
{
    for (int id : {1189, 1190, 1199, 1207}) {
        CheckDlgButton(id, BST_UNCHECKED);
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(FALSE);
    }
}

void CTickChartPage::ShowPriceDiff()
{
    CTickModeData* record = Record();
    CString symbol;
    if (!record || !record->GetSymbol(symbol) || symbol.IsEmpty())
        return;
    CWnd* item = GetDlgItem(1206);
    if (!item)
        return;
    std::unique_ptr<CStockKey> key = KeyOf(record);
    // Box 1206 is offered only for symbol type 6 with a subtype other than 1. Without a key the
    // type is unknown, and the box is hidden too.
    if (!key || key->GetSymbolType() != 6 || key->GetSubType() == 1) {
        item->ShowWindow(SW_HIDE);
        return;
    }
    item->ShowWindow(SW_SHOW);
    CheckDlgButton(1206, record->GetShowPriceDiff() ? BST_CHECKED : BST_UNCHECKED);
}

void CTickChartPage::InitControls()
{
    CTickModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    CheckValue(CHART_GROUP, record->GetChart(), 1180);
    CheckValue(YSCALE_GROUP, record->GetYScale(), 1184);
    CheckValue(YLABEL_GROUP, record->GetYLabel(), 1186);
    CheckValue(LINECOLOR_GROUP, record->GetLineColor(), 1188);
    m_percentValue = record->GetPercent();
    m_percentSpin.SetValue(m_percentValue);
    m_lineWidth.FillWidths();
    const int width = record->GetLineWidth();
    // Widths 1 to 5 sit at combo positions 0 to 4, so width 3 selects position 2 and ApplyChanges
    // adds the one back. Any other width selects nothing.
    m_lineWidth.SetCurSel(width >= 1 && width <= 5 ? width - 1 : -1);
    CheckDlgButton(1201, record->GetShowBenchmark() ? BST_CHECKED : BST_UNCHECKED);
    // The user's orders and fills, and the lines of the symbol's price
    // alerts, on the chart.
    CheckDlgButton(1202, record->GetShowMOPrice() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1203, record->GetShowAlertPrice() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1204, record->GetShowMaxMinPrice() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1205, record->GetShowCDP() ? BST_CHECKED : BST_UNCHECKED);
    ShowPriceDiff();
    // The record keeps two switches in one number: 1 is volume off, 2 is volume on, and 3 is
    // volume on with box 1199 checked.
    if (record->GetVolume() == 1) {
        CheckDlgButton(1198, BST_UNCHECKED);
        VolumeOptionsOff();
        // Switching the volume on again offers the record's options.
        m_rememberedScale = record->GetVolumeScale() == 1 ? 1 : 2;
        // A stored 1 cannot also say whether box 1199 was checked, so it starts unchecked.
        m_rememberedSum = FALSE;
        m_rememberedMaxVol = record->GetShowMaxMinuteVol() ? TRUE : FALSE;
    } else {
        CheckDlgButton(1198, BST_CHECKED);
        for (int id : {1189, 1190, 1199, 1207})
            if (CWnd* item = GetDlgItem(id))
                item->EnableWindow(TRUE);
        // Any stored scale other than 1 is treated as 2, so exactly one of buttons 1189 and 1190
        // is checked.
        m_rememberedScale = record->GetVolumeScale() == 1 ? 1 : 2;
        CheckDlgButton(1189, m_rememberedScale == 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(1190, m_rememberedScale == 1 ? BST_UNCHECKED : BST_CHECKED);
        m_rememberedSum = record->GetVolume() == 3;
        CheckDlgButton(1199, m_rememberedSum ? BST_CHECKED : BST_UNCHECKED);
        m_rememberedMaxVol = record->GetShowMaxMinuteVol() ? TRUE : FALSE;
        CheckDlgButton(1207, m_rememberedMaxVol ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CTickChartPage::OnVolumeToggle()
{
    // The state read here is taken as the one before the click, and the handler flips box 1198
    // itself. That fits only a button that does not toggle on its own.
    if (Checked(this, 1198)) {
        CheckDlgButton(1198, BST_UNCHECKED);
        // These three reads must come before VolumeOptionsOff, which clears the boxes; afterwards
        // they would give scale 2 and both options off.
        m_rememberedScale = Checked(this, 1189) ? 1 : 2;
        m_rememberedSum = Checked(this, 1199);
        m_rememberedMaxVol = Checked(this, 1207);
        VolumeOptionsOff();
        return;
    }
    CheckDlgButton(1198, BST_CHECKED);
    for (int id : {1189, 1190, 1199, 1207})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(TRUE);
    CheckDlgButton(1189, m_rememberedScale == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1190, m_rememberedScale == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(1199, m_rememberedSum ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1207, m_rememberedMaxVol ? BST_CHECKED : BST_UNCHECKED);
}

void CTickChartPage::OnPercentFocus()
{
    // Typing a percent chooses the percent scale.
    CheckDlgButton(1184, BST_CHECKED);
    // CheckDlgButton does not clear the other buttons of a radio group, so the rest of the scale
    // group is cleared by hand.
    for (int id : {1181, 1182, 1183, 1191})
        CheckDlgButton(id, BST_UNCHECKED);
}

void CTickChartPage::OnShowWindow(BOOL show, UINT status)
{
    CModePropertyPage::OnShowWindow(show, status);
    if (!show)
        return;
    // Enabled again on each showing, because the symbol may have changed since a showing that
    // disabled the box.
    if (CWnd* item = GetDlgItem(1205))
        item->EnableWindow(TRUE);
    CTickModeData* record = Record();
    std::unique_ptr<CStockKey> key = KeyOf(record);
    if (!key)
        return;
    const int type = key->GetSymbolType();
    if (type == 26 || type == 27) {
        // No CDP for these symbols.
        record->SetShowCDP(0);
        CheckDlgButton(1205, BST_UNCHECKED);
        if (CWnd* item = GetDlgItem(1205))
            item->EnableWindow(FALSE);
    }
}

BOOL CTickChartPage::ApplyChanges()
{
    CTickModeData* record = Record();
    if (!record)
        return FALSE;
    // A page whose window was never made has no edits to store, which counts as success.
    if (!GetSafeHwnd())
        return TRUE;
    // A refused exchange returns before the first setter, so the record is left as it was.
    if (!UpdateData(TRUE))
        return FALSE;
    // The fallbacks 3 and 4 are the values of buttons 1180 and 1184, the defaults InitControls
    // uses for these groups.
    record->SetChart(CheckedValue(CHART_GROUP, 3));
    record->SetYScale(CheckedValue(YSCALE_GROUP, 4));
    record->SetYLabel(Checked(this, 1185) ? 1 : 2);
    record->SetLineColor(Checked(this, 1187) ? 1 : 2);
    record->SetVolumeScale(Checked(this, 1189) ? 1 : 2);
    // Stored only under the percent scale, the one case where the exchange checked its range;
    // otherwise the record keeps its earlier percent.
    if (Checked(this, 1184))
        record->SetPercent(m_percentValue);
    record->SetShowBenchmark(Checked(this, 1201));
    if (!Checked(this, 1198)) {
        record->SetVolume(1);
        record->SetShowMaxMinuteVol(0);
    } else {
        record->SetVolume(Checked(this, 1199) ? 3 : 2);
        record->SetShowMaxMinuteVol(Checked(this, 1207) ? 1 : 0);
    }
    record->SetLineWidth(m_lineWidth.GetCurSel() + 1);
    record->SetShowMOPrice(Checked(this, 1202) ? 1 : 0);
    record->SetShowAlertPrice(Checked(this, 1203) ? 1 : 0);
    record->SetShowMaxMinPrice(Checked(this, 1204) ? 1 : 0);
    record->SetShowCDP(Checked(this, 1205) ? 1 : 0);
    record->SetShowPriceDiff(Checked(this, 1206) ? 1 : 0);
    return TRUE;
}
