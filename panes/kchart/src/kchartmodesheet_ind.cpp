// The indicator page of the K-line chart settings sheet (the sub charts of
// every frequency) and the parameter map that lays out one slot's rows for
// the indicator chosen in it.
#include "panes/kchart/kchartmodesheet.h"

#include "common/base/appwnd.h"
#include "chart/indicatorcatalog.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "kchartfreq.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr UINT kNeedSubChart = 43520;
constexpr UINT kSearchTip = 43610;
constexpr UINT kUnnamedIndicator = 57705;
// Shares its index with kCategoryBases: position 2 pairs text 44128 with base 0. The position is
// also the category number used throughout the page, and GetCategoryBase repeats the same
// assignment.
constexpr UINT kCategoryTexts[5] = {44100, 44121, 44128, 44190, 44191};
constexpr int kCategoryBases[5] = {1000, 2000, 0, 100, 200};
constexpr UINT kMacroSearchTitle = 41450;
constexpr UINT kMacroSearchPrompt = 41451;

// The info table of the codes an indicator takes (0 for the others).
int CodeTableOf(int indicator)
{
    // Indicator 37 is not listed, because it takes a symbol instead of a code. Callers have to
    // handle it before they ask for a table.
    switch (indicator) {
    case 38: return 8;
    case 39: return 10;
    case 40: return 11;
    case 46: return 24;
    default: return 0;
    }
}

CString InfoName(const CString& code, int table)
{
    // Stays empty if the lookup fills in nothing; ShowTextParam takes an empty name as the sign of
    // an unknown code.
    CString name;
    GetInfoNameByCode(&name, code, table);
    return name;
}

} // namespace

// ---- parameter map ----

int IndicatorParamMap::Key(int type, int kind)
{
    // The key is the two numbers written side by side: type 1 with kind 1 gives 11, type 1 with
    // kind 30 gives 130, type 3 with kind 25 gives 325. It stays unique because the type has one
    // digit.
    CString text;
    text.Format("%d%d", type, kind);
    return std::atoi(text.GetString());
}

const IndicatorParamMap::Handler* IndicatorParamMap::Find(int key) const
{
    auto it = m_handlers.find(key);
    return it == m_handlers.end() ? nullptr : &it->second;
}

BOOL IndicatorParamMap::Build(CKChartIndicatorPage* page)
{
    m_page = page;
    // Clearing first allows the map to be built again for another page. The page pointer is only
    // borrowed, and Show does nothing until it is set.
    m_handlers.clear();
    using S = Shape;
    // A handler has room for four rows, one for each row of a slot. A second call with the same
    // key replaces the first.
    auto add = [&](int key, int id, S shape, std::vector<RowSpec> rows) {
        Handler h;
        h.indicator = id;
        h.shape = shape;
        h.rowCount = static_cast<int>(rows.size());
        for (size_t i = 0; i < rows.size() && i < 4; ++i)
            h.rows[i] = rows[i];
        m_handlers[key] = h;
    };
    // Shape None carries the indicator number 0; Run asks for no parameters in that case.
    auto none = [&](int key) { add(key, 0, S::None, {}); };
    auto one = [&](int key, int id, unsigned text, int lo, int hi) { add(key, id, S::Numeric, {{text, lo, hi, 0}}); };
    // Three number rows and one check box row. Of the fourth entry only the text is used, so its
    // limits of 0 have no effect.
    const std::vector<RowSpec> kd = {{44070, 2, 720, 0}, {54488, 2, 720, 0}, {54489, 2, 720, 0}, {54490, 0, 0, 0}};
    // type 1
    add(11, 1001, S::Numeric, {{44071, 1, 360, 0}, {44072, 1, 360, 0}});
    add(12, 1002, S::Check1030, kd);
    add(13, 1003, S::Numeric, {{44070, 2, 720, 0}, {54488, 2, 720, 0}});
    add(14, 1004, S::Numeric, {{44074, 1, 360, 0}, {44075, 1, 360, 0}, {44076, 1, 360, 0}});
    one(15, 1005, 44070, 2, 90);
    one(16, 1006, 44070, 2, 90);
    add(17, 1007, S::Numeric, {{44071, 2, 180, 0}, {44072, 2, 180, 0}, {44073, 2, 180, 0}});
    add(18, 1008, S::Numeric, {{44071, 2, 45, 0}, {44072, 1, 90, 0}});
    add(19, 1009, S::Numeric, {{44071, 2, 45, 0}, {44072, 1, 90, 0}});
    one(110, 1010, 44070, 1, 90);
    one(111, 1011, 44070, 1, 90);
    add(112, 1012, S::Numeric, {{44071, 1, 90, 0}, {44072, 1, 90, 0}, {44073, 1, 90, 0}});
    one(113, 1013, 44070, 2, 90);
    one(114, 1014, 44070, 2, 90);
    add(115, 1015, S::Numeric, {{44071, 2, 90, 0}, {44072, 2, 90, 0}});
    add(116, 1016, S::Numeric, {{44071, 2, 90, 0}, {44072, 2, 90, 0}, {44073, 2, 90, 0}});
    // Indicators without parameters need an entry too. Show returns early when a key is missing,
    // which would leave the previous indicator's rows on screen; an entry of shape None hides
    // them.
    for (int key : {117, 118, 119})
        none(key);
    one(120, 1020, 44070, 1, 10);
    one(121, 1021, 44070, 1, 360);
    one(122, 1022, 44070, 1, 360);
    add(123, 1023, S::Numeric, {{44071, 1, 360, 0}, {44072, 1, 360, 0}});
    one(124, 1024, 44070, 1, 360);
    add(125, 1025, S::Numeric, {{44070, 1, 360, 0}, {44079, 1, 360, 0}});
    add(126, 1026, S::Numeric, {{44070, 1, 360, 0}, {44072, 1, 360, 0}});
    one(127, 1027, 44070, 1, 360);
    none(128);
    add(129, 1029, S::Numeric, {{44071, 1, 360, 0}, {44072, 1, 360, 0}});
    add(130, 1030, S::Check1030, kd);
    one(131, 1031, 44070, 1, 1000);
    one(132, 1032, 44070, 1, 720);
    // The second and third rows have two decimals, so their raw limit of 1000 reads 10.00.
    add(133, 1033, S::Numeric, {{44070, 1, 720, 0}, {54481, 1, 1000, 2}, {54482, 1, 1000, 2}, {54483, 1, 720, 0}});
    // type 2
    add(21, 2001, S::CheckSpin, {{44077, 0, 360, 0}, {44078, 0, 360, 0}, {54479, 0, 360, 0}, {54480, 0, 360, 0}});
    for (int key : {22, 23, 24})
        none(key);
    one(25, 2005, 44070, 2, 90);
    for (int key : {26, 27, 28, 29})
        none(key);
    one(210, 2010, 44070, 1, 360);
    one(211, 2011, 44070, 1, 360);
    for (int key : {212, 213, 214, 215})
        none(key);
    one(216, 2016, 44070, 1, 360);
    one(217, 2017, 44070, 1, 360);
    // type 3
    for (int kind = 1; kind <= 24; ++kind)
        none(Key(3, kind));
    // For types 3 and 4 the kind is the place in the category's list and can't be computed from
    // the indicator number: kind 25 is 37, but kind 34 is 46. These text indicators have no number
    // rows.
    add(325, 37, S::Text, {});
    add(326, 38, S::Text, {});
    add(327, 39, S::Text, {});
    add(328, 40, S::Text, {});
    for (int kind = 29; kind <= 33; ++kind)
        none(Key(3, kind));
    add(334, 46, S::Text, {});
    none(335);
    add(336, 48, S::Numeric, {{44077, 1, 2160, 0}, {44078, 1, 2160, 0}});
    for (int kind = 37; kind <= 42; ++kind)
        none(Key(3, kind));
    // type 4
    for (int key : {41, 42, 43, 44})
        none(key);
    // The place in the list and the indicator number differ here as well: kind 5 is indicator 24,
    // while kind 12 is 105.
    one(45, 24, 44070, 1, 90);
    one(46, 25, 44070, 1, 90);
    for (int key : {47, 48, 49, 410, 411, 413})
        none(key);
    one(412, 105, 44070, 1, 360);
    one(414, 107, 44070, 1, 360);
    // type 5: every entry without parameters
    for (int kind = 1; kind <= 39; ++kind)
        none(Key(5, kind));
    return TRUE;
}

