// The program's tool bars (see qvtoolbar.h).
#include "common/controls/qvtoolbar.h"

#include "common/frame/framemgrservices.h"
#include "common/frame/framepages.h"
#include "common/menu/menuconfig.h"
#include "common/base/appwnd.h"
#include "common/controls/barcontrols.h"
#include "common/symbol/listgroupselector.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolcombo.h"
#include "common/controls/toolbarcustomize.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpimagemanager.h"
#include "kit/xtptheme.h"
#include "common/menu/modehidden.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/icon.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Builds the program's tool bars: control groups for lists, symbol, mode and tips, plus the window
// buttons, report buttons and menus of the derived bars. OnCreateControl makes a group when its
// catalogue command comes up, and FinishControls then removes the commands that merely stood for
// the groups; derived bars extend it after calling the base. Each group has a flag and pointers to
// its boxes, which RemoveGroups resets together and other methods test before use. The bar owns
// the selector that fills the two list boxes, and quote service messages make it reload changed
// groups.
constexpr UINT kStrListLabel = 5002;
constexpr UINT kStrSymbolCaption = 5012;
constexpr UINT kStrModeCaption = 5022;
constexpr UINT kListOpenButton = 5005;
constexpr int kModeCount = 17;
// Mode names are consecutive strings counted from mode 1: mode 3 has string 36002 + 3 - 1 = 36004.
// FillModeBox depends on this order.
constexpr UINT kFirstModeName = 36002;
constexpr int kRangeControl = 25311;
constexpr int kNoTipControl = 9400;
constexpr int kMaxMenuPopups = 10;
// Trade view commands follow the page kinds 8 to 14 in order, so kind 8 is 6275 and kind 14 is
// 6281.
constexpr UINT kTradeViewFirst = 6275;
constexpr UINT kTradeViewLast = 6281;
constexpr UINT kTradeViewPopup = 6290;
constexpr UINT kReportMenuPopup = 6286;
constexpr UINT kReportMenu = 14;
// The fill-report bar's report buttons in their order: next report, next
// display, tick panes, then the report font larger, smaller and default.
constexpr UINT kReportButtons[] = {7121, 7122, 7123, 6105, 6106, 6107};
// Used by TradeViewKinds when the bar's site offers no IFramePages interface.
constexpr int kDefaultReportMap = 1500;
constexpr int kIconSize = 16;

// An id can occur more than once in a bar, so the search is repeated until it finds nothing.
void RemoveAll(CXTPControls* controls, int id) {
    while (CXTPControl* c = controls->FindControl(id)) controls->Remove(c);
}

// The widest text of a sample in a bar's font.
int TextWidth(CXTPCommandBar* bar, const CString& text) {
    // A memory device context is enough for measuring, so the bar needs no window yet. If it can't
    // be created the width counts as 0.
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return 0;
    CFont* old = dc.SelectObject(bar->GetPaintManager()->GetRegularFont());
    const int cx = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return cx;
}

// Controls of a group hide while the bar stands at a side.
void HideWhenVertical(CXTPControl* control, DWORD mode) {
    const BOOL vertical = (mode & LM_VERTDOCK) != 0;
    // A new layout is asked for only when SetHideFlag reports a change. This runs during size
    // calculation, so asking each time would keep the bar laying itself out.
    if (control->SetHideFlag(xtpHideDockingPosition, vertical)) control->DelayLayoutParent();
}

// The caption of a command's string ("prompt\ncaption\n..."): the part
// between the first and the second line break.
CString SecondLine(UINT id) {
    // "Open a list\nOpen\nCtrl+O" gives "Open". Without a line break the result is empty, and with
    // just one it is the rest of the text.
    const CString text = CStrUtil::LoadResourceString(id);
    const int first = text.Find('\n');
    if (first < 0) return CString();
    const int second = text.Find('\n', first + 1);
    return second < 0 ? text.Mid(first + 1) : text.Mid(first + 1, second - first - 1);
}

} // namespace

// ---------------------------------------------------------------- group controls

IMPLEMENT_DYNCREATE(CGroupLabel, CXTPControlLabel)
void CGroupLabel::OnCalcDynamicSize(DWORD dwMode) { HideWhenVertical(this, dwMode); }
// Shares its helper with the label, so that a group's label and buttons hide together when the bar
// is docked at a side and come back together.
IMPLEMENT_DYNCREATE(CGroupButton, CXTPControlButton)
void CGroupButton::OnCalcDynamicSize(DWORD dwMode) { HideWhenVertical(this, dwMode); }

// ---------------------------------------------------------------- window button

IMPLEMENT_DYNCREATE(CWindowGlyphButton, CXTPControlButton)

