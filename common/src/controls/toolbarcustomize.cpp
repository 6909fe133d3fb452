// The tool bar customisation sheet (see toolbarcustomize.h).
#include "common/controls/toolbarcustomize.h"

#include "dizi/qviconbutton.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtptheme.h"
#include "resources/strings.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr UINT kStrSheetCaption = 36071;
constexpr UINT kStrSeparator = 36072;
constexpr UINT kUpDownBitmap = 55;

// A command and its class. Kinds 1, 2 and 3 occur; in this code just kind 3 changes anything: such
// entries are known to GetCommandCatalogKind but left out of GetCommandCatalogIds.
struct CatalogEntry {
    UINT id;
    int kind;
};

// The commands a bar may hold, in the order the available list shows them.
const std::vector<CatalogEntry>& Catalog() {
    // Built on the first call and shared afterwards. The order of the pushes counts: it sets the
    // order of the offer and the place a removed command returns to.
    static const std::vector<CatalogEntry> table = [] {
        std::vector<CatalogEntry> t;
        auto plain = [&t](std::initializer_list<UINT> ids) {
            for (UINT id : ids) t.push_back({id, 1});
        };
        plain({6001, 6002, 6003, 6004, 6005, 6007, 6008, 6009, 6017, 6015, 6016, 6019, 6020});
        // Both ends belong to the run: eighteen commands, 6101 to 6118.
        for (UINT id = 6101; id <= 6118; ++id) t.push_back({id, 1});
        plain({6227, 6228, 6229, 6255, 6484, 6201, 6202, 6203, 6204, 6205, 6206, 6264, 6265, 6274, 6257, 6258, 6269,
               6259, 6260, 6270, 7101, 7102, 6150,
               7150, 7151, 7162, 7152, 7153, 7154, 7155, 7156, 7157, 7158, 7159, 7160, 7161, 7163, 7164,
               7165, 7166, 7167, 7168, 7169, 7170, 6208, 6209, 6430, 6431, 5031, 5032, 5033, 5034, 5035, 5036, 5037,
               5040});
        t.push_back({5001, 2});
        t.push_back({5011, 2});
        t.push_back({5021, 2});
        for (UINT id : {5002, 5003, 5004, 5005, 5012, 5013, 5014, 5015, 5016, 5017, 5022, 5023}) t.push_back({id, 3});
        t.push_back({25341, 2});
        t.push_back({25348, 3});
        plain({25342, 25343});
        return t;
    }();
    return table;
}

// Never offered in the available list.
bool IsExcluded(UINT id) {
    // These ids stay in the catalogue, so 6017 still has its kind and its place. A bar that
    // already holds one shows it, but once removed it cannot be put back from the available list.
    static const UINT kExcluded[] = {6017, 5031, 5032, 5033, 5034, 5035, 5036, 5037, 25341, 25342, 25343};
    return std::find(std::begin(kExcluded), std::end(kExcluded), id) != std::end(kExcluded);
}

// A button drawn for an entry: the kit draws its face selected or not.
class CEntryButton : public CXTPControlButton {
public:
    // Sets the flag inherited from the kit's control; DrawItem calls it before the paint manager
    // draws the entry.
    void Select(BOOL selected) { m_bSelected = selected; }
};

// The control of a command on the bars (types 1 to 8 in turn, hidden ones
// too, in pop-ups as well).
CXTPControl* FindBarControl(CXTPCommandBars* bars, UINT id) {
    if (!bars) return nullptr;
    // The type is the outer loop, so type wins over bar order: a plain button on the last bar is
    // found before a control of a later type on the first one.
    for (int type = xtpControlButton; type <= xtpControlLabel; ++type) {
        for (int i = 0; i < bars->GetCount(); ++i) {
            CXTPToolBar* bar = bars->GetAt(i);
            CXTPControls* controls = bar ? bar->GetControls() : nullptr;
            if (!controls) continue;
            if (CXTPControl* c = controls->FindControl(static_cast<XTPControlType>(type), static_cast<int>(id), FALSE, TRUE))
                return c;
        }
    }
    return nullptr;
}

} // namespace

