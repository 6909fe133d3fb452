// The moving-average and overlay pages of the K-line chart settings sheet:
// each keeps a working copy of its fields per chart frequency.
#include "panes/kchart/kchartmodesheet.h"

#include "common/base/appwnd.h"
#include "common/stock/quotecheck.h"
#include "resources/strings.h"

namespace {

using kchart::KChartMainSettings;

// Both ends count as inside: 1 and 720 are valid moving-average periods, while the -1 that
// ClearWork leaves is not.
bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }

} // namespace

// ---- the per-frequency pattern ----

template <class Work>
void CKChartFreqPage<Work>::InitFreqControls()
{
    // Without a record the maps and the frequency list stay as they are.
    CKChartModeData* record = Record();
    if (!record)
        return;
    // Both maps are rebuilt from the record, so calling this again drops edits that have not been
    // applied.
    m_work.clear();
    m_settings.clear();
    // Each frequency gets a working copy even where the record has no settings for it. Such a copy
    // stays at its ClearWork values, and ApplyFreqs skips it because its settings pointer is null.
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
        ClearWork(m_work[*it]);
        // The map holds the record's own objects, not copies: ApplyFreqs later writes through
        // these pointers, so they must stay valid as long as the page can apply.
        m_settings[*it] = record->GetMainSettings(*it);
    }
    FillFreqCombo(m_freqList, record->GetFreq());
    for (auto& [freq, main] : m_settings)
        if (main)
            LoadWork(m_work[freq], *main);
    // Read back from the list rather than taken from the record, so that data exchange works on
    // the frequency the list really has selected.
    m_dataFreq = SelectedFreq(m_freqList);
    m_prevFreq = m_dataFreq;
    ShowWork(m_work[m_dataFreq]);
}

// The working copies are shown as they stand and are not reloaded from the record, so edits made
// before a switch to another page are still there on return.
template <class Work>
BOOL CKChartFreqPage<Work>::SetActiveFreq()
{
    CKChartModeData* record = Record();
    if (record) {
        SelectFreq(m_freqList, record->GetFreq());
        // Both markers follow the list. If m_prevFreq kept an older value, the next OnFreqChanged
        // would store the controls under the wrong frequency.
        m_dataFreq = m_prevFreq = SelectedFreq(m_freqList);
        ShowWork(m_work[m_dataFreq]);
    }
    // In MFC the base method runs UpdateData(FALSE) on every activation but the first, so
    // DoDataExchange then loads the controls from the working copy once more.
    return CPropertyPage::OnSetActive();
}

// The selection message arrives when the list has already moved on, so the old frequency has to be
// remembered while the list is opening.
template <class Work>
void CKChartFreqPage<Work>::OnFreqDropDown()
{
    m_prevFreq = SelectedFreq(m_freqList);
}

template <class Work>
void CKChartFreqPage<Work>::OnFreqChanged()
{
    const int now = SelectedFreq(m_freqList);
    // Picking the entry that was already selected must not refill the controls, or edits not yet
    // stored would be lost.
    if (now == m_prevFreq)
        return;
    // The data exchange checks the values shown, which still belong to the
    // previous frequency.
    const int shown = m_prevFreq;
    // StoreControls sets m_dataFreq from the list, so the list has to stand on the old frequency
    // while its values are saved. If the check below fails, the list is then also left matching
    // the values on screen.
    SelectFreq(m_freqList, shown);
    m_dataFreq = shown;
    if (!UpdateData(TRUE))
        return;
    // Data exchange moves only the spin box values; this call also takes the combo box selections.
    // The check boxes need no saving, because their click handlers write to the working copy at
    // once.
    StoreControls(m_work[shown]);
    SelectFreq(m_freqList, now);
    m_dataFreq = now;
    ShowWork(m_work[now]);
    m_prevFreq = now;
}

