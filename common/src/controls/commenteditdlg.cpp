// The text pop-up of a chart comment and its colour swatch.
#include "common/controls/commenteditdlg.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/mycolorpopup.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPaletteColours = 64;
constexpr int kMaxTextLength = 512;
constexpr UINT kChosen = 10028;   // the palette's answer: a colour was chosen
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// a * b / c rounded to the nearest, halves away from zero.
int MulDivRounded(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

// The thread hook of the dialog that is up (one at a time).
HHOOK g_hHook = nullptr;

// A sensible palette for a window without a colour scheme: the grey ramp and
// the six hues at three strengths.
void DefaultPalette(COLORREF* out) {
    int n = 0;
    for (int i = 0; i < 16; ++i) {
        const int v = i * 17;
        out[n++] = RGB(v, v, v);
    }
    const int levels[] = {96, 192, 255};
    for (int level : levels)
        for (int h = 0; h < 16 && n < kPaletteColours; ++h) {
            const int r = (h & 1) ? level : (h & 8) ? level / 2 : 0;
            const int g = (h & 2) ? level : (h & 8) ? level / 3 : 0;
            const int b = (h & 4) ? level : 0;
            out[n++] = RGB(r, g, b);
        }
    while (n < kPaletteColours) out[n++] = RGB(255, 255, 255);
}

} // namespace

// ------------------------------------------------------------------ swatch

BEGIN_MESSAGE_MAP(CColorSwatchWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(kChosen, OnColourChosen)
END_MESSAGE_MAP()

void CColorSwatchWnd::SetColor(COLORREF colour)
{
    m_colour = colour;
    if (m_hWnd) Invalidate(FALSE);
}

void CColorSwatchWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Draw3dRect(&client, RGB(0, 0, 0), RGB(255, 255, 255));
    client.DeflateRect(1, 1);
    dc.FillSolidRect(&client, m_colour);
}

void CColorSwatchWnd::OnLButtonDown(UINT flags, CPoint point)
{
    COLORREF colours[kPaletteColours];
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        scheme->LoadPalette(kPaletteColours, colours, 0);
    else
        DefaultPalette(colours);
    CRect rect;
    GetClientRect(&rect);
    rect.DeflateRect(1, 1);
    ClientToScreen(&rect);
    auto* popup = new CMyXTColorPopup(TRUE, 0);
    if (popup->Create(rect, this, kPaletteColours, colours, m_colour, 255)) {
        // Kept inside the right edge of the dialog.
        CRect placed, owner;
        popup->GetWindowRect(&placed);
        if (CWnd* parent = GetParent()) {
            parent->GetWindowRect(&owner);
            if (placed.right > owner.right)
                popup->SetWindowPos(nullptr, placed.left - (placed.right - owner.right), placed.top, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        popup->SetFocus();
    } else {
        delete popup;
    }
    CWnd::OnLButtonDown(flags, point);
}

LRESULT CColorSwatchWnd::OnColourChosen(WPARAM wParam, LPARAM)
{
    m_colour = static_cast<COLORREF>(wParam);
    if (CWnd* parent = GetParent()) parent->PostMessage(CCommentEditDlg::kColourChanged, wParam, 0);
    Invalidate(FALSE);
    return 0;
}

// ------------------------------------------------------------------ dialog

BEGIN_MESSAGE_MAP(CCommentEditDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_COMMAND_RANGE(CCommentEditDlg::kBold, CCommentEditDlg::kUnderline, OnStyle)
    ON_UPDATE_COMMAND_UI_RANGE(CCommentEditDlg::kBold, CCommentEditDlg::kUnderline, OnUpdateStyle)
    ON_COMMAND_RANGE(CCommentEditDlg::kAlignLeft, CCommentEditDlg::kAlignRight, OnAlign)
    ON_UPDATE_COMMAND_UI_RANGE(CCommentEditDlg::kAlignLeft, CCommentEditDlg::kAlignRight, OnUpdateAlign)
    ON_BN_CLICKED(CCommentEditDlg::kApply, OnApply)
    ON_CONTROL(EN_SETFOCUS, CCommentEditDlg::kTextEdit, OnTextFocus)
    ON_CONTROL(EN_CHANGE, CCommentEditDlg::kTextEdit, OnTextChange)
    ON_CONTROL(EN_HSCROLL, CCommentEditDlg::kTextEdit, OnTextScroll)
    ON_CONTROL(EN_VSCROLL, CCommentEditDlg::kTextEdit, OnTextScroll)
    ON_CONTROL(CBN_SELENDOK, CCommentEditDlg::kSizeCombo, OnSizeChosen)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_MESSAGE(CCommentEditDlg::kColourChanged, OnColourChanged)
    ON_MESSAGE(CCommentEditDlg::kApplyFont, OnApplyFont)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CCommentEditDlg::CCommentEditDlg(CWnd* chart)
    : CDialog(IDD, chart), m_strText(CStrUtil::LoadResourceString(kPromptText))
{
}

CCommentEditDlg::~CCommentEditDlg() { RemoveHook(); }

void CCommentEditDlg::SetColor(COLORREF colour)
{
    m_swatch.SetColor(colour);
    m_crText = colour;
}

void CCommentEditDlg::SetFontSize(int size)
{
    m_nFontSize = size;
    m_strFontSize.Format("%d", size);
}

void CCommentEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextEdit, m_strText);
    DDX_Text(pDX, kSizeCombo, m_strFontSize);
}

BOOL CCommentEditDlg::OnInitDialog()
{
    // The size list goes in before the exchange picks the present size.
    if (CWnd* combo = GetDlgItem(kSizeCombo)) {
        for (int size : kSizes) {
            char text[8];
            std::snprintf(text, sizeof text, "%d", size);
            combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        combo->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_strFontSize.GetString()));
    }
    CDialog::OnInitDialog();
    const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!m_styleBar.CreateEx(this, TBSTYLE_FLAT, barStyle) || !m_styleBar.LoadToolBar(kStyleBar) ||
        !m_alignBar.CreateEx(this, TBSTYLE_FLAT, barStyle) || !m_alignBar.LoadToolBar(kAlignBar))
        return TRUE;
    m_swatch.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSwatch);

    CRect first;
    m_styleBar.GetItemRect(0, &first);
    m_styleBar.SetSizes(first.Size(), CSize(20, 15));
    m_alignBar.GetItemRect(0, &first);
    m_alignBar.SetSizes(first.Size(), CSize(22, 16));

    CWnd* combo = GetDlgItem(kSizeCombo);
    if (!combo) return TRUE;
    CRect box;
    combo->GetWindowRect(&box);
    ScreenToClient(&box);
    m_styleBar.MoveWindow(box.right + 5, box.top, 93, box.Height());
    m_alignBar.MoveWindow(box.right + 103, box.top, 98, box.Height());
    m_swatch.MoveWindow(box.right + 201, box.top, 50, box.Height());

    ::SendDlgItemMessage(m_hWnd, kTextEdit, EM_LIMITTEXT, kMaxTextLength, 0);
    CreateTextFont();
    UpdateBars();
    PostMessage(kApplyFont, 0, 0);
    InstallHook();
    return TRUE;
}