// Takes the first match in the table; 0 means that the id is not in the catalogue.
int GetCommandCatalogKind(UINT id) {
    for (const CatalogEntry& e : Catalog())
        if (e.id == id) return e.kind;
    return 0;
}

const CUIntArray& GetCommandCatalogIds() {
    // Allocated once and never freed, so the reference stays valid until the process ends and
    // callers may keep a pointer to it, as the pages do with theirs.
    static const CUIntArray& ids = *[] {
        auto* list = new CUIntArray;
        // 0 stands for the separator in id arrays. At the head of the array, it makes the
        // separator the first row offered; AddEntry turns it into kSeparatorId for the list.
        list->Add(0);
        for (const CatalogEntry& e : Catalog())
            if (e.kind != 3) list->Add(e.id);
        return list;
    }();
    return ids;
}

// Takes the second line of a command's string: "Open a file\nOpen\nMore" gives "Open". A string
// without a line break gives an empty caption, which OnInitDialog uses to leave out commands
// without a text. The separator has a string of its own, used whole.
CString GetCommandCaption(UINT id) {
    if (id == CCommandListBox::kSeparatorId) return CStrUtil::LoadResourceString(kStrSeparator);
    const CString text = CStrUtil::LoadResourceString(id);
    const int first = text.Find('\n');
    if (first < 0) return CString();
    CString rest = text.Mid(first + 1);
    const int second = rest.Find('\n');
    return second < 0 ? rest : rest.Left(second);
}

// ---------------------------------------------------------------- the command list

IMPLEMENT_DYNAMIC(CCommandListBox, CListBox)

BEGIN_MESSAGE_MAP(CCommandListBox, CListBox)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CCommandListBox::GetEntryHeight() {
    CXTPPaintManager* pm = m_pBars ? m_pBars->GetPaintManager() : XTPPaintManager();
    // Text height plus 8, but at least 22: a text of 13 gives 21 and so 22, a text of 16 gives 24.
    // Without a paint manager the height is 22.
    return std::max(pm ? pm->GetTextHeight() + 8 : 22, 22);
}

void CCommandListBox::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    // A list made from a dialog template has asked for its row height before it is subclassed, so
    // MeasureItem comes too late for it and the height is set here.
    if (GetStyle() & LBS_OWNERDRAWFIXED) SetItemHeight(0, static_cast<UINT>(GetEntryHeight()));
}

void CCommandListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct) lpMeasureItemStruct->itemHeight = static_cast<UINT>(GetEntryHeight());
}

void CCommandListBox::FillBackground(CDC* dc, const CRect& rect) {
    dc->FillSolidRect(&rect, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
}

BOOL CCommandListBox::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    FillBackground(pDC, client);
    // TRUE tells Windows that the background is done, so it is not erased again with the default
    // brush.
    return TRUE;
}

// Replaces the list box's own painting: the rows are drawn through DrawItem into an off-screen
// buffer, which avoids flicker. The buffer is copied to the window when dc is destroyed; it is
// declared after paint and therefore goes first, while paint is still valid.
void CCommandListBox::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXTPBufferDC dc(&paint, client);
    FillBackground(&dc, client);
    // The entries into the same buffer.
    const int count = GetCount();
    // Starts at the first scrolled-in row and stops at the first one wholly below the client area;
    // a row cut off by the lower edge is still drawn.
    for (int i = GetTopIndex(); i < count; ++i) {
        CRect item;
        if (GetItemRect(i, &item) == LB_ERR || item.top >= client.bottom) break;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        // GetSel returns LB_ERR, a negative value, on failure, hence the test for more than 0 and
        // not for non-zero.
        dis.itemState = GetSel(i) > 0 ? ODS_SELECTED : 0;
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = item;
        dis.itemData = GetItemData(i);
        DrawItem(&dis);
    }
}

