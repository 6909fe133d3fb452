// The Hong Kong market's numbered information pages and their character screen.
#include "info/televiewwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "quote/vdapi.h"
#include "qvstock/paramparser.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "web/qvhtmlctrl.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CTeleViewWnd, CFixViewWnd)

namespace {

constexpr int kRecordSize = 512;
constexpr int kRowTextOffset = 22;

COLORREF SchemeColor(CWnd* wnd, int entry, COLORREF fallback)
{
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : fallback;
}

// The number of characters of a UTF-8 text.
int CharCount(const CString& text)
{
    int n = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

// ---------------------------------------------------------------- the character screen

BEGIN_MESSAGE_MAP(CTeleScreenCtrl, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTeleScreenCtrl::CTeleScreenCtrl() = default;
CTeleScreenCtrl::~CTeleScreenCtrl() = default;

BOOL CTeleScreenCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~(WS_BORDER | WS_TABSTOP);
    return CStatic::PreCreateWindow(cs);
}

BOOL CTeleScreenCtrl::SetScreenFont(LPCSTR face)
{
    if (!GetSafeHwnd())
        return FALSE;
    char name[32] = {};
    if (face)
        std::strncpy(name, face, sizeof name - 1);
    auto font = std::make_unique<CFont>();
    if (!font->CreateFont(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, name))
        return FALSE;
    m_pFont = std::move(font);
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return FALSE;
    CFont* old = dc.SelectObject(m_pFont.get());
    TEXTMETRIC tm{};
    const BOOL measured = dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    if (!measured)
        return FALSE;
    m_charWidth = tm.tmAveCharWidth;
    m_lineHeight = tm.tmHeight + tm.tmExternalLeading;
    return TRUE;
}

BOOL CTeleScreenCtrl::SetScreenSize(int rows, int columns)
{
    if (!GetSafeHwnd() || rows < 0 || columns < 0)
        return FALSE;
    if (!SetWindowPos(nullptr, 0, 0, columns * m_charWidth, rows * m_lineHeight,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
        return FALSE;
    m_rows = rows;
    m_columns = columns;
    if (rows == 0 || columns == 0)
        return TRUE;
    if (static_cast<int>(m_lines.size()) != rows) {
        m_lines.clear();
        m_lines.resize(static_cast<size_t>(rows));
    }
    for (std::string& line : m_lines)
        line.assign(static_cast<size_t>(columns), ' ');
    return TRUE;
}

BOOL CTeleScreenCtrl::IsValidCell(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

BOOL CTeleScreenCtrl::SetRowText(int row, int column, LPCSTR text, BOOL invalidate)
{
    if (!IsValidCell(row, column) || row >= static_cast<int>(m_lines.size()) || !text)
        return FALSE;
    std::string& line = m_lines[static_cast<size_t>(row)];
    line.resize(static_cast<size_t>(m_columns), ' ');
    const size_t room = static_cast<size_t>(m_columns - column);
    const size_t length = strnlen(text, room + 1);
    size_t n = std::min(length, room);
    // never half a character at the row's end
    if (n < length)
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    line.replace(static_cast<size_t>(column), n, text, n);
    if (length < room)   // the text's end within the row ends the row's text
        std::fill(line.begin() + column + static_cast<std::ptrdiff_t>(n), line.end(), ' ');
    if (invalidate)
        Invalidate(FALSE);
    return TRUE;
}

CString CTeleScreenCtrl::GetRowText(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_lines.size()))
        return CString();
    return CString(m_lines[static_cast<size_t>(row)].c_str());
}

void CTeleScreenCtrl::DrawRows(CDC* pDC)
{
    const COLORREF back = SchemeColor(this, 20, RGB(0, 0, 0));
    const COLORREF text = SchemeColor(this, 21, RGB(255, 255, 255));
    pDC->SetTextColor(text);
    pDC->SetBkColor(back);
    pDC->SetBkMode(OPAQUE);
    const CPoint origin = pDC->GetViewportOrg();
    for (const std::string& line : m_lines) {
        pDC->TextOut(0, 0, line.c_str(), static_cast<int>(line.size()));
        pDC->OffsetViewportOrg(0, m_lineHeight);
    }
    pDC->SetViewportOrg(origin);
}

BOOL CTeleScreenCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTeleScreenCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    static CMemDC s_buffer;
    CDC* mem = s_buffer.GetDC(client.Size());
    CDC* target = mem ? mem : &paint;
    target->FillSolidRect(&client, SchemeColor(this, 20, RGB(0, 0, 0)));
    CFont* old = m_pFont ? target->SelectObject(m_pFont.get()) : nullptr;
    DrawRows(target);
    if (old)
        target->SelectObject(old);
    if (mem)
        paint.BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------- the page view

BEGIN_MESSAGE_MAP(CTeleViewWnd, CFixViewWnd)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(kMsgQuoteNotify, OnTeleNotify)
END_MESSAGE_MAP()

CTeleViewWnd::CTeleViewWnd()
{
    m_strPageSymbol = "9999";
}

CTeleViewWnd::~CTeleViewWnd() = default;

BOOL CTeleViewWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFixViewWnd::PreCreateWindow(cs);
}

int CTeleViewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    LoadPageTree();
    return CFixViewWnd::OnCreate(lpcs);
}

BOOL CTeleViewWnd::CreateControls()
{
    m_pScreen = std::make_unique<CTeleScreenCtrl>();
    // a window of no size has no device context to measure the font in
    if (!m_pScreen->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, kScreenId) ||
        !m_pScreen->SetScreenFont(CStrUtil::LoadResourceString(kStrScreenFace)) ||
        !m_pScreen->SetScreenSize(kScreenRows, kScreenColumns))
        return FALSE;
    if (!CFixViewWnd::CreateControls())
        return FALSE;
    const CString label = CStrUtil::LoadResourceString(kStrLabel);
    CSize extent(0, 0);
    {
        CClientDC dc(this);
        extent = dc.GetTextExtent(label, label.GetLength());
    }
    m_nLabelCharWidth = extent.cx / std::max(1, CharCount(label));
    m_nLabelHeight = extent.cy;
    if (!m_label.Create(label, WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(0, 0, extent.cx, extent.cy), this, kLabelId))
        return FALSE;
    if (!m_pageBox.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                          CRect(0, 0, 10 * m_nLabelCharWidth, m_nLabelHeight), this, kPageBoxId))
        return FALSE;
    m_pageBox.LimitText(8);
    CRect screen;
    m_pScreen->GetWindowRect(&screen);
    m_nContentWidth = screen.Width() + 8;
    m_nContentHeight = m_nLabelHeight + screen.Height() + 12;
    return TRUE;
}

