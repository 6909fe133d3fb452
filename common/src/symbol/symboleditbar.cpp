// The symbol edit bar and its searching symbol box (see symboleditbar.h).
#include "common/symbol/symboleditbar.h"
#include "dropdownkeys.h"

#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symbolhistory.h"
#include "common/base/threadpool.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtptheme.h"
#include "common/base/sysparam.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/commctrl.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

// The width of the drop-down: an id and a name side by side.
constexpr const char* kDropDownSample = "XXXXXXXXXXX.XX 國國國國國國國國國國";
// Where the names start in the drop-down.
constexpr const char* kIdColumnSample = "XXXXXXXXXXX.XX";
constexpr UINT kStrMoreEntries = 60560;

int ExtentIn(CWnd*, CFont* font, const char* text) {
    if (!font) return 0;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return 0;
    CFont* old = dc.SelectObject(font);
    const int cx = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return cx;
}

CSymbolTableMgr* SymbolTable() { return g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr; }

constexpr int kKeyPassThrough = 2;
constexpr int kNoTipControl = 9400;

using symbolbox::HasFocus;
using symbolbox::IsTypingKey;

// The owner that resolves the text: the main frame of a window takes the
// full-search request of the ">" entry.
void RequestFullSearch(CWnd* wnd) {
    if (IFrameSymbolEntry* frame = GetFrameSymbolEntryOfWnd(wnd)) frame->SetSymbolRequest(1);
}

} // namespace

// ---------------------------------------------------------------- the bar

IMPLEMENT_DYNCREATE(CQVSymbolEditToolBar, CXTPToolBar)

BEGIN_MESSAGE_MAP(CQVSymbolEditToolBar, CXTPToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CQVSymbolEditToolBar::CQVSymbolEditToolBar() = default;

CQVSymbolEditToolBar::~CQVSymbolEditToolBar() {
    if (m_pOwnBars && GetCommandBars() == m_pOwnBars.get()) SetCommandBars(nullptr);
}

int CQVSymbolEditToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CXTPToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    if (!GetCommandBars()) {
        m_pOwnBars = std::make_unique<CXTPCommandBars>();
        SetCommandBars(m_pOwnBars.get());
    }
    return 0;
}

void CQVSymbolEditToolBar::CreateSymbolCombo(int width) {
    GetControls()->RemoveAll();
    m_pCombo = nullptr;
    auto* combo = new CQVSymbolEditComboBox;
    GetControls()->Add(combo, kSymbolEditControlId);
    m_pCombo = combo;
    combo->SetVisible(TRUE);
    combo->SetDropDownListStyle(FALSE);
    combo->SetDropDownItemCount(20);
    combo->SetHideFlags(0);
    combo->SetDropDownWidth(ExtentIn(this, GetPaintManager()->GetRegularFont(), kDropDownSample));
    combo->SetWidth(width);
    // The owner places the bar; until then it is as large as its box.
    if (GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        if (client.IsRectEmpty()) {
            const CSize size = CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
            SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RepositionControls();
    }
    combo->CreateEditNow();
}

BOOL CQVSymbolEditToolBar::ProcessSpecialKey(XTPSpecialKey key) {
    CWnd* edit = m_pCombo ? m_pCombo->GetEditCtrl() : nullptr;
    switch (key) {
    case xtpKeyNext:
    case xtpKeyPrev: return xtpSpecialKeyHandled;
    case xtpKeyEscape:
        // The box's edit window offers its Escape here before the box puts
        // its text back: that is left to the box.
        if (HasFocus(edit)) return xtpSpecialKeyUnused;
        return xtpSpecialKeyHandled;
    case xtpKeyReturn:
        if (HasFocus(edit) && m_pCombo->IsComposing()) return xtpSpecialKeyPassThrough;
        return CXTPToolBar::ProcessSpecialKey(key);
    default: return CXTPToolBar::ProcessSpecialKey(key);
    }
}

INT_PTR CQVSymbolEditToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const INT_PTR hit = CXTPToolBar::OnToolHitTest(point, pTI);
    return hit == kNoTipControl ? -1 : hit;
}

