// The transaction history window.
#include "trade/acct/accttranswnd.h"

#include "common/managers/msgsymbol.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "qvnotice/qvnotice.h"
#include "resources/strings.h"
#include "trade/acct/acctbands.h"
#include "trade/acct/acctfutoptwnd.h"
#include "trade/acct/acctqueryviews.h"
#include "trade/acct/acctsettings.h"
#include "trade/acct/acctwindow.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <cstring>

namespace {

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

void Wipe(CString& text) {
    if (!text.IsEmpty())
        SecureZeroMemory(text.GetBuffer(text.GetLength()), static_cast<size_t>(text.GetLength()));
    text.Empty();
}

void PutField(char* field, std::size_t size, const CString& text) {
    std::memset(field, 0, size);
    std::strncpy(field, text.GetString(), size - 1);
}

const char* kEmptyBody = "<body></body>";

} // namespace

CReportTransHtmlCtrl::~CReportTransHtmlCtrl() { m_bodyText.Empty(); }

IMPLEMENT_DYNCREATE(CReportQueryTransWnd, CReportWindowBase)

BEGIN_MESSAGE_MAP(CReportQueryTransWnd, CReportWindowBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_MSG_NOTIFY, OnNoticePush)
    ON_MESSAGE(WM_REPORT_REQUERY, OnRequery)
    ON_MESSAGE(WM_REPORT_COLORSET, OnColorSetChanged)
    ON_COMMAND_RANGE(ID_REPORT_FONT_LARGER, ID_REPORT_FONT_DEFAULT, OnFontCommand)
END_MESSAGE_MAP()

CReportQueryTransWnd::CReportQueryTransWnd() : m_colorSet(std::make_shared<CMatchColorSet>()) {
    m_titleRect.SetRectEmpty();
    m_accountRect.SetRectEmpty();
    m_controlRect.SetRectEmpty();
}

CReportQueryTransWnd::~CReportQueryTransWnd() { ReleaseQuery(true); }

void CReportQueryTransWnd::ReleaseQuery(bool cancel) {
    if (m_queryHandle) {
        if (cancel)
            TORCancel(m_queryHandle);
        TORRelease(m_queryHandle);
    }
    m_queryHandle = 0;
}

CReportViewBase* CReportQueryTransWnd::GetReportView() const {
    return GetSafeHwnd() ? dynamic_cast<CReportViewBase*>(GetParent()) : nullptr;
}

BOOL CReportQueryTransWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(0);
    return CReportWindowBase::PreCreateWindow(cs);
}

CString CReportQueryTransWnd::BodyFromRecords(const char* data, std::size_t size) {
    if (!data || size == 0)
        return CString();
    const std::size_t length = strnlen(data, size);
    CString text(data, static_cast<int>(length));
    text.TrimRight();
    return text;
}

void CReportQueryTransWnd::RebuildFontSet() {
    CReportViewBase* view = GetReportView();
    if (!view)
        return;
    CString text, digits;
    view->GetFontFaces(text, digits);
    const int size = view->GetFontSize();
    const CString faces[CReportFontSet::kSlots] = {text, digits, text, digits};
    const int sizes[CReportFontSet::kSlots] = {size, size, size, size};
    CReportFontSet fonts(faces, sizes);
    m_fonts.Swap(fonts);
}

CString CReportQueryTransWnd::MakeHead() {
    CString style;
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        scheme->GetHtmlStyle(style);
    CReportViewBase* view = GetReportView();
    const int size = view ? view->GetFontSize() : 12;
    auto step = [&](int steps) {
        const int stepped = g_pFontMgr ? g_pFontMgr->StepFontSize(size, steps) : FontSizeStep(size, steps);
        return stepped > 0 ? stepped : size;
    };
    CString small, normal, large;
    small.Format("%d", step(-1));
    normal.Format("%d", size);
    large.Format("%d", step(1));
    style.Replace("[FONTSIZE_SMALL]", small);
    style.Replace("[FONTSIZE_NORMAL]", normal);
    style.Replace("[FONTSIZE_LARGE]", large);
    return style;
}

void CReportQueryTransWnd::ShowPage(bool clear) {
    if (!m_html.GetSafeHwnd())
        return;
    const CString body = clear || m_html.m_bodyText.IsEmpty() ? CString(kEmptyBody) : m_html.m_bodyText;
    BuildHtmlDocument(MakeHead(), body, &m_shown);
    m_html.SetHTML(m_shown, 1, nullptr);
    if (CReportViewBase* view = GetReportView())
        if (view->IsWindowVisible())
            view->SetFocus();
}

int CReportQueryTransWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CReportWindowBase::OnCreate(lpcs) == -1)
        return -1;
    // the page shows once the report starts (an empty page before would
    // only cover the window's background)
    if (!m_html.Create(CRect(0, 0, 0, 0), this, kHtmlId, 3, 0, WS_CHILD))
        return -1;
    m_html.SetHTML("<html><head>" + MakeHead() + "</head><body></body></html>", 1, nullptr);
    m_html.SetContextMenu(FALSE);
    m_html.SetSelection(FALSE);
    m_html.Navigate2("about:blank");
    m_html.SetNoFocus(TRUE);
    m_html.SetNoKeyDown(TRUE);
    m_html.Set3DBorder(TRUE);
    m_html.SetMustHaveScroll(TRUE, TRUE);
    m_html.UseHostUIHander(TRUE);
    m_colorSet->SetColorSetIndex(GetReportSettings().GetMatchColorSet(GetMainFrameOfWnd(this)));
    return 0;
}

