// The warrant analysis condition panel and its numeric edit box (see
// conditionsetdlg.h).
#include "panes/quotelist/conditionsetdlg.h"

#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symboleditbar.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbarsdefs.h"
#include "win32/msgbox.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Strings of the panel.
constexpr UINT kIdsSymbolLabel = 40137;
constexpr UINT kIdsPriceLabel = 40138;
constexpr UINT kIdsVolatilityLabel = 40139;
constexpr UINT kIdsHoldDaysLabel = 40140;
constexpr UINT kIdsApplyTip = 40141;
constexpr UINT kIdsApplyText = 40142;
constexpr UINT kIdsConditionError = 40143;
constexpr UINT kIdsLengthLimit = 40144;
constexpr UINT kIdsNoSymbol = 40145;
constexpr UINT kIdsAppTitle = 57344;

constexpr int kSymbolBoxWidth = 110;
constexpr int kEditWidth = 78;
constexpr int kGap = 10;
constexpr int kButtonGap = 20;
constexpr int kLabelFontSize = 15;

// Bounds of the three boxes.
struct FieldBounds {
    UINT id;
    // The bounds are kept as text because the length of the maximum is also the box's character
    // limit: "99999.99" allows 8 characters.
    const char* minimum;
    const char* maximum;
    UINT label;
};
// The rows stand in the order price, volatility, hold days. BuildConditionText and OnInitDialog
// pair them with values and boxes by index, so a change of order must be made in all three places.
constexpr FieldBounds kBounds[3] = {
    {IDC_WRTCOND_PRICE, "1.00", "99999.99", kIdsPriceLabel},
    {IDC_WRTCOND_VOLATILITY, "1.00", "999.99", kIdsVolatilityLabel},
    {IDC_WRTCOND_HOLDDAYS, "0", "720", kIdsHoldDaysLabel},
};

CString Load(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Whether `text` is a plain decimal number (digits, at most one point).
bool IsNumber(const CString& text, double& value) {
    // Signs, blanks and exponents fail the scan, so "-5" and "1e3" are not numbers. `value` is
    // written only on success.
    if (text.IsEmpty()) return false;
    int points = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    value = std::atof(text);
    return true;
}

} // namespace

// ---- CUIEditBox -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CUIEditBox, CEdit)

BEGIN_MESSAGE_MAP(CUIEditBox, CEdit)
    ON_WM_SETCURSOR()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CUIEditBox::CUIEditBox() = default;
CUIEditBox::~CUIEditBox() = default;

// The refused list is asked first, so a box can bar a character that the general rule would admit.
// A point needs text before it and no other point: "12" takes one, "" and "1.5" do not. The text
// is judged as a whole, without regard to the caret.
bool CUIEditBox::Accepts(const CString& text, UINT c) const {
    if (std::find(m_refused.begin(), m_refused.end(), static_cast<int>(c)) != m_refused.end()) return false;
    if (c >= 0x20 && c < 0x7F) {
        if (c >= '0' && c <= '9') return true;
        if (c == '.') return !text.IsEmpty() && text.Find('.') < 0;
        return false;
    }
    // Backspace and the copy, cut, paste and undo keys.
    return c < 0x20;
}

// The key is judged against the text as it stands before the insertion, and a refused key is
// dropped by not reaching the base class. Pasted text does not pass through here character by
// character; CheckConditionField judges it when the panel is applied.
void CUIEditBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CString text;
    GetWindowText(text);
    if (!Accepts(text, nChar)) return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

BOOL CUIEditBox::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    // TRUE ends the cursor handling, so the default cursor does not replace the one just set.
    return TRUE;
}

// The base class is not called, so the edit control's own context menu does not open.
void CUIEditBox::OnContextMenu(CWnd*, CPoint) {}

// ---- condition text ---------------------------------------------------------

