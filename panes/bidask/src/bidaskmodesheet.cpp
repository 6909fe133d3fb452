// The bid/ask pane's settings sheet and its display page.
#include "panes/bidask/bidaskmodesheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <cstring>
#include <vector>

namespace {

// Runs the two-page settings sheet and its display page on a CBidAskModeData record. InitControls
// copies the record into the controls; the chart, table, tab, type, market, frequency and rotation
// handlers then write to the record at once, while columns, data mode, limit, data sets, line
// width and cycle time wait for ApplyChanges. ApplyChanges first tests whether the choices fit
// together and stores none of the waiting values if they do not. Columns and data sets use runs of
// consecutive control ids, so index and id differ by a constant.
constexpr int kMode = CBidAskModeData::kModeNo;
constexpr char kInstance[] = "C7ACBC65-0FE9-4031-889D-62EA06D65AC0";
constexpr UINT kKindNames = 44030;        // 44030..44039
constexpr UINT kNeedChartOrTable = 43504;
constexpr UINT kNeedColumn = 43524;
constexpr UINT kNeedDataSet = 43533;
constexpr UINT kFirstColumn = 1203;       // 1203..1214
constexpr UINT kFirstSet = 1215;          // 1215..1218
constexpr int kMinCycle = 3;
constexpr int kMaxCycle = 180;
constexpr UINT kFirstPageKey = 1115;     // 1115 display, 1116 chart list
constexpr const char* kPageKeyCaptions[2] = {"(&J)", "(&T)"};

} // namespace

// ---- display page ----

BEGIN_MESSAGE_MAP(CBidAskDisplayPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1179, OnFrequency)
    ON_BN_CLICKED(1180, OnFrequency)
    ON_BN_CLICKED(1187, OnFrequency)
    ON_BN_CLICKED(1181, OnDataMode)
    ON_BN_CLICKED(1182, OnDataMode)
    ON_BN_CLICKED(1199, OnChartOrTable)
    ON_BN_CLICKED(1200, OnChartOrTable)
    ON_BN_CLICKED(1198, OnTabClicked)
    ON_BN_CLICKED(1202, OnRotate)
    ON_BN_CLICKED(1183, OnLimit)
    ON_BN_CLICKED(1184, OnLimit)
    ON_BN_CLICKED(1185, OnDataKind)
    ON_BN_CLICKED(1186, OnDataKind)
    ON_BN_CLICKED(1215, OnSetClicked)
    ON_BN_CLICKED(1216, OnSetClicked)
    ON_BN_CLICKED(1217, OnSetClicked)
    ON_BN_CLICKED(1218, OnSetClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1203, 1214, OnColumn)
    ON_CONTROL(CBN_SELCHANGE, 1276, OnTypeChanged)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnMarketChanged)
END_MESSAGE_MAP()

CBidAskModeData* CBidAskDisplayPage::Record() const
{
    return SheetRecord<CBidAskModeData, CBidAskModeSheet>();
}

void CBidAskDisplayPage::Enable(UINT id, BOOL on)
{
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->EnableWindow(on);
}

void CBidAskDisplayPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1276, m_type);
    DDX_Control(pDX, 1275, m_market);
    DDX_Control(pDX, 1121, m_cycle);
    DDX_Control(pDX, 1278, m_lineWidth);
    DDX_SpinBox(pDX, 1121, m_cycle, kMinCycle, kMaxCycle, 0, m_spinValue);
    // The cycle range of 3 to 180 is enforced only while rotation is on, so a value in the
    // disabled box cannot block the page. OnRotate has already put the check box's state into the
    // record by then.
    CBidAskModeData* record = Record();
    if (record && record->GetRotate())
        DDV_MinMaxSpinBox(pDX, 1121, m_cycle, kMinCycle, kMaxCycle, 0, m_spinValue);
}

BOOL CBidAskDisplayPage::OnInitDialog()
{
    // The base call comes first because its data exchange attaches m_cycle and the combo boxes
    // that the code below uses.
    CModePropertyPage::OnInitDialog();
    for (int id : {1151, 1153})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    m_cycle.EnsureArrows();
    InitControls();
    return TRUE;
}

void CBidAskDisplayPage::OnPaint()
{
    CPaintDC dc(this);
    static constexpr int kSeparators[] = {1151, 1153};
    DrawSeparators(dc, kSeparators);
}

