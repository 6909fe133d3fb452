// The numbered choice list of a K-line chart and its two providers.
#include "panes/kchart/choicelistdlg.h"

#include "kchartfreq.h"

#include "chart/kchartmodedata.h"
#include "common/stock/quotecheck.h"
#include "win32/afxwin.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shows a numbered list and carries the picked position back to a provider. Prepare reads the
// current value from a settings record and builds the item texts. The dialog then asks for items,
// title and current position, and reports each pick through Select. It deals in positions only,
// while the providers translate them into a frequency or chart type. The record changes only when
// the caller runs WriteSettings.
constexpr UINT kFreqTitle = 47364;
constexpr UINT kTypeTitle = 47365;
constexpr UINT kFirstTypeName = 47370;
constexpr int kTypeCount = 7;
// Kinds in list order: the one that hides the main chart comes last.
constexpr int kTypeOfPos[kTypeCount] = {0, 1, 2, 3, 4, 6, 5};

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// ---- providers ----

void CChoiceProvider::Prepare(CKChartModeData& record) {
    ReadSettings(record);
    FillItems();
}

// Names start in the sixth column: position 0 gives "1" and four spaces, position 11 gives "12"
// and three. A position outside the count gets the bare name.
CString CChoiceProvider::FormatItem(int pos, int count, const CString& name) {
    if (pos + 1 < 1 || pos + 1 > count) return name;
    CString text;
    text.Format("%-3d%s%s", pos + 1, "  ", name.GetString());
    return text;
}

int CFreqChoiceProvider::GetCurSel() const { return CFreqIterator(m_value).IndexOf(); }

// A negative position, one past the end or an invalid frequency keeps the earlier value.
void CFreqChoiceProvider::Select(int pos) {
    if (pos < 0) return;
    int at = 0;
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it, ++at) {
        if (at != pos) continue;
        if (kchartfreq::IsValid(*it)) m_value = *it;
        return;
    }
}

void CFreqChoiceProvider::ReadSettings(CKChartModeData& record) { m_value = record.GetFreq(); }

void CFreqChoiceProvider::WriteSettings(CKChartModeData& record) const { record.SetFreq(m_value); }

void CFreqChoiceProvider::FillItems() {
    m_items.clear();
    int at = 0;
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it, ++at)
        m_items.push_back(FormatItem(at, kchartfreq::Count(), kchartfreq::MenuText(*it)));
    m_title = LoadText(kFreqTitle);
}

int CChartTypeChoiceProvider::TypeAt(int pos) { return pos >= 0 && pos < kTypeCount ? kTypeOfPos[pos] : -1; }

// A type missing from the table is shown as position 1, which is type 1.
int CChartTypeChoiceProvider::PositionOf(int type) {
    for (int p = 0; p < kTypeCount; ++p)
        if (kTypeOfPos[p] == type) return p;
    return 1;
}

int CChartTypeChoiceProvider::GetCurSel() const { return PositionOf(m_value); }

void CChartTypeChoiceProvider::Select(int pos) {
    // No selection (-1) leaves the type as it was, so OK then changes nothing.
    if (pos >= 0 && pos < kTypeCount) m_value = kTypeOfPos[pos];
}

void CChartTypeChoiceProvider::ReadSettings(CKChartModeData& record) {
    m_value = record.GetMainChartType(record.GetFreqType());
}

void CChartTypeChoiceProvider::WriteSettings(CKChartModeData& record) const { record.SetMainChartType(m_value); }

void CChartTypeChoiceProvider::FillItems() {
    m_items.clear();
    // The name texts follow list order, not type numbers: text 47375 belongs to position 5, type
    // 6. Reordering the table means reordering the texts.
    for (int p = 0; p < kTypeCount; ++p)
        m_items.push_back(FormatItem(p, kTypeCount, LoadText(kFirstTypeName + static_cast<UINT>(p))));
    m_title = LoadText(kTypeTitle);
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CChoiceListDlg, CDialog)
    ON_CONTROL(LBN_SELCHANGE, CChoiceListDlg::kListId, OnSelChange)
    ON_MESSAGE(CIndicatorListBox::kSelectedMessage, OnListSelected)
END_MESSAGE_MAP()