ConditionCheck CheckConditionField(const CString& text, const CString& maximum, const CString& minimum) {
    // "--" stands for a value left open and passes in every box, whatever its bounds.
    if ((maximum.IsEmpty() && minimum.IsEmpty()) || text.CompareNoCase("--") == 0) return ConditionCheck::Valid;
    if (text.IsEmpty()) return ConditionCheck::Empty;
    // Length is tested before value, so leading zeros count: against "720", "0010" is too long
    // although 10 is in range.
    if (text.GetLength() > maximum.GetLength()) return ConditionCheck::TooLong;
    double value = 0;
    const bool number = IsNumber(text, value);
    // For bounds 1.00 to 999.99, "1000" is above the maximum and "0.5" below the minimum. Text
    // that is no number is reported as BelowMinimum too.
    if (number && value > std::atof(maximum)) return ConditionCheck::AboveMaximum;
    if (!number || value < std::atof(minimum)) return ConditionCheck::BelowMinimum;
    return ConditionCheck::Valid;
}

// On success `out` is the prefix, the symbol and the three values separated by commas, ending for
// instance in "X,--,--,0". On failure `out` holds a message for the user instead, so the return
// value must be checked before the text is used. `failedId` stays -1 when the symbol is what is
// missing.
BOOL BuildConditionText(const CString& symbol, const CString& price, const CString& volatility,
                        const CString& holdDays, CString& out, int& failedId) {
    failedId = -1;
    if (symbol.IsEmpty()) {
        out = Load(kIdsNoSymbol);
        return FALSE;
    }
    CString text = kWarrantAnalyzePrefix;
    text += symbol + ",";
    const CString* values[3] = {&price, &volatility, &holdDays};
    CString lines;
    for (int i = 0; i < 3; ++i) {
        const FieldBounds& b = kBounds[i];
        const CString& x = *values[i];
        if (CheckConditionField(x, b.maximum, b.minimum) == ConditionCheck::Valid) {
            text += x;
            if (i < 2) text += ",";
            continue;
        }
        // Only the first failing box is remembered, for the focus, but the loop goes on so that
        // the message gets a line for each failing box.
        if (failedId < 0) failedId = static_cast<int>(b.id);
        CString limit;
        limit.Format(Load(kIdsLengthLimit), CString(b.maximum).GetLength());
        lines += Load(b.label) + b.minimum + "~" + b.maximum + "," + limit + "\n";
    }
    if (failedId >= 0) {
        out = Load(kIdsConditionError) + "\n\n" + lines;
        return FALSE;
    }
    out = text;
    return TRUE;
}

// The pictures do not stand in the order of the styles: style 1 takes picture 2 and style 3
// picture 5. A style outside 0 to 5 takes picture 0.
int ApplyImageOfStyle(int style) {
    static constexpr int kImages[6] = {0, 2, 1, 5, 3, 4};
    return style >= 0 && style < 6 ? kImages[style] : kImages[0];
}

// ---- CConditionSetDlg -------------------------------------------------------

IMPLEMENT_DYNAMIC(CConditionSetDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CConditionSetDlg, CXTResizeDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_WRTCOND_APPLY, OnApply)
    ON_XTP_EXECUTE(kSymbolEditControlId, OnSymbolExecute)
END_MESSAGE_MAP()

CConditionSetDlg::CConditionSetDlg() : CXTResizeDialog(kConditionSetDialog) {}

CConditionSetDlg::~CConditionSetDlg() {
    // The bar's window is destroyed while the bar object still exists to handle the messages this
    // brings.
    if (m_pSymbolBar && m_pSymbolBar->GetSafeHwnd()) m_pSymbolBar->DestroyWindow();
}

BOOL CConditionSetDlg::Create(CWnd* parent) {
    // The old brush must be released before CreateSolidBrush can attach a new one to the same
    // object; SetBackColor and OnCtlColor do the same.
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(m_crBack);
    return CXTResizeDialog::Create(kConditionSetDialog, parent);
}