void CTeleViewWnd::DestroyControls()
{
    CFixViewWnd::DestroyControls();
    if (m_pScreen) {
        if (m_pScreen->GetSafeHwnd())
            m_pScreen->DestroyWindow();
        m_pScreen.reset();
    }
}

BOOL CTeleViewWnd::ApplyColorScheme()
{
    if (m_bTextMode) {
        Invalidate();
        if (m_pScreen && m_pScreen->GetSafeHwnd())
            m_pScreen->Invalidate();
        return TRUE;
    }
    return CFixViewWnd::ApplyColorScheme();
}

BOOL CTeleViewWnd::Refresh()
{
    const BOOL ok = CFixViewWnd::Refresh();
    Invalidate();
    return ok;
}

// ---------------------------------------------------------------- the page tree

BOOL CTeleViewWnd::LoadPageTree()
{
    m_tree.clear();
    char group[16];
    std::snprintf(group, sizeof group, "%d", m_nPageGroup);
    void* records = nullptr;
    int count = 0;
    if (!VDGetSubGroup(group, "", &records, &count))
        return FALSE;
    std::vector<GroupInfo> tops(static_cast<size_t>(std::max(0, count)));
    if (count > 0)
        std::memcpy(tops.data(), records, tops.size() * sizeof(GroupInfo));
    VDFree(records);
    for (const GroupInfo& top : tops) {
        auto node = std::make_unique<TeleGroupNode>();
        node->group = top;
        if (top.hasSubGroups) {
            void* subs = nullptr;
            int subCount = 0;
            if (!VDGetSubGroup(top.id, top.caption, &subs, &subCount))
                return FALSE;
            std::vector<GroupInfo> children(static_cast<size_t>(std::max(0, subCount)));
            if (subCount > 0)
                std::memcpy(children.data(), subs, children.size() * sizeof(GroupInfo));
            VDFree(subs);
            for (const GroupInfo& sub : children) {
                auto child = std::make_unique<TeleGroupNode>();
                child->group = sub;
                void* symbols = nullptr;
                int symbolCount = 0;
                if (!VDGetGroupSymbol(sub.id, sub.caption, &symbols, &symbolCount, 1))
                    return FALSE;
                if (symbolCount > 0)
                    child->symbols.assign(static_cast<const SymbolInfo*>(symbols),
                                          static_cast<const SymbolInfo*>(symbols) + symbolCount);
                VDFree(symbols);
                node->children.push_back(std::move(child));
            }
        }
        m_tree.push_back(std::move(node));
    }
    return TRUE;
}