void CQVSymbolEditToolBar::CalcControlsRect(const CRect& available, CRect& out) {
    const BOOL pending = m_bLayoutPending;
    LayoutControls(available.Width(), FALSE, TRUE);
    if (pending && GetSafeHwnd()) Invalidate(FALSE);
    const CRect border = GetToolBarBorder();
    out.SetRect(0, 0, border.left + border.right, border.top + border.bottom);
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        if (!c || !c->IsVisible()) continue;
        CRect rc = c->GetRect();
        rc.InflateRect(0, 0, border.right, border.bottom);
        out.UnionRect(&out, &rc);
    }
}

void CQVSymbolEditToolBar::SetSymbolText(const CString& text) {
    if (m_pCombo && m_pCombo->GetEditCtrl() && m_pCombo->GetEditCtrl()->GetSafeHwnd())
        m_pCombo->SetEditText(text);
}

CString CQVSymbolEditToolBar::GetSymbolText() const {
    if (!m_pCombo || !m_pCombo->GetEditCtrl() || !m_pCombo->GetEditCtrl()->GetSafeHwnd()) return CString();
    CString text;
    m_pCombo->GetEditCtrl()->GetWindowText(text);
    return text;
}

BOOL CQVSymbolEditToolBar::IsOwnWindow(CWnd* pWnd) const {
    if (!pWnd || !m_pCombo) return FALSE;
    const HWND h = pWnd->GetSafeHwnd();
    if (!h) return FALSE;
    if (m_pCombo->GetEditCtrl() && m_pCombo->GetEditCtrl()->GetSafeHwnd() == h) return TRUE;
    return m_pCombo->GetComboBoxList() && m_pCombo->GetComboBoxList()->GetSafeHwnd() == h;
}

CFont* CQVSymbolEditToolBar::SetBarFont(CFont* pFont) {
    if (!pFont) return pFont;
    LOGFONT lf{};
    if (pFont->GetLogFont(&lf)) {
        // The bar's own paint manager: the font is this bar's alone.
        if (!m_pPaintManager) SetPaintManager(new CXTPPaintManager);
        GetPaintManager()->SetCommandBarsFontIndirect(&lf);
    }
    if (m_pCombo) m_pCombo->SetDropDownWidth(ExtentIn(this, pFont, kDropDownSample));
    if (m_pCombo && m_pCombo->GetEditCtrl() && m_pCombo->GetEditCtrl()->GetSafeHwnd())
        m_pCombo->GetEditCtrl()->SetFont(GetPaintManager()->GetRegularFont(), FALSE);
    DelayLayout();
    return pFont;
}

