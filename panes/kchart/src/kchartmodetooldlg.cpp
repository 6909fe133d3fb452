// The K-line chart mode's tool strip (see kchartmodetooldlg.h).
#include "panes/kchart/kchartmodetooldlg.h"
#include "pages/view/frametools.h"

#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symboleditbar.h"
#include "common/symbol/symbolinput.h"
#include "dizi/qvtwostatebtn.h"
#include "kit/xtpcommandbarsdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/dlg.h"

#include <algorithm>
#include <array>

// Runs a chart mode's strip of label, symbol box, frequency button and tool button. SetModeData
// copies the chart's settings into m_record, and the symbol and frequency handlers change that
// copy before calling NotifySettingsChanged. The tool button stores nothing here: it reads the
// current tool from the main frame's tool manager and sends the choice back as a WM_COMMAND.
// DoDataExchange must have made the buttons before InitControls can fill their menus. The symbol
// bar may be missing, so its users test for it first.
IMPLEMENT_DYNCREATE(CKChartModeToolDlg, CBaseModeToolDlg)

BEGIN_MESSAGE_MAP(CKChartModeToolDlg, CBaseModeToolDlg)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_XTP_EXECUTE(kSymbolEditControlId, OnSymbolEntered)
    ON_BN_CLICKED(741, OnFreqButton)
    ON_BN_CLICKED(742, OnToolButton)
END_MESSAGE_MAP()

namespace {

constexpr int kSymbolBoxWidth = 110;
// OnSize also counts this width in its literal 160, which is the gap of 10 plus 150, so the two
// must change together.
constexpr int kBarWidth = 150;
constexpr DWORD kHorizontalDockLayout = 0x4A;   // LM_HORZ | LM_HORZDOCK | LM_COMMIT
constexpr UINT kCmdToolBarSwitch = 6208;
constexpr int kSymbolLookupKind = 1;   // the symbol table's full symbol id
// A command is this base plus the position in kFreqOrder, so inserting a frequency in mid-list
// shifts the commands of those after it, and the menu's ids must follow.
constexpr UINT kFirstFreqCommand = 8582;
constexpr UINT kFirstToolCommand = 7150;
constexpr UINT kLastToolCommand = 7170;

// The chart frequencies in their display order, on consecutive commands from 8582.
constexpr std::array<int, 22> kFreqOrder = {1, 2, 18, 3, 4, 5, 17, 6, 19, 7, 20, 21, 22, 8, 9, 10, 11, 12, 13, 14, 15, 16};

} // namespace

// Frequency 18 stands at index 2 and gives 8584. An unlisted frequency gives 0, which checks no
// menu item.
UINT CKChartModeToolDlg::FreqCommand(int freq) {
    for (size_t i = 0; i < kFreqOrder.size(); ++i)
        if (kFreqOrder[i] == freq) return kFirstFreqCommand + static_cast<UINT>(i);
    return 0;
}

// Inverts FreqCommand by trying each frequency, so the order is kept in one table only: 8584 gives
// 18. A command outside the table falls back to frequency 8.
int CKChartModeToolDlg::FreqOfCommand(UINT command) {
    for (int freq = 1; freq <= 22; ++freq)
        if (FreqCommand(freq) == command) return freq;
    return 8;
}

// Tools 0 to 20 map straight onto 7150 to 7170, so tool 5 gives 7155. Tool 21 shares the command
// of tool 0, and other ids give 0, which marks nothing.
UINT CKChartModeToolDlg::ToolCommand(int tool) {
    if (tool >= 0 && tool <= 20) return kFirstToolCommand + static_cast<UINT>(tool);
    if (tool == 21) return kFirstToolCommand;
    return 0;
}

CKChartModeToolDlg::CKChartModeToolDlg(CWnd* parent) : CBaseModeToolDlg(kTemplate, parent) {}

CKChartModeToolDlg::~CKChartModeToolDlg() {
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->DestroyWindow();
}

BOOL CKChartModeToolDlg::CreateDlg(CWnd* parent) { return CreateFrom(kTemplate, parent); }

void CKChartModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    CBaseModeToolDlg::DoDataExchange(pDX);
    // DDX_Control dereferences both buttons, so they must exist by then. The null tests keep a
    // later exchange from replacing objects already attached to their windows.
    if (!m_freqButton) m_freqButton = std::make_unique<CDropMenuButton>();
    if (!m_toolButton) m_toolButton = std::make_unique<CDropMenuButton>();
    DDX_Control(pDX, kLabel, m_label);
    DDX_Control(pDX, kFreqButton, *m_freqButton);
    DDX_Control(pDX, kToolButton, *m_toolButton);
}

