// A strategy card: its rule, its two buttons, their places and its painting.
#include "trade/strategy/strategycard.h"

#include "kit/xtpbufferdc.h"
#include "kit/xtpimagemanager.h"
#include "kit/xtptheme.h"
#include "qvtrade/tradecolor.h"
#include "trade/strategy/strategyrule.h"
#include "win32/afxwin.h"

// ---- the card button ----------------------------------------------------------------

CStrategyCardButton::CStrategyCardButton() : m_clrFace(::GetSysColor(COLOR_BTNFACE)) {}

// Erasing and painting are taken over here; the other messages go on to CXTButton. DrawItem is
// called directly with a structure filled from the button's live state, so no WM_DRAWITEM has to
// travel through the parent.
LRESULT CStrategyCardButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Reporting the erase as done keeps Windows from filling the background first, which would
    // show as a flash before the buffer arrives.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        // Painted into a buffer over the remembered face colour, so that the
        // button does not flicker while the card view scrolls.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // The buffer reaches the screen when it is destroyed. Declared after dc, it goes first,
        // while the paint DC is still valid.
        CXTPBufferDC buffer(dc.GetSafeHdc(), client);
        buffer.FillSolidRect(&client, m_clrFace);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        if (GetState() & BST_PUSHED)
            dis.itemState |= ODS_SELECTED;
        if (::GetFocus() == m_hWnd)
            dis.itemState |= ODS_FOCUS;
        if (!IsWindowEnabled())
            dis.itemState |= ODS_DISABLED;
        if (GetChecked())
            dis.itemState |= ODS_CHECKED;
        if (IsHot())
            dis.itemState |= ODS_HOTLIGHT;
        dis.hwndItem = m_hWnd;
        dis.hDC = buffer.GetSafeHdc();
        dis.rcItem = client;
        DrawItem(&dis);
        return 0;
    }
    return CXTButton::WindowProc(message, wParam, lParam);
}

// ---- the card ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CStrategyPane, CWnd)

BEGIN_MESSAGE_MAP(CStrategyPane, CWnd)
END_MESSAGE_MAP()

CStrategyPane::~CStrategyPane() {
    DestroyButtons();
    DeleteRule();
}

// Replaces the card's rule with a new object of the given class. The old rule goes before the new
// one is made, so a class that cannot be created, or is no CRuleBase, leaves the card with no
// rule. A null class changes nothing.
BOOL CStrategyPane::CreateRule(CRuntimeClass* pRuleClass, const CString& target, const CString& month0,
                               const CString& month1) {
    if (!pRuleClass)
        return FALSE;
    DeleteRule();
    CObject* made = pRuleClass->CreateObject();
    m_pRule = dynamic_cast<CRuleBase*>(made);
    if (!m_pRule) {
        delete made;
        return FALSE;
    }
    m_pRule->SetSymbols(target, month0, month1);
    return TRUE;
}

// Clearing the pointer lets CreateRule and the destructor both call this without a double delete.
void CStrategyPane::DeleteRule() {
    delete m_pRule;
    m_pRule = nullptr;
}

// A button that already has a window is skipped, so a repeated call only fills in what is missing.
// TRUE needs both windows; after FALSE one of the two may still exist.
BOOL CStrategyPane::CreateButtons(CWnd* pParent, UINT nFirstId, UINT nSecondId) {
    const struct {
        CStrategyCardButton* button;
        UINT caption;
        UINT id;
    } buttons[2] = {{&m_btnFirst, IDS_STRATEGYCARD_ORDER, nFirstId}, {&m_btnSecond, IDS_STRATEGYCARD_LOOKUP, nSecondId}};
    for (const auto& b : buttons) {
        if (b.button->m_hWnd)
            continue;
        CString caption;
        caption.LoadString(b.caption);
        if (!b.button->Create(caption, WS_CHILD | WS_VISIBLE | BS_NOTIFY, CRect(0, 0, 46, 22), pParent, b.id))
            continue;
        CXTPPaintManager* paint = XTPPaintManager();
        // The button font comes from the paint manager, so a theme is set to get one when there is
        // none yet.
        if (!paint) {
            CXTPPaintManager::SetTheme(xtpThemeOffice2000);
            paint = XTPPaintManager();
        }
        if (paint)
            b.button->SetFont(paint->GetRegularFont());
    }
    return m_btnFirst.m_hWnd && m_btnSecond.m_hWnd;
}

