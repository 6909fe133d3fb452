// The split page settings sheet and its page.
#include "app/mainframe/splitpagedlg.h"

#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/qvmodeicon.h"
#include "qvcommon/qvcommon.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/tooltip.h"

#include <vector>

namespace {

// Lets the user edit the settings of a split page: the symbol list, the number of symbols, two
// sub-chart kinds and the fonts. The sheet holds a private copy of the settings and its single
// page works on that copy: the page fills its controls from it when it opens and writes them back
// on OK. The caller's settings stay untouched until it fetches the result from the sheet. In the
// special variant the number of symbols is fixed, so its buttons are hidden and the count is not
// written back.
constexpr UINT kListEdit = 1122;
constexpr UINT kChooseList = 1102;
constexpr UINT kCountFirst = 1103, kCountLast = 1107;
constexpr UINT kSubChart1Combo = 1275, kSubChart2Combo = 1276;
constexpr UINT kFontSizeCombo = 1277, kTextFaceCombo = 1278, kDigitFaceCombo = 1279;
constexpr UINT kFrame1 = 1151, kFrame2 = 1152;
constexpr UINT kExtraButton = 1115;
constexpr UINT kCountBitmap = 26046;
constexpr UINT kTipFirst = 62601;  // + button id: 63704..63708
constexpr UINT kStrOk = 36041, kStrCancel = 36042;
constexpr UINT kStrTextFace = 36021, kStrDigitFace = 36022;
constexpr UINT kStrTitle = 63538, kStrTitleSpecial = 63539;
constexpr UINT kStrSubChartFirst = 39050;
constexpr int kIconSize = 64;
// The position in this table is also the image number and the button's offset from kCountFirst:
// button 1105 is position 2 and stands for 4 symbols.
constexpr int kCounts[] = {2, 3, 4, 6, 9};

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// A value that no item carries selects the first item; an empty box gets no selection.
void SelectByData(CComboBox& combo, int value)
{
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<int>(combo.GetItemData(i)) == value) {
            combo.SetCurSel(i);
            return;
        }
    combo.SetCurSel(combo.GetCount() > 0 ? 0 : -1);
}

// Tries the stored face, then the default face named by the resource string, then the first item.
// An empty box ends with no selection.
void SelectFace(CComboBox& combo, const CString& face, UINT fallback)
{
    int at = face.IsEmpty() ? -1 : combo.FindStringExact(-1, face);
    if (at < 0)
        at = combo.FindStringExact(-1, Text(fallback));
    combo.SetCurSel(at >= 0 ? at : (combo.GetCount() > 0 ? 0 : -1));
}

// Gives an empty text when nothing is selected.
CString SelectedText(CComboBox& combo)
{
    CString text;
    const int sel = combo.GetCurSel();
    if (sel >= 0)
        combo.GetLBText(sel, text);
    return text;
}

} // namespace

// ------------------------------------------------------------------ the page

BEGIN_MESSAGE_MAP(CSplitPagePage, CPropertyPage)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_BN_CLICKED(kChooseList, OnChooseList)
    ON_CONTROL_RANGE(BN_CLICKED, kCountFirst, kCountLast, OnCountButton)
END_MESSAGE_MAP()

CSplitPagePage::CSplitPagePage(CSplitPageSheet* sheet, BOOL special)
    : CPropertyPage(special ? kTemplateSpecial : kTemplate), m_pSheet(sheet), m_bSpecial(special)
{
}

CSplitPagePage::~CSplitPagePage() = default;

// Only ties the controls to the members. The values themselves are moved by OnInitDialog and OnOK.
void CSplitPagePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kListEdit, m_listEdit);
    DDX_Control(pDX, kSubChart1Combo, m_subChart1);
    DDX_Control(pDX, kSubChart2Combo, m_subChart2);
    DDX_Control(pDX, kFontSizeCombo, m_fontSize);
    DDX_Control(pDX, kTextFaceCombo, m_textFace);
    DDX_Control(pDX, kDigitFaceCombo, m_digitFace);
}