CWindowGlyphButton::CWindowGlyphButton() {
    // Added to the flags the base constructor has set, not put in their place.
    m_dwFlags |= xtpFlagRightAlign | xtpFlagSkipFocus | xtpFlagManualUpdate | xtpFlagNoMovable;
}

CSize CWindowGlyphButton::GetSize(CDC*) {
    // Never the start of a group: a request for one is dropped before the
    // bar lays its controls out (it asks for the size first).
    m_bBeginGroup = FALSE;
    return CSize(16, 15);
}

namespace {

// The window glyphs of the Marlett font ("0" minimise, "1" maximise, "2"
// restore, "r" close) drawn as lines, so they need no symbol font; false for
// any other character.
bool DrawWindowGlyph(CDC* pDC, char glyph, const CRect& rc, COLORREF colour) {
    const int cx = rc.left + rc.Width() / 2;
    const int cy = rc.top + rc.Height() / 2;
    // Draws a square outline whose top edge is 2 pixels thick, like a small window with its title.
    auto box = [&](int left, int top, int size) {
        pDC->FillSolidRect(left, top, size, 2, colour);             // the title edge
        pDC->FillSolidRect(left, top + size - 1, size, 1, colour);
        pDC->FillSolidRect(left, top, 1, size, colour);
        pDC->FillSolidRect(left + size - 1, top, 1, size, colour);
    };
    switch (glyph) {
    case '0': pDC->FillSolidRect(cx - 4, cy + 2, 8, 2, colour); return true;
    case '1': box(cx - 4, cy - 4, 9); return true;
    case '2':
        // Order matters: the rear window is drawn first, then an 8 by 8 patch in the bar's face
        // colour hides what the front one covers, then the 7 by 7 front window is drawn.
        box(cx - 2, cy - 5, 7);
        pDC->FillSolidRect(cx - 5, cy - 2, 8, 8, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
        box(cx - 5, cy - 2, 7);
        return true;
    case 'r': {
        CPen pen(PS_SOLID, 2, colour);
        CPen* old = pDC->SelectObject(&pen);
        pDC->MoveTo(cx - 4, cy - 4);
        pDC->LineTo(cx + 4, cy + 4);
        pDC->MoveTo(cx + 4, cy - 4);
        pDC->LineTo(cx - 4, cy + 4);
        // The pen must be out of the device context before it is destroyed at the end of this
        // block.
        pDC->SelectObject(old);
        return true;
    }
    default: return false;
    }
}

} // namespace

void CWindowGlyphButton::Draw(CDC* pDC) {
    // A button that is on no bar yet falls back to the kit's global paint manager.
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    // The face without a caption, then the glyph.
    const CString caption = m_strCaption;
    // The kit would write the caption onto the face, so it is taken away for this one call and
    // then restored for other readers.
    m_strCaption.Empty();
    pm->DrawControl(pDC, this, TRUE);
    m_strCaption = caption;
    CRect rc = GetRect();
    const COLORREF colour = GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
    // The font below is reached only for a parameter that is not one of the four characters drawn
    // as lines.
    if (m_strParameter.GetLength() == 1 && DrawWindowGlyph(pDC, m_strParameter[0], rc, colour)) return;
    LOGFONT lf{};
    // At least 1, because the next line divides by it.
    const int dpi = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
    // The two scalings nearly cancel out, so the glyph keeps its size in pixels: 96 dpi gives -8 *
    // 96 / 72 = -10, and 144 dpi gives -5 * 144 / 72 = -10.
    lf.lfHeight = -(8 * 96 / dpi) * dpi / 72;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Marlett");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(colour);
    pDC->DrawText(m_strParameter, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);
}

void CWindowGlyphButton::OnExecute() {
    CXTPCommandBars* bars = GetCommandBars();
    CWnd* frame = bars ? bars->GetSite() : nullptr;
    // The command goes straight to the bars' site, as if chosen from a menu. Without a site window
    // nothing happens.
    if (frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_nId), 0);
}

// ---------------------------------------------------------------- the bar

IMPLEMENT_DYNCREATE(CQVToolBar, CXTPToolBar)