void CCommentEditDlg::CreateTextFont()
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    HDC screen = ::GetDC(nullptr);
    lf.lfHeight = -MulDivRounded(m_nFontSize, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    lf.lfWeight = (m_nStyle & kBoldFlag) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (m_nStyle & kItalicFlag) ? 1 : 0;
    lf.lfUnderline = (m_nStyle & kUnderlineFlag) ? 1 : 0;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
}

void CCommentEditDlg::ReapplyFont(BOOL preview)
{
    CWnd* edit = GetDlgItem(kTextEdit);
    if (!edit) return;
    CreateTextFont();
    edit->SetFont(&m_font, TRUE);
    edit->Invalidate();
    edit->UpdateWindow();
    UpdateData(TRUE);
    if (preview && m_pPreview && !m_bPrompt) SendPreview();
}

void CCommentEditDlg::SendPreview()
{
    m_pPreview->PreviewComment(m_pPreviewWnd, m_strText, atoi(m_strFontSize), m_nAlign, m_swatch.GetColor(), m_nStyle,
                               m_nIndex);
}

void CCommentEditDlg::UpdateBars()
{
    // The bars' buttons are checked against the dialog after every change as
    // well as at idle time.
    if (m_styleBar.GetSafeHwnd()) m_styleBar.OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(this), FALSE);
    if (m_alignBar.GetSafeHwnd()) m_alignBar.OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(this), FALSE);
}

void CCommentEditDlg::OnStyle(UINT id)
{
    m_nStyle ^= 1 << (id - kBold);
    ReapplyFont(TRUE);
    UpdateBars();
}

void CCommentEditDlg::OnUpdateStyle(CCmdUI* ui) { ui->SetCheck((m_nStyle >> (ui->m_nID - kBold)) & 1); }

void CCommentEditDlg::OnAlign(UINT id)
{
    const int align = static_cast<int>(id) - kAlignLeft;
    m_nAlign = align == m_nAlign ? 0 : align;
    ReapplyFont(TRUE);
    UpdateBars();
}