CChoiceListDlg::CChoiceListDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CChoiceListDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

BOOL CChoiceListDlg::OnInitDialog() {
    // Comes first because it runs the data exchange that attaches m_list to its control.
    CDialog::OnInitDialog();
    // The numbers are padded to three columns: the list's font at its size
    // in the fixed-width face of the edition.
    LOGFONT lf{};
    if (CFont* font = m_list.GetFont(); font && font->GetLogFont(&lf)) {
        const char* face = win32::GetACP() == CP_GB2312 ? "Noto Sans Mono CJK SC" : "Noto Sans Mono CJK TC";
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        // The font is a member because the list box does not own it and needs it as long as it is
        // displayed. It is set before FitToItems, which measures with it.
        if (m_listFont.CreateFontIndirect(&lf)) m_list.SetFont(&m_listFont);
    }
    FillList();
    FitToItems();
    m_list.SetFocus();
    // FALSE keeps the focus set above; TRUE would let Windows give it to the first control.
    return FALSE;
}

void CChoiceListDlg::FillList() {
    std::vector<CString> items;
    CString title;
    int sel = -1;
    if (m_provider) {
        m_provider->GetItems(items);
        title = m_provider->GetTitle();
        sel = m_provider->GetCurSel();
    }
    SetWindowText(title);
    m_list.ResetContent();
    for (const CString& item : items) m_list.AddString(item);
    // A position outside the list clears the selection.
    m_list.SetCurSel(sel >= 0 && sel < m_list.GetCount() ? sel : -1);
}

// Only ever shrinks a list that is much too tall, then draws the frame, the buttons and the dialog
// in to match.
void CChoiceListDlg::FitToItems() {
    const int count = m_list.GetCount();
    if (count <= 0) return;
    // Each item's height as the list draws it (at least its text's
    // height), so that no item is cut.
    CClientDC dc(this);
    // A new device context starts with the system font, so the list's own must be selected for
    // true text heights.
    CFont* old = dc.SelectObject(m_list.GetFont());
    int total = 0;
    int last = 0;
    for (int i = 0; i < count; ++i) {
        CString text;
        m_list.GetText(i, text);
        last = std::max(static_cast<int>(dc.GetTextExtent(text).cy), m_list.GetItemHeight(i));
        total += last;
    }
    dc.SelectObject(old);
    if (total == 0) return;
    CWnd* frame = GetDlgItem(kFrameId);
    CRect list;
    m_list.GetWindowRect(&list);
    ScreenToClient(&list);
    CRect box = list;
    if (frame) {
        frame->GetWindowRect(&box);
        ScreenToClient(&box);
    }
    const int margin = list.top - box.top;
    int removed = 0;
    // Shrinks only if more than three rows are spare, and leaves one. With seven rows of 16, total
    // is 112: a list 200 high becomes 128 and removed is 72, while one of 150 stays.
    if (list.Height() > total + 3 * last) {
        removed = list.Height() - total - last;
        m_list.MoveWindow(list.left, list.top, list.Width(), total + last);
        list.bottom = list.top + total + last;
    }
    // The gap above the list is repeated below it; without a frame the margin is 0.
    if (frame) frame->MoveWindow(box.left, box.top, box.Width(), 2 * margin + list.Height());
    if (removed == 0) return;
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
        CWnd* button = GetDlgItem(id);
        if (!button) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        button->MoveWindow(r.left, r.top - removed, r.Width(), r.Height());
    }
    CRect self;
    GetWindowRect(&self);
    // The dialog's own rectangle stays in screen coordinates, unlike those of its children.
    MoveWindow(self.left, self.top, self.Width(), self.Height() - removed);
}

void CChoiceListDlg::OnSelChange() {
    if (m_provider) m_provider->Select(m_list.GetCurSel());
}

// A list box sends no LBN_SELCHANGE when code sets the selection, so typed numbers arrive by this
// message.
LRESULT CChoiceListDlg::OnListSelected(WPARAM, LPARAM) {
    OnSelChange();
    return 0;
}

void CChoiceListDlg::OnOK() {
    // Takes the selection once more, so the provider matches the list as the dialog closes.
    if (m_provider) m_provider->Select(m_list.GetCurSel());
    CDialog::OnOK();
}