void CStrategyPane::DestroyButtons() {
    for (CStrategyCardButton* b : {&m_btnFirst, &m_btnSecond})
        if (b->m_hWnd)
            b->DestroyWindow();
}

// Stores the card's rectangle for Draw even when the buttons are missing. A card at (0, 0, 200,
// 180) has the inner area (8, 8, 192, 172), so the first button spans x 146 to 192, the second x
// 96 to 142, and both y 150 to 172.
BOOL CStrategyPane::Layout(int left, int top, int right, int bottom) {
    m_rect.SetRect(left, top, right, bottom);
    CRect inner = m_rect;
    inner.DeflateRect(8, 8);
    if (!m_btnFirst.m_hWnd || !m_btnSecond.m_hWnd)
        return FALSE;
    const CRect wanted[2] = {CRect(inner.right - 46, inner.bottom - 22, inner.right, inner.bottom),
                             CRect(inner.right - 96, inner.bottom - 22, inner.right - 50, inner.bottom)};
    BOOL moved = FALSE;
    CStrategyCardButton* buttons[2] = {&m_btnFirst, &m_btnSecond};
    for (int i = 0; i < 2; ++i) {
        CWnd* parent = buttons[i]->GetParent();
        CRect now;
        buttons[i]->GetWindowRect(&now);
        int scroll = 0;
        if (parent) {
            parent->ScreenToClient(&now);
            scroll = parent->GetScrollPos(SB_VERT);
        }
        // Compared in document coordinates; placed in client coordinates.
        CRect document = now;
        if (scroll > 0)
            document.OffsetRect(0, scroll);
        if (document == wanted[i])
            continue;
        // With the view scrolled by 100, a button wanted at y 150 is placed at client y 50.
        CRect client = wanted[i];
        if (scroll > 0)
            client.OffsetRect(0, -scroll);
        buttons[i]->MoveWindow(&client, TRUE);
        moved = TRUE;
    }
    return moved;
}

// Paints the card at its stored rectangle shifted by dx and dy. Font, text colour and background
// mode are put back at the end, because the same DC serves one card after another.
void CStrategyPane::Draw(CDC* pDC, CXTPImageManagerIcon* pPicture, int dx, int dy) {
    if (!pDC)
        return;
    CRect r = m_rect;
    r.OffsetRect(dx, dy);
    r.DeflateRect(2, 2);
    CXTPDrawHelpers::GradientFill(pDC, &r, GetColor(VTC_PANEL_BK), GetColor(VTC_PANEL_BK_BOTTOM), FALSE);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    r.DeflateRect(6, 6);

    CXTPPaintManager* paint = XTPPaintManager();
    CFont* regular = paint ? paint->GetRegularFont() : nullptr;
    CFont* oldFont = regular ? pDC->SelectObject(regular) : nullptr;
    const COLORREF oldText = pDC->SetTextColor(GetColor(VTC_CARD_TEXT));
    constexpr UINT kFlags = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT | DT_TOP;

    CRect description = r;
    description.OffsetRect(0, 22);
    pDC->DrawText(m_strDescription, &description, kFlags);

    LOGFONT lf{};
    if (CFont* current = pDC->GetCurrentFont())
        current->GetLogFont(&lf);
    lf.lfHeight = 16;
    lf.lfWeight = FW_SEMIBOLD;
    CFont nameFont;
    if (nameFont.CreateFontIndirect(&lf)) {
        CFont* before = pDC->SelectObject(&nameFont);
        pDC->DrawText(m_strName, &r, kFlags);
        pDC->SelectObject(before);
    } else {
        pDC->DrawText(m_strName, &r, kFlags);
    }

    // For the card at (0, 0, 200, 180) r is (8, 8, 192, 172) here, so the frame is (12, 52, 188,
    // 146) and ends 4 pixels above the buttons.
    CRect frame(r.left + 4, r.top + 44, r.right - 4, r.bottom - 26);
    const COLORREF edge = XTPColorManager()->GetColor(54);
    pDC->Draw3dRect(&frame, edge, edge);
    if (pPicture) {
        frame.DeflateRect(2, 2);
        pPicture->Draw(pDC, frame.TopLeft(), pPicture->GetExtent());
    }

    pDC->SetTextColor(oldText);
    if (oldFont)
        pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}