void CConditionSetDlg::DoDataExchange(CDataExchange* pDX) {
    CXTResizeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WRTCOND_PRICE, m_editPrice);
    DDX_Control(pDX, IDC_WRTCOND_VOLATILITY, m_editVolatility);
    DDX_Control(pDX, IDC_WRTCOND_HOLDDAYS, m_editHoldDays);
    DDX_Control(pDX, IDC_WRTCOND_APPLY, m_btnApply);
    // The button's picture, once, when its window is there.
    if (m_btnApply.GetSafeHwnd() && m_btnApply.GetDisplayStyle() != 2) {
        // Display style 2 also marks the picture as set, so later data exchanges skip this block.
        m_btnApply.SetDisplayStyle(2, FALSE);
        ChooseApplyImage();
    }
}

void CConditionSetDlg::ChooseApplyImage() {
    if (!m_btnApply.GetSafeHwnd()) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    // A panel without a colour set falls back to style 0.
    const int style = scheme ? scheme->GetStyle() : 0;
    m_btnApply.SetBitmap(kConditionApplyBitmap, kConditionApplyWidth, kConditionApplyHeight, ApplyImageOfStyle(style),
                         RGB(192, 192, 192));
    m_btnApply.SetFlat(TRUE, m_crBack);
}

BOOL CConditionSetDlg::OnInitDialog() {
    // Runs DoDataExchange first, which attaches the three boxes and the button that the steps
    // below use.
    UpdateData(FALSE);
    CXTResizeDialog::OnInitDialog();
    static const UINT labels[4][2] = {{IDC_WRTCOND_SYMBOL_LABEL, kIdsSymbolLabel},
                                      {IDC_WRTCOND_PRICE_LABEL, kIdsPriceLabel},
                                      {IDC_WRTCOND_VOLATILITY_LABEL, kIdsVolatilityLabel},
                                      {IDC_WRTCOND_HOLDDAYS_LABEL, kIdsHoldDaysLabel}};
    for (const auto& l : labels) SetDlgItemText(static_cast<int>(l[0]), Load(l[1]));
    if (m_btnApply.GetSafeHwnd()) m_btnApply.SetWindowText(Load(kIdsApplyText));
    CreateSymbolBar();
    // Hold days are whole numbers, so this box also refuses the point.
    m_editHoldDays.SetRefusedChars({'.'});
    for (int i = 0; i < 3; ++i) {
        CUIEditBox* edit = i == 0 ? &m_editPrice : i == 1 ? &m_editVolatility : &m_editHoldDays;
        // The limits come to 8, 6 and 3 characters, the same lengths CheckConditionField tests.
        if (edit->GetSafeHwnd()) edit->SetLimitText(static_cast<UINT>(CString(kBounds[i].maximum).GetLength()));
    }
    ResetValues();
    if (m_btnApply.GetSafeHwnd()) {
        m_pToolTip = std::make_unique<CToolTipCtrl>();
        // The tooltip works only through the messages PreTranslateMessage relays to it. If its
        // window cannot be made the object is dropped, and the relay is skipped.
        if (m_pToolTip->Create(this)) m_pToolTip->AddTool(&m_btnApply, Load(kIdsApplyTip));
        else m_pToolTip.reset();
    }
    return TRUE;
}

// The bar is stored in m_pSymbolBar only once it is set up. If its window cannot be created the
// member stays null, which is why the other methods test it before use.
void CConditionSetDlg::CreateSymbolBar() {
    auto bar = std::make_unique<CQVSymbolEditToolBar>();
    if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this, IDC_WRTCOND_SYMBOLBAR)) return;
    // No pointer to the theme is kept here; the colour setters reach it again through
    // GetPaintManager.
    bar->SetPaintManager(new CSymbolBarTheme);
    bar->CreateSymbolCombo(kSymbolBoxWidth);
    bar->SetExchangeOrder("1");
    bar->SetAllowedExchanges("TW");
    bar->SetBackColor(m_crBack);
    bar->SetTextColor(m_crText);
    m_pSymbolBar = std::move(bar);
}