// The type of the id decides which name table is asked. Other types, or a missing manager, give an
// empty name, which ShowListName takes as a list that cannot be shown.
CString CSplitPagePage::ListDisplayName(const CListID& id)
{
    CQVSymbolListMgr* mgr = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString name;
    if (!mgr)
        return name;
    switch (id.GetType()) {
    case 1:
    case 6: mgr->GetQVSymbolListName(id.GetID(), name, id.GetType()); break;
    case 2: mgr->GetGroupName(1, id.GetID(), name, 0); break;
    case 3: mgr->GetGroupName(3, id.GetID(), name, 0); break;
    default: break;
    }
    return name;
}

void CSplitPagePage::ShowListName()
{
    CListID id;
    if (!m_listText.IsEmpty())
        CListIDUtil(id).FromString(m_listText);
    CString name = ListDisplayName(id);
    // The stored list has no name to show, so a valid one takes its place. m_listText changes with
    // it; OnOK then sees a different list, stores it and goes back to the first symbol.
    if (name.IsEmpty() && g_pStockMgr) {
        CListID fallback;
        g_pStockMgr->GetValidListID(g_pStockMgr->GetSymbolListMgr(), &fallback, TRUE);
        // The id is tried as type 1 first and under its own type only if that gives no name.
        name = ListDisplayName(CListID(1, fallback.GetID()));
        if (name.IsEmpty())
            name = ListDisplayName(fallback);
        m_listText = CListIDUtil(fallback).ToString();
    }
    m_listEdit.SetWindowText(name);
}

BOOL CSplitPagePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!m_tips.Create(this))
        return FALSE;
    const CSplitPageSettings& s = m_pSheet->GetSettings();
    m_listText = s.WatchListID;
    ShowListName();

    if (m_bSpecial) {
        // The buttons stay in the template but can be neither seen nor clicked. No icons are made,
        // so GetSelectedCount would give 0 here.
        for (UINT id = kCountFirst; id <= kCountLast; ++id)
            if (CWnd* button = GetDlgItem(id)) {
                button->EnableWindow(FALSE);
                button->ShowWindow(SW_HIDE);
            }
    } else {
        CBitmap bitmap;
        // One bitmap holds the five pictures side by side, 64 by 64 each, with black as the
        // transparent colour. Without the pictures the dialog closes as if cancelled.
        if (!m_images.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 5, 1) ||
            !bitmap.LoadBitmap(kCountBitmap) || m_images.Add(&bitmap, RGB(0, 0, 0)) < 0) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
        for (UINT id = kCountFirst; id <= kCountLast; ++id) {
            CWnd* placeholder = GetDlgItem(id);
            if (!placeholder) {
                EndDialog(IDCANCEL);
                return FALSE;
            }
            // The template's control only marks the place. Its rectangle must be read before it is
            // destroyed, and it goes before the icon is made because the icon takes over the same
            // id.
            CRect rect;
            placeholder->GetWindowRect(&rect);
            ScreenToClient(&rect);
            placeholder->DestroyWindow();
            auto icon = std::make_unique<CQVModeIcon>();
            if (!icon->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, id)) {
                EndDialog(IDCANCEL);
                return FALSE;
            }
            icon->SetImage(&m_images, static_cast<int>(id - kCountFirst), kIconSize, kIconSize);
            // The tip text follows from the button id: 1103 + 62601 = 63704 for the first button.
            m_tips.AddTool(icon.get(), Text(id + kTipFirst));
            // The page owns the icon from here on; the image list and the tooltip were given plain
            // pointers.
            m_icons[id - kCountFirst] = std::move(icon);
        }
        SelectCount(s.SymbolCount);
    }

    m_subChart1.ResetContent();
    m_subChart2.ResetContent();
    for (int kind : CSplitPageView::kSubChartKinds) {
        // Each item carries its kind as item data, so OnOK does not depend on the order shown. The
        // label id is the kind added to the first string: kind 30 uses 39050 + 30 = 39080.
        const CString label = Text(kStrSubChartFirst + static_cast<UINT>(kind));
        m_subChart1.SetItemData(m_subChart1.AddString(label), static_cast<DWORD_PTR>(kind));
        m_subChart2.SetItemData(m_subChart2.AddString(label), static_cast<DWORD_PTR>(kind));
    }
    SelectByData(m_subChart1, s.SubChart1);
    SelectByData(m_subChart2, s.SubChart2);
    // The second sub-chart shows only with two or three symbols (the
    // special variant keeps the record's count).
    m_subChart2.EnableWindow(s.SymbolCount == 2 || s.SymbolCount == 3);

    FillFontSizeCombo(&m_fontSize);
    SelectFontSizeCombo(&m_fontSize, s.FontSize);
    m_textFace.ResetContent();
    m_digitFace.ResetContent();
    if (g_pFontMgr)
        if (CMapStringToString* faces = g_pFontMgr->GetFaceNames()) {
            POSITION pos = faces->GetStartPosition();
            while (pos) {
                CString key, value;
                faces->GetNextAssoc(pos, key, value);
                m_textFace.AddString(key);
                m_digitFace.AddString(key);
            }
        }
    // The faces can be selected only now that both boxes are filled; before that each search would
    // fail.
    SelectFace(m_textFace, s.TextFontFace, kStrTextFace);
    SelectFace(m_digitFace, s.DigitFontFace, kStrDigitFace);

    // The two frame controls stay hidden and serve as places: OnPaint reads their rectangles and
    // draws the edges itself.
    for (UINT id : {kFrame1, kFrame2})
        if (CWnd* frame = GetDlgItem(id))
            frame->ShowWindow(SW_HIDE);
    return TRUE;
}

