// The tick mode's tool strip (see tickmodetooldlg.h).
#include "panes/tick/pane/tickmodetooldlg.h"
#include "pages/view/frametools.h"

#include "common/paint/symbolbartheme.h"

#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symboleditbar.h"
#include "dizi/qvtwostatebtn.h"
#include "kit/xtpcommandbarsdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/dlg.h"

#include <algorithm>
#include <exception>
#include <vector>

// Works on its own copy of the mode's record: SetModeData copies the settings in, and
// OnSymbolEntered and OnButton change the copy and then call NotifySettingsChanged. The first
// button is the exception, since it sends a command to the main frame and leaves the record alone.
// CreateSymbolBar may end without a bar, so code that uses m_symbolBar tests it first. OnSize
// places the bar where the dialog has a placeholder and moves the buttons clear of it.
IMPLEMENT_DYNCREATE(CTickModeToolDlg, CBaseModeToolDlg)

BEGIN_MESSAGE_MAP(CTickModeToolDlg, CBaseModeToolDlg)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_XTP_EXECUTE(kSymbolEditControlId, OnSymbolEntered)
    ON_COMMAND_RANGE(741, 745, OnButton)
END_MESSAGE_MAP()

namespace {

constexpr int kSymbolBoxWidth = 110;
// Serves twice in OnSize: as the length asked of the bar's layout, and as the space kept free when
// there is no bar.
constexpr int kBarLength = 150;
constexpr DWORD kHorizontalDockLayout = 0x4A;   // LM_HORZ | LM_HORZDOCK | LM_COMMIT
constexpr int kSymbolLookupKind = 1;             // the symbol table's full symbol id

// The items of each button: (item id, string id).
struct MenuItem {
    // Ids run from 1 to 13 without repeats across the five menus, and OnButton converts them to
    // stored values by arithmetic, so renumbering means changing both. Zero stays unused because
    // it means that nothing was chosen.
    UINT id;
    UINT text;
};
// The index must be 0 to 4; it is not checked here. The table is built on the first call and lives
// on, so the returned reference stays valid.
const std::vector<MenuItem>& ItemsOf(int index) {
    static const std::vector<MenuItem> items[5] = {
        {{1, 62750}, {2, 62751}},
        {{3, 62752}, {4, 62753}},
        {{5, 62754}, {6, 62755}, {7, 62756}, {8, 62757}, {9, 62758}},
        {{10, 62759}, {11, 62760}},
        {{12, 62759}, {13, 62760}},
    };
    return items[index];
}

} // namespace

CTickModeToolDlg::CTickModeToolDlg(CWnd* parent) : CBaseModeToolDlg(kTemplate, parent) {}

CTickModeToolDlg::~CTickModeToolDlg() {
    // The window is destroyed while the bar object still exists; the member itself is freed only
    // after this body.
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->DestroyWindow();
}

BOOL CTickModeToolDlg::CreateDlg(CWnd* parent) { return CreateFrom(kTemplate, parent); }

CDropMenuButton* CTickModeToolDlg::GetButton(int id) const {
    const int i = id - kFirstButton;
    // An id outside the strip's range gives null, and so does a button that the data exchange has
    // not made yet.
    return i >= 0 && i < kButtonCount ? m_buttons[static_cast<size_t>(i)].get() : nullptr;
}

void CTickModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CBaseModeToolDlg::DoDataExchange(pDX);
    for (int i = 0; i < kButtonCount; ++i) {
        auto& button = m_buttons[static_cast<size_t>(i)];
        // Made on the first exchange and kept, so a later exchange finds the same objects and
        // their menus.
        if (!button) button = std::make_unique<CDropMenuButton>();
        DDX_Control(pDX, kFirstButton + i, *button);
    }
}

void CTickModeToolDlg::InitControls() {
    for (int i = 0; i < kButtonCount; ++i) {
        CDropMenuButton* button = m_buttons[static_cast<size_t>(i)].get();
        if (!button) continue;
        // Emptied first, so that running this again does not list the items twice.
        button->ResetMenu();
        for (const MenuItem& item : ItemsOf(i)) {
            CString text;
            text.LoadString(item.text);
            button->GetMenu().AppendMenu(MF_STRING, item.id, text);
        }
    }
    CBaseModeToolDlg::InitControls();
    if (m_pCorner && m_pCorner->GetSafeHwnd()) m_pCorner->EnableWindow(TRUE);
    CreateSymbolBar();
}