BEGIN_MESSAGE_MAP(CQVToolBar, CXTPToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
END_MESSAGE_MAP()

CQVToolBar::CQVToolBar() = default;

CQVToolBar::~CQVToolBar() {
    // The bar owns the selector. RemoveGroups may have deleted it before, but it also clears the
    // pointer, and deleting null does nothing.
    delete m_pSelector;
    m_pSelector = nullptr;
}

const CUIntArray& CQVToolBar::GetCatalogIds() { return GetCommandCatalogIds(); }

int CQVToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The window must exist first, since its handle is what gets registered below.
    if (CXTPToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    // The group selector hears of changed groups from the quote service.
    if (g_pStockMgr) m_bRegistered = g_pStockMgr->AddNotifyWnd(m_hWnd);
    return 0;
}

void CQVToolBar::OnDestroy() {
    // Only a registration that succeeded is undone, and this happens before the base's handler,
    // while the handle is still valid.
    if (m_bRegistered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_bRegistered = FALSE;
    CXTPToolBar::OnDestroy();
}

LRESULT CQVToolBar::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    // Notifications other than 13 and 14 are ignored, as are those that come before the list group
    // exists. lParam is read as a pointer to the group type, so zero must be turned away first.
    if (!m_pSelector || (wParam != 13 && wParam != 14) || !lParam) return 0;
    const int type = *reinterpret_cast<const unsigned short*>(lParam);
    if (type == 1 || type == 3) m_pSelector->LoadGroupType(type, TRUE);
    return 0;
}

// Returns 1 when the request has been dealt with here and 0 to leave it to the kit. The
// catalogue's kind decides: 2 stands for a whole control group, 1 for a single button that may
// show its text.
int CQVToolBar::OnCreateControl(XTP_COMMANDBARS_CREATECONTROL* pCreate) {
    if (!pCreate) return 0;
    const UINT id = static_cast<UINT>(pCreate->nID);
    switch (GetCommandCatalogKind(id)) {
    case 2:
        switch (id) {
        // The category box is tested too, because CreateListGroup can fail after adding its
        // controls; the flag alone would then allow a second set.
        case kGroupListSelector: if (!m_bListGroup && !m_pCategoryBox) CreateListGroup(); break;
        case kGroupSymbol: if (!m_bSymbolGroup) CreateSymbolGroup(); break;
        case kGroupMode: if (!m_bModeGroup) CreateModeGroup(); break;
        case kGroupTips: if (!m_bTipGroup) CreateTipGroup(); break;
        default: break;
        }
        return 1;
    case 1:
        if (m_nTextStyle != 1) return 0;
        pCreate->buttonStyle = xtpButtonIconAndCaption;
        return 1;
    default: return 0;
    }
}

CXTPControl* CQVToolBar::AddGroupButton(UINT id) {
    auto* button = new CGroupButton;
    GetControls()->Add(button, static_cast<int>(id));
    // With text style 1 the button shows icon and caption. In the other styles an empty caption is
    // filled from the second line of the command's string.
    if (m_nTextStyle == 1) button->SetStyle(xtpButtonIconAndCaption);
    else if (button->GetCaption().IsEmpty()) button->SetCaption(SecondLine(id));
    return button;
}

void CQVToolBar::CreateListGroup() {
    auto* label = new CGroupLabel;
    GetControls()->Add(label, 5002);
    label->SetCaption(CStrUtil::LoadResourceString(kStrListLabel));
    label->SetBeginGroup(TRUE);
    m_pListLabel = label;
    m_pCategoryBox = dynamic_cast<CXTPControlComboBox*>(GetControls()->Add(xtpControlComboBox, 5003));
    m_pListBox = dynamic_cast<CXTPControlComboBox*>(GetControls()->Add(xtpControlComboBox, 5004));
    AddGroupButton(kListOpenButton);
    for (CXTPControlComboBox* box : {m_pCategoryBox, m_pListBox}) {
        box->SetDropDownListStyle(TRUE);
        box->SetDropDownItemCount(20);
        box->SetStyle(xtpButtonAutomatic);
    }
    m_pSelector = new CSymbolListGroupSelector;
    // After a failure the flag stays FALSE while the label and box pointers are set.
    // FinishControls and RemoveGroups therefore look at the pointers for this group.
    if (!m_pSelector->Attach(m_pCategoryBox, m_pListBox)) {
        // The controls stay; the group counts as not made.
        delete m_pSelector;
        m_pSelector = nullptr;
        return;
    }
    // Sized for the widest content (the tick-pane categories), then shown
    // for no pane.
    m_pSelector->FillCategoryBox(1);
    m_pSelector->FillListBox(m_pCategoryBox, TRUE);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(GetPaintManager()->GetRegularFont());
    // Neither box gets narrower than eight full-width characters.
    const int minimum = 8 * dc.GetTextExtent("國").cx;
    for (CXTPControlComboBox* box : {m_pCategoryBox, m_pListBox}) {
        box->SetWidth(0);
        FitComboWidth(box, &dc, TRUE, minimum);
    }
    // The font belongs to the paint manager, so it is taken out before the device context goes.
    dc.SelectObject(old);
    m_pSelector->FillCategoryBox(0);
    m_pSelector->FillListBox(m_pCategoryBox, TRUE);
    m_bListGroup = TRUE;
}

void CQVToolBar::CreateSymbolGroup() {
    CWnd* owner = GetSite();
    auto* box = new CGLNSymbolComboBox(owner);
    GetControls()->Add(box, static_cast<int>(kSymbolBox));
    box->SetDropDownListStyle(FALSE);
    box->SetDropDownItemCount(20);
    const CString caption = CStrUtil::LoadResourceString(kStrSymbolCaption);
    box->SetCaption(caption);
    // A tooltip that the control already has is kept.
    if (box->GetTooltip().IsEmpty()) box->SetTooltip(caption);
    box->SetStyle(xtpButtonCaption);
    box->SetBeginGroup(TRUE);
    CString sample;
    // A made-up long entry, a symbol followed by a name in full-width characters, sets the width
    // of the open list.
    sample.Format("%s %s", "XXXXXXXXXXX.XX", "國國國國國國國國國國");
    box->SetDropDownWidth(TextWidth(this, sample));
    // The closed box has room for its caption, five full-width characters and the width of a
    // scroll bar thumb.
    box->SetWidth(TextWidth(this, caption + "國國國國國") + ::GetSystemMetrics(SM_CXHTHUMB));
    m_pSymbolBox = box;
    // RemoveGroups goes through the same ids; a button added to this range must be added there
    // too.
    for (UINT id = 5014; id <= 5017; ++id) AddGroupButton(id);
    m_bSymbolGroup = TRUE;
}

void CQVToolBar::CreateModeGroup() {
    auto* box = dynamic_cast<CXTPControlComboBox*>(GetControls()->Add(xtpControlComboBox, static_cast<int>(kModeBox)));
    box->SetDropDownListStyle(TRUE);
    box->SetCaption(CStrUtil::LoadResourceString(kStrModeCaption));
    box->SetStyle(xtpButtonCaption);
    box->SetBeginGroup(TRUE);
    // All offered modes show without scrolling (the kit's list takes any
    // row count).
    box->SetDropDownItemCount(kModeCount);
    // The width starts at 0 and is fitted to the mode names by FillModeBox. The box must already
    // be on the bar by then, because FillModeBox takes the font from the box's parent.
    box->SetWidth(0);
    m_pModeBox = box;
    FillModeBox(this, box);
    m_bModeGroup = TRUE;
}

void CQVToolBar::CreateTipGroup() {
    auto* box = new CQVTipComboBox;
    GetControls()->Add(box, static_cast<int>(kTipBox));
    box->SetDropDownListStyle(TRUE);
    box->SetStyle(xtpButtonAutomatic);
    box->SetWidth(0);
    m_pTipBox = box;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(GetPaintManager()->GetRegularFont());
    FitComboWidth(box, &dc, TRUE, 6 * dc.GetTextExtent("國").cx);
    dc.SelectObject(old);
    // Set before the command is sent: SetTipList returns at once while the flag is FALSE, so the
    // frame's answer would be lost.
    m_bTipGroup = TRUE;
    // The frame fills the list.
    if (CWnd* frame = GetSite(); frame && frame->GetSafeHwnd()) frame->SendMessage(WM_COMMAND, kTipBox, 0);
}

void CQVToolBar::FinishControls() {
    // The list group's head also goes when only its boxes were made, as after a failed Attach.
    const std::pair<UINT, BOOL> heads[] = {{kGroupListSelector, m_bListGroup || m_pCategoryBox != nullptr},
                                           {kGroupSymbol, m_bSymbolGroup},
                                           {kGroupMode, m_bModeGroup},
                                           {kGroupTips, m_bTipGroup}};
    for (const auto& [id, made] : heads) {
        if (!made) continue;
        // Counted down, because removing a control moves the later ones one place forward.
        for (int i = GetControlCount() - 1; i >= 0; --i) {
            CXTPControl* c = GetControl(i);
            if (c && c->GetID() == static_cast<int>(id) && c->IsVisible()) GetControls()->Remove(c);
        }
    }
    DelayLayout();
}

void CQVToolBar::RemoveGroups() {
    auto removeId = [this](int id) {
        while (CXTPControl* c = GetControls()->FindControl(id)) GetControls()->Remove(c);
    };
    // Tests the pointers, not the flag, so that a list group without a selector is removed as
    // well.
    if (m_pListLabel || m_pCategoryBox) {
        for (int id : {5002, 5003, 5004, 5005}) removeId(id);
        delete m_pSelector;
        m_pSelector = nullptr;
    }
    if (m_bSymbolGroup) {
        removeId(static_cast<int>(kSymbolBox));
        for (int id = 5014; id <= 5017; ++id) removeId(id);
    }
    if (m_bModeGroup) removeId(static_cast<int>(kModeBox));
    if (m_bTipGroup) removeId(static_cast<int>(kTipBox));
    // The removed controls may no longer be used, so every pointer is cleared along with the
    // flags; OnCreateControl can then make the groups afresh.
    m_pListLabel = nullptr;
    m_pCategoryBox = m_pListBox = m_pModeBox = m_pTipBox = nullptr;
    m_pSymbolBox = nullptr;
    m_bListGroup = m_bSymbolGroup = m_bModeGroup = m_bTipGroup = FALSE;
}

// Gives the edit only when its window exists, so callers may use the handle of a non-null result
// directly.
CWnd* CQVToolBar::GetSymbolEdit() const {
    if (!m_bSymbolGroup || !m_pSymbolBox) return nullptr;
    CWnd* edit = m_pSymbolBox->GetEditCtrl();
    return edit && edit->GetSafeHwnd() ? edit : nullptr;
}

BOOL CQVToolBar::RefreshGroupSelector() {
    if (!m_pSelector) return FALSE;
    // The current choice, and the pane mode the boxes show: both are kept
    // (a bar that showed no list shows none again).
    const int mode = m_pSelector->GetMode();
    const bool chosenShown = m_pSelector->GetShownCategory() >= 0;
    CListID chosen;
    // Copied into a local before Clear, since the selector's own data is gone afterwards.
    if (chosenShown) m_pSelector->GetSelectedListID(chosen);
    m_pSelector->Clear();
    // The boxes' entries point into the arrays just freed: both are emptied
    // before anything can read them, and refilled below.
    for (CXTPControlComboBox* box : {m_pCategoryBox, m_pListBox})
        if (box) {
            box->ShowDropDown(FALSE);
            box->ResetContent();
        }
    m_pSelector->LoadGroupType(1, FALSE);
    m_pSelector->LoadGroupType(3, FALSE);
    m_pSelector->LoadUserLists(FALSE);
    m_pSelector->LoadSystemLists(FALSE);
    // Restores the mode and the choice read above; null stands for no list, so a bar without a
    // choice does not suddenly get one.
    m_pSelector->SelectListID(mode, chosenShown ? &chosen : nullptr);
    DelayRedraw();
    return TRUE;
}

// Carries a choice made on one bar over to the others. Rows are passed by index, so the bars'
// boxes must hold the same entries in the same order.
void CQVToolBar::FollowGroupChoice(CQVToolBar* source, int controlId, const std::vector<CQVToolBar*>& others) {
    CSymbolListGroupSelector* selector = source ? source->GetGroupSelector() : nullptr;
    if (!selector) return;
    const bool category = controlId == CSymbolListGroupSelector::kCategoryBoxId;
    CXTPControlComboBox* box = category ? source->GetCategoryBox() : source->GetListBox();
    if (!box) return;
    const int index = box->GetCurSel();
    // A new category changes what the list box offers, so the source's own list is refilled first.
    if (category) selector->FillListBox(source->GetCategoryBox(), FALSE);
    for (CQVToolBar* other : others) {
        // The source may itself be among the others; it is passed over, like null entries and bars
        // without a selector.
        CSymbolListGroupSelector* follower = other && other != source ? other->GetGroupSelector() : nullptr;
        if (!follower) continue;
        if (category) follower->SelectCategory(index);
        else follower->SelectList(index);
        other->DelayRedraw();
    }
}

BOOL CQVToolBar::IsFloatingBar(CXTPToolBar* pBar) {
    return pBar && pBar->GetSafeHwnd() && pBar->GetPosition() == xtpBarFloating;
}

void CQVToolBar::SetTipList(const CStringArray& texts) {
    if (!m_bTipGroup || !m_pTipBox) return;
    m_pTipBox->ResetContent();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        const int item = m_pTipBox->AddString(texts[i]);
        // Each row carries its index in the given texts, which holds even if the box orders its
        // rows differently.
        m_pTipBox->SetItemData(item, static_cast<DWORD_PTR>(i));
    }
}