// Gives 0 when no icon is checked or none was made.
int CSplitPagePage::GetSelectedCount() const
{
    for (int i = 0; i < 5; ++i)
        if (m_icons[i] && m_icons[i]->IsChecked())
            return kCounts[i];
    return 0;
}

// Checks exactly one icon. A count that is not in the table falls back to position 0, which is 2
// symbols. The second sub-chart box is enabled for positions 0 and 1, the counts 2 and 3.
void CSplitPagePage::SelectCount(int n)
{
    int index = 0;
    for (int i = 0; i < 5; ++i)
        if (kCounts[i] == n)
            index = i;
    for (int i = 0; i < 5; ++i)
        if (m_icons[i])
            m_icons[i]->SetCheck(i == index);
    if (m_subChart2.GetSafeHwnd())
        m_subChart2.EnableWindow(index <= 1);
}

// The message map passes only ids from kCountFirst to kCountLast, which keeps the index inside the
// table.
void CSplitPagePage::OnCountButton(UINT id) { SelectCount(kCounts[id - kCountFirst]); }

void CSplitPagePage::OnChooseList()
{
    if (!g_pStockMgr)
        return;
    CListID current;
    if (!m_listText.IsEmpty())
        CListIDUtil(current).FromString(m_listText);
    int kind = current.GetType();
    CString name = current.GetID();
    // Kind and name go in as the current choice and are read again afterwards as the new one. If
    // the user backs out, m_listText is unchanged.
    if (!CQVSymbolListMgr::DoSelectUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), m_hWnd,
                                      kind, name))
        return;
    CListID chosen(kind, name);
    m_listText = CListIDUtil(chosen).ToString();
    ShowListName();
}