void CTickModeToolDlg::CreateSymbolBar() {
    // The bar is kept once its window is made; the steps after it set it up.
    // A step that fails by an exception (out of memory, a window the system
    // refuses) leaves the strip with the bar as far as it got.
    try {
        // Held locally until its window exists; if CreateToolBar fails, the return frees it and
        // m_symbolBar stays as it was.
        auto bar = std::make_unique<CQVSymbolEditToolBar>();
        if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this, kSymbolBarId)) return;
        m_symbolBar = std::move(bar);
        m_symbolBar->SetPaintManager(new CSymbolBarTheme);
        m_symbolBar->CreateSymbolCombo(kSymbolBoxWidth);
        m_symbolBar->SetBackColor(m_backColor);
        m_symbolBar->SetTextColor(m_textColor);
        m_symbolBar->SetBarFont(GetFont());
        CSymbolBarTheme::SetCommandBarPaintToDC(m_symbolBar.get(), FALSE);
    } catch (const std::exception&) {
    }
}

void CTickModeToolDlg::SetModeData(CObject* data) {
    auto* tick = dynamic_cast<CTickModeData*>(data);
    // A null pointer or an object of another type is ignored, and the strip keeps its present
    // settings.
    if (!tick) return;
    m_record.CopyFrom(*tick);
    RefreshSymbol();
}

void CTickModeToolDlg::RefreshSymbol() {
    CString symbol;
    // The symbol comes from the record, then from the record's list, and last from a fixed one, so
    // m_symbol is not left empty.
    if (!m_record.GetSymbol(symbol) || symbol.IsEmpty()) {
        CListID* list = m_record.GetListID(TRUE);
        if (g_pStockMgr) g_pStockMgr->GetValidSymbolID(symbol, list);
        if (symbol.IsEmpty()) symbol = "TSE.TW";
    }
    m_symbol = symbol;
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        m_symbolBar->SetSymbolText(m_symbol);
        // The text is read back because the box may not have taken it; in that case m_symbolShown
        // is not set here and OnSize can try again.
        if (m_symbolBar->GetSymbolText().CompareNoCase(m_symbol) == 0) m_symbolShown = TRUE;
    }
    m_record.SetSymbol(m_symbol, FALSE, FALSE);
}

void CTickModeToolDlg::OnSymbolEntered(NMHDR*, LRESULT* pResult) {
    // A result of 1 tells the command bar library that the command was handled.
    if (pResult) *pResult = 1;
    if (!m_symbolBar) return;
    CString text = m_symbolBar->GetSymbolText();
    text.Trim();
    // The symbol id the text stands for (a bare code completed with its
    // default exchange); empty when the symbol table knows none.
    CString answer;
    if (!text.IsEmpty() && g_pStockMgr) g_pStockMgr->LookUpSymbolText(kSymbolLookupKind, text, "", answer);
    // Unknown text and the symbol already in use both end here, so no change is announced for
    // them.
    if (answer.IsEmpty() || answer.CompareNoCase(m_symbol) == 0) return;
    m_symbol = answer;
    m_record.SetSymbol(m_symbol, FALSE, FALSE);
    NotifySettingsChanged();
}

UINT CTickModeToolDlg::ChooseFrom(CDropMenuButton& button, UINT checked) {
    CMenu& menu = button.GetMenu();
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        // Going through every item clears the mark of the previous choice. A checked value of 0
        // matches no item and leaves the menu unmarked.
        const UINT id = menu.GetMenuItemID(i);
        menu.CheckMenuItem(id, MF_BYCOMMAND | (id == checked ? MF_CHECKED : MF_UNCHECKED));
    }
    return button.ShowMenu(this);
}