CString CQVToolBar::GetTipText(int index) const {
    // -1 is what GetTipSel returns for no selection, so its result can be passed on directly.
    if (!m_bTipGroup || !m_pTipBox || index == -1) return CString();
    return m_pTipBox->GetListBoxText(index);
}

int CQVToolBar::GetTipSel() const { return m_bTipGroup && m_pTipBox ? m_pTipBox->GetCurSel() : -1; }

void CQVToolBar::SetTipSel(int index) {
    if (m_bTipGroup && m_pTipBox) m_pTipBox->SetCurSel(index);
}

void CQVToolBar::FillModeBox(CWnd* pWnd, CXTPControlComboBox* pBox) {
    if (!pBox) return;
    pBox->ResetContent();
    for (int mode = 1; mode <= kModeCount; ++mode) {
        // Hidden modes leave no gap in the rows, so a row number is not a mode number. If only
        // mode 2 is hidden, row 1 shows mode 3; the mode must be read from the item data.
        if (IsModeHidden(mode)) continue;
        const int item = pBox->AddString(CStrUtil::LoadResourceString(kFirstModeName + static_cast<UINT>(mode) - 1));
        pBox->SetItemData(item, static_cast<DWORD_PTR>(mode));
    }
    CXTPCommandBar* bar = pBox->GetParent();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // A box that is on no bar is measured in the global regular font.
    CFont* old = dc.SelectObject(bar ? bar->GetPaintManager()->GetRegularFont() : XTPPaintManager()->GetRegularFont());
    FitComboWidth(pBox, &dc, TRUE, -1);
    dc.SelectObject(old);
    (void)pWnd;
}