void CBidAskDisplayPage::FillMarkets(const CString& id)
{
    m_marketSymbols.Empty();
    m_market.ResetContent();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return;
    constexpr int kind = CBidAskModeData::kStatisticsGroupType;
    int select = -1, entry = 0;
    const int groups = lists->GetGroupCount(kind, nullptr);
    for (int g = 0; g < groups; ++g) {
        GroupInfo top{};
        void* handle = nullptr;
        if (!lists->GetGroupInfo(kind, nullptr, g, &top))
            continue;
        top.id[sizeof top.id - 1] = '\0';
        if (!lists->GetGroupHandle(kind, top.id, &handle, 0) || !handle)
            continue;
        const int subs = lists->GetGroupCount(kind, handle);
        for (int j = 0; j < subs; ++j) {
            GroupInfo sub{};
            void* subHandle = nullptr;
            if (!lists->GetGroupInfo(kind, handle, j, &sub))
                continue;
            sub.id[sizeof sub.id - 1] = '\0';
            sub.caption[sizeof sub.caption - 1] = '\0';
            if (!lists->GetGroupHandle(kind, sub.id, &subHandle, 0) || !subHandle)
                continue;
            const int n = lists->GetGroupSymbolCount(subHandle);
            // A sub-group without symbols gets no line, and entry counts only the lines added, so
            // select is an index into the combo box.
            if (n <= 0)
                continue;
            CString value;
            for (int k = 0; k < n; ++k) {
                SymbolInfo symbol{};
                if (!lists->GetGroupSymbolInfo(subHandle, k, &symbol))
                    continue;
                const CString text(symbol.id, static_cast<int>(strnlen(symbol.id, sizeof symbol.id)));
                if (!value.IsEmpty())
                    value += ",";
                value += text;
                m_marketSymbols += text;
                m_marketSymbols += ",";
            }
            m_market.AddString(sub.caption);
            // A sub-group of several symbols matches only as the whole comma-joined text, for
            // example "A,B". The first match wins.
            if (select < 0 && value == id)
                select = entry;
            ++entry;
        }
    }
    if (!m_marketSymbols.IsEmpty())
        m_marketSymbols.Delete(m_marketSymbols.GetLength() - 1);
    // With no match the first market is shown, but SetCurSel sends no CBN_SELCHANGE, so the record
    // keeps its ID until the user picks a line.
    if (m_market.GetCount() > 0)
        m_market.SetCurSel(select < 0 ? 0 : select);
}

void CBidAskDisplayPage::EnableChart(BOOL chart)
{
    for (UINT id : {1198u, 1276u, 1278u, 1202u})
        Enable(id, chart);
    // The cycle box needs both the chart and rotation, so it follows check box 1202 as well.
    Enable(1121, chart && Checked(1202));
}

void CBidAskDisplayPage::EnableTable(BOOL table)
{
    Enable(1181, table);
    Enable(1182, table);
    // The page has boxes for 12 columns, ids 1203 to 1214; 1215 already belongs to the data sets.
    for (UINT i = 0; i < 12; ++i)
        Enable(kFirstColumn + i, table);
}

void CBidAskDisplayPage::EnableSets(BOOL sets)
{
    for (UINT i = 0; i < CBidAskModeData::kDataSets; ++i)
        Enable(kFirstSet + i, sets);
}

