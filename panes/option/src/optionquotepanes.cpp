// The call and put quote panes of the option pane's detail strip; see
// optionquotepanes.h.
#include "panes/option/optionquotepanes.h"

#include "common/base/appwnd.h"
#include "common/frame/framesymbolentry.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneservices.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CCallQuotePaneWnd, CTickPaneWnd)
IMPLEMENT_DYNCREATE(CPutQuotePaneWnd, CCallQuotePaneWnd)
IMPLEMENT_DYNCREATE(CCallReportTickQuoteWnd, CTickQuoteWnd)
IMPLEMENT_DYNCREATE(CPutReportTickQuoteWnd, CCallReportTickQuoteWnd)

BEGIN_MESSAGE_MAP(CCallQuotePaneWnd, CTickPaneWnd)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_COMMAND_RANGE(3501, 4000, OnMainFrameCommand)
    ON_COMMAND_RANGE(6621, 6622, OnMainFrameCommand)
    ON_COMMAND(6118, OnAddToSymbolList)
    ON_COMMAND(6123, OnAddToSymbolList)
    ON_MESSAGE(0x60b, OnApplyColorScheme)
    ON_MESSAGE(kMsgPaneSymbol, OnSetContract)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCallReportTickQuoteWnd, CTickQuoteWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// The pool name the quote panes of the program share.
constexpr char kPoolName[] = "TickPane";
constexpr int kQuoteTableKind = 2;
constexpr UINT kAddToListCmd = 6118;
constexpr UINT kAddToListText = 40031;

} // namespace

// ---- the pane ----

CCallQuotePaneWnd::CCallQuotePaneWnd() {
    // No symbol until the option pane names a contract.
    m_modeData.SetSymbol(CString(), TRUE, FALSE);
}
CCallQuotePaneWnd::~CCallQuotePaneWnd() = default;

CPaneRecord* CCallQuotePaneWnd::GetPaneRecord() const {
    auto* parent = dynamic_cast<CPaneWnd*>(GetParent());
    return parent ? parent->GetPaneRecord() : nullptr;
}

CTickModeData* CCallQuotePaneWnd::GetTickModeData(int) { return &m_modeData; }

CRuntimeClass* CCallQuotePaneWnd::GetChildClass(int kind) {
    if (kind == 1) return RUNTIME_CLASS(CTickChildWnd);
    if (kind == kQuoteTableKind)
        return IsCallSide() ? RUNTIME_CLASS(CCallReportTickQuoteWnd) : RUNTIME_CLASS(CPutReportTickQuoteWnd);
    return nullptr;
}

BOOL CCallQuotePaneWnd::CreateChildObjects() {
    CTickPaneWnd::ChildTable made{};
    for (int kind = 1; kind <= 49; ++kind) {
        CRuntimeClass* cls = GetChildClass(kind);
        if (!cls) continue;
        CObject* object = cls->CreateObject();
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        if (!child) {
            delete object;
            continue;
        }
        child->SetParentPane(this);
        made[static_cast<size_t>(kind - 1)] = child;
    }
    ReplaceChildObjects(made);
    return TRUE;
}

BOOL CCallQuotePaneWnd::LoadBenchmarkLists(CTickModeData* data, CStockKey*, BOOL) {
    if (data)
        if (CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex())) list->GetItems().clear();
    return TRUE;
}

void CCallQuotePaneWnd::ApplyFixedSettings() {
    CListID list(5, "");
    m_modeData.SetListID(list);
    m_modeData.SetLayout(1);
    m_modeData.SetSubchart(kQuoteTableKind);
    m_modeData.SetShowTab(0);
    m_modeData.SetInd(0);
    m_modeData.SetShowInd(0);
    m_modeData.SetShowBenchmark(false);
    ApplyPaneFont();
}

void CCallQuotePaneWnd::SetPaneFont(int size, const CString& textFace, const CString& digitFace) {
    m_nFontSize = size;
    m_strTextFace = textFace;
    m_strDigitFace = digitFace;
    ApplyPaneFont();
}

void CCallQuotePaneWnd::ApplyPaneFont() {
    if (m_nFontSize > 0) {
        m_modeData.SetFontSize(m_nFontSize);
        m_modeData.SetTextFontFace(m_strTextFace);
        m_modeData.SetDigitFontFace(m_strDigitFace);
    } else {
        // Empty faces: the record's fonts take the edition's default faces.
        m_modeData.SetTextFontFace(CString());
        m_modeData.SetDigitFontFace(CString());
    }
}

void CCallQuotePaneWnd::InitialUpdate() {
    // The fixed settings first, then the tick pane's steps that do not stand
    // on a page: the pool under the shared name when not ready, the symbol,
    // the emptied benchmark list, the indicator of the symbol's type, the
    // children of layout 1, the timers, the tab strip's rotation flag, the
    // watch list; the pane is marked ready last.
    ApplyFixedSettings();
    RunInitialUpdate(FALSE);
}