void CQVSymbolEditToolBar::SetBackColor(COLORREF colour) {
    m_crBack = colour;
    if (m_backBrush.GetSafeHandle()) m_backBrush.DeleteObject();
    if (m_pCombo && m_pCombo->GetEditCtrl() && m_pCombo->GetEditCtrl()->GetSafeHwnd())
        m_pCombo->GetEditCtrl()->Invalidate(FALSE);
    if (auto* theme = dynamic_cast<CSymbolBarTheme*>(GetPaintManager())) theme->SetBackColor(colour);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQVSymbolEditToolBar::SetTextColor(COLORREF colour) {
    m_crEditText = colour;
    if (auto* theme = dynamic_cast<CSymbolBarTheme*>(GetPaintManager())) theme->SetTextColor(colour);
    if (GetSafeHwnd()) Invalidate(FALSE);
    if (m_pCombo) m_pCombo->SetTextColor(colour);
    if (m_pCombo && m_pCombo->GetEditCtrl() && m_pCombo->GetEditCtrl()->GetSafeHwnd())
        m_pCombo->GetEditCtrl()->Invalidate(FALSE);
}

int CQVSymbolEditToolBar::GetComboHeight() {
    if (!m_pCombo) return 0;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return 0;
    return m_pCombo->GetSize(&dc).cy;
}

int CQVSymbolEditToolBar::GetTextWidth(const CString& text) {
    if (!m_pCombo) return 0;
    return ExtentIn(this, GetPaintManager()->GetRegularFont(), text) + m_pCombo->GetDropDownButtonRect().Width() + 6;
}

void CQVSymbolEditToolBar::SetComboWidth(int width) {
    if (!m_pCombo) return;
    m_pCombo->SetWidth(width);
    DelayLayout();
}

void CQVSymbolEditToolBar::PlaceOverCaption(const CRect& caption, const CString& symbol) {
    const int width = std::max(static_cast<int>(caption.right - caption.left),
                               GetTextWidth(symbol) + 2 * GetSystemMetrics(SM_CXVSCROLL));
    SetComboWidth(width);
    constexpr DWORD kHorizontalDockLayout = 0x4A;   // LM_HORZ | LM_HORZDOCK | LM_COMMIT
    const CSize size = CalcDockingLayout(32767, kHorizontalDockLayout);
    const CRect place(caption.left, caption.top, caption.left + std::max(width, static_cast<int>(size.cx)),
                      caption.top + std::max(GetComboHeight(), static_cast<int>(size.cy)));
    MoveWindow(&place, TRUE);
}

void CQVSymbolEditToolBar::ShowDelayed(BOOL bDelay, BOOL bFocus) {
    if (bDelay) {
        if (!m_bDelayArmed && GetSafeHwnd()) {
            SetTimer(kShowTimer, kShowDelayMs, nullptr);
            m_bDelayArmed = TRUE;
        }
        return;
    }
    SetVisible(TRUE);
    CEdit* edit = m_pCombo ? m_pCombo->GetEditCtrl() : nullptr;
    if (bFocus && edit && edit->GetSafeHwnd()) {
        edit->SetFocus();
        edit->SetSel(0, -1);
        edit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
}

void CQVSymbolEditToolBar::HideBar(BOOL bStopTimer) {
    if (bStopTimer && m_bDelayArmed) {
        if (GetSafeHwnd()) KillTimer(kShowTimer);
        m_bDelayArmed = FALSE;
    }
    SetVisible(FALSE);
}

void CQVSymbolEditToolBar::SetExecuteOnKillFocus(BOOL bExecute) {
    if (auto* edit = m_pCombo ? m_pCombo->GetSymbolEdit() : nullptr) edit->m_bExecuteOnKillFocus = bExecute;
}

void CQVSymbolEditToolBar::SetExchangeOrder(const CString& text) {
    if (auto* edit = m_pCombo ? m_pCombo->GetSymbolEdit() : nullptr) edit->m_strExchOrder = text;
}

void CQVSymbolEditToolBar::SetAllowedExchanges(const CString& text) {
    if (auto* edit = m_pCombo ? m_pCombo->GetSymbolEdit() : nullptr) edit->m_strAllowed = text;
}

void CQVSymbolEditToolBar::SetUseHistory(BOOL bUse) {
    if (m_pCombo) m_pCombo->SetUseHistory(bUse);
}

HBRUSH CQVSymbolEditToolBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    pDC->SetTextColor(m_crEditText);
    const bool own = pWnd && (pWnd->GetSafeHwnd() == m_hWnd ||
                              (m_pCombo && m_pCombo->GetEditCtrl() &&
                               m_pCombo->GetEditCtrl()->GetSafeHwnd() == pWnd->GetSafeHwnd()));
    if (!own) return CXTPToolBar::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkColor(m_crBack);
    if (!m_backBrush.GetSafeHandle()) m_backBrush.CreateSolidBrush(m_crBack);
    return static_cast<HBRUSH>(m_backBrush.GetSafeHandle());
}

void CQVSymbolEditToolBar::OnDestroy() {
    KillTimer(kShowTimer);
    CXTPToolBar::OnDestroy();
}

void CQVSymbolEditToolBar::OnPaint() {
    if (m_pCombo && m_pCombo->GetEditCtrl() && m_pCombo->GetEditCtrl()->GetSafeHwnd())
        m_pCombo->GetEditCtrl()->Invalidate(TRUE);
    if (m_pCombo && m_pCombo->GetComboBoxList() && m_pCombo->GetComboBoxList()->GetSafeHwnd())
        m_pCombo->GetComboBoxList()->Invalidate(TRUE);
    CXTPToolBar::OnPaint();
}

void CQVSymbolEditToolBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kShowTimer) {
        CXTPToolBar::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kShowTimer);
    // The armed flag stays until HideBar with its flag.
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (owner && owner->GetSafeHwnd()) owner->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0);
}