void CQVToolBar::RefillModeBox() {
    if (m_bModeGroup && m_pModeBox) FillModeBox(this, m_pModeBox);
}

int CQVToolBar::IndexOfFirstRangeControl(CXTPToolBar* pBar) {
    if (!pBar) return -1;
    for (int i = 0; i < pBar->GetControlCount(); ++i)
        if (CXTPControl* c = pBar->GetControl(i); c && c->GetID() == kRangeControl) return i;
    return -1;
}

void CQVToolBar::AddMenuPopups(const std::vector<CMenu*>& menus, const CStringArray& entries) {
    // Earlier pop-ups go first, so calling this again replaces the set instead of adding to it.
    RemoveMenuPopups();
    const int count = std::min<int>(static_cast<int>(entries.GetSize()), kMaxMenuPopups);
    // Pop-up i gets the id kFirstMenuPopup + i and position i, which puts the menus in order at
    // the front of the bar. Entries beyond kMaxMenuPopups are dropped.
    for (int i = 0; i < count; ++i) {
        auto* popup = dynamic_cast<CXTPControlPopup*>(
            GetControls()->Add(xtpControlPopup, static_cast<int>(kFirstMenuPopup) + i, nullptr, i));
        if (!popup) continue;
        popup->SetCaption(entries[i]);
        popup->SetTooltip(entries[i]);
        popup->SetStyle(xtpButtonCaption);
        // There may be fewer menus than entries, or null ones; such a pop-up keeps its caption and
        // gets no menu.
        if (i < static_cast<int>(menus.size()) && menus[static_cast<size_t>(i)]) popup->SetCommandBar(menus[static_cast<size_t>(i)]);
    }
    DelayLayout();
}

