// The HTML message window.
#include "web/htmlmessagewnd.h"

#include "engine.h"
#include "qvlog/qvlog.h"

namespace {
// Fills a window with one HTML control and keeps content that arrives before the window exists.
// Until then SetHtmlText and SetHtmlUrl store their request, each dropping the other's, so the
// last one wins; OnCreate makes the control and shows what was stored. Afterwards both go straight
// to the control.
constexpr UINT kHtmlId = 1;
} // namespace

IMPLEMENT_DYNCREATE(CHtmlMessageWnd, CWnd)

BEGIN_MESSAGE_MAP(CHtmlMessageWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CHtmlMessageWnd::CHtmlMessageWnd() = default;
CHtmlMessageWnd::~CHtmlMessageWnd() = default;

int CHtmlMessageWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect client;
    GetClientRect(&client);
    if (!m_html.Create(client, this, kHtmlId)) {
        web_detail::Log().Write(QVLOG_ERROR, "CHtmlMessageWnd::OnCreate: the HTML control could not be made");
        return -1;
    }
    m_html.SetScroll(m_bScroll);
    // At most one of the two is set. An empty pending text counts as none, so nothing is loaded
    // for it.
    if (!m_pendingText.IsEmpty()) m_html.SetHTML(m_pendingText);
    else if (!m_pendingUrl.IsEmpty()) m_html.Navigate(m_pendingUrl, 0, nullptr, m_pendingHeaders);
    m_pendingText.Empty();
    m_pendingUrl.Empty();
    return 0;
}

void CHtmlMessageWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A size message can come before the control is made, and a minimized window reports zero
    // sizes.
    if (m_html.GetSafeHwnd() && cx > 0 && cy > 0) m_html.MoveWindow(0, 0, cx, cy);
}

void CHtmlMessageWnd::OnSetFocus(CWnd*) {
    if (m_html.GetSafeHwnd()) m_html.SetFocusToDocument();
}

BOOL CHtmlMessageWnd::SetHtmlText(LPCSTR html) {
    if (!m_html.GetSafeHwnd()) {
        m_pendingText = html ? html : "";
        m_pendingUrl.Empty();
        return TRUE;
    }
    return m_html.SetHTML(html ? html : "");
}

BOOL CHtmlMessageWnd::SetHtmlUrl(LPCSTR url, LPCSTR headers) {
    if (!url || !*url) return FALSE;
    if (!m_html.GetSafeHwnd()) {
        m_pendingUrl = url;
        m_pendingHeaders = headers ? headers : "";
        m_pendingText.Empty();
        return TRUE;
    }
    return m_html.Navigate(url, 0, nullptr, headers && *headers ? headers : nullptr);
}

// Adds `html` at the end of the first `tag` element whose name attribute or id equals `name`; what
// the element holds stays. TRUE only when the script found one and answered 1.
BOOL CHtmlMessageWnd::SetTagText(LPCSTR tag, LPCSTR name, LPCSTR html) {
    if (!m_html.GetSafeHwnd() || !tag || !name) return FALSE;
    CString quotedTag, quotedName, quotedHtml;
    // Makes a single-quoted JavaScript literal: it's becomes 'it\'s', and a line break becomes \n,
    // as a raw one would end the literal with a syntax error. Null gives ''.
    auto quote = [](LPCSTR s) {
        CString out = "'";
        for (const char* p = s ? s : ""; *p; ++p) {
            if (*p == '\\' || *p == '\'') out += '\\';
            if (*p == '\n') { out += "\\n"; continue; }
            if (*p == '\r') { out += "\\r"; continue; }
            out += *p;
        }
        return out + "'";
    };
    CString script;
    script.Format("(function(t,n,h){var l=document.getElementsByTagName(t);"
                  "for(var i=0;i<l.length;i++){var e=l[i];if(e.getAttribute('name')===n||e.id===n){"
                  "e.insertAdjacentHTML('beforeend',h);return 1;}}return 0;})(%s,%s,%s)",
                  static_cast<LPCSTR>(quote(tag)), static_cast<LPCSTR>(quote(name)), static_cast<LPCSTR>(quote(html)));
    CString result;
    return m_html.ExecScript(script, &result) && result == "1";
}

void CHtmlMessageWnd::SetScroll(BOOL on) {
    m_bScroll = on;
    if (m_html.GetSafeHwnd()) m_html.SetScroll(on);
}