// ---------------------------------------------------------------- the box

IMPLEMENT_DYNCREATE(CQVSymbolEditComboBox, CXTPControlComboBox)

CQVSymbolEditComboBox::CQVSymbolEditComboBox() : m_crText(GetXtremeColor(XPCOLOR_TOOLBAR_TEXT)) {}

CQVSymbolEditComboBoxEdit* CQVSymbolEditComboBox::GetSymbolEdit() const {
    return static_cast<CQVSymbolEditComboBoxEdit*>(GetEditCtrl());
}

BOOL CQVSymbolEditComboBox::IsComposing() const {
    const CQVSymbolEditComboBoxEdit* edit = GetSymbolEdit();
    return edit && edit->m_bComposing;
}

CXTPControlComboBoxEditCtrl* CQVSymbolEditComboBox::CreateEditControl() { return new CQVSymbolEditComboBoxEdit; }

CXTPControlComboBoxList* CQVSymbolEditComboBox::CreateComboBoxList() { return new CQVSymbolEditComboBoxList; }

BOOL CQVSymbolEditComboBox::IsExchangeAllowed(const CString& exchange) const {
    const CQVSymbolEditComboBoxEdit* edit = GetSymbolEdit();
    if (!edit || edit->m_strAllowed.IsEmpty() || exchange.IsEmpty()) return TRUE;
    return edit->m_strAllowed.Find(exchange) >= 0;
}

int CQVSymbolEditComboBox::FillFromHistory(const CString& text) {
    ResetContent();
    m_strHighlight = text;
    const CString key = SymbolSearchKey(text, SymbolTable());
    const CQVSymbolEditComboBoxEdit* edit = GetSymbolEdit();
    const bool restricted = edit && !edit->m_strAllowed.IsEmpty();
    CStringArray taken;
    CSymbolHistory& history = GetSymbolHistory();
    if (history.GetList() && m_bUseHistory) {
        for (int i = 0; i < history.GetCount(); ++i) {
            const CString id = history.GetAt(i);
            if (id.IsEmpty()) continue;
            CString code, exchange;
            CSymbolSearchRequest::Split(id, &code, &exchange);
            if (!IsExchangeAllowed(exchange)) continue;
            if (!text.IsEmpty() && SymbolMatchText(id).Find(key) < 0) continue;
            (void)restricted;
            taken.Add(id);
        }
    }
    SortSymbolIdsByCode(taken);
    for (int i = 0; i < taken.GetSize(); ++i) AddString(taken.GetAt(i));
    return static_cast<int>(taken.GetSize());
}

void CQVSymbolEditComboBox::FillWithResults(const CString& text, const CStringArray& ids) {
    const int recent = FillFromHistory(text);
    if (ids.GetSize() == 0) return;
    if (recent > 0) AddString("-");
    const CString key = SymbolSearchKey(text, SymbolTable());
    int shown = 0;
    for (int i = 0; i < ids.GetSize(); ++i) {
        if (shown == kMaxResults) {
            AddString(">");
            break;
        }
        const CString& id = ids.GetAt(i);
        CString code, exchange;
        CSymbolSearchRequest::Split(id, &code, &exchange);
        if (!IsExchangeAllowed(exchange)) continue;
        if (SymbolMatchText(id).Find(key) < 0) continue;
        AddString(id);
        ++shown;
    }
}