void CQVToolBar::AddMenuPopups(const std::vector<CMenu*>& menus, const CMenuConfig* config, int list) {
    CStringArray entries;
    const int count = config ? std::min(config->GetExtraMenuCount(list), static_cast<int>(kMaxMenuPopups)) : 0;
    for (int i = 0; i < count; ++i) {
        const CTopMenuData* entry = config->GetExtraMenu(list, i);
        CString text;
        // An entry that gives no text is shown by its name.
        if (entry && !entry->GetText(text)) text = entry->GetName();
        // A missing entry still adds an empty text, so that the later entries stay lined up with
        // their menus.
        entries.Add(text);
    }
    AddMenuPopups(menus, entries);
}

void CQVToolBar::RemoveMenuPopups() {
    // The ids are consecutive, so the first one without a control ends the search. The inner loop
    // clears repeated controls of one id before going on.
    for (int id = static_cast<int>(kFirstMenuPopup);; ++id) {
        CXTPControl* c = GetControls()->FindControl(id);
        if (!c) break;
        while (c) {
            GetControls()->Remove(c);
            c = GetControls()->FindControl(id);
        }
    }
}

BOOL CQVToolBar::ProcessSpecialKey(XTPSpecialKey key) {
    switch (key) {
    case xtpKeyNext:
    // Reported as handled without doing anything, so these two keys do not move between the bar's
    // controls.
    case xtpKeyPrev: return xtpSpecialKeyHandled;
    case xtpKeyEscape:
        // The symbol box's edit offers its Escape here before the box puts
        // its text back and gives the focus to the frame: that is the box's.
        if (GetBarID() != kQuickSymbolBar) {
            CWnd* edit = GetSymbolEdit();
            // Escape is left unused only while the focus is in the symbol edit and no composition
            // is under way; otherwise it ends here as handled. The quick symbol bar skips this
            // test and treats Escape like Return.
            const bool inBox = edit && ::GetFocus() == edit->GetSafeHwnd() &&
                               !(m_pSymbolBox && m_pSymbolBox->IsComposing());
            return inBox ? xtpSpecialKeyUnused : xtpSpecialKeyHandled;
        }
        [[fallthrough]];
    case xtpKeyReturn:
        // During a composition the key belongs to the input method, so it is passed through and
        // the bar does not act on it.
        if (m_pSymbolBox && m_pSymbolBox->IsComposing() && GetSymbolEdit() &&
            ::GetFocus() == GetSymbolEdit()->GetSafeHwnd())
            return xtpSpecialKeyPassThrough;
        return CXTPToolBar::ProcessSpecialKey(key);
    default: return CXTPToolBar::ProcessSpecialKey(key);
    }
}