// Lays out one slot for the indicator given by type and kind. An unknown pair leaves the slot as
// it was.
void IndicatorParamMap::Show(int freq, int slot, int type, int kind)
{
    const Handler* h = Find(Key(type, kind));
    if (!h || !m_page)
        return;
    m_slot = slot;
    // A slot owns four rows in sequence: slot 2 has rows 8 to 11. The control ids are built from
    // these row numbers.
    m_firstRow = 4 * slot;
    // Hidden beforehand because Run only switches line checks on, and only for the two shapes that
    // have them.
    m_page->HideLineChecks(m_firstRow, m_firstRow + 3);
    Run(*h, freq, slot);
    // Each pair of choice buttons belongs to a single indicator, 1030 or 37, and is hidden for the
    // others.
    m_page->ShowChoice1030(slot, type == 1 && kind == 30);
    m_page->ShowChoice37(slot, type == 3 && kind == 25);
}

void IndicatorParamMap::Run(const Handler& h, int freq, int slot)
{
    CKChartIndicatorPage& page = *m_page;
    const int first = m_firstRow;
    // These starting values stand when the frequency has no sub chart for this slot.
    int p[4] = {-1, -1, -1, -1};
    int lines[4] = {0, 0, 0, 0};
    CString text;
    int label = 0;
    if (h.shape != Shape::None)
        page.GetSubChartParams(freq, slot, h.indicator, p, text, label, lines);
    switch (h.shape) {
    case Shape::None:
        page.HideParamRows(slot);
        page.HideTextGroup(slot);
        return;
    case Shape::Numeric:
        // All four rows are visited so that those beyond the indicator's count disappear.
        // Indicator 1001 has two rows, so j = 2 and j = 3 are hidden.
        for (int j = 0; j < 4; ++j) {
            const int r = first + j;
            if (j < h.rowCount) {
                const RowSpec& row = h.rows[static_cast<size_t>(j)];
                page.ShowParamRow(r, TRUE, CStrUtil::LoadResourceString(row.text));
                page.GetSpin(r).SetDP(row.decimals);
                page.GetSpin(r).SetRange(row.minimum, row.maximum);
                // Comes after the range because the value is chosen against the same limits; p[j]
                // is used only if the page has no fitting value of its own.
                page.SetParamValue(r, slot, row.minimum, row.maximum, p[j]);
            } else {
                page.ShowParamRow(r, FALSE, CString());
                page.ResetParamRow(r);
            }
        }
        page.HideTextGroup(slot);
        return;
    case Shape::Check1030:
        // Everything is hidden first, since the fourth row gets a check box but no spin box.
        page.HideParamRows(slot);
        for (int j = 0; j < 3; ++j)
            page.ShowParamRow(first + j, TRUE, CStrUtil::LoadResourceString(h.rows[static_cast<size_t>(j)].text));
        page.ShowCheckRow(first + 3, TRUE, CStrUtil::LoadResourceString(h.rows[3].text));
        for (int j = 0; j < 4; ++j) {
            page.SetLineCheck(first + j, lines[j]);
            page.GetSpin(first + j).SetDP(0);
        }
        for (int j = 0; j < 3; ++j) {
            page.GetSpin(first + j).SetRange(2, 720);
            page.SetParamValue(first + j, slot, 2, 720, p[j]);
        }
        page.ResetParamRow(first + 3);
        page.HideTextGroup(slot);
        // Indicator 1002 uses the same layout but has no choice buttons.
        if (h.indicator == 1030)
            page.SetChoice1030(slot);
        return;
    case Shape::CheckSpin:
        for (int j = 0; j < 4; ++j) {
            const int r = first + j;
            const RowSpec& row = h.rows[static_cast<size_t>(j)];
            // This hides the label and also the spin box, so ShowSpinOnly has to follow to bring
            // the spin box back. The check box carries the row's text in place of the label.
            page.ShowParamRow(r, FALSE, CString());
            page.ShowCheckRow(r, TRUE, CStrUtil::LoadResourceString(row.text));
            page.ShowSpinOnly(r, TRUE);
            page.SetLineCheck(r, lines[j]);
            page.GetSpin(r).SetDP(0);
            page.GetSpin(r).SetRange(row.minimum, row.maximum);
            page.SetParamValue(r, slot, row.minimum, row.maximum, p[j]);
        }
        page.HideTextGroup(slot);
        return;
    case Shape::Text:
        page.HideParamRows(slot);
        page.ShowTextGroup(slot, TRUE);
        // Only indicator 37 can be typed in. The codes of the others are picked with the search
        // button.
        page.SetTextReadOnly(slot, h.indicator != 37);
        page.ShowTextParam(slot, h.indicator == 37 ? text : CString(), h.indicator);
        if (h.indicator == 37)
            page.SetChoice37(37, slot);
        return;
    }
}