void CQVSymbolEditComboBox::OnExecute() {
    if (m_bExecuting) return;
    m_bExecuting = TRUE;
    CXTPControlComboBox::OnExecute();
    m_bExecuting = FALSE;
}

void CQVSymbolEditComboBox::OnEditChanged() {
    CXTPControlComboBox::OnEditChanged();
    if (GetCurSel() != -1 || GetDroppedState()) return;
    if (!g_pSysParam || !g_pSysParam->m_remRecentSymbol || IsComposing() || !m_bEnabled) return;
    // Opened as by a click; the list the search fills shows as it comes.
    if (HasFocus(GetEditCtrl())) OnClick(FALSE);
}

void CQVSymbolEditComboBox::OnClick(BOOL bKeyboard, CPoint) {
    if (IsComposing()) return;
    if (!m_bEnabled) return;
    CEdit* edit = GetEditCtrl();
    const bool focused = edit && edit->GetSafeHwnd() && ::GetFocus() == edit->GetSafeHwnd();
    if (bKeyboard) {
        if (focused)
            OnExecute();
        else if (edit && edit->GetSafeHwnd())
            edit->SetFocus();
        return;
    }
    if (GetDroppedState() && focused) {
        ShowDropDown(FALSE);
        return;
    }
    if (CQVSymbolEditComboBoxEdit* symbolEdit = GetSymbolEdit()) symbolEdit->StartSearch(this, GetEditText());
    ShowDropDown(TRUE);
}

BOOL CQVSymbolEditComboBox::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    CEdit* edit = GetEditCtrl();
    if (!edit || !edit->GetSafeHwnd() || ::GetFocus() != edit->GetSafeHwnd()) return FALSE;
    switch (nChar) {
    case VK_RETURN:
        if (IsComposing()) return kKeyPassThrough;
        return CXTPControlComboBox::OnHookKeyDown(nChar, lParam);
    case VK_ESCAPE: {
        // The text from before the editing comes back; the owner takes the focus.
        ShowDropDown(FALSE);
        SetEditText(m_strSaved);
        CWnd* owner = m_pParent ? m_pParent->GetSite() : nullptr;
        if (owner && owner->GetSafeHwnd()) owner->SetFocus();
        return TRUE;
    }
    case VK_INSERT:
    case VK_F7:
    case VK_F8:
    case VK_F9:
        // Left to the window, on the way to the owner's shortcuts.
        ShowDropDown(FALSE);
        if (!HasFocus(edit)) edit->SetFocus();
        return kKeyPassThrough;
    case VK_DELETE:
        // The edit window deletes once by itself.
        return FALSE;
    case VK_UP:
    case VK_DOWN:
        if (IsComposing()) return kKeyPassThrough;
        OnClick(FALSE);
        return TRUE;
    default:
        return CXTPControlComboBox::OnHookKeyDown(nChar, lParam);
    }
}

void CQVSymbolEditComboBox::DrawEditText(CDC* pDC, CRect rcText) {
    CEdit* edit = GetEditCtrl();
    if (!edit || !edit->GetSafeHwnd()) return;
    const COLORREF old = pDC->SetTextColor(m_crText);
    CXTPControlComboBox::DrawEditText(pDC, rcText);
    pDC->SetTextColor(old);
}

void CQVSymbolEditComboBox::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControlComboBox::Copy(pControl, bRecursive);
    if (auto* other = dynamic_cast<CQVSymbolEditComboBox*>(pControl)) {
        m_crText = other->m_crText;
        m_bUseHistory = other->m_bUseHistory;
    }
}

// ---------------------------------------------------------------- the edit window

BEGIN_MESSAGE_MAP(CQVSymbolEditComboBoxEdit, CXTPControlComboBoxEditCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SYMBOLSEARCH_RESULT, OnSearchResult)
    ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnStartComposition)
    ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnEndComposition)