// Draws a row as if it were a tool bar button, using a temporary control that is on no bar. Serves
// OnPaint as well as the draw messages the list box sends by itself, such as on a change of
// selection.
void CCommandListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // An empty owner-drawn list that gets the focus asks for item -1, which has no data to draw.
    if (!lpDrawItemStruct || static_cast<int>(lpDrawItemStruct->itemID) < 0) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CXTPPaintManager* pm = m_pBars ? m_pBars->GetPaintManager() : XTPPaintManager();
    if (!pm) return;
    const UINT id = static_cast<UINT>(lpDrawItemStruct->itemData);
    const BOOL selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CEntryButton entry;
    entry.SetRect(CRect(lpDrawItemStruct->rcItem));
    entry.Select(selected);
    CXTPControl* found = id == kSeparatorId ? nullptr : FindBarControl(m_pBars, id);
    // Tested before found: these three show their caption alone even when a bar has a control for
    // them. GetEntryCaption makes the same exception.
    if (id == 6227 || id == 6228 || id == 6229) {
        entry.SetCaption(GetCommandCaption(id));
        entry.SetStyle(xtpButtonCaption);
    } else if (found) {
        // The id leads the kit to the command's picture; the entries drawn with a caption alone
        // are given none.
        entry.SetID(static_cast<int>(id));
        entry.SetCaption(GetEntryCaption(id));
        entry.SetStyle(xtpButtonIconAndCaption);
    } else {
        entry.SetCaption(GetCommandCaption(id));
        // No bar has a control for the id here; these four are still drawn with their picture.
        const bool withImage = id == 5001 || id == 5011 || id == 5021 || id == 6431;
        if (withImage) entry.SetID(static_cast<int>(id));
        entry.SetStyle(withImage ? xtpButtonIconAndCaption : xtpButtonCaption);
    }
    // The old font goes back in afterwards, because the device context belongs to the caller.
    CFont* old = dc->SelectObject(pm->GetRegularFont());
    pm->DrawControlToolBarParent(dc, &entry, TRUE);
    dc->SelectObject(old);
}

// ---------------------------------------------------------------- a page

IMPLEMENT_DYNAMIC(CToolbarCustomizePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CToolbarCustomizePage, CPropertyPage)
    ON_BN_CLICKED(CToolbarCustomizePage::kAdd, OnAdd)
    ON_BN_CLICKED(CToolbarCustomizePage::kRemove, OnRemove)
    ON_BN_CLICKED(CToolbarCustomizePage::kUp, OnUp)
    ON_BN_CLICKED(CToolbarCustomizePage::kDown, OnDown)
    ON_CONTROL(LBN_DBLCLK, CToolbarCustomizePage::kAvailableList, OnAdd)
    ON_CONTROL(LBN_SELCHANGE, CToolbarCustomizePage::kAvailableList, OnSelChange)
    ON_CONTROL(LBN_SELCHANGE, CToolbarCustomizePage::kBarList, OnSelChange)
END_MESSAGE_MAP()

CToolbarCustomizePage::CToolbarCustomizePage() : CPropertyPage(kTemplate) {}
CToolbarCustomizePage::~CToolbarCustomizePage() = default;

// Keeps the pointers and copies nothing, so both objects must outlive the page. Must run before
// the page's window is created, since OnInitDialog fills the lists from them.
void CToolbarCustomizePage::SetCatalog(const CUIntArray* ids, CXTPCommandBars* bars) {
    m_pCatalog = ids;
    m_pBars = bars;
}

// Tries the tooltip of the control on the bars, then its caption without the mnemonic mark, then
// the command's string. The result may still be empty.
CString CCommandListBox::GetEntryCaption(UINT id) const {
    if (id != kSeparatorId && id != 6227 && id != 6228 && id != 6229)
        if (CXTPControl* found = FindBarControl(m_pBars, id)) {
            CString caption = found->GetTooltip();
            if (caption.IsEmpty()) caption = CXTPPaintManager::StripMnemonics(found->GetCaption());
            if (!caption.IsEmpty()) return caption;
        }
    return GetCommandCaption(id);
}