// ---- indicator page ----

BEGIN_MESSAGE_MAP(CKChartIndicatorPage, CModePropertyPage)
    ON_CONTROL_RANGE(CBN_SELCHANGE, 1275, 1279, OnIndicatorChanged)
    ON_CONTROL_RANGE(CBN_SELCHANGE, 1280, 1284, OnCategoryChanged)
    ON_CONTROL_RANGE(BN_CLICKED, 1198, 1203, OnShownClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1116, 1120, OnSearchClicked)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1141, 1145, OnTextKillFocus)
    ON_BN_CLICKED(1224, OnPanClicked)
    ON_CONTROL(CBN_SELCHANGE, 1285, OnFreqChanged)
    ON_CONTROL(CBN_DROPDOWN, 1285, OnFreqDropDown)
    ON_BN_CLICKED(1101, OnCopy)
    ON_CONTROL_RANGE(BN_CLICKED, 1178, 1187, OnChoice1030)
    ON_CONTROL_RANGE(BN_CLICKED, 1188, 1197, OnChoice37)
END_MESSAGE_MAP()

CKChartIndicatorPage::CKChartIndicatorPage() : CKChartModePage(kTemplate) {}

CKChartIndicatorPage::~CKChartIndicatorPage()
{
    // The window is destroyed while the tooltip object still exists; the smart pointer releases
    // the object afterwards.
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
}

int CKChartIndicatorPage::GetCategoryBase(int category)
{
    // Any number outside 1 to 4, including the -1 of an empty selection, gives the base of
    // category 0.
    switch (category) {
    case 1: return 2000;
    case 2: return 0;
    case 3: return 100;
    case 4: return 200;
    default: return 1000;
    }
}

int CKChartIndicatorPage::GetIndicatorId(int category, int entry)
{
    // An invalid category falls back to the first indicator, the same one FindIndicator reports
    // for an unknown id.
    if (category < 0 || category > 4)
        return 1001;
    return GetIndicatorEntry(kCategoryBases[category], entry).id;
}

// The reverse of GetIndicatorId. An id that is not found ends as category 0, entry 0.
void CKChartIndicatorPage::FindIndicator(int id, int& category, int& entry)
{
    category = 0;
    entry = 0;
    // In the first two categories the entry follows from the number: 1030 is entry 29 of category
    // 0, and 2005 is entry 4 of category 1.
    if (id >= 1001 && id <= 1033) {
        entry = id - 1001;
        return;
    }
    if (id >= 2001 && id <= 2018) {
        category = 1;
        entry = id - 2001;
        return;
    }
    // The other categories are not in number order, so their lists are searched.
    if ((id >= 1 && id <= 54) || (id >= 101 && id <= 107) || (id >= 201 && id <= 237))
        for (int c = 2; c <= 4; ++c)
            for (int e = 0; e < GetIndicatorCategoryCount(c); ++e)
                if (GetIndicatorEntry(kCategoryBases[c], e).id == id) {
                    category = c;
                    entry = e;
                    return;
                }
}

void CKChartIndicatorPage::TypeKind(int category, int entry, int& type, int& kind) const
{
    if (category < 0 || category > 4) {
        type = kind = 1;
        return;
    }
    // Turns zero-based list positions into the one-based numbers of the map: category 0 with entry
    // 29 becomes type 1, kind 30. An entry of -1 becomes kind 0, which has no handler, so Show
    // then changes nothing.
    type = category + 1;
    kind = entry + 1;
}

int CKChartIndicatorPage::GetShownFreq()
{
    return m_freqList.GetSafeHwnd() ? SelectedFreq(m_freqList) : 0;
}

void CKChartIndicatorPage::SelectFreqItem(int freq) { SelectFreq(m_freqList, freq); }

BOOL CKChartIndicatorPage::IsShownItem(int id) const
{
    // Tests the control's own style bit instead of calling IsWindowVisible, which also returns
    // false while the page itself is hidden. Loading and saving need to know whether the row is in
    // use, not whether it can be seen.
    const CWnd* item = GetDlgItem(id);
    return item && (item->GetStyle() & WS_VISIBLE) ? TRUE : FALSE;
}

int CKChartIndicatorPage::SelectedIndicator(int s)
{
    const int c = m_category[static_cast<size_t>(s)].GetCurSel();
    const int e = m_indicator[static_cast<size_t>(s)].GetCurSel();
    // 0 means no indicator and matches none of the numbers tested for on this page.
    if (c < 0 || e < 0)
        return 0;
    return GetIndicatorId(c, e);
}

BOOL CKChartIndicatorPage::GetSubChartParams(int freq, int s, int id, int p[4], CString& text, int& label,
                                             int lines[4])
{
    CKChartModeData* record = Record();
    if (!record || !record->GetSubChart(freq, s))
        return FALSE;
    std::vector<int> flags;
    if (!record->GetIndicatorParams(freq, s, id, p, &text, &label, &flags))
        return FALSE;
    // The record may supply fewer than four flags; the missing ones count as off. Two flags fill
    // lines[0] and lines[1] and leave 0 in the rest.
    for (size_t j = 0; j < 4; ++j)
        lines[j] = j < flags.size() ? flags[j] : 0;
    return TRUE;
}

void CKChartIndicatorPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    // When saving, m_freqMember stays as the caller set it, because the controls may still show a
    // frequency that the list has already left.
    if (!pDX->m_bSaveAndValidate)
        if (CKChartModeData* record = Record())
            m_freqMember = record->GetFreq();
    for (int s = 0; s < kSlots; ++s) {
        const size_t i = static_cast<size_t>(s);
        DDX_Control(pDX, 1280 + s, m_category[i]);
        DDX_Control(pDX, 1275 + s, m_indicator[i]);
        DDX_Control(pDX, 1116 + s, m_search[i]);
    }
    DDX_Control(pDX, 1285, m_freqList);
    IndicatorPageRecord& rec = m_records[m_freqMember];
    // Row r belongs to slot r / 4: the second row of slot 2 is r = 9 with spin box 1130.
    for (int r = 0; r < 20; ++r) {
        CQVSpinBox& spin = m_spin[static_cast<size_t>(r)];
        DDX_Control(pDX, 1121 + r, spin);
        int minimum = 0, maximum = 0, decimals = 0;
        // The limits are asked of the spin box itself, since the map last set them for the
        // indicator now in the slot.
        spin.GetRange(minimum, maximum, decimals);
        DDX_SpinBox(pDX, 1121 + r, spin, minimum, maximum, decimals, rec.params[static_cast<size_t>(r)]);
    }
    if (!pDX->m_bSaveAndValidate)
        return;
    for (int s = 0; s < kSlots; ++s) {
        // Values of a slot that is switched off are not checked and can't hold the page.
        if (!Checked(static_cast<UINT>(1198 + s)))
            continue;
        const int id = SelectedIndicator(s);
        if (id == 1004 || id == 1009) {
            // The second parameter never lies below the first.
            CQVSpinBox& second = m_spin[static_cast<size_t>(4 * s + 1)];
            int minimum = 0, maximum = 0, decimals = 0;
            second.GetRange(minimum, maximum, decimals);
            // With 12 in the first box the second accepts 12 up to its former maximum. The raised
            // minimum stays in the spin box until the map lays out the row again.
            second.SetRange(m_spin[static_cast<size_t>(4 * s)].GetValue(), maximum);
        }
        for (int j = 0; j < 4; ++j) {
            const int r = 4 * s + j;
            CQVSpinBox& spin = m_spin[static_cast<size_t>(r)];
            if (!IsShownItem(1121 + r))
                continue;
            // Read after the adjustment above, so the check below uses the raised minimum.
            int minimum = 0, maximum = 0, decimals = 0;
            spin.GetRange(minimum, maximum, decimals);
            DDV_MinMaxSpinBox(pDX, 1121 + r, spin, minimum, maximum, decimals, rec.params[static_cast<size_t>(r)]);
        }
    }
}

BOOL CKChartIndicatorPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // The choice buttons start hidden; the map shows a pair only for indicators 1030 and 37.
    for (int id = 1178; id <= 1197; ++id)
        Show(static_cast<UINT>(id), FALSE);
    // Has to come before InitControls, because LoadRecords already lays out slots through the map.
    if (!m_map.Build(this))
        return FALSE;
    // The rows come and go with the indicator: plain numeric edits, without
    // arrows that would stay behind a hidden row.
    m_tip = std::make_unique<CQVToolTip>();
    // The tooltip is optional: if it can't be created the page works on, but the search buttons
    // then also go without the bitmap set here.
    if (m_tip->Create(this)) {
        const CString tip = CStrUtil::LoadResourceString(kSearchTip);
        for (CQVIconButton& button : m_search) {
            m_tip->AddWindowTool(&button, tip.GetString());
            button.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
            button.SetDisplayStyle(2, TRUE);
        }
    } else {
        m_tip.reset();
    }
    InitControls();
    return TRUE;
}

void CKChartIndicatorPage::InitControls()
{
    if (!GetSafeHwnd() || !Record())
        return;
    // The order matters: loading fills the cleared records, and showing reads them.
    ResetRecords();
    FillFrequencyList();
    ShowFrequency();
}

void CKChartIndicatorPage::ResetRecords()
{
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
        IndicatorPageRecord& r = m_records[*it];
        r = IndicatorPageRecord();
        // -1 means nothing selected or loaded. It lies below the minimum of every row, so
        // SetParamValue does not take it for a stored value.
        r.category.fill(-1);
        r.entry.fill(-1);
        r.labelShowType.fill(-1);
        r.params.fill(-1);
        r.choice1030.fill(1);
        r.choice37.fill(1);
    }
}

void CKChartIndicatorPage::FillFrequencyList()
{
    FillFreqCombo(m_freqList, Record()->GetFreq());
    // Loading starts here because it moves through the frequencies by selecting them in the list
    // just filled.
    LoadRecords();
}

// Uses the page's own controls as a work area: for each frequency the map lays out the slots, and
// the resulting rows are read back into the record of that frequency.
void CKChartIndicatorPage::LoadRecords()
{
    CKChartModeData* record = Record();
    // The counts are kept for FillIndicatorList.
    for (int c = 0; c < kSlots; ++c)
        m_counts[static_cast<size_t>(c)] = GetIndicatorCategoryCount(c);
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
        const int f = *it;
        record->SyncParamStoreForFreq(f);
        // The list and m_freqMember must both stand on f. SetParamValue and ShowTextParam look up
        // the frequency through the list, SetChoice1030 and SetChoice37 through the member.
        SelectFreqItem(f);
        m_freqMember = f;
        IndicatorPageRecord& rec = m_records[f];
        for (int g = 0; g < CKChartModeData::kSubCount; ++g) {
            kchart::KChartSubChart* sub = record->GetSubChart(f, g);
            if (!sub)
                continue;
            rec.shown[static_cast<size_t>(g)] = sub->IsShown() ? 1 : 0;
            // Sub charts beyond the slots have only a show box on this page.
            if (g >= kSlots)
                continue;
            const size_t i = static_cast<size_t>(g);
            const int id = sub->GetIndicatorID(1);
            FindIndicator(id, rec.category[i], rec.entry[i]);
            rec.labelShowType[i] = sub->GetLabelShowType();
            // The choice is stored among the sub chart's parameters: in parameter 3 for indicator
            // 1030 and in parameter 0 for 37. The others get the first choice.
            rec.choice1030[i] = id == 1030 ? sub->GetParam(3) : 1;
            rec.choice37[i] = id == 37 ? sub->GetParam(0) : 1;
            int type = 1, kind = 1;
            TypeKind(rec.category[i], rec.entry[i], type, kind);
            // The stored parameters are still -1 at this point, so the rows take the values of the
            // sub chart and can be read back below.
            m_map.Show(f, g, type, kind);
            // Rows the indicator does not use keep the sub chart's values.
            for (int j = 0; j < 4; ++j) {
                const int r = 4 * g + j;
                rec.params[static_cast<size_t>(r)] =
                    IsShownItem(1121 + r) ? m_spin[static_cast<size_t>(r)].GetValue() : sub->GetParam(j);
                rec.lineFlags[static_cast<size_t>(r)] =
                    IsShownItem(1204 + r) ? (Checked(static_cast<UINT>(1204 + r)) ? 1 : 0) : sub->IsLineShown(j) ? 1 : 0;
            }
            rec.text[i] = sub->GetParamText();
        }
    }
    // The loop has moved the list to the last frequency, so the list, both markers and the
    // parameter store go back to the record's frequency.
    SelectFreqItem(record->GetFreq());
    m_rememberedFreq = GetShownFreq();
    m_freqMember = m_rememberedFreq;
    record->SyncParamStoreForFreq(record->GetFreq());
}