END_MESSAGE_MAP()

CQVSymbolEditComboBoxEdit::~CQVSymbolEditComboBoxEdit() = default;

LRESULT CQVSymbolEditComboBoxEdit::OnStartComposition(WPARAM, LPARAM) {
    m_bComposing = TRUE;
    return Default();
}

LRESULT CQVSymbolEditComboBoxEdit::OnEndComposition(WPARAM, LPARAM) {
    m_bComposing = FALSE;
    return Default();
}

void CQVSymbolEditComboBoxEdit::OnDestroy() {
    // A search still running would post to the window after its queue is
    // emptied: it forgets the window first.
    for (const auto& request : m_pending) request->DetachTarget();
    m_pending.clear();
    DiscardQueuedSearchResults(m_hWnd);
    CXTPControlComboBoxEditCtrl::OnDestroy();
}

void CQVSymbolEditComboBoxEdit::StartSearch(CQVSymbolEditComboBox* pCombo, const CString& text) {
    if (!pCombo) return;
    CString code, exchange;
    CSymbolSearchRequest::Split(text, &code, &exchange);
    if (!m_strAllowed.IsEmpty() && !exchange.IsEmpty() && m_strAllowed.Find(exchange) < 0) return;
    m_strLastSearched = text;
    pCombo->FillFromHistory(text);
    if (!g_pStockMgr || text.IsEmpty()) return;
    // The user's exchange order is the symbol-list manager's default one.
    CQVSymbolListMgr* listMgr = g_pStockMgr->GetSymbolListMgr();
    if (listMgr && g_pSysParam) {
        CUIntArray ids;
        g_pSysParam->GetUserDefExchOrder(ids);
        CString order;
        for (int i = 0; i < ids.GetSize(); ++i) order.AppendFormat(i ? ",%u" : "%u", ids.GetAt(i));
        if (!order.IsEmpty()) listMgr->LoadDefExchOrder(order);
    }
    auto request = std::make_shared<CSymbolSearchRequest>(this, text, g_pStockMgr->GetSymbolListMgr(),
                                                          g_pStockMgr->GetSymbolTableMgr(),
                                                          CQVSymbolEditComboBox::kSearchLimit);
    request->SetExchangeOrder(m_strExchOrder);
    request->SetAllowedExchanges(m_strAllowed);
    m_pending.push_back(request);
    // The job holds its own share: the request lives until its run is over.
    auto* job = new std::shared_ptr<CSymbolSearchRequest>(request);
    POOLJOB entry;
    entry.nArg1 = CSymbolSearchRequest::kPoolValue;
    entry.pfnProc = [](uintptr_t value, uintptr_t held) {
        auto* share = reinterpret_cast<std::shared_ptr<CSymbolSearchRequest>*>(held);
        CSymbolSearchRequest::RunFromPool(value, reinterpret_cast<uintptr_t>(share->get()));
        delete share;
    };
    entry.nArg2 = reinterpret_cast<uintptr_t>(job);
    if (!CThreadPool::Instance().Submit(&entry)) {
        delete job;
        m_pending.pop_back();
    }
}

LRESULT CQVSymbolEditComboBoxEdit::OnSearchResult(WPARAM wParam, LPARAM) {
    std::unique_ptr<CSymbolSearchResult> result(reinterpret_cast<CSymbolSearchResult*>(wParam));
    if (!result) return 0;
    if (result->m_strText.CompareNoCase(m_strLastSearched) == 0 && result->m_ids.GetSize() > 0 && Combo())
        Combo()->FillWithResults(m_strLastSearched, result->m_ids);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if ((*it)->GetText().CompareNoCase(result->m_strText) == 0) {
            m_pending.erase(it);
            break;
        }
    }
    return 0;
}