void CReportQueryTransWnd::OnDestroy() {
    ShowPage(true);
    if (m_registered)
        if (CReportViewBase* view = GetReportView())
            view->UnregisterNoticeKey(3);
    m_registered = false;
    CReportWindowBase::OnDestroy();
}

bool CReportQueryTransWnd::Prepare() {
    if (!m_html.GetSafeHwnd())
        return false;
    m_colorSet->SetColorSetIndex(GetReportSettings().GetMatchColorSet(GetMainFrameOfWnd(this)));
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        m_html.SetScrollBarColor(scheme->GetStyle());
    ShowPage(true);
    m_codes = {"Q040"};
    CReportViewBase* view = GetReportView();
    if (!dynamic_cast<CReportTransQuery*>(view))
        return false;
    CString userId, branch, queryId, password;
    bool ok = view->GetAccountIdentity(userId, branch, queryId, password, 0);
    Wipe(password);
    if (!ok || queryId.IsEmpty())
        return false;
    CString unused, msgId, msgKey;
    ok = view->GetAccountIdentity(unused, msgId, msgKey, password, 3);
    Wipe(password);
    if (!ok || msgId.IsEmpty() || msgKey.IsEmpty())
        return false;
    const std::int32_t requery = m_query.requery;
    std::memset(&m_query, 0, sizeof m_query);
    PutField(m_query.userId, sizeof m_query.userId, userId);
    PutField(m_query.branch, sizeof m_query.branch, branch);
    PutField(m_query.queryId, sizeof m_query.queryId, queryId);
    PutField(m_query.codes, sizeof m_query.codes, "Q040");
    m_query.requery = requery;
    PutField(m_msgId, sizeof m_msgId, msgId);
    PutField(m_msgKey, sizeof m_msgKey, msgKey);
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    m_html.ShowWindow(SW_SHOW);
    return true;
}

void CReportQueryTransWnd::SwitchView() {
    CReportViewBase* view = GetReportView();
    if (!view)
        return;
    RebuildFontSet();
    if (!Prepare())
        return;
    if (!m_registered)
        m_registered = view->RegisterNoticeKey(3);
    if (!m_registered)
        return;
    ReleaseQuery(false);
    // an empty page shows while the answer is awaited; showing a page lets
    // messages through, so an answer that came meanwhile is not wiped
    if (TORAsyncQueryTDF(&m_query, &m_queryHandle) && m_queryHandle)
        ShowPage(true);
}

LRESULT CReportQueryTransWnd::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    if (m_queryHandle == 0 || static_cast<DWORD>(lParam) != m_queryHandle)
        return 0;
    if (wParam != 0) {
        // The service could not answer (not connected, the send failed, the
        // line dropped): the view says which, the handle is given back like
        // any answer's and the page keeps its body.
        if (CReportViewBase* view = GetReportView())
            view->ShowQueryError(static_cast<int>(wParam), 0);
        ReleaseQuery(false);
        return 0;
    }
    ITORTDF* answer = nullptr;
    if (!TORGetInterfaceAsyncQueryTDF(m_queryHandle, &answer) || !answer || answer->GetStatus() != 0) {
        if (answer)
            if (CReportViewBase* view = GetReportView())
                view->ShowQueryError(0, answer->GetStatus());
        ReleaseQuery(false);
        return 0;
    }
    ITORTDFItem* item = nullptr;
    if (answer->GetItem("Q040", &item) && item) {
        const long long bytes =
            static_cast<long long>(std::max(0, static_cast<int>(item->GetRecordLength()))) *
            std::max(0, item->GetRecordCount());
        if (bytes > 0) {
            std::vector<char> data(static_cast<std::size_t>(bytes), '\0');
            if (item->ReadRecords(data.data())) {
                // a blank answer is the account's page too: an empty one
                m_html.m_bodyText = BodyFromRecords(data.data(), data.size());
                ShowPage(false);
            }
        }
    }
    ReleaseQuery(false);
    return 1;
}

LRESULT CReportQueryTransWnd::OnNoticePush(WPARAM wParam, LPARAM lParam) {
    const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
    if (!symbol || !m_msgId[0] || symbol->m_strMsgID != m_msgId || symbol->m_strMsgKey != m_msgKey)
        return 0;
    const int event = static_cast<int>(wParam);
    if (event == MSGN_RESET || event == MSGN_HEADER) {
        SendMessage(WM_REPORT_REQUERY, 0, 0);
        return 1;
    }
    if (event != MSGN_ROW && event != MSGN_ROWS)
        return 0;
    const int last = symbol->m_nUpdateStart + symbol->m_nUpdateCount - 1;
    if (symbol->m_nUpdateCount <= 0 || last < 0 || last >= symbol->m_arrRows.GetSize())
        return 0;
    const CString& text = symbol->m_arrRows.GetAt(last);
    if (text.GetLength() < 2 || text[0] != '1' || text[1] != '2')
        return 0;
    TORParamAsyncTDFReady ready{};
    std::memcpy(ready.notice, text.GetString() + 2, std::min<size_t>(16, static_cast<size_t>(text.GetLength() - 2)));
    return TORAsyncTDFReady(&ready) ? 1 : 0;
}