void CKChartIndicatorPage::FillCategoryList(int s)
{
    CComboBox& combo = m_category[static_cast<size_t>(s)];
    combo.ResetContent();
    for (UINT id : kCategoryTexts)
        combo.AddString(CStrUtil::LoadResourceString(id).GetString());
}

void CKChartIndicatorPage::FillIndicatorList(int s, int category)
{
    CComboBox& combo = m_indicator[static_cast<size_t>(s)];
    // An invalid category leaves the list's entries as they are.
    if (category >= 0 && category <= 4) {
        combo.ResetContent();
        // A count of 0 is asked for again, so the list can also be filled before LoadRecords has
        // run.
        const int count = m_counts[static_cast<size_t>(category)] ? m_counts[static_cast<size_t>(category)]
                                                                   : GetIndicatorCategoryCount(category);
        for (int e = 0; e < count; ++e) {
            IndicatorEntry entry = GetIndicatorEntry(kCategoryBases[category], e);
            // An entry without a name is shown by its number, through a text that takes the id.
            if (entry.name.IsEmpty())
                entry.name.Format(CStrUtil::LoadResourceString(kUnnamedIndicator).GetString(), entry.id);
            combo.AddString(entry.name.GetString());
        }
    }
    // A new category starts with its first indicator, and the rows are laid out for it at once.
    combo.SetCurSel(0);
    ShowSlotParams(s);
}

// Takes the indicator from the two lists as they stand now, not from the stored record, so it
// suits a change the user has just made.
void CKChartIndicatorPage::ShowSlotParams(int s)
{
    int type = 1, kind = 1;
    TypeKind(m_category[static_cast<size_t>(s)].GetCurSel(), m_indicator[static_cast<size_t>(s)].GetCurSel(), type,
             kind);
    m_map.Show(GetShownFreq(), s, type, kind);
}

// Fills the controls from the page's records, not from the sub charts, so edits that have not been
// applied are shown again.
void CKChartIndicatorPage::ShowFrequency()
{
    CKChartModeData* record = Record();
    const int f = GetShownFreq();
    m_freqMember = f;
    IndicatorPageRecord& rec = m_records[f];
    for (int g = 0; g < CKChartModeData::kSubCount; ++g) {
        Check(static_cast<UINT>(1198 + g), rec.shown[static_cast<size_t>(g)]);
        if (g >= kSlots)
            continue;
        const size_t i = static_cast<size_t>(g);
        FillCategoryList(g);
        // The category must be selected before the indicator list is filled, because filling lays
        // out the slot from both selections.
        m_category[i].SetCurSel(rec.category[i]);
        FillIndicatorList(g, rec.category[i]);
        // Filling the list selected its first entry, so the stored entry is set afterwards and the
        // map runs once more. Only now do the lists match the record, which SetParamValue requires
        // before it uses the stored values.
        m_indicator[i].SetCurSel(rec.entry[i]);
        m_labelShowType[i] = rec.labelShowType[i];
        int type = 1, kind = 1;
        TypeKind(rec.category[i], rec.entry[i], type, kind);
        m_map.Show(f, g, type, kind);
    }
    if (record)
        Check(1224, record->GetShowPan(3));
}

// ---- operations of the parameter map ----

void CKChartIndicatorPage::ShowParamRow(int r, BOOL show, const CString& text)
{
    SetDlgItemText(1151 + r, text.GetString());
    // The row's three controls share its number: row 9 uses 1160, 1130 and 1254.
    for (int id : {1151 + r, 1121 + r, 1245 + r})
        Show(static_cast<UINT>(id), show);
}

void CKChartIndicatorPage::ShowCheckRow(int r, BOOL show, const CString& text)
{
    SetDlgItemText(1204 + r, text.GetString());
    Show(static_cast<UINT>(1204 + r), show);
}

void CKChartIndicatorPage::ShowSpinOnly(int r, BOOL show)
{
    Show(static_cast<UINT>(1121 + r), show);
    Show(static_cast<UINT>(1245 + r), show);
}

void CKChartIndicatorPage::SetLineCheck(int r, BOOL on) { Check(static_cast<UINT>(1204 + r), on); }

// Prefers the value edited on this page to the one passed in, but only if the slot still holds the
// indicator it was stored for.
void CKChartIndicatorPage::SetParamValue(int r, int s, int minimum, int maximum, int value)
{
    CQVSpinBox& spin = m_spin[static_cast<size_t>(r)];
    const IndicatorPageRecord& rec = m_records[GetShownFreq()];
    const int stored = rec.params[static_cast<size_t>(r)];
    const size_t i = static_cast<size_t>(s);
    const int c = m_category[i].GetCurSel();
    const int e = m_indicator[i].GetCurSel();
    // Parameters of a different indicator must not carry over. If 15 is stored for the selected
    // entry and the range is 2 to 90, 15 is shown. After another entry is picked, the value passed
    // in is shown.
    const bool same = rec.category[i] >= 0 && c >= 0 && GetCategoryBase(rec.category[i]) == GetCategoryBase(c) &&
                      rec.category[i] == c && rec.entry[i] == e;
    spin.SetUseInnerMinMax(TRUE);
    spin.SetValue(stored >= minimum && stored <= maximum && same ? stored : value);
}

void CKChartIndicatorPage::ResetParamRow(int r)
{
    CQVSpinBox& spin = m_spin[static_cast<size_t>(r)];
    spin.SetValue(2);
    spin.SetUseInnerMinMax(FALSE);
}

void CKChartIndicatorPage::HideParamRows(int s)
{
    for (int j = 0; j < 4; ++j) {
        ShowParamRow(4 * s + j, FALSE, CString());
        ResetParamRow(4 * s + j);
    }
}