// Copies between working copies only. The target frequencies' settings change when ApplyFreqs
// runs.
template <class Work>
void CKChartFreqPage<Work>::OnCopy()
{
    unsigned char flags[CFreqCopyDlg::kCount];
    if (!AskCopyTargets(m_freqList, flags))
        return;
    const int from = SelectedFreq(m_freqList);
    if (!UpdateData(TRUE))
        return;
    // The controls are stored first so that the copy carries values typed just now.
    StoreControls(m_work[from]);
    int k = 0;
    // The counter k runs in step with the iterator: flags[0] belongs to the first frequency,
    // flags[1] to the second. Frequencies from kCount on are left alone, and the source is not
    // copied onto itself.
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it, ++k)
        if (k < CFreqCopyDlg::kCount && flags[k] && *it != from)
            m_work[*it] = m_work[from];
}

// The page passes in the function that writes one frequency. When it returns FALSE the loop ends
// at once, and the frequencies written before it keep their new values.
template <class Work>
BOOL CKChartFreqPage<Work>::ApplyFreqs(const std::function<BOOL(KChartMainSettings&, const Work&)>& write)
{
    // The controls hold one frequency at a time, so this checks only the selected one; the others
    // are written from their working copies.
    if (!UpdateData(TRUE))
        return FALSE;
    StoreControls(m_work[SelectedFreq(m_freqList)]);
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
        KChartMainSettings* main = m_settings[*it];
        if (main && !write(*main, m_work[*it]))
            return FALSE;
    }
    return TRUE;
}

// The template bodies are defined in this source file, so each working type needs its
// instantiation here. A further page type without such a line would fail to link.
template class CKChartFreqPage<KChartMAWork>;
template class CKChartFreqPage<KChartOverlayWork>;

// ---- moving averages ----

BEGIN_MESSAGE_MAP(CKChartMAPage, CModePropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, 1198, 1205, OnShowClicked)
    ON_BN_CLICKED(1215, OnPanClicked)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnFreqChangedCmd)
    ON_CONTROL(CBN_DROPDOWN, 1275, OnFreqDropDownCmd)
    ON_BN_CLICKED(1101, OnCopyCmd)
END_MESSAGE_MAP()

CKChartMAPage::CKChartMAPage() : CKChartFreqPage<KChartMAWork>(kTemplate) {}

// Moves the periods only. The show boxes and the two lists of each average are filled by ShowWork,
// and the lists are read by StoreControls.
void CKChartMAPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1275, m_freqList);
    // When loading, the frequency follows the record, with 1 replaced by 2. When saving,
    // m_dataFreq stays as the caller set it; OnFreqChanged relies on this to save into the
    // frequency being left.
    if (!pDX->m_bSaveAndValidate) {
        if (CKChartModeData* record = Record())
            m_dataFreq = record->GetFreq() == 1 ? 2 : record->GetFreq();
    }
    // The lookup adds an entry if the map has none, so an exchange that runs before
    // InitFreqControls still has something to bind to. InitFreqControls clears the map afterwards.
    KChartMAWork& w = m_work[m_dataFreq];
    for (int k = 0; k < 8; ++k) {
        const size_t i = static_cast<size_t>(k);
        DDX_Control(pDX, 1276 + k, m_calc[i]);
        DDX_Control(pDX, 1284 + k, m_basis[i]);
        DDX_Control(pDX, 1121 + k, m_period[i]);
        DDX_SpinBox(pDX, 1121 + k, m_period[i], 1, 720, 0, w.period[i]);
    }
    // Only ticked averages are range-checked, so a value in an unused row can't block the page.
    // With 1198 and 1200 ticked, just spin boxes 1121 and 1123 are checked.
    for (int k = 0; k < 8; ++k)
        if (Checked(static_cast<UINT>(1198 + k)))
            DDV_MinMaxSpinBox(pDX, 1121 + k, m_period[static_cast<size_t>(k)], 1, 720, 0,
                              w.period[static_cast<size_t>(k)]);
}

BOOL CKChartMAPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // Needs the spin boxes attached to their windows, which happens in the data exchange during
    // the base call.
    for (CQVSpinBox& spin : m_period)
        spin.EnsureArrows();
    InitControls();
    return TRUE;
}

void CKChartMAPage::InitControls()
{
    // May be called before the page has a window; it then does nothing, and OnInitDialog fills the
    // controls later.
    if (GetSafeHwnd())
        InitFreqControls();
}