// These defaults all pass CheckConditionField, so a freshly reset panel can be applied as it is.
void CConditionSetDlg::ResetValues() {
    if (m_editPrice.GetSafeHwnd()) m_editPrice.SetWindowText("--");
    if (m_editVolatility.GetSafeHwnd()) m_editVolatility.SetWindowText("--");
    if (m_editHoldDays.GetSafeHwnd()) m_editHoldDays.SetWindowText("0");
}

void CConditionSetDlg::SetSymbol(const CString& text) {
    if (text.IsEmpty() || !m_pSymbolBar) return;
    m_pSymbolBar->SetSymbolText(text);
    if (m_pSymbolBar->GetSafeHwnd()) m_pSymbolBar->UpdateWindow();
    // The symbol is read back from the bar, so m_strSymbol matches what the box reports even if
    // the bar altered the text. Apply compares the next symbol with it.
    m_strSymbol = m_pSymbolBar->GetSymbolText();
}

CString CConditionSetDlg::GetSymbolText() const { return m_pSymbolBar ? m_pSymbolBar->GetSymbolText() : CString(); }

void CConditionSetDlg::SetValues(const std::vector<CString>& values) {
    // Takes exactly three values, in the order price, volatility, hold days, and ignores the call
    // if either of the first two is empty.
    if (m_bValuesFixed || values.size() != 3 || values[0].IsEmpty() || values[1].IsEmpty()) return;
    m_editPrice.SetWindowText(values[0] == "--" ? CString("--") : values[0]);
    m_editVolatility.SetWindowText(values[1] == "--" ? CString("--") : values[1]);
    m_editHoldDays.SetWindowText(values[2].IsEmpty() ? CString("0") : values[2]);
    // Real figures for both price and volatility lock the panel against later calls until Apply
    // meets another symbol. "12.5", "--", "30" is shown but leaves it open for the next call;
    // "12.5", "40", "30" locks it.
    m_bValuesFixed = values[0] != "--" && values[1] != "--";
}

// A box without a window yields an empty string, which CheckConditionField reports as Empty.
std::vector<CString> CConditionSetDlg::GetValues() const {
    std::vector<CString> values(3);
    if (m_editPrice.GetSafeHwnd()) m_editPrice.GetWindowText(values[0]);
    if (m_editVolatility.GetSafeHwnd()) m_editVolatility.GetWindowText(values[1]);
    if (m_editHoldDays.GetSafeHwnd()) m_editHoldDays.GetWindowText(values[2]);
    return values;
}

int CConditionSetDlg::GetPanelHeight() const {
    if (!m_pSymbolBar || !m_pSymbolBar->GetSafeHwnd()) return 0;
    CRect rc;
    m_pSymbolBar->GetWindowRect(&rc);
    // Two rows of the bar's height, plus the pixel LayoutControls takes off the top and bottom of
    // each half. A bar 22 high gives 48: halves of 24, each shrunk back to 22.
    return rc.Height() * 2 + 4;
}

void CConditionSetDlg::SetBackColor(COLORREF colour) {
    m_crBack = colour;
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(m_crBack);
    if (m_pSymbolBar) {
        m_pSymbolBar->SetBackColor(colour);
        // The theme keeps a colour of its own, so it is set along with the bar's. The cast gives
        // null for another kind of paint manager, which is then left alone.
        if (auto* theme = dynamic_cast<CSymbolBarTheme*>(m_pSymbolBar->GetPaintManager())) theme->SetBackColor(colour);
    }
    ChooseApplyImage();
}

void CConditionSetDlg::SetTextColor(COLORREF colour) {
    m_crText = colour;
    if (m_pSymbolBar) {
        m_pSymbolBar->SetTextColor(colour);
        if (auto* theme = dynamic_cast<CSymbolBarTheme*>(m_pSymbolBar->GetPaintManager())) theme->SetTextColor(colour);
    }
}