void CKChartIndicatorPage::HideLineChecks(int first, int last)
{
    // Both ends are included; the map passes the first and last row of a slot.
    for (int r = first; r <= last; ++r)
        ShowCheckRow(r, FALSE, CString());
}

void CKChartIndicatorPage::ShowTextGroup(int s, BOOL show)
{
    // The edit field and the search button appear and disappear together.
    for (int id : {1171 + s, 1141 + s, 1116 + s})
        Show(static_cast<UINT>(id), show);
}

void CKChartIndicatorPage::SetTextReadOnly(int s, BOOL readOnly)
{
    // A read-only edit stays enabled, so its text can still be selected and copied.
    if (CWnd* edit = GetDlgItem(1141 + s))
        edit->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// The edit shows a name, while m_resolved keeps the symbol or code behind it. SaveControls stores
// m_resolved, so the two have to be set together.
void CKChartIndicatorPage::ShowTextParam(int s, const CString& text, int id)
{
    const size_t i = static_cast<size_t>(s);
    const CString stored = m_records[GetShownFreq()].text[i];
    CString display;
    if (id == 37) {
        // The page's own symbol comes before the sub chart's text. If no name is found for it, the
        // edit shows the text passed in.
        m_resolved[i] = stored.IsEmpty() ? text : stored;
        if (m_resolved[i].IsEmpty() || !GetSymbolInfoName(m_resolved[i], display))
            display = text;
    } else if (const int table = CodeTableOf(id)) {
        // A code of the indicator's info table; an empty or unknown one
        // gives way to the table's first code.
        CString first;
        GetFirstInfoCode(&first, table);
        m_resolved[i] = stored.IsEmpty() ? first : stored;
        display = InfoName(m_resolved[i], table);
        if (display.IsEmpty()) {
            m_resolved[i] = first;
            display = InfoName(first, table);
        }
    } else {
        // Without a table the stored text is shown unchanged.
        m_resolved[i] = stored;
        display = stored;
    }
    SetDlgItemText(1141 + s, display.GetString());
}

void CKChartIndicatorPage::ShowChoice1030(int s, BOOL show)
{
    // Two buttons for each slot: slot 2 has 1182 and 1183.
    Show(static_cast<UINT>(1178 + 2 * s), show);
    Show(static_cast<UINT>(1179 + 2 * s), show);
}

void CKChartIndicatorPage::ShowChoice37(int s, BOOL show)
{
    Show(static_cast<UINT>(1188 + 2 * s), show);
    Show(static_cast<UINT>(1189 + 2 * s), show);
}

void CKChartIndicatorPage::SetChoice1030(int s)
{
    // Only the value 2 selects the second button; any other value selects the first.
    const bool second = m_records[m_freqMember].choice1030[static_cast<size_t>(s)] == 2;
    Check(static_cast<UINT>(1178 + 2 * s), !second);
    Check(static_cast<UINT>(1179 + 2 * s), second);
}

void CKChartIndicatorPage::SetChoice37(int id, int s)
{
    // For an indicator other than 37 the first button is set, whatever the record holds.
    const bool second = id == 37 && m_records[m_freqMember].choice37[static_cast<size_t>(s)] == 2;
    Check(static_cast<UINT>(1188 + 2 * s), !second);
    Check(static_cast<UINT>(1189 + 2 * s), second);
}

// ---- text parameters ----

BOOL CKChartIndicatorPage::ResolveSymbolText(int s, const CString& text)
{
    CString symbol;
    CString display;
    // Both steps must succeed before anything is changed, so a failed input leaves the edit and
    // the earlier symbol as they were.
    if (!ResolveSymbolInput(m_hWnd, text, symbol) || !GetSymbolInfoName(symbol, display))
        return FALSE;
    SetDlgItemText(1141 + s, display.GetString());
    m_resolved[static_cast<size_t>(s)] = symbol;
    return TRUE;
}

BOOL CKChartIndicatorPage::ValidateSymbolText(int s, BOOL allowEmpty)
{
    CString text;
    GetDlgItemText(1141 + s, text);
    // An empty text is accepted only where the caller allows it: when the field loses focus, but
    // not when the page is saved.
    if (text.IsEmpty() && allowEmpty)
        return TRUE;
    if (ResolveSymbolText(s, text))
        return TRUE;
    // The focus returns to the edit so that the text can be corrected.
    if (CWnd* edit = GetDlgItem(1141 + s))
        edit->SetFocus();
    return FALSE;
}

BOOL CKChartIndicatorPage::CheckShownSymbols()
{
    // Only slots that are switched on and hold indicator 37 need a valid symbol.
    for (int s = 0; s < kSlots; ++s)
        if (Checked(static_cast<UINT>(1198 + s)) && SelectedIndicator(s) == 37 && !ValidateSymbolText(s, FALSE))
            return FALSE;
    return TRUE;
}

// ---- saving ----

BOOL CKChartIndicatorPage::SaveControls(int freq)
{
    // The list has to stand on the same frequency as the argument; OnFreqChanged moves it back for
    // that reason.
    m_freqMember = GetShownFreq();
    IndicatorPageRecord& rec = m_records[freq];
    for (int s = 0; s < kSlots; ++s) {
        const size_t i = static_cast<size_t>(s);
        rec.category[i] = m_category[i].GetCurSel();
        rec.entry[i] = m_indicator[i].GetCurSel();
        rec.labelShowType[i] = m_labelShowType[i];
        // Hidden rows are skipped, so this step leaves their stored parameters alone.
        for (int j = 0; j < 4; ++j)
            if (IsShownItem(1121 + 4 * s + j))
                rec.params[static_cast<size_t>(4 * s + j)] = m_spin[static_cast<size_t>(4 * s + j)].GetValue();
        // The show flag comes from the record, where OnShownClicked keeps it. A slot that is off
        // keeps its earlier text, and its symbol is not checked.
        if (rec.shown[i]) {
            // A failure ends the save here, with the slots before this one already stored.
            if (SelectedIndicator(s) == 37 && !ValidateSymbolText(s, FALSE))
                return FALSE;
            rec.text[i] = m_resolved[i];
        }
        for (int j = 0; j < 4; ++j)
            if (IsShownItem(1204 + 4 * s + j))
                rec.lineFlags[static_cast<size_t>(4 * s + j)] = Checked(static_cast<UINT>(1204 + 4 * s + j)) ? 1 : 0;
    }
    return TRUE;
}

BOOL CKChartIndicatorPage::ApplyChanges()
{
    CKChartModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    // Needed for the test at the end, which concerns the main chart of the record's frequency.
    const kchart::KChartMainSettings* main = record->GetMainSettings(record->GetFreq());
    const int shownFreq = GetShownFreq();
    m_freqMember = shownFreq;
    // The controls go into the record of the shown frequency first, because the loop below writes
    // from the records.
    if (!UpdateData(TRUE) || !SaveControls(shownFreq))
        return FALSE;
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
        const int f = *it;
        IndicatorPageRecord& rec = m_records[f];
        for (int g = 0; g < CKChartModeData::kSubCount; ++g) {
            kchart::KChartSubChart* sub = record->GetSubChart(f, g);
            if (!sub)
                continue;
            sub->SetShown(rec.shown[static_cast<size_t>(g)]);
            // For a slot that is off only the show flag is written; the sub chart keeps its
            // indicator and parameters.
            if (g >= kSlots || !rec.shown[static_cast<size_t>(g)])
                continue;
            const size_t i = static_cast<size_t>(g);
            // Position 0 takes the base of the category and position 1 the indicator itself, which
            // is the one LoadRecords reads back.
            sub->SetIndicatorID(0, GetCategoryBase(rec.category[i]));
            sub->SetIndicatorID(1, GetIndicatorId(rec.category[i], rec.entry[i]));
            // The parameters must be written before the switch, which replaces parameter 0 for
            // indicator 37 and parameter 3 for 1030 with the stored choice.
            for (int j = 0; j < 4; ++j) {
                sub->SetParam(j, rec.params[static_cast<size_t>(4 * g + j)]);
                sub->ShowLine(j, rec.lineFlags[static_cast<size_t>(4 * g + j)] ? TRUE : FALSE);
            }
            switch (sub->GetIndicatorID(1)) {
            case 37:
                // For the frequency on screen the symbol resolved last takes precedence over the
                // stored one.
                if (f == shownFreq && rec.text[i] != m_resolved[i])
                    rec.text[i] = m_resolved[i];
                sub->SetParamText(rec.text[i]);
                sub->SetParam(0, rec.choice37[i]);
                break;
            case 38:
            case 39:
            case 46: sub->SetParamText(rec.text[i]); break;
            case 40:
                sub->SetParamText(rec.text[i]);
                sub->SetLabelShowType(rec.labelShowType[i]);
                break;
            case 1030: {
                sub->SetParamText(CString());
                const int choice = Checked(static_cast<UINT>(1178 + 2 * g))   ? 1
                                   : Checked(static_cast<UINT>(1179 + 2 * g)) ? 2
                                                                              : 0;
                if (choice > 0) {
                    rec.choice1030[i] = choice;
                    sub->SetParam(3, choice);
                }
                break;
            }
            // Indicators without a text parameter have the text cleared, so none remains from an
            // earlier indicator.
            default: sub->SetParamText(CString()); break;
            }
        }
    }
    bool anyShown = false;
    for (int g = 0; g < kSlots; ++g)
        anyShown = anyShown || Checked(static_cast<UINT>(1198 + g));
    // Without a main chart at least one slot must be ticked. Returning FALSE makes OnKillActive
    // keep the page in front. Only the boxes of the slots count here.
    if (!anyShown && main && main->GetType() == kchart::kMainTypeNone) {
        ShowMessageId(this, kNeedSubChart);
        return FALSE;
    }
    return TRUE;
}