void CKChartMAPage::ClearWork(KChartMAWork& w)
{
    w.shown.fill(0);
    // -1 lies outside the range 1 to 720 and so can't be mistaken for a loaded period.
    w.period.fill(-1);
    w.calc.fill(0);
    w.basis.fill(0);
}

void CKChartMAPage::LoadWork(KChartMAWork& w, const KChartMainSettings& main)
{
    for (int k = 0; k < 8; ++k) {
        const size_t i = static_cast<size_t>(k);
        w.shown[i] = main.IsMAShown(k) ? 1 : 0;
        const int period = main.GetMAPeriod(k);
        // A stored period out of range gives way to the default of the same average: 0 and 721
        // both become kDefaults[k], while 720 is kept.
        w.period[i] = Within(period, 1, 720) ? period : kDefaults[k];
        w.calc[i] = main.GetMACalcType(k);
        w.basis[i] = main.GetMABasisType(k);
    }
}

void CKChartMAPage::ShowWork(const KChartMAWork& w)
{
    for (int k = 0; k < 8; ++k) {
        const size_t i = static_cast<size_t>(k);
        Check(static_cast<UINT>(1198 + k), w.shown[i]);
        m_period[i].SetRange(1, 720);
        m_period[i].SetDP(0);
        m_period[i].SetValue(w.period[i]);
        // ShowWork runs at every change of frequency, so the list is emptied first to avoid
        // doubled entries. That also clears the selection, which is why SetCurSel comes last. The
        // list position is the stored value: text 44090 stands for 0, 44092 for 2.
        m_calc[i].ResetContent();
        for (UINT id = 44090; id <= 44092; ++id)
            m_calc[i].AddString(CStrUtil::LoadResourceString(id).GetString());
        m_calc[i].SetCurSel(w.calc[i]);
        m_basis[i].ResetContent();
        for (UINT id = 44093; id <= 44098; ++id)
            m_basis[i].AddString(CStrUtil::LoadResourceString(id).GetString());
        m_basis[i].SetCurSel(w.basis[i]);
    }
    // The pan box comes straight from the record and has no field in the working copy.
    if (CKChartModeData* record = Record())
        Check(1215, record->GetShowPan(2));
}

void CKChartMAPage::StoreControls(KChartMAWork& w)
{
    // The list must stand on the frequency that w belongs to, as the callers arrange; otherwise
    // data exchange would afterwards point to a different copy.
    m_dataFreq = SelectedFreq(m_freqList);
    for (int k = 0; k < 8; ++k) {
        const size_t i = static_cast<size_t>(k);
        w.period[i] = m_period[i].GetValue();
        w.calc[i] = m_calc[i].GetCurSel();
        w.basis[i] = m_basis[i].GetCurSel();
    }
}

void CKChartMAPage::OnShowClicked(UINT id)
{
    // Box 1198 is average 0 and 1205 is average 7, so a click on 1201 gives k = 3.
    const int k = static_cast<int>(id) - 1198;
    if (k >= 0 && k < 8)
        m_work[SelectedFreq(m_freqList)].shown[static_cast<size_t>(k)] = Checked(id) ? 1 : 0;
}

// Takes effect in the record at once, unlike the averages, which wait for ApplyChanges.
void CKChartMAPage::OnPanClicked()
{
    if (CKChartModeData* record = Record())
        record->SetShowPan(2, Checked(1215) ? 1 : 0);
}

BOOL CKChartMAPage::OnSetActive() { return SetActiveFreq(); }

BOOL CKChartMAPage::OnKillActive()
{
    // Stored before the base method, which in MFC runs UpdateData(TRUE) and keeps the page in
    // front when a value fails its check.
    StoreControls(m_work[SelectedFreq(m_freqList)]);
    return CPropertyPage::OnKillActive();
}