void CConditionSetDlg::SetColors(COLORREF back, COLORREF text) {
    SetBackColor(back);
    SetTextColor(text);
    // The two setters do not repaint the panel themselves, so it is invalidated here, once both
    // colours are in place.
    if (GetSafeHwnd()) Invalidate();
    if (m_pSymbolBar && m_pSymbolBar->GetSafeHwnd()) m_pSymbolBar->Invalidate();
    ChooseApplyImage();
}

// The font manager's text font takes precedence and `font` is only the fallback; with neither, the
// current label font stays. The panel builds its own font from the description, so it does not
// depend on how long the source font lives.
void CConditionSetDlg::SetLabelFont(CFont* font) {
    LOGFONT lf{};
    CFontRef* text = nullptr;
    if (g_pFontMgr && g_pFontMgr->GetTextFont(kLabelFontSize, &text) && text) {
        lf = text->GetLogFont();
    } else if (font && font->GetSafeHandle()) {
        font->GetLogFont(&lf);
    } else {
        return;
    }
    m_labelFont.DeleteObject();
    m_labelFont.CreateFontIndirect(&lf);
    ApplyFontToControls();
}

void CConditionSetDlg::SetFonts(CFont* font) {
    SetLabelFont(font);
    // Label widths and box heights are measured with the label font, so a new font needs a new
    // layout.
    LayoutControls();
    if (GetSafeHwnd()) Invalidate();
}

void CConditionSetDlg::ApplyFontToControls() {
    if (!GetSafeHwnd() || !m_labelFont.GetSafeHandle()) return;
    const UINT ids[] = {IDC_WRTCOND_SYMBOL_LABEL, IDC_WRTCOND_PRICE_LABEL, IDC_WRTCOND_VOLATILITY_LABEL,
                        IDC_WRTCOND_HOLDDAYS_LABEL, IDC_WRTCOND_PRICE, IDC_WRTCOND_VOLATILITY,
                        IDC_WRTCOND_HOLDDAYS, IDC_WRTCOND_APPLY};
    for (UINT id : ids)
        if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->SetFont(&m_labelFont, TRUE);
    if (m_pSymbolBar && m_pSymbolBar->GetSafeHwnd()) {
        m_pSymbolBar->SetBarFont(&m_labelFont);
        m_pSymbolBar->Invalidate();
    }
}

// SendMessage returns only when the panel and its children have drawn, so the bar's paint-to-DC
// setting is on for exactly this drawing and off again before the next screen paint.
void CConditionSetDlg::PrintPanel(CDC* dc) {
    if (!dc || !GetSafeHwnd()) return;
    if (m_pSymbolBar) CSymbolBarTheme::SetCommandBarPaintToDC(m_pSymbolBar.get(), TRUE);
    SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
    if (m_pSymbolBar) CSymbolBarTheme::SetCommandBarPaintToDC(m_pSymbolBar.get(), FALSE);
}

void CConditionSetDlg::OnDestroy() {
    // The notify entry is removed while m_hWnd is still valid.
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    CXTResizeDialog::OnDestroy();
}

void CConditionSetDlg::OnSize(UINT nType, int cx, int cy) {
    CXTResizeDialog::OnSize(nType, cx, cy);
    // A minimised or flat window has no room to lay out, so the controls keep their last places.
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    LayoutControls();
}