// Inserts a row before position at, or at the end for -1, and returns its index or a negative
// error. Callers pass 0 for a separator, while the row's data holds kSeparatorId; code reading the
// data has to translate back.
int CToolbarCustomizePage::AddEntry(CCommandListBox& list, int at, UINT id) {
    const UINT entry = id == 0 ? CCommandListBox::kSeparatorId : id;
    // InsertString, unlike AddString, does not sort, so the order of the rows is kept whatever the
    // list's style.
    const int index = list.InsertString(at, list.GetEntryCaption(entry));
    if (index >= 0) list.SetItemData(index, entry);
    return index;
}

// Finds where a removed command goes back in the available list: a row index, -1 for the end, or
// -2 when the catalogue lacks it. With 6001, 6002, 6003 in the catalogue and the rows separator,
// 6001, 6003, the command 6002 gets row 2, before 6003.
int CToolbarCustomizePage::CatalogPlace(UINT id) const {
    if (!m_pCatalog) return -2;
    int place = -1;
    for (INT_PTR i = 0; i < m_pCatalog->GetSize(); ++i)
        if (m_pCatalog->GetAt(i) == id) place = static_cast<int>(i);
    if (place < 0) return -2;
    // Before the first available entry that comes later in the catalogue.
    for (int i = 0; i < m_available.GetCount(); ++i) {
        const UINT other = static_cast<UINT>(m_available.GetItemData(i));
        for (INT_PTR k = place + 1; k < m_pCatalog->GetSize(); ++k)
            if (m_pCatalog->GetAt(k) == other) return i;
    }
    return -1;
}

BOOL CToolbarCustomizePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_available.SubclassDlgItem(kAvailableList, this);
    m_bar.SubclassDlgItem(kBarList, this);
    // The bars come before the first AddEntry, because the captions are read from their controls.
    m_available.SetCommandBars(m_pBars);
    m_bar.SetCommandBars(m_pBars);
    for (INT_PTR i = 0; i < m_ids.GetSize(); ++i) AddEntry(m_bar, -1, m_ids[i]);
    if (m_pCatalog)
        for (INT_PTR i = 0; i < m_pCatalog->GetSize(); ++i) {
            const UINT id = m_pCatalog->GetAt(i);
            if (IsExcluded(id)) continue;
            // A command this program shows nowhere (no control, no text) is
            // not offered: its button could not be told apart.
            if (id != 0 && m_available.GetEntryCaption(id).IsEmpty()) continue;
            bool onBar = false;
            // A command already on the bar is not offered a second time. The separator, id 0,
            // skips this test and is offered even if the bar has some.
            for (INT_PTR k = 0; id != 0 && k < m_ids.GetSize(); ++k) onBar = onBar || m_ids[k] == id;
            if (!onBar) AddEntry(m_available, -1, id);
        }
    if (m_available.GetCount() > 0) m_available.SetCurSel(0);
    if (m_bar.GetCount() > 0) m_bar.SetCurSel(0);
    // The ids of the four buttons must follow one another from kAdd: add, remove, up, down. The
    // indices 2 and 3 below rely on that order.
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = std::make_unique<CQVIconButton>();
        m_buttons[i]->SubclassDlgItem(kAdd + static_cast<UINT>(i), this);
    }
    // Up and down show their pictures alone; add and remove keep their texts.
    m_buttons[2]->SetDisplayStyle(2, FALSE);
    m_buttons[3]->SetDisplayStyle(2, FALSE);
    m_buttons[2]->SetBitmap(kUpDownBitmap, 16, 16, 3, RGB(192, 192, 192));
    m_buttons[3]->SetBitmap(kUpDownBitmap, 16, 16, 4, RGB(192, 192, 192));
    // A style out of range is pulled in: 5 checks the third radio button, -1 the first.
    CheckRadioButton(kFirstStyle, kFirstStyle + 2, kFirstStyle + static_cast<UINT>(std::clamp(m_nTextStyle, 0, 2)));
    UpdateButtons();
    return TRUE;
}