// ---- handlers ----

void CKChartIndicatorPage::OnIndicatorChanged(UINT id) { ShowSlotParams(static_cast<int>(id) - 1275); }

void CKChartIndicatorPage::OnCategoryChanged(UINT id)
{
    const int s = static_cast<int>(id) - 1280;
    // Filling the list also selects the first indicator of the new category and lays out its rows.
    FillIndicatorList(s, m_category[static_cast<size_t>(s)].GetCurSel());
}

void CKChartIndicatorPage::OnShownClicked(UINT id)
{
    const int g = static_cast<int>(id) - 1198;
    // Stored at once, because SaveControls reads the flag from the record and not from the box.
    // Box 1198 is sub chart 0.
    m_records[GetShownFreq()].shown[static_cast<size_t>(g)] = Checked(id) ? 1 : 0;
}

void CKChartIndicatorPage::OnSearchClicked(UINT id)
{
    const int s = static_cast<int>(id) - 1116;
    const int entry = m_indicator[static_cast<size_t>(s)].GetCurSel();
    // Base 0 is category 2. All indicators with a text parameter are in that category, so a slot
    // whose search button is visible has its entry there.
    const int indicator = GetIndicatorEntry(0, entry).id;
    if (indicator == 37) {
        // Indicator 37 has no code table; its symbol is looked up starting from an empty text.
        ResolveSymbolText(s, CString());
        return;
    }
    const int table = CodeTableOf(indicator);
    if (!table)
        return;
    const size_t i = static_cast<size_t>(s);
    CString name, code, extra;
    switch (indicator) {
    case 38: CQVSymbolListMgr::DoSearchFinIndi(m_hWnd, m_resolved[i].GetString(), name, code); break;
    case 39: CQVSymbolListMgr::DoSearchCommIndi(m_hWnd, m_resolved[i].GetString(), name, code, "", "", table); break;
    case 46: {
        const CString title = CStrUtil::LoadResourceString(kMacroSearchTitle);
        const CString prompt = CStrUtil::LoadResourceString(kMacroSearchPrompt);
        // Uses the same search as indicator 39, but with its own title, prompt and table.
        CQVSymbolListMgr::DoSearchCommIndi(m_hWnd, m_resolved[i].GetString(), name, code, title.GetString(),
                                           prompt.GetString(), table);
        break;
    }
    case 40: CQVSymbolListMgr::DoSearchOptionIndi(m_hWnd, m_resolved[i].GetString(), name, code, extra); break;
    }
    // A search left without a choice changes nothing.
    if (code.IsEmpty())
        return;
    SetDlgItemText(1141 + s, InfoName(code, table).GetString());
    m_resolved[i] = code;
    // Only this search also returns a label type. It arrives as text, and an empty text counts as
    // 0.
    if (indicator == 40)
        m_labelShowType[i] = std::atoi(extra.GetString());
}