const SymbolInfo* CTeleViewWnd::FindPage(const TeleGroupNode* node, const CString& pageSymbol)
{
    if (!node)
        return nullptr;
    for (const SymbolInfo& s : node->symbols)
        if (pageSymbol == CString(s.id, static_cast<int>(strnlen(s.id, sizeof s.id))))
            return &s;
    for (const auto& child : node->children)
        if (const SymbolInfo* found = FindPage(child.get(), pageSymbol))
            return found;
    return nullptr;
}

BOOL CTeleViewWnd::IsPageNumber(const CString& text)
{
    if (text.GetLength() > 4)
        return FALSE;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    return TRUE;
}

BOOL CTeleViewWnd::NormalizePageSymbol(CString& text) const
{
    CString number = text;
    const int dot = number.ReverseFind('.');
    if (dot >= 0) {
        CString suffix = number.Mid(dot + 1);
        suffix.MakeUpper();
        if (suffix != m_strMarket)
            return FALSE;
        number = number.Left(dot);
    }
    if (!IsPageNumber(number))
        return FALSE;
    while (number.GetLength() < 4)
        number = "0" + number;
    const CString symbol = number + "." + m_strMarket;
    BOOL found = number == "9999";
    for (const auto& node : m_tree)
        if (!found && FindPage(node.get(), symbol))
            found = TRUE;
    if (!found)
        return FALSE;
    text = symbol;
    return TRUE;
}

BOOL CTeleViewWnd::GoToPage(const CString& text)
{
    const BOOL home = text == "9999";
    CString symbol = text;
    if (!NormalizePageSymbol(symbol)) {
        ShowMessageStr(this, CStrUtil::LoadResourceString(kStrNoPage), 0);
        return FALSE;
    }
    if (symbol == m_strPageSymbol)
        return TRUE;
    m_strPageSymbol = symbol;
    ClosePage();
    if (!home) {
        OpenPage();
        if (m_pPageKey)
            m_bTextMode = m_pageAttr.type != 0;
    } else {
        m_bTextMode = TRUE;
    }
    SetViewTitle();
    Refresh();
    return TRUE;
}

// ---------------------------------------------------------------- page text

BOOL CTeleViewWnd::ShowPage()
{
    if (!m_pScreen || !m_pScreen->GetSafeHwnd() || !m_pHtml || !m_pHtml->GetSafeHwnd())
        return FALSE;
    m_pScreen->ShowWindow(m_bTextMode ? SW_SHOW : SW_HIDE);
    m_pScreen->EnableWindow(m_bTextMode);
    m_pHtml->ShowWindow(m_bTextMode ? SW_HIDE : SW_SHOW);
    m_pHtml->EnableWindow(!m_bTextMode);
    if (m_bHScroll)
        SetScrollPos(SB_HORZ, 0);
    if (m_bVScroll)
        SetScrollPos(SB_VERT, 0);
    if (!m_bTextMode)
        return CFixViewWnd::ShowPage();
    if (m_values[4] > 0 && m_values[3] > 0) {
        m_pScreen->SetScreenSize(m_values[4], m_values[3]);
        PlaceControls();
    }
    return TRUE;
}