BOOL CKChartMAPage::ApplyChanges()
{
    return ApplyFreqs([](KChartMainSettings& main, const KChartMAWork& w) {
        for (int k = 0; k < 8; ++k) {
            const size_t i = static_cast<size_t>(k);
            // The show flag is written first, because the test below reads it back. An average
            // that is switched off keeps the period and types the settings already had; its edited
            // values stay in the working copy only.
            main.ShowMA(k, w.shown[i] ? TRUE : FALSE);
            if (main.IsMAShown(k)) {
                main.SetMAPeriod(k, w.period[i]);
                main.SetMACalcType(k, w.calc[i]);
                main.SetMABasisType(k, w.basis[i]);
            }
        }
        return TRUE;
    });
}

// ---- overlays ----

namespace {

// Limits of one spin box in raw integers, both ends included. The raw number is divided by the
// base for its decimals, as CheckSARParams does, so 200 with dp 2 reads 2.00.
struct Limit {
    int def;
    int lo;
    int hi;
    int dp;
};
// In each of these tables position i matches the study's parameter i and its i-th spin box, so the
// order must not change on one side alone.
constexpr Limit kChannel[4] = {{10, 1, 360, 0}, {3, 1, 50, 0}, {3, 1, 50, 0}, {1, 1, 5, 0}};
constexpr Limit kBand[4] = {{20, 1, 720, 0}, {200, 1, 1000, 2}, {200, 1, 1000, 2}, {1, 1, 5, 0}};
// The first and third values have different decimals: raw 2 means 0.02 in the first and 0.2 in the
// third. They can't be compared as raw numbers.
constexpr Limit kSar[3] = {{2, 0, 10, 2}, {2, 1, 10, 2}, {2, 1, 10, 1}};
constexpr Limit kIkh[3] = {{9, 1, 360, 0}, {26, 1, 360, 0}, {52, 1, 360, 0}};
constexpr Limit kPvh = {10, 1, 99, 0};
// Indexed by the unit, see ZigZagLimit: percent allows 1 to 99, price steps 1 to 200.
constexpr Limit kZigZag[2] = {{5, 1, 99, 0}, {5, 1, 200, 0}};
// The texts of the ZigZag unit list (0 percent, 1 price steps) and of the
// calculation basis list in the order of the stored value: open, high, low, close.
constexpr UINT kZgUnitTexts[2] = {44084, 57700};
constexpr UINT kZgBasisTexts[4] = {41225, 41226, 41227, 41228};
constexpr UINT kSarOrder = 43517;

// For kChannel[0], 360 is kept, while 0 and 361 both become the default 10.
int Keep(int v, const Limit& l) { return Within(v, l.lo, l.hi) ? v : l.def; }
// Anything but 1 takes the percent limits, including the -1 of a list without a selection.
const Limit& ZigZagLimit(int unit) { return kZigZag[unit == 1 ? 1 : 0]; }

// Spin box index (id - 1129) of each study's first value.
constexpr int kChannelAt = 0, kBandAt = 4, kSarAt = 8, kIkhAt = 11, kPvhAt = 14, kZgAt = 15;

} // namespace

BEGIN_MESSAGE_MAP(CKChartOverlayPage, CModePropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, 1206, 1213, OnStudyClicked)
    ON_BN_CLICKED(1215, OnPanClicked)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnFreqChangedCmd)
    ON_CONTROL(CBN_DROPDOWN, 1275, OnFreqDropDownCmd)
    ON_CONTROL(CBN_SELCHANGE, 1293, OnUnitChanged)
    ON_BN_CLICKED(1101, OnCopyCmd)
END_MESSAGE_MAP()

CKChartOverlayPage::CKChartOverlayPage() : CKChartFreqPage<KChartOverlayWork>(kTemplate) {}

void CKChartOverlayPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1275, m_freqList);
    DDX_Control(pDX, 1292, m_pvType);
    DDX_Control(pDX, 1293, m_zgUnit);
    DDX_Control(pDX, 1294, m_zgBasis);
    if (!pDX->m_bSaveAndValidate) {
        if (CKChartModeData* record = Record())
            m_dataFreq = record->GetFreq() == 1 ? 2 : record->GetFreq();
    }
    KChartOverlayWork& w = m_work[m_dataFreq];
    for (size_t i = 0; i < m_spin.size(); ++i)
        DDX_Control(pDX, static_cast<int>(1129 + i), m_spin[i]);
    // The value is always exchanged, but its range is checked only when the study's box is ticked.
    // The index at serves both the array and the control id: the second band value has at = 5 and
    // control 1134.
    auto bind = [&](int at, const Limit& l, int& value, BOOL check) {
        DDX_SpinBox(pDX, 1129 + at, m_spin[static_cast<size_t>(at)], l.lo, l.hi, l.dp, value);
        if (check)
            DDV_MinMaxSpinBox(pDX, 1129 + at, m_spin[static_cast<size_t>(at)], l.lo, l.hi, l.dp, value);
    };
    for (int i = 0; i < 4; ++i)
        bind(kChannelAt + i, kChannel[i], w.channelParam[static_cast<size_t>(i)], Checked(1207));
    for (int i = 0; i < 4; ++i)
        bind(kBandAt + i, kBand[i], w.bandParam[static_cast<size_t>(i)], Checked(1208));
    for (int i = 0; i < 3; ++i)
        bind(kSarAt + i, kSar[i], w.sarParam[static_cast<size_t>(i)], Checked(1209));
    for (int i = 0; i < 3; ++i)
        bind(kIkhAt + i, kIkh[i], w.ikhParam[static_cast<size_t>(i)], Checked(1211));
    bind(kPvhAt, kPvh, w.pvhParam, Checked(1212));
    // The ZigZag limits follow the unit selected on screen, which can differ from the one in w
    // until StoreControls runs. Without a selection the stored unit decides.
    const int unit = m_zgUnit.GetSafeHwnd() && m_zgUnit.GetCurSel() >= 0 ? m_zgUnit.GetCurSel() : w.zgParamType;
    bind(kZgAt, ZigZagLimit(unit), w.zgParam, Checked(1213));
}

BOOL CKChartOverlayPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    for (CQVSpinBox& spin : m_spin)
        spin.EnsureArrows();
    InitControls();
    return TRUE;
}

void CKChartOverlayPage::InitControls()
{
    if (GetSafeHwnd())
        InitFreqControls();
}

void CKChartOverlayPage::ClearWork(KChartOverlayWork& w)
{
    w = KChartOverlayWork();
    // -1 lies below the lower limit of every table above.
    w.channelParam.fill(-1);
    w.bandParam.fill(-1);
    w.sarParam.fill(-1);
    w.ikhParam.fill(-1);
    w.pvhParam = -1;
    w.zgParam = -1;
    w.pvDisplayType = 0;
    w.zgParamType = 0;
    // 3 is the close in the order of kZgBasisTexts.
    w.zgCalcBasis = 3;
}

void CKChartOverlayPage::LoadWork(KChartOverlayWork& w, const KChartMainSettings& main)
{
    w.alligator = main.GetAlligator();
    w.channel = main.GetMAChannel();
    w.band = main.GetBBand();
    w.sar = main.GetSAR();
    w.cdp = main.GetCDP();
    w.ikh = main.GetIKH();
    w.pvh = main.GetPVHAccum();
    w.zigzag = main.GetZigZag();
    w.ctrlCost = main.GetCtrlCost();
    for (int i = 0; i < 4; ++i) {
        w.channelParam[static_cast<size_t>(i)] = Keep(main.GetMAChannelParam(i), kChannel[i]);
        w.bandParam[static_cast<size_t>(i)] = Keep(main.GetBBandParam(i), kBand[i]);
    }
    for (int i = 0; i < 3; ++i) {
        w.sarParam[static_cast<size_t>(i)] = Keep(main.GetSARParam(i), kSar[i]);
        w.ikhParam[static_cast<size_t>(i)] = Keep(main.GetIKHParam(i), kIkh[i]);
    }
    w.pvhParam = Keep(main.GetPVHAccumParam(0), kPvh);
    w.pvDisplayType = main.GetPVDisplayType();
    w.zgParamType = main.GetZGParamType();
    w.zgCalcBasis = main.GetZGCalcBasis();
    // The unit must be loaded before this line, since it picks the limits. A stored 150 stays 150
    // with unit 1 but becomes 5 with unit 0.
    w.zgParam = Keep(main.GetZGParam(), ZigZagLimit(w.zgParamType));
}