LRESULT CReportQueryTransWnd::OnRequery(WPARAM, LPARAM) {
    if (!m_html.GetSafeHwnd() || !m_query.queryId[0])
        return 0;
    m_query.requery = 1;
    ShowPage(true);
    m_html.RedrawWindow();
    InvalidateRect(&m_titleRect, FALSE);
    InvalidateRect(&m_accountRect, FALSE);
    UpdateWindow();
    ReleaseQuery(true);
    return TORAsyncQueryTDF(&m_query, &m_queryHandle) ? 1 : 0;
}

LRESULT CReportQueryTransWnd::OnColorSetChanged(WPARAM, LPARAM) {
    m_colorSet->SetColorSetIndex(GetReportSettings().GetMatchColorSet(GetMainFrameOfWnd(this)));
    if (m_html.GetSafeHwnd()) {
        if (CColorSet* scheme = GetColorSetOfWnd(this))
            m_html.SetScrollBarColor(scheme->GetStyle());
        ShowPage(false);
        m_html.Invalidate();
    }
    Invalidate(FALSE);
    return 1;
}

void CReportQueryTransWnd::OnFontCommand(UINT) {
    if (!m_html.GetSafeHwnd())
        return;
    RebuildFontSet();
    ShowPage(false);
    CRect client;
    GetClientRect(&client);
    PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
}

// ---- layout and painting -----------------------------------------------------------

void CReportQueryTransWnd::RecalcLayout(int cx, int cy) {
    CRect area(0, 0, cx, cy);
    area.DeflateRect(2, 2);
    const int band = CReportBandPainter::GetLineHeight(this, m_fonts, 0);
    const int title = CReportBandPainter::GetLineHeight(this, m_fonts, 1);
    const int spacing = band / 2;
    auto take = [&](CRect& rect, int height) {
        if (height < area.Height()) {
            rect.SetRect(area.left, area.top, area.right, area.top + height);
            area.top += height;
            rect.DeflateRect(0, spacing / 2);
        } else {
            rect = area;
            area.SetRect(area.left, area.top, area.right, area.top);
        }
    };
    take(m_titleRect, spacing + (title + 1));
    take(m_accountRect, spacing + (band + 1));
    m_controlRect = area;
    if (m_html.GetSafeHwnd())
        m_html.MoveWindow(&m_controlRect, TRUE);
    Invalidate(FALSE);
}

void CReportQueryTransWnd::OnSize(UINT nType, int cx, int cy) {
    CReportWindowBase::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    RecalcLayout(cx, cy);
}

void CReportQueryTransWnd::DrawWindow(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, m_colorSet->GetColor(2));
    // the title in the title text font (slot 2; slot 3 is its digit face)
    CFontRef* font = m_fonts.GetFont(2);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_colorSet->GetColor(1));
    const CString text =
        CReportFutOptFrame::MakeTitleText(dc, Text(IDS_TRANS_TITLE), Text(IDS_FUTOPT_TITLE_NOTE), CString(),
                                          m_titleRect.Width());
    CRect title = m_titleRect;
    dc->DrawText(text, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (old)
        dc->SelectObject(old);
    if (!m_query.queryId[0])
        return;
    const std::vector<CString> texts{CString(m_query.branch) + " - " + m_query.queryId};
    const std::vector<COLORREF> colors{m_colorSet->GetColor(169)};
    m_accountGrid.SetLayout(1, 1, 1);
    m_accountGrid.SetTexts(&texts, nullptr, &colors);
    m_accountGrid.Draw(m_accountRect, dc, m_fonts.GetFont(0), m_fonts.GetFont(1), IDS_FUTOPT_ACCOUNT_FIRST);
}

void CReportQueryTransWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        DrawWindow(&dc, client);
        return;
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    DrawWindow(&mem, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CReportQueryTransWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_html.GetSafeHwnd()) {
        static const struct {
            UINT key;
            UINT message;
            WPARAM code;
        } keys[] = {
            {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},  {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
            {VK_UP, WM_VSCROLL, SB_LINEUP},     {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
            {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT},
        };
        for (const auto& m : keys)
            if (m.key == nChar) {
                m_html.SendMessage(m.message, m.code, 0);
                break;
            }
    }
    CReportWindowBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CReportQueryTransWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (!m_html.GetSafeHwnd())
        return;
    WPARAM wParam = nSBCode;
    if (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK)
        wParam = MAKEWPARAM(nSBCode, nPos);
    m_html.SendMessage(WM_VSCROLL, wParam, reinterpret_cast<LPARAM>(pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr));
}