BOOL CTeleViewWnd::SetPageText(const char* text, int length)
{
    if (!m_bTextMode)
        return CFixViewWnd::SetPageText(text, length);
    return PutText(0, text, length);
}

BOOL CTeleViewWnd::PutText(int offset, const char* data, int length)
{
    const int columns = m_values[3];
    if (!data || length <= 0 || columns <= 0 || offset < 0 || !m_pScreen)
        return FALSE;
    int row = offset / columns;
    int column = offset % columns;
    while (length > 0 && row < m_values[4]) {
        const int piece = std::min(columns, length);
        m_pScreen->SetRowText(row, column, CString(data, piece), TRUE);
        data += piece;
        length -= piece;
        column = 0;
        ++row;
    }
    return TRUE;
}

BOOL CTeleViewWnd::OnPageData(int kind, const void* record)
{
    if (!m_bTextMode)
        return CFixViewWnd::OnPageData(kind, record);
    if (!record || !m_pPageKey)
        return FALSE;
    if (!m_pPageKey->OnVDSDataNotify(static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(record)))
        return FALSE;
    if (!m_pPageKey->IsFixPageUpdated(m_values[1]))
        return FALSE;
    const char* bytes = static_cast<const char*>(record);
    const CString changes(bytes + kRowTextOffset,
                          static_cast<int>(strnlen(bytes + kRowTextOffset, kRecordSize - kRowTextOffset)));
    if (!changes.IsEmpty()) {
        CParamParser parser;
        parser.fnParseParam(changes);
        for (int i = 0; i < parser.fnGetLength(); ++i) {
            int offset = 0, length = 0;
            if (!parser.fnGetParamPair(i, offset, length))
                continue;
            const char* field = nullptr;
            const int got = m_pPageKey->ReadFixPageField(m_values[1], offset, length, &field);
            if (got > 0)
                PutText(offset, field, got);
        }
        return TRUE;
    }
    const char* page = nullptr;
    const int got = m_pPageKey->ReadFixPageField(m_values[1], 0, m_pageAttr.count, &page);
    if (got > 0)
        SetPageText(page, got);
    return TRUE;
}

// ---------------------------------------------------------------- layout