void CKChartOverlayPage::ShowWork(const KChartOverlayWork& w)
{
    auto set = [&](int at, const Limit& l, int value) {
        CQVSpinBox& spin = m_spin[static_cast<size_t>(at)];
        spin.SetRange(l.lo, l.hi);
        spin.SetDP(l.dp);
        spin.SetValue(value);
    };
    Check(1206, w.alligator);
    Check(1207, w.channel);
    for (int i = 0; i < 4; ++i)
        set(kChannelAt + i, kChannel[i], w.channelParam[static_cast<size_t>(i)]);
    Check(1208, w.band);
    // The second and third band values and the three SAR values are the ones whose limits carry
    // decimals.
    m_spin[kBandAt + 1].SetUsePrecision(TRUE);
    m_spin[kBandAt + 2].SetUsePrecision(TRUE);
    for (int i = 0; i < 4; ++i)
        set(kBandAt + i, kBand[i], w.bandParam[static_cast<size_t>(i)]);
    Check(1209, w.sar);
    for (int i = 0; i < 3; ++i) {
        m_spin[static_cast<size_t>(kSarAt + i)].SetUsePrecision(TRUE);
        set(kSarAt + i, kSar[i], w.sarParam[static_cast<size_t>(i)]);
    }
    Check(1210, w.cdp);
    Check(1211, w.ikh);
    for (int i = 0; i < 3; ++i)
        set(kIkhAt + i, kIkh[i], w.ikhParam[static_cast<size_t>(i)]);
    Check(1212, w.pvh);
    set(kPvhAt, kPvh, w.pvhParam);
    m_pvType.ResetContent();
    for (UINT id = 44082; id <= 44085; ++id)
        m_pvType.AddString(CStrUtil::LoadResourceString(id).GetString());
    m_pvType.SetCurSel(w.pvDisplayType);
    Check(1213, w.zigzag);
    set(kZgAt, ZigZagLimit(w.zgParamType), w.zgParam);
    m_zgUnit.ResetContent();
    for (UINT id : kZgUnitTexts)
        m_zgUnit.AddString(CStrUtil::LoadResourceString(id).GetString());
    m_zgUnit.SetCurSel(w.zgParamType);
    m_zgBasis.ResetContent();
    for (UINT id : kZgBasisTexts)
        m_zgBasis.AddString(CStrUtil::LoadResourceString(id).GetString());
    m_zgBasis.SetCurSel(w.zgCalcBasis);
    if (CKChartModeData* record = Record())
        Check(1215, record->GetShowPan(2));
}

void CKChartOverlayPage::StoreControls(KChartOverlayWork& w)
{
    // As on the moving-average page, w has to be the copy of the frequency selected in the list.
    m_dataFreq = SelectedFreq(m_freqList);
    auto get = [&](int at) { return m_spin[static_cast<size_t>(at)].GetValue(); };
    for (int i = 0; i < 4; ++i) {
        w.channelParam[static_cast<size_t>(i)] = get(kChannelAt + i);
        w.bandParam[static_cast<size_t>(i)] = get(kBandAt + i);
    }
    for (int i = 0; i < 3; ++i) {
        w.sarParam[static_cast<size_t>(i)] = get(kSarAt + i);
        w.ikhParam[static_cast<size_t>(i)] = get(kIkhAt + i);
    }
    w.pvhParam = get(kPvhAt);
    w.zgParam = get(kZgAt);
    // A list left without a selection (a stored value it has no item for)
    // keeps the stored value rather than writing back "no selection".
    auto pick = [](CComboBox& list, int& value) {
        const int at = list.GetCurSel();
        if (at >= 0)
            value = at;
    };
    pick(m_pvType, w.pvDisplayType);
    pick(m_zgUnit, w.zgParamType);
    pick(m_zgBasis, w.zgCalcBasis);
}