// Matches the four buttons to the two selections. To be called after each change of a selection or
// of the rows made in code, since list boxes send no LBN_SELCHANGE for those.
void CToolbarCustomizePage::UpdateButtons() {
    if (!m_bar.GetSafeHwnd()) return;
    const int bar = m_bar.GetCurSel(), count = m_bar.GetCount();
    // Read before the buttons are switched, as disabling the focused one can take the focus away.
    CWnd* focus = GetFocus();
    CWnd* add = GetDlgItem(kAdd);
    CWnd* remove = GetDlgItem(kRemove);
    const BOOL canAdd = m_available.GetCurSel() >= 0, canRemove = bar >= 0;
    if (add) add->EnableWindow(canAdd);
    if (remove) remove->EnableWindow(canRemove);
    if (CWnd* up = GetDlgItem(kUp)) up->EnableWindow(bar > 0);
    // With three rows and the last selected, bar is 2: up is enabled, down is not.
    if (CWnd* down = GetDlgItem(kDown)) down->EnableWindow(bar >= 0 && bar < count - 1);
    // A disabled button cannot take keys, so the focus moves on to its counterpart.
    if (!canAdd && focus && focus == add && remove) remove->SetFocus();
    if (!canRemove && focus && focus == remove && add) add->SetFocus();
}

void CToolbarCustomizePage::OnSelChange() { UpdateButtons(); }

// Runs for the button and for a double click in the available list. A command moves from one list
// to the other; a separator is copied.
void CToolbarCustomizePage::OnAdd() {
    const int from = m_available.GetCurSel();
    if (from < 0) return;
    const UINT id = static_cast<UINT>(m_available.GetItemData(from));
    const int sel = m_bar.GetCurSel(), count = m_bar.GetCount();
    const UINT barId = id == CCommandListBox::kSeparatorId ? 0 : id;
    if (count == 0) {
        m_bar.SetCurSel(AddEntry(m_bar, -1, barId));
    } else if (sel >= 0) {
        // Below the selected row, and the new row becomes the selected one, so several adds in a
        // row keep their order.
        m_bar.SetCurSel(AddEntry(m_bar, sel + 1, barId));
    } else {
        AddEntry(m_bar, -1, barId);
    }
    // The separator stays on offer and can be added any number of times.
    if (id != CCommandListBox::kSeparatorId) {
        m_available.DeleteString(static_cast<UINT>(from));
        const int left = m_available.GetCount();
        // The selection stays at the same position, or goes to the new last row: taking row 4 of
        // five leaves four, and row 3 is selected.
        if (left > 0) m_available.SetCurSel(std::min(from, left - 1));
    }
    UpdateButtons();
}

void CToolbarCustomizePage::OnRemove() {
    const int sel = m_bar.GetCurSel();
    if (sel < 0) return;
    // Read before the row is deleted, since its data goes with it.
    const UINT id = static_cast<UINT>(m_bar.GetItemData(sel));
    m_bar.DeleteString(static_cast<UINT>(sel));
    const int left = m_bar.GetCount();
    if (left > 0) m_bar.SetCurSel(std::min(sel, left - 1));
    // A command that is never offered does not come onto the offer.
    if (id != CCommandListBox::kSeparatorId && !IsExcluded(id)) {
        const int place = CatalogPlace(id);
        // A command missing from the catalogue just disappears from the bar. The test is needed
        // because -2 is no position for AddEntry, while -1 is and means the end.
        if (place != -2) AddEntry(m_available, place, id);
    }
    UpdateButtons();
}

void CToolbarCustomizePage::OnUp() {
    const int sel = m_bar.GetCurSel();
    // Covers no selection and the first row. For row 0 the target would be -1, which AddEntry
    // takes as the end of the list.
    if (sel <= 0) return;
    const UINT id = static_cast<UINT>(m_bar.GetItemData(sel));
    m_bar.DeleteString(static_cast<UINT>(sel));
    m_bar.SetCurSel(AddEntry(m_bar, sel - 1, id == CCommandListBox::kSeparatorId ? 0 : id));
    UpdateButtons();
}