// Copies the items of the resource's first popup, because the loaded menu is destroyed on return.
// An id of 0 is a separator; -1 marks a nested popup, which is left out.
void CKChartModeToolDlg::LoadButtonMenu(CDropMenuButton& button, UINT menuId) {
    button.ResetMenu();
    CMenu resource;
    if (!resource.LoadMenu(menuId)) return;
    CMenu* popup = resource.GetSubMenu(0);
    if (!popup) return;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        CString text;
        popup->GetMenuString(i, text, MF_BYPOSITION);
        if (id == 0) button.GetMenu().AppendMenu(MF_SEPARATOR);
        else if (id != static_cast<UINT>(-1)) button.GetMenu().AppendMenu(MF_STRING, id, text);
    }
}

void CKChartModeToolDlg::InitControls() {
    if (m_freqButton) LoadButtonMenu(*m_freqButton, kFreqMenu);
    if (m_toolButton) {
        LoadButtonMenu(*m_toolButton, kToolMenu);
        m_toolButton->GetMenu().DeleteMenu(kCmdToolBarSwitch, MF_BYCOMMAND);
    }
    CreateSymbolBar();
    CBaseModeToolDlg::InitControls();
}

void CKChartModeToolDlg::CreateSymbolBar() {
    // No theme, colours or font of the strip: the bar keeps its own.
    auto bar = std::make_unique<CQVSymbolEditToolBar>();
    // On failure the local pointer frees the bar and m_symbolBar stays null.
    if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this, kSymbolBarId)) return;
    m_symbolBar = std::move(bar);
    m_symbolBar->SetPosition(xtpBarTop);
    m_symbolBar->SetVisible(TRUE);
    m_symbolBar->CreateSymbolCombo(kSymbolBoxWidth);
}

void CKChartModeToolDlg::SetModeData(CObject* data) {
    auto* chart = dynamic_cast<CKChartModeData*>(data);
    if (!chart) return;
    m_record.CopyFrom(*chart);
    RefreshSymbol();
}

// Takes the symbol from the record, then from the stock manager, then the fixed default, so
// m_symbol is never left empty. The result is written back to the record even when it came from a
// fallback.
void CKChartModeToolDlg::RefreshSymbol() {
    CString symbol;
    if (!m_record.GetSymbol(symbol) || symbol.IsEmpty()) {
        if (g_pStockMgr) g_pStockMgr->GetValidSymbolID(symbol, m_record.GetListID(TRUE));
        if (symbol.IsEmpty()) symbol = "TSE.TW";
    }
    m_symbol = symbol;
    CString name;
    // Only a symbol the symbol lists know is shown in the bar.
    if (m_symbolBar && m_symbolBar->GetSafeHwnd() && GetSymbolInfoName(m_symbol, name)) {
        m_symbolBar->SetSymbolText(m_symbol);
        // The text is read back to see whether the bar took it; if not, the flag stays unset and
        // OnSize tries again.
        if (m_symbolBar->GetSymbolText().CompareNoCase(m_symbol) == 0) m_symbolShown = TRUE;
    }
    m_record.SetSymbol(m_symbol, FALSE, FALSE);
}

void CKChartModeToolDlg::OnSymbolEntered(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 1;
    if (!m_symbolBar) return;
    CString text = m_symbolBar->GetSymbolText();
    text.Trim();
    // The symbol id the text stands for, as in the tick strip.
    CString answer;
    if (!text.IsEmpty() && g_pStockMgr) g_pStockMgr->LookUpSymbolText(kSymbolLookupKind, text, "", answer);
    // Text that resolves to nothing, or to the current symbol in another letter case, changes
    // nothing and sends no notice.
    if (answer.IsEmpty() || answer.CompareNoCase(m_symbol) == 0) return;
    m_symbol = answer;
    m_record.SetSymbol(m_symbol, FALSE, FALSE);
    NotifySettingsChanged();
}

void CKChartModeToolDlg::OnFreqButton() {
    if (!m_freqButton) return;
    CMenu& menu = m_freqButton->GetMenu();
    // The check marks are set anew at each click, since SetModeData may have replaced the
    // frequency in the meantime.
    const UINT current = FreqCommand(m_record.GetFreqType());
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        if (id != 0 && id != static_cast<UINT>(-1))
            menu.CheckMenuItem(id, MF_BYCOMMAND | (id == current ? MF_CHECKED : MF_UNCHECKED));
    }
    const UINT chosen = m_freqButton->ShowMenu(this);
    if (chosen == 0) return;
    // The chosen frequency is stored and told, also when it is the current one.
    m_record.SetFreq(FreqOfCommand(chosen));
    NotifySettingsChanged();
}