void CCommentEditDlg::OnUpdateAlign(CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - kAlignLeft == m_nAlign); }

LRESULT CCommentEditDlg::OnKickIdle(WPARAM, LPARAM)
{
    UpdateBars();
    return 0;
}

void CCommentEditDlg::OnApply()
{
    if (m_bPrompt) SetDlgItemText(kTextEdit, "");
    UpdateData(TRUE);
    if (m_pPreview) SendPreview();
}

void CCommentEditDlg::OnTextFocus()
{
    if (!m_bPrompt) return;
    m_strText.Empty();
    SetDlgItemText(kTextEdit, "");
    m_bPrompt = FALSE;
    ReapplyFont(TRUE);
}

void CCommentEditDlg::OnTextChange() { ReapplyFont(TRUE); }

void CCommentEditDlg::OnTextScroll() { PostMessage(kApplyFont, 0, 0); }

void CCommentEditDlg::OnSizeChosen()
{
    UpdateData(TRUE);
    CWnd* combo = GetDlgItem(kSizeCombo);
    const int sel = combo ? static_cast<int>(combo->SendMessage(CB_GETCURSEL, 0, 0)) : -1;
    if (sel >= 0) {
        char text[16] = {};
        combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
        m_strFontSize = text;
        m_nFontSize = atoi(text);
    }
    PostMessage(kApplyFont, 1, 0);
}

LRESULT CCommentEditDlg::OnColourChanged(WPARAM wParam, LPARAM)
{
    m_crText = static_cast<COLORREF>(wParam);
    ReapplyFont(TRUE);
    return 0;
}

LRESULT CCommentEditDlg::OnApplyFont(WPARAM wParam, LPARAM)
{
    ReapplyFont(wParam == 1);
    return 0;
}

HBRUSH CCommentEditDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
    if (wnd && wnd->GetDlgCtrlID() == kTextEdit) {
        dc->SetTextColor(m_crText);
        dc->SetBkMode(TRANSPARENT);
    }
    return brush;
}

BOOL CCommentEditDlg::OnToolTipText(UINT, NMHDR* hdr, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    UINT_PTR id = hdr->idFrom;
    if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    if (id == 0) return FALSE;
    const CString full = CStrUtil::LoadResourceString(static_cast<UINT>(id));
    const int br = full.Find('\n');
    const CString tip = br >= 0 ? full.Mid(br + 1) : CString();
    std::strncpy(info->szText, tip, 79);
    info->szText[79] = '\0';
    info->lpszText = info->szText;
    *result = 0;
    ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    return TRUE;
}

void CCommentEditDlg::OnOK()
{
    if (m_bPrompt) {
        SetDlgItemText(kTextEdit, "");
        m_strText.Empty();
    }
    UpdateData(TRUE);
    if (m_strText.IsEmpty()) {
        qvShowMessage(GetSafeHwnd(), 35088);
        return;
    }
    ::ActivateKeyboardLayout(::LoadKeyboardLayout("00000409", KLF_ACTIVATE), 0);
    EndDialog(IDOK);
}

void CCommentEditDlg::OnCancel()
{
    ::ActivateKeyboardLayout(::LoadKeyboardLayout("00000409", KLF_ACTIVATE), 0);
    EndDialog(IDCANCEL);
}

void CCommentEditDlg::OnDestroy()
{
    CDialog::OnDestroy();
    if (m_styleBar.GetSafeHwnd()) m_styleBar.DestroyWindow();
    if (m_alignBar.GetSafeHwnd()) m_alignBar.DestroyWindow();
    if (m_swatch.GetSafeHwnd()) m_swatch.DestroyWindow();
    m_font.DeleteObject();
    RemoveHook();
}

void CCommentEditDlg::InstallHook()
{
    RemoveHook();
    g_hHook = ::SetWindowsHookEx(WH_CALLWNDPROCRET, &CCommentEditDlg::HookProc, nullptr, ::GetCurrentThreadId());
    m_bHooked = g_hHook != nullptr;
}

void CCommentEditDlg::RemoveHook()
{
    if (!m_bHooked) return;
    m_bHooked = FALSE;
    ::UnhookWindowsHookEx(g_hHook);
    g_hHook = nullptr;
}

LRESULT CALLBACK CCommentEditDlg::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // A text box scrolled by its scroll bar gets its font again.
    if (code == 0 && msg && msg->message == WM_VSCROLL)
        if (HWND parent = ::GetParent(msg->hwnd)) ::PostMessage(parent, kApplyFont, 0, 0);
    return ::CallNextHookEx(g_hHook, code, wParam, lParam);
}