void CConditionSetDlg::LayoutControls() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CRect upper(client.left, client.top, client.right, client.top + client.Height() / 2);
    CRect lower(client.left, upper.bottom, client.right, client.bottom);
    upper.DeflateRect(1, 1);
    lower.DeflateRect(1, 1);

    CClientDC dc(this);
    // The font in use must be selected before measuring, or the extents would be those of the
    // device context's default font.
    CFont* font = m_labelFont.GetSafeHandle() ? &m_labelFont : GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    auto textSize = [&](UINT id) {
        CString text;
        GetDlgItemText(static_cast<int>(id), text);
        return dc.GetTextExtent(text);
    };
    // Centres a label in its half and returns its right edge, from which the next control is
    // placed. The lower limit of 0 keeps text taller than the half at the half's top edge.
    auto placeLabel = [&](UINT id, int left, const CRect& half) {
        CWnd* label = GetDlgItem(static_cast<int>(id));
        const CSize sz = textSize(id);
        const int h = sz.cy + 4;
        const int top = half.top + std::max(0, (half.Height() - h) / 2);
        if (label) label->MoveWindow(left, top, sz.cx, h, TRUE);
        return left + sz.cx;
    };

    // Upper half: the symbol label and the symbol box.
    int x = placeLabel(IDC_WRTCOND_SYMBOL_LABEL, upper.left, upper);
    if (CWnd* spare = GetDlgItem(static_cast<int>(IDC_WRTCOND_SPARE))) spare->ShowWindow(SW_HIDE);
    if (m_pSymbolBar && m_pSymbolBar->GetSafeHwnd()) {
        // The bar starts 8 pixels after the label and gets at most the width that is left, even if
        // it asks for more.
        const int width = std::max(0, upper.right - x - 8);
        const CSize want = m_pSymbolBar->CalcDockingLayout(width, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
        const int top = upper.top + std::max(0, (upper.Height() - want.cy) / 2);
        m_pSymbolBar->MoveWindow(x + 8, top, std::min(width, static_cast<int>(want.cx)), want.cy, TRUE);
    }

    // Lower half: label, box; label, box; label, box; the button.
    x = lower.left;
    CUIEditBox* edits[3] = {&m_editPrice, &m_editVolatility, &m_editHoldDays};
    const UINT labelIds[3] = {IDC_WRTCOND_PRICE_LABEL, IDC_WRTCOND_VOLATILITY_LABEL, IDC_WRTCOND_HOLDDAYS_LABEL};
    const int editHeight = textSize(IDC_WRTCOND_PRICE_LABEL).cy + 4;
    const int editTop = lower.top + std::max(0, (lower.Height() - editHeight) / 2);
    // With a client area starting at 0, `x` starts at 1. A label 30 wide ends at 31, its box runs
    // from 41 to 119, and the next label starts at 129.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) x += kGap;
        x = placeLabel(labelIds[i], x, lower) + kGap;
        if (edits[i]->GetSafeHwnd()) edits[i]->MoveWindow(x, editTop, kEditWidth, editHeight, TRUE);
        x += kEditWidth;
    }
    if (m_btnApply.GetSafeHwnd()) {
        // The button keeps its fixed size and is centred on the row of boxes; if it is taller than
        // they are, it starts at their top.
        const int top = editTop + std::max(0, (editHeight - kConditionApplyHeight) / 2);
        m_btnApply.MoveWindow(x + kButtonGap, top, kConditionApplyWidth, kConditionApplyHeight, TRUE);
    }
    // The previous font is put back before the device context goes, so the label font is not left
    // selected in it.
    if (old) dc.SelectObject(old);
    ApplyFontToControls();
}

HBRUSH CConditionSetDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    pDC->SetBkMode(TRANSPARENT);
    // The symbol box's own windows keep their colours.
    if (m_pSymbolBar && pWnd && m_pSymbolBar->IsOwnWindow(pWnd)) return nullptr;
    // The brush is a member because Windows paints with the returned handle after this handler has
    // ended; a local brush would be gone by then.
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(m_crBack);
    pDC->SetTextColor(m_crText);
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CConditionSetDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBack);
}

BOOL CConditionSetDlg::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_crBack);
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