void CBidAskDisplayPage::InitControls()
{
    CBidAskModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    FillMarkets(record->GetID());
    Check(1199, record->GetShowChart());
    m_type.ResetContent();
    for (UINT id : {1276u, 1278u, 1202u})
        Enable(id, TRUE);
    for (UINT i = 0; i < CBidAskModeData::kChartTypes; ++i)
        m_type.AddString(CStrUtil::LoadResourceString(kKindNames + i));
    const int type = record->GetType();
    m_type.SetCurSel(type >= 1 && type <= CBidAskModeData::kChartTypes ? type - 1 : -1);
    if (!Checked(1199))
        for (UINT id : {1276u, 1278u, 1202u})
            Enable(id, FALSE);
    Check(1198, record->GetShowTab());
    Enable(1198, Checked(1199));
    Check(1200, record->GetShowTable());
    EnableTable(record->GetShowTable() != 0);

    // All three are cleared first so that a repeated call cannot leave two of them checked. A
    // frequency other than 101 or 115 shows as 1179, the button for 105.
    Check(1179, FALSE);
    Check(1180, FALSE);
    Check(1187, FALSE);
    const int freq = record->GetFreq();
    Check(freq == 101 ? 1180 : freq == 115 ? 1187 : 1179, TRUE);

    Enable(1121, FALSE);
    Check(1202, record->GetRotate());
    if (record->GetRotate() && record->GetShowChart())
        Enable(1121, TRUE);
    m_spinValue = record->GetCycleTime();
    m_cycle.SetValue(record->GetCycleTime());

    m_lineWidth.FillWidths();
    m_lineWidth.SetCurSel(record->GetLineWidth() - 1);

    m_columnCount = 0;
    for (int i = 0; i < 12; ++i) {
        // Reduced to 0 or 1 so that the sum is the number of columns shown, which ApplyChanges
        // tests for zero.
        m_columns[i] = record->GetShowCol(i) ? 1 : 0;
        m_columnCount += m_columns[i];
        Check(kFirstColumn + static_cast<UINT>(i), m_columns[i]);
    }

    m_dataMode = record->GetDataMode();
    Check(1181, m_dataMode);
    Check(1182, !m_dataMode);

    m_dataKind = record->GetDataType();
    for (int i = 0; i < CBidAskModeData::kDataSets; ++i) {
        m_sets[i] = record->GetBidAskSet(i);
        Check(kFirstSet + static_cast<UINT>(i), m_sets[i]);
    }
    Check(1186, m_dataKind != 0);
    Check(1185, m_dataKind == 0);
    EnableSets(m_dataKind != 0);

    m_limit = record->GetUpDownLimit();
    Check(1183, m_limit);
    Check(1184, !m_limit);
}

void CBidAskDisplayPage::OnChartOrTable()
{
    CBidAskModeData* record = Record();
    if (!record)
        return;
    const BOOL chart = Checked(1199);
    record->SetShowChart(chart ? 1 : 0);
    EnableChart(chart);
    const BOOL table = Checked(1200);
    record->SetShowTable(table ? 1 : 0);
    EnableTable(table);
}

void CBidAskDisplayPage::OnTabClicked()
{
    if (CBidAskModeData* record = Record())
        record->SetShowTab(Checked(1198) ? 1 : 0);
}

void CBidAskDisplayPage::OnTypeChanged()
{
    CBidAskModeData* record = Record();
    if (record && m_type.GetCurSel() >= 0)
        record->SetType(m_type.GetCurSel() + 1);
}

void CBidAskDisplayPage::OnMarketChanged()
{
    CBidAskModeData* record = Record();
    const int at = m_market.GetCurSel();
    if (!record || at < 0)
        return;
    std::vector<CString> pieces;
    int start = 0;
    while (start <= m_marketSymbols.GetLength()) {
        int comma = m_marketSymbols.Find(',', start);
        // The last piece has no comma behind it, so the end of the text closes it. For "A,B" the
        // pieces span 0 to 1 and 2 to 3, after which start is 4 and the loop ends.
        if (comma < 0)
            comma = m_marketSymbols.GetLength();
        if (comma > start)
            pieces.push_back(m_marketSymbols.Mid(start, comma - start));
        start = comma + 1;
    }
    if (at < static_cast<int>(pieces.size()))
        record->SetID(pieces[static_cast<size_t>(at)]);
}

void CBidAskDisplayPage::OnFrequency()
{
    CBidAskModeData* record = Record();
    if (!record)
        return;
    if (Checked(1187))
        record->SetFreq(115);
    else if (Checked(1180))
        record->SetFreq(101);
    else if (Checked(1179))
        record->SetFreq(105);
}

void CBidAskDisplayPage::OnRotate()
{
    const BOOL rotate = Checked(1202);
    if (CBidAskModeData* record = Record())
        record->SetRotate(rotate ? 1 : 0);
    // Rotation alone decides here: 1202 is disabled while the chart is off, so a click on it can
    // only come with the chart on.
    Enable(1121, rotate);
}

// Held in m_dataMode until ApplyChanges; with neither button checked it falls back to 1.
void CBidAskDisplayPage::OnDataMode() { m_dataMode = Checked(1181) ? 1 : Checked(1182) ? 0 : 1; }