INT_PTR CQVToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const INT_PTR hit = CXTPToolBar::OnToolHitTest(point, pTI);
    // -1 means that no tool was hit, so this control shows no tip.
    return hit == kNoTipControl ? -1 : hit;
}

// ---------------------------------------------------------------- full screen

IMPLEMENT_DYNCREATE(CFullScreenToolBar, CQVToolBar)

BEGIN_MESSAGE_MAP(CFullScreenToolBar, CQVToolBar)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CFullScreenToolBar::FinishControls() {
    CQVToolBar::FinishControls();
    // The second value becomes the button's parameter, the character that CWindowGlyphButton::Draw
    // turns into a picture.
    const std::pair<int, const char*> buttons[] = {
        {kMinimiseButton, "0"}, {kMinimiseButton + 1, "2"}, {kCloseButton, "r"}};
    for (const auto& [id, glyph] : buttons) {
        // Buttons already present are kept, so running this again adds no second set.
        if (GetControls()->FindControl(id)) continue;
        GetControls()->Add(new CWindowGlyphButton, id, glyph);
    }
}

// The empty handler does not call the base, so a right click on this bar has no effect.
void CFullScreenToolBar::OnRButtonUp(UINT, CPoint) {}

BOOL CFullScreenToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The window buttons' commands belong to the frame.
    const UINT id = LOWORD(wParam);
    // The window buttons are matched as a range, so ids from kMinimiseButton to kCloseButton must
    // stay free of other commands.
    if (id >= kMinimiseButton && id <= kCloseButton) {
        CXTPCommandBars* bars = GetCommandBars();
        CWnd* frame = bars ? bars->GetSite() : GetParentFrame();
        // The test against this bar matters: sending the command to itself would lead back here
        // without end.
        if (frame && frame->GetSafeHwnd() && frame != this) {
            frame->SendMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
        }
    }
    return CQVToolBar::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- easy bar

IMPLEMENT_DYNCREATE(CWendoToolBar, CQVToolBar)

void CWendoToolBar::FinishControls() {
    CQVToolBar::FinishControls();
    IFrameMgrServices* mgr = GetFrameMgrServices();
    // Without the frame services the mode counts as not simple and the four controls stay visible.
    const BOOL simple = mgr && mgr->IsSimpleMode() == 1;
    for (int id : {6001, 6002, 6003, 6260})
        if (CXTPControl* c = GetControls()->FindControl(id)) c->SetVisible(!simple);
}

// ---------------------------------------------------------------- fill report

IMPLEMENT_DYNCREATE(CMatchReportToolBar, CQVToolBar)

BEGIN_MESSAGE_MAP(CMatchReportToolBar, CQVToolBar)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CMatchReportToolBar::FinishControls() {
    CQVToolBar::FinishControls();
    // Of the symbol group, the box and button 5014 remain; both are aligned to the right below.
    for (int id : {5015, 5016, 5017})
        if (CXTPControl* c = GetControls()->FindControl(id); c && c->IsVisible()) GetControls()->Remove(c);
    for (int id : {static_cast<int>(kSymbolBox), 5014})
        if (CXTPControl* c = GetControls()->FindControl(id))
            c->SetFlags(c->GetFlags() | xtpFlagRightAlign | xtpFlagManualUpdate | xtpFlagNoMovable);
    // The report buttons and the report menu, once.
    for (UINT id : kReportButtons) RemoveAll(GetControls(), static_cast<int>(id));
    // Taken out before being added again, so that a repeated call does not double them.
    RemoveAll(GetControls(), static_cast<int>(kReportMenuPopup));
    LoadReportIcons();
    // Each later step inserts at the front, so the final order is: trade view pop-up, trade view
    // buttons, report pop-up, report buttons, then the remaining controls. Changing the order of
    // these steps changes the bar.
    for (size_t i = 0; i < std::size(kReportButtons); ++i) {
        CXTPControl* button =
            GetControls()->Add(xtpControlButton, static_cast<int>(kReportButtons[i]), nullptr, static_cast<int>(i));
        button->SetStyle(xtpButtonIcon);
        button->SetBeginGroup(TRUE);
    }
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(
            GetControls()->Add(xtpControlPopup, static_cast<int>(kReportMenuPopup), nullptr, 0))) {
        popup->SetStyle(xtpButtonCaption);
        popup->SetCaption("");
        CMenu menu;
        if (menu.LoadMenu(kReportMenu))
            if (CMenu* sub = menu.GetSubMenu(0)) popup->SetCommandBar(sub);
    }
    CUIntArray kinds;
    TradeViewKinds(kinds);
    RebuildTradeViewButtons(kinds);
    DelayLayout();
}