void CQVSymbolEditComboBoxEdit::OnSetFocus(CWnd* pOldWnd) {
    CXTPControlComboBoxEditCtrl::OnSetFocus(pOldWnd);
    if (CQVSymbolEditComboBox* combo = Combo()) combo->m_strSaved = combo->GetEditText();
    SetSel(0, -1);
    SetTimer(kSearchTimer, kSearchMs, nullptr);
}

void CQVSymbolEditComboBoxEdit::OnKillFocus(CWnd* pNewWnd) {
    CXTPControlComboBoxEditCtrl::OnKillFocus(pNewWnd);
    m_bComposing = FALSE;
    CQVSymbolEditComboBox* combo = Combo();
    if (!combo) return;
    // The drop-down taking the focus is still the box.
    CXTPControlComboBoxList* list = combo->GetComboBoxList();
    if (pNewWnd && list && list->GetSafeHwnd() == pNewWnd->GetSafeHwnd()) return;
    // A drag of the list's bottom edge keeps the focus in the box.
    if (auto* symbolList = dynamic_cast<CSymbolComboBoxList*>(list); symbolList && symbolList->IsResizing()) {
        symbolList->EndResize();
        SetFocus();
        return;
    }
    combo->FillFromHistory(CString());
    m_strLastSearched.Empty();
    KillTimer(kSearchTimer);
    if (!m_bExecuteOnKillFocus) return;
    if (m_bSkipNextExecute) {
        m_bSkipNextExecute = FALSE;
        return;
    }
    combo->Execute();
}

BOOL CQVSymbolEditComboBoxEdit::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
}

void CQVSymbolEditComboBoxEdit::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kSearchTimer) {
        CXTPControlComboBoxEditCtrl::OnTimer(nIDEvent);
        return;
    }
    CQVSymbolEditComboBox* combo = Combo();
    if (!combo) return;
    const CString text = combo->GetEditText();
    if (text.CompareNoCase(m_strLastSearched) != 0) StartSearch(combo, text);
}

void CQVSymbolEditComboBoxEdit::OnLButtonUp(UINT nFlags, CPoint point) {
    CXTPControlComboBoxEditCtrl::OnLButtonUp(nFlags, point);
    SetSel(0, -1);
}

// ---------------------------------------------------------------- the drop-down

IMPLEMENT_DYNCREATE(CQVSymbolEditComboBoxList, CSymbolComboBoxList)

BEGIN_MESSAGE_MAP(CQVSymbolEditComboBoxList, CSymbolComboBoxList)
END_MESSAGE_MAP()

BOOL CQVSymbolEditComboBoxList::TakeEntry(int item, bool byKey) {
    CQVSymbolEditComboBox* combo = EditCombo();
    if (!combo) return FALSE;
    CQVSymbolEditComboBoxEdit* edit = combo->GetSymbolEdit();
    if (item >= combo->GetCount()) item = -1;
    if (item < 0) {
        if (!byKey) return FALSE;
        if (edit) edit->m_bSkipNextExecute = TRUE;
        Choose(-1);
        combo->Execute();
        return TRUE;
    }
    const CString entry = combo->GetListBoxText(item);
    // Enter on the line is left to the edit window; a click does nothing.
    if (entry == "-") return byKey ? kKeyPassThrough : FALSE;
    if (entry == ">") {
        // The owner resolves the text by the complete symbol search.
        RequestFullSearch(combo->GetParent());
        Choose(-1);
        if (!byKey) combo->Execute();
        return !byKey;
    }
    combo->SetEditText(entry);
    if (edit) edit->m_bSkipNextExecute = TRUE;
    Choose(-1);
    combo->Execute();
    return TRUE;
}