void CToolbarCustomizePage::OnDown() {
    const int sel = m_bar.GetCurSel();
    if (sel < 0 || sel >= m_bar.GetCount() - 1) return;
    const UINT id = static_cast<UINT>(m_bar.GetItemData(sel));
    m_bar.DeleteString(static_cast<UINT>(sel));
    // The row has been deleted, so the one after it has moved up to sel, and sel + 1 lies behind
    // it: from A, B, C with B selected, A, C remain and B goes in at 2, giving A, C, B.
    m_bar.SetCurSel(AddEntry(m_bar, sel + 1, id == CCommandListBox::kSeparatorId ? 0 : id));
    UpdateButtons();
}

// Saves only: the controls are filled in OnInitDialog. Without a bar list window m_ids and
// m_nTextStyle keep the values they had, so a page that was never opened changes nothing.
void CToolbarCustomizePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || !m_bar.GetSafeHwnd()) return;
    m_ids.RemoveAll();
    for (int i = 0; i < m_bar.GetCount(); ++i) {
        const UINT id = static_cast<UINT>(m_bar.GetItemData(i));
        m_ids.Add(id == CCommandListBox::kSeparatorId ? 0 : id);
    }
    // GetCheckedRadioButton returns 0 if none is checked; that counts as style 0.
    const int checked = GetCheckedRadioButton(kFirstStyle, kFirstStyle + 2);
    m_nTextStyle = checked ? checked - static_cast<int>(kFirstStyle) : 0;
}

// ---------------------------------------------------------------- the sheet

IMPLEMENT_DYNAMIC(CToolbarCustomizeSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CToolbarCustomizeSheet, CPropertySheet)
    ON_COMMAND_RANGE(CToolbarCustomizeSheet::kFirstPageKey, CToolbarCustomizeSheet::kSecondPageKey, OnPageKey)
END_MESSAGE_MAP()

CToolbarCustomizeSheet::CToolbarCustomizeSheet(CWnd* parent, const CUIntArray* catalog, CXTPCommandBars* bars)
    : CPropertySheet(CStrUtil::LoadResourceString(kStrSheetCaption).GetString(), parent) {
    // Removes the Apply button; like the help flag below, it has to be set before the sheet's
    // window is created.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~static_cast<DWORD>(PSH_HASHELP);
    for (CToolbarCustomizePage& page : m_pages) {
        page.SetCatalog(catalog, bars);
        // The sheet stores the pointer; the pages are its own members and live as long as it does.
        AddPage(&page);
    }
}

CToolbarCustomizeSheet::~CToolbarCustomizeSheet() = default;

// Index 0 or 1, otherwise null. The sheet keeps ownership of the page.
CToolbarCustomizePage* CToolbarCustomizeSheet::GetCustomizePage(int index) {
    return index == 0 || index == 1 ? &m_pages[index] : nullptr;
}

BOOL CToolbarCustomizeSheet::OnInitDialog() {
    // The base class comes first: the tab control and the buttons changed below are reached
    // through the created window.
    const BOOL result = CPropertySheet::OnInitDialog();
    if (CTabCtrl* tab = GetTabControl())
        for (int i = 0; i < 2; ++i) {
            // Strings 6997 and 6998 replace the titles of the two tabs.
            CString caption = CStrUtil::LoadResourceString(6997 + static_cast<UINT>(i));
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.GetBuffer();
            tab->SetItem(i, &item);
            caption.ReleaseBuffer();
        }
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
        if (CWnd* button = GetDlgItem(id)) {
            CString text;
            button->GetWindowText(text);
            // Adds a mnemonic to the existing text: "OK" becomes "OK(&K)" and reacts to Alt+K.
            button->SetWindowText(text + (id == IDOK ? "(&K)" : "(&C)"));
        }
    // Buttons without an area: only their mnemonics switch the pages.
    m_keys[0].Create("(&A)", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kFirstPageKey);
    m_keys[1].Create("(&B)", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kSecondPageKey);
    return result;
}

// Turns the key's id into a page index: kFirstPageKey gives 0, kSecondPageKey has to be one higher
// to give 1.
void CToolbarCustomizeSheet::OnPageKey(UINT id) { SetActivePage(static_cast<int>(id - kFirstPageKey)); }