// The study flags change only through these clicks; StoreControls does not read the boxes.
void CKChartOverlayPage::OnStudyClicked(UINT id)
{
    KChartOverlayWork& w = m_work[SelectedFreq(m_freqList)];
    const int on = Checked(id) ? 1 : 0;
    switch (id) {
    case 1206: w.alligator = on; break;
    case 1207: w.channel = on; break;
    case 1208: w.band = on; break;
    case 1209: w.sar = on; break;
    case 1210: w.cdp = on; break;
    case 1211: w.ikh = on; break;
    case 1212: w.pvh = on; break;
    case 1213: w.zigzag = on; break;
    default: break;
    }
}

void CKChartOverlayPage::OnPanClicked()
{
    if (CKChartModeData* record = Record())
        record->SetShowPan(2, Checked(1215) ? 1 : 0);
}

void CKChartOverlayPage::OnUnitChanged()
{
    // The old number may not fit the new unit, so the value restarts at the unit's default: 150
    // price steps become 5 percent. The working copy learns of the new unit in StoreControls.
    const Limit& l = ZigZagLimit(m_zgUnit.GetCurSel());
    CQVSpinBox& spin = m_spin[kZgAt];
    spin.SetRange(l.lo, l.hi);
    spin.SetValue(l.def);
}

BOOL CKChartOverlayPage::OnSetActive() { return SetActiveFreq(); }

BOOL CKChartOverlayPage::OnKillActive()
{
    StoreControls(m_work[SelectedFreq(m_freqList)]);
    return CPropertyPage::OnKillActive();
}

BOOL CKChartOverlayPage::CheckSARParams()
{
    if (!Checked(1209))
        return TRUE;
    const CQVSpinBox& first = m_spin[kSarAt];
    const CQVSpinBox& third = m_spin[kSarAt + 2];
    // Compared as real numbers because the decimals differ. The defaults give 0.02 < 0.2 and pass,
    // though both raw values are 2. Equal values fail.
    const double a = static_cast<double>(first.GetValue()) / first.GetDpBase(first.GetDP());
    const double c = static_cast<double>(third.GetValue()) / third.GetDpBase(third.GetDP());
    return a < c;
}

BOOL CKChartOverlayPage::ApplyChanges()
{
    // The SAR order is checked before any frequency is written.
    if (!UpdateData(TRUE))
        return FALSE;
    // Reads the spin boxes, so it concerns the frequency on screen.
    if (!CheckSARParams()) {
        ShowMessageStr(this, CStrUtil::LoadResourceString(kSarOrder).GetString(), 0);
        return FALSE;
    }
    return ApplyFreqs([](KChartMainSettings& main, const KChartOverlayWork& w) {
        main.SetAlligator(w.alligator);
        main.SetMAChannel(w.channel);
        main.SetBBand(w.band);
        main.SetSAR(w.sar);
        main.SetCDP(w.cdp);
        main.SetIKH(w.ikh);
        main.SetPVHAccum(w.pvh);
        main.SetZigZag(w.zigzag);
        // The flags are written in any case, the parameters only for studies that are on. A study
        // switched off keeps its earlier parameters in the settings.
        if (main.GetMAChannel())
            for (int i = 0; i < 4; ++i)
                main.SetMAChannelParam(i, w.channelParam[static_cast<size_t>(i)]);
        if (main.GetBBand())
            for (int i = 0; i < 4; ++i)
                main.SetBBandParam(i, w.bandParam[static_cast<size_t>(i)]);
        if (main.GetSAR())
            for (int i = 0; i < 3; ++i)
                main.SetSARParam(i, w.sarParam[static_cast<size_t>(i)]);
        if (main.GetIKH())
            for (int i = 0; i < 3; ++i)
                main.SetIKHParam(i, w.ikhParam[static_cast<size_t>(i)]);
        if (main.GetPVHAccum()) {
            main.SetPVHAccumParam(0, w.pvhParam);
            main.SetPVDisplayType(w.pvDisplayType);
        }
        if (main.GetZigZag()) {
            main.SetZGParam(w.zgParam);
            main.SetZGParamType(w.zgParamType);
            main.SetZGCalcBasis(w.zgCalcBasis);
        }
        return TRUE;
    });
}