void CMatchReportToolBar::TradeViewKinds(CUIntArray& kinds) const {
    // Emptied first, so that without a menu configuration the caller gets an empty list, not its
    // old content.
    kinds.RemoveAll();
    CMenuConfig* config = GetMenuConfig();
    if (!config) return;
    auto* frame = dynamic_cast<IFramePages*>(GetSite());
    std::vector<UINT> list;
    config->CollectMenuPageNumbers(frame ? frame->GetReportMapId() : kDefaultReportMap, list);
    for (UINT kind : list) kinds.Add(kind);
}

void CMatchReportToolBar::LoadReportIcons() {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPImageManager* images = bars ? bars->GetImageManager() : nullptr;
    // Without an image manager no icons are loaded; the buttons are still made.
    if (!images) return;
    for (UINT id : kReportButtons)
        if (!images->GetImage(id, kIconSize))
            if (HICON icon = win32::LoadIconState(id, kIconSize, kIconSize, win32::IconState::Normal))
                images->SetIcon(icon, id, CSize(kIconSize, kIconSize));
}

void CMatchReportToolBar::RebuildTradeViewButtons(const CUIntArray& kinds) {
    for (int id = static_cast<int>(kTradeViewFirst); id <= static_cast<int>(kTradeViewLast); ++id)
        while (CXTPControl* c = GetControls()->FindControl(id)) GetControls()->Remove(c);
    while (CXTPControl* c = GetControls()->FindControl(static_cast<int>(kTradeViewPopup))) GetControls()->Remove(c);
    // Counts the buttons actually added, so that skipped kinds leave no hole in the positions.
    int at = 0;
    std::vector<UINT> shown;
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
        // A kind that names no trade view stops the rebuilding where it is:
        // the buttons so far stay, no pop-up follows.
        if (kinds[i] < 8 || kinds[i] > 14) {
            DelayLayout();
            return;
        }
        // Kind 10 gives 6275 + 10 - 8 = 6277.
        const UINT command = kTradeViewFirst + kinds[i] - 8;
        const CString text = CStrUtil::LoadResourceString(command);
        // A kind without a text is skipped and the loop goes on, unlike the out-of-range kinds
        // above. Kind 14 maps to kTradeViewLast and therefore gets no button either.
        if (text.IsEmpty() || command == kTradeViewLast) continue;
        CXTPControl* button = GetControls()->Add(xtpControlButton, static_cast<int>(command), nullptr, at++);
        button->SetStyle(xtpButtonCaption);
        button->SetTooltip(button->GetDescription());
        shown.push_back(command);
    }
    auto* popup = dynamic_cast<CXTPControlPopup*>(
        GetControls()->Add(xtpControlPopup, static_cast<int>(kTradeViewPopup), nullptr, 0));
    if (!popup) return;
    popup->SetStyle(xtpButtonCaption);
    popup->SetTooltip("");
    // With no button shown the pop-up stays on the bar but has no menu.
    if (shown.empty()) return;
    CMenu menu;
    menu.CreatePopupMenu();
    // The menu repeats the buttons' commands in the same order, with the caption line of each
    // command's string as its text.
    for (UINT command : shown) menu.AppendMenu(MF_STRING, command, SecondLine(command));
    popup->SetCommandBar(&menu);
}

// Right clicks are swallowed here as on the full-screen bar.
void CMatchReportToolBar::OnRButtonUp(UINT, CPoint) {}

// ---------------------------------------------------------------- web views

IMPLEMENT_DYNCREATE(CHtmlToolBar, CQVToolBar)

BEGIN_MESSAGE_MAP(CHtmlToolBar, CQVToolBar)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CHtmlToolBar::OnRButtonUp(UINT, CPoint) {}