void CKChartIndicatorPage::OnTextKillFocus(UINT id)
{
    const int s = static_cast<int>(id) - 1141;
    // Set while another step handles the text itself, so that the loss of focus does not start a
    // second check.
    if (m_suppress)
        return;
    CWnd* focus = CWnd::GetFocus();
    // There is no focus window when the focus has gone to another program; the text is then left
    // unchecked.
    if (!focus)
        return;
    // Moving to the Cancel button must not be stopped by a text that can't be resolved.
    if (CWnd* sheet = GetParentSheet())
        if (focus->GetSafeHwnd() == ::GetDlgItem(sheet->GetSafeHwnd(), IDCANCEL))
            return;
    if (m_category[static_cast<size_t>(s)].GetCurSel() == 2 && SelectedIndicator(s) == 37)
        ValidateSymbolText(s, TRUE);
}

void CKChartIndicatorPage::OnPanClicked()
{
    if (CKChartModeData* record = Record())
        record->SetShowPan(3, Checked(1224) ? 1 : 0);
}

// Kept for OnFreqChanged, which runs only after the list has changed.
void CKChartIndicatorPage::OnFreqDropDown() { m_rememberedFreq = GetShownFreq(); }

void CKChartIndicatorPage::OnFreqChanged()
{
    CKChartModeData* record = Record();
    const int n = GetShownFreq();
    // Without this test, choosing the same entry again would refill the controls from the record
    // and lose what was typed.
    if (!record || n == m_rememberedFreq)
        return;
    // The controls still show the remembered frequency.
    m_freqMember = m_rememberedFreq;
    // On a failed check the list goes back to the old frequency, so that it matches the values
    // still on screen.
    if (!UpdateData(TRUE) || !CheckShownSymbols()) {
        SelectFreqItem(m_rememberedFreq);
        return;
    }
    const int from = m_rememberedFreq;
    // The list returns to the old frequency for the save, because SaveControls takes m_freqMember
    // from it.
    SelectFreqItem(from);
    SaveControls(from);
    SelectFreqItem(n);
    // Done before the new frequency is shown, since the map asks the record for that frequency's
    // parameters.
    record->SyncParamStoreForFreq(n);
    ShowFrequency();
    m_rememberedFreq = n;
}

void CKChartIndicatorPage::OnCopy()
{
    CKChartModeData* record = Record();
    unsigned char flags[CFreqCopyDlg::kCount];
    if (!record || !AskCopyTargets(m_freqList, flags))
        return;
    const int c = GetShownFreq();
    // Saved first so that the copies include values still in the controls. A symbol that can't be
    // resolved ends the copy.
    if (!SaveControls(c))
        return;
    int k = 0;
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it, ++k) {
        const int f = *it;
        // The flags follow the order of the iterator, and the source frequency is left out.
        if (k >= CFreqCopyDlg::kCount || !flags[k] || f == c)
            continue;
        // Replaces the whole page record of the target, slots that are switched off included. The
        // sub charts get these values in ApplyChanges.
        m_records[f] = m_records[c];
        record->SetMainYRatio(c, 0.0);
        for (int g = 0; g < CKChartModeData::kSubCount; ++g)
            record->SetSubYRatio(f, g, 0.0);
    }
}

void CKChartIndicatorPage::OnChoice1030(UINT id)
{
    if (m_freqMember < 2)
        return;
    // Even numbers are the first button of a slot, odd ones the second: 1183 gives k = 5, which is
    // slot 2 and choice 2.
    const int k = static_cast<int>(id) - 1178;
    m_records[m_freqMember].choice1030[static_cast<size_t>(k / 2)] = k % 2 ? 2 : 1;
}

void CKChartIndicatorPage::OnChoice37(UINT id)
{
    if (m_freqMember < 2)
        return;
    const int k = static_cast<int>(id) - 1188;
    const int s = k / 2;
    // The second choice counts only while the slot holds indicator 37: 1195 gives k = 7, slot 3,
    // and is stored as 2 for 37 and as 1 otherwise.
    m_records[m_freqMember].choice37[static_cast<size_t>(s)] = k % 2 && SelectedIndicator(s) == 37 ? 2 : 1;
}

// ---- page life ----

BOOL CKChartIndicatorPage::OnSetActive()
{
    if (CKChartModeData* record = Record()) {
        // The list is set first because ShowFrequency takes the frequency from it.
        SelectFreqItem(record->GetFreq());
        ShowFrequency();
        // The controls now show this frequency: a later change away from it,
        // by the keyboard without opening the list too, is a change.
        m_rememberedFreq = GetShownFreq();
    }
    return CPropertyPage::OnSetActive();
}

BOOL CKChartIndicatorPage::OnKillActive()
{
    // Leaving this page also applies it, while the moving-average and overlay pages only store
    // their controls. If either step fails, the page stays in front.
    if (!SaveControls(GetShownFreq()))
        return FALSE;
    // Applying may move the focus, and OnTextKillFocus must not check the same symbol again
    // meanwhile.
    m_suppress = TRUE;
    const BOOL applied = ApplyChanges();
    m_suppress = FALSE;
    return applied ? CPropertyPage::OnKillActive() : FALSE;
}

void CKChartIndicatorPage::OnCancel()
{
    // Stays set, so a text field that loses focus while the sheet closes is not checked.
    m_suppress = TRUE;
    CPropertyPage::OnCancel();
}

BOOL CKChartIndicatorPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        for (int s = 0; s < kSlots; ++s) {
            CWnd* edit = GetDlgItem(1141 + s);
            if (!edit || msg->hwnd != edit->GetSafeHwnd())
                continue;
            // The other indicators have a read-only text, so Enter is passed on as usual.
            if (GetIndicatorEntry(0, m_indicator[static_cast<size_t>(s)].GetCurSel()).id != 37)
                break;
            CString text;
            GetDlgItemText(1141 + s, text);
            // Resolving the symbol can take the focus from the edit, which would otherwise start
            // the check in OnTextKillFocus.
            m_suppress = TRUE;
            ResolveSymbolText(s, text);
            m_suppress = FALSE;
            // The key is consumed whether or not the text was resolved, so that Enter in this
            // field does not press the sheet's default button.
            return TRUE;
        }
    return CPropertyPage::PreTranslateMessage(msg);
}