void CCallQuotePaneWnd::OnPaint() {
    CTickPaneWnd::OnPaint();
    CClientDC dc(this);
    ArrangeChildren(&dc, m_modeData.GetLayout());
}

BOOL CCallQuotePaneWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

LRESULT CCallQuotePaneWnd::OnApplyColorScheme(WPARAM, LPARAM) {
    OnColorSchemeChanged(0, 0);
    return 0;
}

LRESULT CCallQuotePaneWnd::OnSetContract(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = OnSetSymbolText(wParam, lParam);
    // The pane is not its frame's active pane: it takes the quote whenever
    // the option pane that holds it is shown.
    auto* parent = dynamic_cast<CPaneWnd*>(GetParent());
    if (CStockKey* key = GetStockKey(); key && (!parent || parent->IsVisibleInPage())) {
        key->UpdateQuote();
        InvalidateRect(nullptr, TRUE);
        if (CTickChildWnd* table = GetChild(kQuoteTableKind); table && table->GetSafeHwnd())
            table->InvalidateRect(nullptr, TRUE);
    }
    return result;
}

CRect CCallQuotePaneWnd::GetTitleTextRect() { return GetTitleRect(m_modeData.GetLayout(), TRUE); }

CMenu* CCallQuotePaneWnd::BuildTitleMenu() {
    CStockKey* key = GetStockKey();
    if (!key) return nullptr;
    // The main frame's menu of the symbol; none without a main frame.
    std::unique_ptr<CMenu> menu(BuildSymbolMenu(key));
    if (!menu) return nullptr;
    if (IsCallSide()) menu->AppendMenu(MF_SEPARATOR, 0, nullptr);
    CString text;
    text.LoadString(kAddToListText);
    menu->AppendMenu(MF_STRING, kAddToListCmd, text);
    return menu.release();
}

void CCallQuotePaneWnd::OnContextMenu(CWnd*, CPoint point) {
    const CRect text = GetTitleTextRect();
    CPoint client = point;
    ScreenToClient(&client);
    if (!text.PtInRect(client)) {
        // Anywhere but the symbol text: the option pane's menu.
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
        return;
    }
    CStockKey* key = GetStockKey();
    if (!key) return;
    std::unique_ptr<CMenu> menu(BuildTitleMenu());
    if (!menu) return;
    SetCurrentSymbol(key, m_modeData.GetListID(0), CString());
    // "Add to list" takes the pane's symbol.
    SetMenuSymbol(CString());
    CPoint at(text.left, text.bottom);
    ClientToScreen(&at);
    HWND self = m_hWnd;
    SetMenuBusy(TRUE);
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this);
    if (!::IsWindow(self)) return;
    SetMenuBusy(FALSE);
    // The pane owns the menu: the symbol's commands go on to the main frame
    // through the pane's own map.
    if (chosen != 0) SendMessage(WM_COMMAND, chosen, 0);
}

BOOL CCallQuotePaneWnd::OpenTitleSymbol(CPoint point) {
    if (!GetStockKey() || !GetTitleTextRect().PtInRect(point)) return FALSE;
    const CString symbol = m_modeData.GetSymbolID();
    IFrameSymbolEntry* entry = GetFrameSymbolEntryOfWnd(this);
    if (symbol.IsEmpty() || !entry) return FALSE;
    entry->ShowSymbolInputStr(symbol, FALSE, 0, -1);
    return TRUE;
}

void CCallQuotePaneWnd::OnLButtonDown(UINT flags, CPoint point) {
    OpenTitleSymbol(point);
    CWnd::OnLButtonDown(flags, point);
}

void CCallQuotePaneWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (OpenTitleSymbol(point)) return;
    CPaneWnd::OnLButtonDblClk(flags, point);
}

void CCallQuotePaneWnd::OnMainFrameCommand(UINT id) {
    if (CWnd* main = GetMainFrameOfWnd(this)) main->SendMessage(WM_COMMAND, id, 0);
}

void CCallQuotePaneWnd::OnAddToSymbolList() {
    CStockKey* key = GetStockKey();
    if (!key) return;
    // The menu's symbol when one was named, else the pane's; the list of the
    // pane's own record, not of the option pane's.
    const CString symbol = GetMenuSymbol().IsEmpty() ? CString(key->GetID()) : GetMenuSymbol();
    AddSymbolToList(symbol, &m_modeData);
}

// ---- the report quote windows ----

BOOL CCallReportTickQuoteWnd::SetCursorAt(CPoint point) {
    const int field = HitTest(point);
    if (field == 0 || !GetMainFrameOfWnd(this)) return FALSE;
    if (OpenOrderEntry(GetStockKey(), field, TRUE)) return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return FALSE;
}

BOOL CCallReportTickQuoteWnd::OnSetCursor(CWnd*, UINT, UINT) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    SetCursorAt(point);
    return TRUE;
}