void CKChartModeToolDlg::OnToolButton() {
    if (!m_toolButton) return;
    CWnd* main = GetMainFrameOfWnd(this);
    auto* frameTools = dynamic_cast<IFrameTools*>(main);
    // From here a non-null tool manager implies a non-null main, which the SendMessage at the end
    // relies on.
    if (!frameTools) main = nullptr;
    CToolMgr* tools = frameTools ? frameTools->GetToolMgr() : nullptr;
    if (!tools) return;
    CMenu& menu = m_toolButton->GetMenu();
    const UINT current = ToolCommand(tools->GetCurrentToolID());
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        if (id != 0 && id != static_cast<UINT>(-1))
            menu.CheckMenuItem(id, MF_BYCOMMAND | (id == current ? MF_CHECKED : MF_UNCHECKED));
    }
    const UINT chosen = m_toolButton->ShowMenu(this);
    // The range test also drops 0, the result when no command was chosen.
    if (chosen >= kFirstToolCommand && chosen <= kLastToolCommand) main->SendMessage(WM_COMMAND, chosen, 0);
}

void CKChartModeToolDlg::OnLayout(int, int cy) {
    // The label's font follows the strip's height: a cy of 24 gives 20. An unchanged height
    // returns below without building a new font.
    const int h = std::max(0, cy - 4);
    if (!m_label.GetSafeHwnd()) return;
    CFont* current = m_label.GetFont();
    LOGFONT lf{};
    if (!current || !current->GetLogFont(&lf) || lf.lfHeight == h) return;
    lf.lfHeight = h;
    if (m_labelFont.GetSafeHandle()) {
        // The label must let go of the font before it is deleted, and m_labelFont must be empty
        // before CreateFontIndirect can fill it again.
        m_label.SetFont(nullptr, FALSE);
        m_labelFont.DeleteObject();
    }
    if (m_labelFont.CreateFontIndirect(&lf)) m_label.SetFont(&m_labelFont, TRUE);
}

// Places the controls from left to right, each position derived from the label's right edge.
void CKChartModeToolDlg::OnSize(UINT type, int cx, int cy) {
    CBaseModeToolDlg::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    CRect label;
    if (m_label.GetSafeHwnd()) {
        m_label.GetWindowRect(&label);
        ScreenToClient(&label);
        label.top = 0;
        label.bottom = cy;
        m_label.MoveWindow(&label, TRUE);
    }
    CWnd* placeholder = GetDlgItem(kPlaceholder);
    if (!placeholder) return;
    placeholder->ShowWindow(SW_HIDE);
    const int x = label.right + 10;
    // The bar's right end. With label.right at 60 the bar covers 70 to 220.
    const int right = label.right + 160;
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        const CSize size = m_symbolBar->CalcDockingLayout(kBarWidth, kHorizontalDockLayout, 0);
        m_symbolBar->MoveWindow(x, 0, kBarWidth, size.cy, TRUE);
        m_symbolBar->InvalidateRect(nullptr, FALSE);
        // One further attempt to show the symbol if RefreshSymbol could not; the flag then stops
        // later resizes from overwriting what the user types.
        if (!m_symbolShown && m_symbolBar->GetSymbolText().CompareNoCase(m_symbol) != 0) {
            m_symbolBar->SetSymbolText(m_symbol);
            m_symbolShown = TRUE;
        }
    }
    if (!m_freqButton || !m_freqButton->GetSafeHwnd()) return;
    CRect freq;
    m_freqButton->GetWindowRect(&freq);
    ScreenToClient(&freq);
    // Both buttons move by the same shift, which keeps their spacing. With right at 220 and
    // freq.left at 200 the shift is 22, putting the button at 222; the next resize finds it clear
    // of the bar and shifts by 0, so the buttons don't creep.
    const int shift = freq.left <= right ? right - freq.left + 2 : 0;
    for (CDropMenuButton* button : {m_freqButton.get(), m_toolButton.get()}) {
        if (!button || !button->GetSafeHwnd()) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        button->MoveWindow(r.left + shift, 0, r.Width(), cy, TRUE);
    }
}

HBRUSH CKChartModeToolDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor) {
    // Windows of the symbol bar bypass the base class, so the strip's brush and colours don't
    // reach them.
    if (m_symbolBar && pWnd && m_symbolBar->IsOwnWindow(pWnd)) return nullptr;
    return CBaseModeToolDlg::OnCtlColor(pDC, pWnd, ctlColor);
}

void CKChartModeToolDlg::PrintToDC(CDC* dc, int) { PrintStrip(dc); }