void CBidAskDisplayPage::OnLimit()
{
    m_limit = Checked(1183) ? 1 : 0;
    Check(1184, !m_limit);
}

void CBidAskDisplayPage::ReadSets()
{
    static constexpr int kDigit[CBidAskModeData::kDataSets] = {1000, 100, 10, 1};
    // Packs the four boxes into decimal digits: the first and third checked give 1000 + 10 = 1010.
    // The result is 0 only when no box is checked.
    m_dataKind = 0;
    for (int k = 0; k < CBidAskModeData::kDataSets; ++k) {
        m_sets[k] = Checked(kFirstSet + static_cast<UINT>(k)) ? 1 : 0;
        m_dataKind += m_sets[k] * kDigit[k];
    }
}

void CBidAskDisplayPage::OnDataKind()
{
    // Data kind 0 stands for button 1185. The boxes keep their ticks while disabled, so going back
    // to 1186 reads them again.
    if (Checked(1185)) {
        m_dataKind = 0;
        EnableSets(FALSE);
        return;
    }
    EnableSets(TRUE);
    ReadSets();
}

void CBidAskDisplayPage::OnSetClicked() { ReadSets(); }

void CBidAskDisplayPage::OnColumn(UINT id)
{
    const int i = static_cast<int>(id - kFirstColumn);
    if (i < 0 || i >= 12)
        return;
    // Each click flips the box, so the count moves by one and stays equal to the sum of m_columns.
    const int on = Checked(id) ? 1 : 0;
    m_columns[i] = on;
    m_columnCount += on ? 1 : -1;
}

BOOL CBidAskDisplayPage::ApplyChanges()
{
    CBidAskModeData* record = Record();
    if (!record)
        return FALSE;
    if (!Checked(1199) && !Checked(1200)) {
        ShowMessageId(this, kNeedChartOrTable);
        return FALSE;
    }
    // With 1186 chosen and no box ticked the kind would be 0, which means button 1185, so the page
    // refuses.
    if (Checked(1186) && !m_sets[0] && !m_sets[1] && !m_sets[2] && !m_sets[3]) {
        ShowMessageId(this, kNeedDataSet);
        return FALSE;
    }
    if (m_columnCount == 0) {
        ShowMessageId(this, kNeedColumn);
        return FALSE;
    }
    const int value = m_cycle.GetValue();
    m_spinValue = value;
    // UpdateData runs the range check in DoDataExchange. With rotation off the record keeps its
    // former cycle time.
    if (UpdateData(TRUE) && record->GetRotate())
        record->SetCycleTime(value);
    record->SetLineWidth(m_lineWidth.GetCurSel() + 1);
    // Only the first 12 flags are written; a further one in the record stays as it was.
    for (int i = 0; i < 12; ++i)
        record->SetShowCol(i, m_columns[i]);
    record->SetDataMode(m_dataMode);
    record->SetUpDownLimit(m_limit);
    record->SetDataType(m_dataKind);
    // The ticks are stored even when the kind is 0, so they are there again when the controls are
    // next filled.
    for (int i = 0; i < CBidAskModeData::kDataSets; ++i)
        record->SetBidAskSet(i, m_sets[i]);
    return TRUE;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(CBidAskModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1116, OnPageAccelerator)
END_MESSAGE_MAP()

CBidAskModeSheet::CBidAskModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    // The order fixes the page numbers that OnPageAccelerator computes: 1115 gives 0, the display
    // page, and 1116 gives 1, the chart list.
    AddPage(&m_display);
    AddPage(&m_charts);
}

CBidAskModeSheet::~CBidAskModeSheet() = default;

BOOL CBidAskModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    // Invisible buttons whose mnemonics switch pages: Alt+J display, Alt+T charts.
    for (UINT i = 0; i < 2; ++i)
        m_pageKeys[i].Create(kPageKeyCaptions[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kFirstPageKey + i);
    return TRUE;
}

void CBidAskModeSheet::OnPageAccelerator(UINT id) { SetActivePage(static_cast<int>(id - kFirstPageKey)); }

void CBidAskModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL CBidAskModeSheet::OnSaveAsDefault() { return SaveAsDefaultsFrom(m_record, kMode); }