// Changes the sheet's copy of the settings, which the caller reads after the sheet closes with OK.
void CSplitPagePage::OnOK()
{
    CSplitPageSettings& s = m_pSheet->GetSettings();
    if (m_listText != s.WatchListID) {
        s.WatchListID = m_listText;
        // The base index counts within a list and in steps of the symbol count. Once either
        // changes, the old value has no meaning, so showing starts at the first symbol again.
        s.BaseSymbolIndex = 0;
    }
    if (!m_bSpecial) {
        const int n = GetSelectedCount();
        if (n != s.SymbolCount) {
            s.SymbolCount = n;
            s.BaseSymbolIndex = 0;
        }
    }
    // Without a selection there is no item data to read, and the stored kind is kept.
    if (m_subChart1.GetCurSel() >= 0)
        s.SubChart1 = static_cast<int>(m_subChart1.GetItemData(m_subChart1.GetCurSel()));
    if (m_subChart2.GetCurSel() >= 0)
        s.SubChart2 = static_cast<int>(m_subChart2.GetItemData(m_subChart2.GetCurSel()));
    s.FontSize = GetFontSizeComboSel(&m_fontSize);
    s.TextFontFace = SelectedText(m_textFace);
    s.DigitFontFace = SelectedText(m_digitFace);
    CPropertyPage::OnOK();
}

void CSplitPagePage::OnPaint()
{
    CPaintDC dc(this);
    for (UINT id : {kFrame1, kFrame2})
        if (CWnd* frame = GetDlgItem(id)) {
            CRect r;
            frame->GetWindowRect(&r);
            ScreenToClient(&r);
            dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
    for (const auto& icon : m_icons)
        if (icon && icon->GetSafeHwnd()) {
            CRect r;
            icon->GetWindowRect(&r);
            ScreenToClient(&r);
            // The edge is drawn one pixel outside the icon, since the icon's own window covers
            // what lies beneath it.
            r.InflateRect(1, 1);
            dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
}

void CSplitPagePage::OnDestroy()
{
    if (m_tips.GetSafeHwnd())
        m_tips.DestroyWindow();
    CPropertyPage::OnDestroy();
}

// ------------------------------------------------------------------ the sheet

CSplitPageSheet::CSplitPageSheet(CWnd* parent, const CSplitPageSettings& settings, BOOL special)
    : CPropertySheet("", parent), m_settings(settings), m_bSpecial(special),
      m_pPage(std::make_unique<CSplitPagePage>(this, special))
{
    // The sheet keeps only a pointer to the page, so m_pPage must live as long as the sheet does.
    AddPage(m_pPage.get());
}

CSplitPageSheet::~CSplitPageSheet() = default;

BOOL CSplitPageSheet::OnInitDialog()
{
    // The base class must run first: it creates the buttons and the tab control that are moved or
    // removed below.
    const BOOL result = CPropertySheet::OnInitDialog();
    for (UINT id : {static_cast<UINT>(ID_APPLY_NOW), static_cast<UINT>(IDHELP)})
        if (CWnd* button = GetDlgItem(id)) {
            button->ShowWindow(SW_HIDE);
            button->DestroyWindow();
        }
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (ok && cancel) {
        CRect okRect, cancelRect, tabRect;
        ok->GetWindowRect(&okRect);
        ScreenToClient(&okRect);
        cancel->GetWindowRect(&cancelRect);
        ScreenToClient(&cancelRect);
        if (CTabCtrl* tab = GetTabControl()) {
            tab->GetWindowRect(&tabRect);
            ScreenToClient(&tabRect);
        } else {
            GetClientRect(&tabRect);
        }
        // Both buttons move to the right edge of the tab and keep their gap. With the tab ending
        // at 300, buttons 75 wide and a gap of 6, Cancel starts at 225 and OK at 225 - 6 - 75 =
        // 144.
        const int gap = cancelRect.left - okRect.right;
        const int cancelLeft = tabRect.right - cancelRect.Width();
        cancel->MoveWindow(cancelLeft, cancelRect.top, cancelRect.Width(), cancelRect.Height());
        ok->MoveWindow(cancelLeft - gap - okRect.Width(), okRect.top, okRect.Width(), okRect.Height());
        ok->SetWindowText(Text(kStrOk));
        cancel->SetWindowText(Text(kStrCancel));
    }
    // The button is made without WS_VISIBLE and with an empty rectangle, so it exists but does not
    // show.
    m_extra.Create("(&D)", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kExtraButton);
    SetTitle(Text(m_bSpecial ? kStrTitleSpecial : kStrTitle));
    return result;
}