void CTeleViewWnd::PlaceControls()
{
    if (!m_pScreen || !m_pScreen->GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int dx = client.Width() - m_nContentWidth;
    const int dy = client.Height() - m_nContentHeight;
    const int x = (dx > 0 ? dx / 2 : 0) + 4;
    const int y = m_nLabelHeight + (dy > 0 ? dy / 2 : 0) + 8;
    const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    m_pScreen->SetWindowPos(nullptr, x, y, 0, 0, keep);
    if (m_pHtml && m_pHtml->GetSafeHwnd())
        m_pHtml->SetWindowPos(nullptr, x, y, 0, 0, keep);
    CRect screen;
    m_pScreen->GetWindowRect(&screen);
    if (m_pageBox.GetSafeHwnd()) {
        CRect box;
        m_pageBox.GetWindowRect(&box);
        const int boxLeft = x + screen.Width() - box.Width();
        const int boxTop = y - 4 - box.Height();
        m_pageBox.SetWindowPos(nullptr, boxLeft, boxTop, 0, 0, keep);
        if (m_label.GetSafeHwnd()) {
            CRect label;
            m_label.GetWindowRect(&label);
            m_label.SetWindowPos(nullptr, boxLeft - 6 - label.Width(), boxTop, 0, 0, keep);
        }
    }
}

void CTeleViewWnd::OnSize(UINT nType, int cx, int cy)
{
    if (nType == SIZE_MINIMIZED || cx < 5 || cy < 5)
        return;
    Default();
    PlaceControls();
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    const int fullWidth = cx + (m_bVScroll ? barWidth : 0);
    const int fullHeight = cy + (m_bHScroll ? barHeight : 0);
    BOOL needH = fullWidth < m_nContentWidth;
    BOOL needV = fullHeight < m_nContentHeight;
    if (needV && !needH)
        needH = fullWidth - barWidth < m_nContentWidth;
    else if (needH && !needV)
        needV = fullHeight - barHeight < m_nContentHeight;
    const int visibleWidth = fullWidth - (needV ? barWidth : 0);
    const int visibleHeight = fullHeight - (needH ? barHeight : 0);
    const struct {
        int bar;
        BOOL need;
        int content, visible;
        BOOL* shown;
    } bars[] = {{SB_HORZ, needH, m_nContentWidth, visibleWidth, &m_bHScroll},
                {SB_VERT, needV, m_nContentHeight, visibleHeight, &m_bVScroll}};
    for (const auto& b : bars) {
        ShowScrollBar(b.bar, b.need);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = b.content;
        info.nPage = static_cast<UINT>(std::max(0, b.visible));
        SetScrollInfo(b.bar, &info);
        EnableScrollBar(b.bar, b.need ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        *b.shown = b.need;
    }
}

void CTeleViewWnd::ScrollBy(int bar, UINT code, int thumb)
{
    const int current = GetScrollPos(bar);
    const int limit = GetScrollLimit(bar) - 1;
    const int page = bar == SB_HORZ ? m_nContentWidth : m_nContentHeight;
    int next = current;
    switch (code) {
    case SB_LINEUP: next = std::max(0, current - kLineStep); break;
    case SB_LINEDOWN: next = std::min(limit, current + kLineStep); break;
    case SB_PAGEUP: next = std::clamp(current - page, 0, std::max(0, limit)); break;
    case SB_PAGEDOWN: next = std::clamp(current + page, 0, std::max(0, limit)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = limit; break;
    default: break;
    }
    SetScrollPos(bar, next);
    const int moved = current - next;
    if (moved)
        ScrollWindow(bar == SB_HORZ ? moved : 0, bar == SB_VERT ? moved : 0);
    Default();
}

void CTeleViewWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollBy(SB_HORZ, nSBCode, static_cast<int>(nPos));
}

void CTeleViewWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollBy(SB_VERT, nSBCode, static_cast<int>(nPos));
}

// ---------------------------------------------------------------- messages and keys

HBRUSH CTeleViewWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CFixViewWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_EDIT)
        return brush;
    const COLORREF back = SchemeColor(this, 20, RGB(0, 0, 0));
    pDC->SetBkColor(back);
    pDC->SetTextColor(SchemeColor(this, 21, RGB(255, 255, 255)));
    // the label stands on the view's own background
    if (back != m_backColor || !m_backBrush.GetSafeHandle()) {
        m_backBrush.DeleteObject();
        m_backBrush.CreateSolidBrush(back);
        m_backColor = back;
    }
    return m_backBrush;
}

BOOL CTeleViewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// The view shows colour 20 around its controls, the screen's own background.
void CTeleViewWnd::OnPaint() { CTextViewWnd::OnPaint(); }

void CTeleViewWnd::OnSetFocus(CWnd*)
{
    if (m_pageBox.GetSafeHwnd())
        m_pageBox.SetFocus();
}

BOOL CTeleViewWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_CHAR && m_pageBox.GetSafeHwnd()) {
        if (::GetFocus() != m_pageBox.m_hWnd) {
            // typing anywhere in the view types into the page box
            m_pageBox.SetFocus();
            pMsg->hwnd = m_pageBox.m_hWnd;
        } else if (pMsg->wParam == '\r') {
            CString text;
            m_pageBox.GetWindowText(text);
            text.Trim();
            if (!text.IsEmpty())
                GoToPage(text);
            return TRUE;
        }
    }
    return CFixViewWnd::PreTranslateMessage(pMsg);
}

LRESULT CTeleViewWnd::OnTeleNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == VDS_GROUP && lParam) {
        int16_t group = 0;
        std::memcpy(&group, reinterpret_cast<const void*>(lParam), sizeof group);
        if (group == m_nPageGroup) {
            LoadPageTree();
            return 1;
        }
    }
    return CFixViewWnd::OnQuoteNotify(wParam, lParam);
}