BOOL CConditionSetDlg::PreTranslateMessage(MSG* pMsg) {
    // Relayed before the test for Enter, which can return early.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->RelayEvent(pMsg);
    // Enter in one of the three boxes applies the panel. Answering TRUE keeps the key from the
    // dialog's default handling, which would treat it as OK.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        const HWND target = pMsg->hwnd;
        if (target == m_editPrice.GetSafeHwnd() || target == m_editVolatility.GetSafeHwnd() ||
            target == m_editHoldDays.GetSafeHwnd()) {
            Apply();
            return TRUE;
        }
    }
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

void CConditionSetDlg::OnApply() { Apply(); }

void CConditionSetDlg::OnSymbolExecute(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 1;
    // Executing the symbol box applies the panel just as the button does.
    Apply();
}

// An empty result means that nothing can be applied, and Apply then stops without a message.
CString CConditionSetDlg::ResolveSymbol() const {
    CString text = GetSymbolText();
    text.Trim();
    if (text.IsEmpty()) return CString();
    CString symbol;
    // Nothing is applied outside a main frame.
    CWnd* frame = GetMainFrameOfWnd(const_cast<CConditionSetDlg*>(this));
    if (!frame) return CString();
    // A frame with a symbol entry of its own decides alone: if it cannot resolve the text, the
    // symbol table is not tried.
    if (auto* main = dynamic_cast<IFrameSymbolEntry*>(frame)) {
        if (!main->ResolveSymbolText(text, symbol)) return CString();
    } else if (g_pStockMgr) {
        // A frame without a symbol box of its own (the frame manager): the
        // symbol table.
        symbol = g_pStockMgr->HandleDefaultExchangeSymbol(text);
        int kind = 0;
        // The text completed with a default exchange counts only if the symbol table knows it.
        // Otherwise the typed text is looked up as a name, and `symbol` staying empty means that
        // this failed too.
        if (symbol.IsEmpty() || !g_pStockMgr->LookUpSymbolGetInt(110, symbol, "", &kind)) {
            symbol.Empty();
            g_pStockMgr->LookUpNameGetSymbolID(text, symbol);
        }
    }
    if (symbol.IsEmpty()) return CString();
    // A resolved id of another market than Taiwan: the box's own text.
    const int dot = symbol.ReverseFind('.');
    // "ABC.TW" is returned as resolved, while for "ABC.US" the typed text goes back instead. An id
    // without a dot is returned unchanged.
    if (dot > 0 && symbol.Mid(dot + 1).CompareNoCase("TW") != 0) return text;
    return symbol;
}

void CConditionSetDlg::Apply() {
    const CString symbol = ResolveSymbol();
    if (symbol.IsEmpty()) return;
    // Another symbol discards the figures of the previous one and lets SetValues fill the boxes
    // again. This must come before SetSymbol, which overwrites the m_strSymbol compared here.
    if (symbol.CompareNoCase(m_strSymbol) != 0) {
        ResetValues();
        m_bValuesFixed = false;
    }
    SetSymbol(symbol);
    // Read after the possible reset, so a new symbol goes out with the default values and not with
    // those entered for the old one.
    const std::vector<CString> values = GetValues();
    CString text;
    int failed = -1;
    if (!BuildConditionText(m_strSymbol, values[0], values[1], values[2], text, failed)) {
        ::MessageBox(m_hWnd, text, Load(kIdsAppTitle), MB_OK);
        // `failed` is -1 when no single box is to blame, and the focus then stays where it is.
        if (failed >= 0)
            if (CWnd* edit = GetDlgItem(failed)) edit->SetFocus();
        return;
    }
    // The parent gets the address of a local string. That holds because SendMessage waits for the
    // handler; a parent that needs the text later must copy it, and a posted message would point
    // at a destroyed string.
    if (CWnd* parent = GetParent()) parent->SendMessage(kMsgWarrantAnalyze, reinterpret_cast<WPARAM>(&text), kMsgWarrantAnalyze);
}