void CTickModeToolDlg::OnButton(UINT id) {
    CDropMenuButton* button = GetButton(static_cast<int>(id));
    if (!button) return;
    if (id == 741) {
        CWnd* main = GetMainFrameOfWnd(this);
        auto* frameTools = dynamic_cast<IFrameTools*>(main);
        CToolMgr* tools = frameTools ? frameTools->GetToolMgr() : nullptr;
        if (!tools) return;
        // This menu's mark comes from the frame's current tool, read anew at each click, not from
        // the record.
        const bool on = tools->GetCurrentToolID() == kInspectorTool;
        const UINT chosen = ChooseFrom(*button, on ? 1 : 2);
        // The command goes out only if the choice differs from the present state; picking the
        // marked item does nothing.
        if ((chosen == 1 && !on) || (chosen == 2 && on)) main->SendMessage(WM_COMMAND, kCmdInspector, 0);
        return;
    }
    UINT checked = 0;
    switch (id) {
    case 742: checked = m_record.GetYLabel() == 1 ? 3 : 4; break;
    // Scales 1 to 5 are items 5 to 9: scale 3 marks item 4 + 3 = 7, and choosing item 7 stores 7 -
    // 4 = 3. A scale outside that range marks nothing.
    case 743: checked = m_record.GetYScale() >= 1 && m_record.GetYScale() <= 5 ? 4 + m_record.GetYScale() : 0; break;
    case 744: checked = m_record.GetShowTitle() ? 10 : 11; break;
    case 745: checked = m_record.GetShowBenchmark() ? 12 : 13; break;
    default: return;
    }
    const UINT chosen = ChooseFrom(*button, checked);
    // Zero means the menu was closed without a choice, and picking the marked item changes
    // nothing.
    if (chosen == 0 || chosen == checked) return;
    bool stored = false;
    switch (id) {
    case 742:
        // The reverse of the marking above: item 3 stores label 1 and item 4 stores label 2.
        if (chosen == 3 || chosen == 4) m_record.SetYLabel(static_cast<int>(chosen) - 2), stored = true;
        break;
    case 743:
        if (chosen >= 5 && chosen <= 9) m_record.SetYScale(static_cast<int>(chosen) - 4), stored = true;
        break;
    case 744:
        if (chosen == 10 || chosen == 11) m_record.SetShowTitle(chosen == 10 ? 1 : 0), stored = true;
        break;
    case 745:
        if (chosen == 12 || chosen == 13) m_record.SetShowBenchmark(chosen == 12 ? 1 : 0), stored = true;
        break;
    default: break;
    }
    if (stored) NotifySettingsChanged();
}

void CTickModeToolDlg::OnSize(UINT type, int cx, int cy) {
    CBaseModeToolDlg::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    CWnd* placeholder = GetDlgItem(kPlaceholder);
    if (!placeholder) return;
    CRect place;
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    // Only the placeholder's left edge and width are used; the height is that of the strip.
    place.top = 0;
    place.bottom = cy;
    if (place.IsRectEmpty()) return;
    // Hidden but not destroyed, because each later resize reads its position again.
    placeholder->ShowWindow(SW_HIDE);
    const int left = place.left;
    int right = left + kBarLength;
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        const CSize size = m_symbolBar->CalcDockingLayout(kBarLength, kHorizontalDockLayout, 0);
        m_symbolBar->MoveWindow(left, 0, size.cx + 2, size.cy, TRUE);
        m_symbolBar->InvalidateRect(nullptr, FALSE);
        // The two extra pixels match the width given to MoveWindow: with left 10 and a bar 140
        // wide, right is 152.
        right = left + size.cx + 2;
        // The flag limits this to one late fill, so a resize does not overwrite what the user is
        // typing.
        if (!m_symbolShown && m_symbolBar->GetSymbolText().CompareNoCase(m_symbol) != 0) {
            m_symbolBar->SetSymbolText(m_symbol);
            m_symbolShown = TRUE;
        }
    }
    // With right at 152, a button at 140 gets a shift of 14 and lands at 154; the next, at 200,
    // keeps that shift and goes to 214. On the next resize the first button is already past 152,
    // so the row does not drift.
    int shift = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        CDropMenuButton* button = m_buttons[static_cast<size_t>(i)].get();
        if (!button || !button->GetSafeHwnd()) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        // A button at or left of the bar's right edge sets the shift, which
        // the buttons after it keep (the fifth takes the fourth's).
        if (i < kButtonCount - 1 && r.left <= right) shift = right - r.left + 2;
        button->MoveWindow(r.left + shift, 0, r.Width(), cy, TRUE);
    }
}

HBRUSH CTickModeToolDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor) {
    // The symbol box's own windows keep their colours.
    if (m_symbolBar && pWnd && m_symbolBar->IsOwnWindow(pWnd)) return nullptr;
    return CBaseModeToolDlg::OnCtlColor(pDC, pWnd, ctlColor);
}

void CTickModeToolDlg::PrintToDC(CDC* dc, int) { PrintStrip(dc); }