BOOL CQVSymbolEditComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    CQVSymbolEditComboBox* combo = EditCombo();
    if (!combo) return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    if (combo->IsComposing()) return kKeyPassThrough;
    // Typing goes on into the box under its open drop-down.
    if (IsTypingKey(nChar) && HasFocus(combo->GetEditCtrl())) return kKeyPassThrough;
    const int count = combo->GetCount();
    const bool alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    switch (nChar) {
    case VK_ESCAPE:
        if (HasFocus(combo->GetEditCtrl())) return FALSE;
        return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    case VK_TAB: return FALSE;
    case VK_RETURN: return TakeEntry(m_nHot, true);
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (alt || count == 0) return FALSE;
        const int page = std::max(1, combo->GetDropDownItemCount() - 1);
        const int step = nChar == VK_UP ? -1 : nChar == VK_DOWN ? 1 : nChar == VK_PRIOR ? -page : page;
        int next = std::clamp(m_nHot < 0 ? (step > 0 ? 0 : count - 1) : m_nHot + step, 0, count - 1);
        // The separator is stepped over in the same direction.
        if (combo->GetListBoxText(next) == "-") {
            const int beyond = next + (step > 0 ? 1 : -1);
            if (beyond >= 0 && beyond < count) next = beyond;
            else next = m_nHot;
        }
        SetHotItem(next);
        return TRUE;
    }
    default: return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    }
}

void CQVSymbolEditComboBoxList::OnTrackLButtonDown(CPoint point) {
    if (BeginResize(point)) return;
    TakeEntry(ItemFromPoint(point), false);
}

void CQVSymbolEditComboBoxList::DrawEntry(CDC* pDC, int item, const CRect& row, BOOL selected) {
    CQVSymbolEditComboBox* combo = EditCombo();
    if (!combo) {
        CSymbolComboBoxList::DrawEntry(pDC, item, row, selected);
        return;
    }
    CFont* regular = GetPaintManager()->GetRegularFont();
    LOGFONT lf{};
    if (regular) regular->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    const int nameLeft = pDC->GetTextExtent(kIdColumnSample).cx + 3;
    const CString highlight = combo->GetHighlightText();
    const COLORREF text = GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
    // A text with its first occurrence of the highlight in bold.
    auto drawHighlighted = [&](const CString& s, int x, bool mayBold) {
        const int at = mayBold && !highlight.IsEmpty() ? s.Find(highlight) : -1;
        const CString parts[3] = {at < 0 ? s : s.Left(at), at < 0 ? CString() : s.Mid(at, highlight.GetLength()),
                                  at < 0 ? CString() : s.Mid(at + highlight.GetLength())};
        for (int p = 0; p < 3; ++p) {
            if (parts[p].IsEmpty()) continue;
            pDC->SelectObject(p == 1 ? &bold : regular);
            CRect r(x, row.top, row.right, row.bottom);
            pDC->DrawText(parts[p], &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            x += pDC->GetTextExtent(parts[p]).cx;
        }
        pDC->SelectObject(regular);
        return at >= 0;
    };
    const CString entry = combo->GetListBoxText(item);
    if (entry == "-") {
        pDC->FillSolidRect(row.left + 2, row.CenterPoint().y, row.Width() - 4, 1, text);
        return;
    }
    if (selected) pDC->FillSolidRect(row, GetXtremeColor(XPCOLOR_HIGHLIGHT));
    if (entry == ">") {
        lf.lfUnderline = TRUE;
        CFont boldUnder;
        boldUnder.CreateFontIndirect(&lf);
        CFont* old = pDC->SelectObject(&boldUnder);
        pDC->SetTextColor(RGB(0, 0, 255));
        CRect box = row;
        box.DeflateRect(3, 0);
        pDC->DrawText(CStrUtil::LoadResourceString(kStrMoreEntries), &box,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_END_ELLIPSIS);
        pDC->SelectObject(old);
        return;
    }
    pDC->SetTextColor(selected ? GetXtremeColor(XPCOLOR_HIGHLIGHT_TEXT) : text);
    const bool idBold = drawHighlighted(entry, row.left + 3, true);
    CString name;
    if (g_pStockMgr && g_pStockMgr->LookUpSymbolGetString(2, entry, nullptr, name) && !name.IsEmpty()) {
        pDC->SetTextColor(RGB(0, 0, 255));
        drawHighlighted(name, row.left + nameLeft, !idBold);
    }
}
