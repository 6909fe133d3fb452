// The news pane's story view: a caption with the headline's title and the
// mail, pin and close buttons over the article shown as an HTML page.
#include "info/newswnds.h"
#include "common/frame/framesymbolentry.h"

#include "common/base/appservices.h"
#include "common/base/appwnd.h"
#include "common/controls/waitdlg.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "info/mapifunctions.h"
#include "info/newsdetailhtml.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "pages/view/panewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"
#include "win32/msgbox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kLink = 23;
// The caption has three colour entries; CaptionColourEntry() picks one by the frame's state and
// the focus look.
constexpr int kCaption = 203;
constexpr int kCaptionFocus = 204;
constexpr int kCaptionInactive = 205;
constexpr int kPageBackground = 206;
// Size of the button windows and also of one cell in their pictures. NewsDetailButtonCell() has
// row offsets written as multiples of 16, so a change here needs a change there.
constexpr int kButtonSize = 16;
// Marks the caption's tool, so that OnToolTipText() can tell its request from those of the
// buttons.
constexpr UINT_PTR kCaptionTool = 1;

constexpr UINT IDS_NEWS_PIN_TIP = 43691;
constexpr UINT IDS_NEWS_EMPTY_STORY = 43697;
constexpr UINT IDS_NEWS_MAIL_TIP = 47351;
constexpr UINT IDS_NEWS_RELATED_LINKS = 62635;
constexpr UINT IDS_NEWS_MAIL_FAILED = 56300;
constexpr UINT kDetailMenu = 9560;
constexpr UINT kPinBitmap = 95;
constexpr UINT kMailBitmap = 9425;

// The log is made on the first call and then shared by the story views.
CQVLog& DetailLog() {
    static CQVLog log("NewsDetail");
    return log;
}

} // namespace

// The HTML control of the story view: Escape returns to the headline list, a
// press in the page activates the story view first.
class CNewsHtml : public CQVHtmlCtrl {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.style |= WS_CLIPCHILDREN;
        return CQVHtmlCtrl::PreCreateWindow(cs);
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        // Null under a parent of another class; both special cases below are then skipped and the
        // base class gets the message.
        auto* detail = dynamic_cast<CNewsDetailWnd*>(GetParent());
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && detail) {
            // back to the list, the story stays shown
            if (CNewsPaneLink* link = detail->GetLink()) {
                link->FocusChild(1);
                link->SetShowDetail(TRUE);
            } else if (auto* split = dynamic_cast<CNewsSplitWnd*>(detail->GetParent())) {
                if (CNewsTitleWnd* titles = split->GetTitleWnd()) titles->SetFocus();
            }
            // The key counts as handled, so the page does not see the Escape.
            return TRUE;
        }
        if (msg->message == WM_LBUTTONDOWN && detail)
            detail->PostMessage(WM_LBUTTONDOWN, 0, msg->lParam);
        return CQVHtmlCtrl::PreTranslateMessage(msg);
    }
};

// Gives the top left corner of a button's cell. The column is the style modulo 3, kept positive
// for negative styles: -1 gives column 2. Pinned adds 16 to the row; without the focus look an
// active frame adds 32 and an inactive one 64. Style 4, pinned, no focus look, active frame: (16,
// 48). A disabled button ignores these states and takes the next column at row 16, here (32, 16).
CPoint NewsDetailButtonCell(int style, BOOL pinned, BOOL focusLook, BOOL frameActive, BOOL enabled) {
    const int column = ((style % 3) + 3) % 3;
    if (!enabled) return CPoint((column + 1) * kButtonSize, 16);
    int row = pinned ? 16 : 0;
    if (!focusLook) row += frameActive ? 32 : 64;
    return CPoint(column * kButtonSize, row);
}

// A caption button of the story drawn from its picture: the cell by the
// story's state over the caption's colour (the picture's magenta is the
// caption showing through).
class CNewsDetailBitmapButton : public CButton {
public:
    // Copies the picture into m_pixels row by row, so painting needs neither the bitmap nor a
    // second device context. On failure it returns before the members are touched.
    BOOL LoadPicture(UINT id) {
        CBitmap bitmap;
        if (!bitmap.LoadBitmap(id)) return FALSE;
        BITMAP info{};
        bitmap.GetBitmap(&info);
        CDC memory;
        if (!memory.CreateCompatibleDC(nullptr)) return FALSE;
        CBitmap* old = memory.SelectObject(&bitmap);
        m_width = info.bmWidth;
        m_height = info.bmHeight;
        m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) m_pixels[static_cast<size_t>(y * m_width + x)] = memory.GetPixel(x, y);
        // The bitmap must leave the context before both are destroyed at the end of the method,
        // since a selected bitmap cannot be deleted.
        memory.SelectObject(old);
        return TRUE;
    }
    // The story view's DrawButton() reaches PaintTo() as well, so both ways of drawing give the
    // same picture.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        if (item) PaintTo(CDC::FromHandle(item->hDC), CRect(item->rcItem), (item->itemState & ODS_SELECTED) != 0);
    }
    // Reads pin, focus, frame and colour state from the parent at each call. The button keeps no
    // copy of it, so after a change of state a repaint is enough.
    void PaintTo(CDC* dc, const CRect& rect, BOOL pressed) {
        auto* detail = dynamic_cast<CNewsDetailWnd*>(GetParent());
        if (!dc || !detail) return;
        const COLORREF back = detail->Colour(detail->CaptionColourEntry(), RGB(40, 40, 60));
        dc->FillSolidRect(&rect, back);
        CColorSet* scheme = detail->GetScheme();
        const CPoint cell = NewsDetailButtonCell(scheme ? scheme->GetStyle() : 0, detail->IsPinned(),
                                                 detail->GetFocusLook(), detail->IsFrameActive(), IsWindowEnabled());
        // Centres the cell in the button and moves it one pixel right and down while pressed. In a
        // button 20 wide the cell starts 2 pixels in, or 3 when pressed.
        const int left = rect.left + (rect.Width() - kButtonSize) / 2 + (pressed ? 1 : 0);
        const int top = rect.top + (rect.Height() - kButtonSize) / 2 + (pressed ? 1 : 0);
        constexpr COLORREF kSeeThrough = RGB(255, 0, 255);
        for (int y = 0; y < kButtonSize; ++y)
            for (int x = 0; x < kButtonSize; ++x) {
                const int sx = cell.x + x, sy = cell.y + y;
                // Cells beyond the picture are left out. If LoadPicture() failed, width and height
                // are still 0 and just the caption colour shows.
                if (sx >= m_width || sy >= m_height) continue;
                const COLORREF c = m_pixels[static_cast<size_t>(sy * m_width + sx)];
                if (c != kSeeThrough) dc->FillSolidRect(left + x, top + y, 1, 1, c);
            }
    }

private:
    std::vector<COLORREF> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

// The story view keeps the shown headline in two ways: m_index is its place in the title list, -1
// for none, and m_record is the copy by which it is found again after the list changes.
// RefreshStyle() turns the index into m_page and m_pageBase, LoadPageLater() posts a message, and
// OnLoadPage() hands the page to the HTML control. The caption is painted by the view itself from
// the list's current title.
IMPLEMENT_DYNCREATE(CNewsDetailWnd, CNewsChildWnd)

BEGIN_MESSAGE_MAP(CNewsDetailWnd, CNewsChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenuMessage)
    ON_WM_MOUSEWHEEL()
    ON_WM_DRAWITEM()
    ON_COMMAND(CNewsDetailWnd::kCloseId, OnClose)
    ON_COMMAND(CNewsDetailWnd::kPinId, OnPin)
    ON_COMMAND(CNewsDetailWnd::kMailId, OnMail)
    ON_COMMAND(CNewsDetailWnd::kCopyId, OnCopy)
    ON_COMMAND(CNewsDetailWnd::kSelectAllId, OnSelectAll)
    ON_MESSAGE(WM_QVHTML_CLICK, OnPageClick)
    ON_MESSAGE(WM_QVHTML_EVENTLINK, OnEventLink)
    ON_MESSAGE(WM_QVHTML_EVENTMENU, OnEventMenu)
    ON_MESSAGE(WM_QVHTML_LINK, OnOtherLink)
    ON_MESSAGE(CNewsDetailWnd::kLoadPageMsg, OnLoadPage)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CNewsDetailWnd::CNewsDetailWnd() = default;

// Defined here because CNewsHtml is a complete type just in this source, and the conversion to its
// base class needs that.
CQVHtmlCtrl* CNewsDetailWnd::GetHtml() const { return m_html; }

// Frees the objects whose windows OnDestroy() has taken down. The attachment files stay until now
// because the mail program may read them long after SendByMail() has returned. With the error
// code, a file that is already gone raises no exception.
CNewsDetailWnd::~CNewsDetailWnd() {
    delete m_tips;
    delete m_close;
    delete m_pin;
    delete m_mail;
    delete m_html;
    m_mailer.reset();
    std::error_code ec;
    for (const std::string& file : m_mailFiles) std::filesystem::remove(file, ec);
}

BOOL CNewsDetailWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CNewsChildWnd::PreCreateWindow(cs);
}

// Font size plus 8, but 16 for sizes below 8: size 12 gives 20 and size 7 gives 16. Layout,
// painting, printing and the tip's area share this height, so they stay in step.
int CNewsDetailWnd::GetCaptionHeight() const {
    const CNewsModeData* settings = GetSettings();
    const int size = settings ? settings->GetFontSize() : 12;
    return size < 8 ? 16 : size + 8;
}

// A return of -1 makes the creation of the window fail. The children are then left to OnDestroy()
// and the destructor, so there is no clean-up at the single returns.
int CNewsDetailWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_close = new CButton;
    m_pin = new CNewsDetailBitmapButton;
    m_mail = new CNewsDetailBitmapButton;
    const CRect none(0, 0, kButtonSize, kButtonSize);
    if (!m_close->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, kCloseId) ||
        !m_pin->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, none, this, kPinId) ||
        !m_mail->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, none, this, kMailId))
        return -1;
    m_pin->LoadPicture(kPinBitmap);
    m_mail->LoadPicture(kMailBitmap);
    m_tips = new CQVToolTip;
    if (!m_tips->Create(this)) return -1;
    m_tips->AddWindowTool(m_pin, CStrUtil::LoadResourceString(IDS_NEWS_PIN_TIP));
    m_tips->AddWindowTool(m_mail, CStrUtil::LoadResourceString(IDS_NEWS_MAIL_TIP));
    m_html = new CNewsHtml;
    CColorSet* scheme = GetScheme();
    if (!m_html->Create(CRect(0, 0, 0, 0), this, kHtmlId, 3, scheme ? scheme->GetStyle() : 0, WS_CHILD | WS_VISIBLE))
        return -1;
    m_html->SetNoKeyDown(TRUE);
    m_html->SetContextMenu(FALSE);
    m_html->Set3DBorder(TRUE);
    m_html->Navigate("about:blank");
    m_html->SetMustHaveScroll(TRUE, TRUE);
    m_html->UseHostUIHander(TRUE);
    m_html->SetbHandleLink(TRUE);
    m_html->SetNoticeParent(TRUE);
    m_html->SetMenuToParent(TRUE);
    // Comes after the control's creation because it also sets the control's scroll bar colour. The
    // page itself is loaded later, from the posted message.
    RefreshStyle();
    EnableToolTips(TRUE);
    // Without a mail program the mail command has nothing to hand the page to.
    m_mailer = std::make_unique<CMapiFunctions>();
    m_mailer->Load();
    return 0;
}

// Takes down windows but frees no objects. Code that runs between this and the destructor can
// therefore meet a child object without a window, which is why the methods test GetSafeHwnd()
// besides the pointer.
void CNewsDetailWnd::OnDestroy() {
    if (m_close && m_close->GetSafeHwnd()) m_close->DestroyWindow();
    if (m_html && m_html->GetSafeHwnd()) m_html->DestroyWindow();
    if (m_mailer) m_mailer->Unload();
    CWnd::OnDestroy();
}

// Puts the page below the caption and the buttons at its right end, one pixel from the edge. With
// a client width of 300 and a caption of 20, close starts at 283, pin at 267 and mail at 251, with
// their tops at 2. The three take 49 pixels together; UpdateCaptionTip() and Paint() use the same
// number.
void CNewsDetailWnd::Layout() {
    CRect client;
    GetClientRect(&client);
    const int caption = GetCaptionHeight();
    if (m_html && m_html->GetSafeHwnd())
        m_html->MoveWindow(CRect(0, caption, client.right, std::max(client.bottom, caption)), TRUE);
    const int top = (caption - kButtonSize) / 2;
    const int w = client.Width();
    if (m_close && m_close->GetSafeHwnd()) m_close->MoveWindow(CRect(w - 17, top, w - 17 + kButtonSize, top + kButtonSize));
    if (m_pin && m_pin->GetSafeHwnd()) m_pin->MoveWindow(CRect(w - 33, top, w - 33 + kButtonSize, top + kButtonSize));
    if (m_mail && m_mail->GetSafeHwnd()) m_mail->MoveWindow(CRect(w - 49, top, w - 49 + kButtonSize, top + kButtonSize));
    // The tip's area depends on width and caption height, so it is set anew with each layout.
    UpdateCaptionTip();
}

void CNewsDetailWnd::UpdateCaptionTip() {
    if (!m_tips || !m_tips->GetSafeHwnd() || !m_hWnd) return;
    // Cleared first because this runs on every layout and list change; old areas would otherwise
    // pile up beside the new one. Without a title the caption is left with no tip.
    m_tips->ClearAllToolTip(this);
    const CString title = ShownTitle();
    if (title.IsEmpty()) return;
    CRect client;
    GetClientRect(&client);
    const CRect caption(0, 0, std::max(0, client.Width() - 49), GetCaptionHeight());
    // the text is asked when the tip shows: always the title shown then
    m_tips->AddRectTool(this, LPSTR_TEXTCALLBACK, &caption, kCaptionTool);
}

// Returns FALSE for other tools, so that their texts are found elsewhere. The title is cut to 80
// characters, not bytes, which matters for Chinese titles.
BOOL CNewsDetailWnd::OnToolTipText(UINT, NMHDR* hdr, LRESULT* result) {
    if (!hdr || hdr->idFrom != kCaptionTool) return FALSE;
    return m_captionTip.Answer(hdr, NewsLeftCharacters(ShownTitle(), 80), result);
}

void CNewsDetailWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized or empty window has no room to lay out; the children keep their places until a
    // real size arrives.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) Layout();
}

// ---- the page -----------------------------------------------------------------------------------------------

CString CNewsDetailWnd::BuildStyleSheet() {
    // These values hold when there are no settings or no font. If the font is there but its face
    // cannot be read, the face stays as set here while the size still comes from the settings.
    CString face = "新細明體";
    int size = 12;
    if (CNewsModeData* settings = GetSettings()) {
        if (CFontRef* font = settings->GetFont(0)) {
            LOGFONT lf{};
            if (CFont* f = font->GetFont(); f && f->GetLogFont(&lf) && lf.lfFaceName[0]) face = lf.lfFaceName;
            size = settings->GetFontSize();
        }
    }
    return BuildNewsStyleSheet(Colour(kPageBackground, RGB(0, 0, 0)), Colour(kText, RGB(255, 255, 255)),
                               Colour(kLink, RGB(80, 160, 255)), face, size);
}

// Gives an empty text without a list entry or a stock manager. The namer's functions are called
// during BuildNewsRelatedLinks() alone, so the table pointer they capture has to last no longer
// than this call.
CString CNewsDetailWnd::BuildRelatedLinks(int index) {
    CNewsTitleList* list = GetList();
    const CNewsTitleItem* e = list ? list->GetEntry(index) : nullptr;
    if (!e || !g_pStockMgr) return CString();
    CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
    NewsSymbolNamer namer;
    namer.name = [](const CString& id, CString& name) {
        return g_pStockMgr->LookUpSymbolGetString(2, id, "", name);
    };
    namer.shownCode = [table](const CString& id) {
        if (!table) return id;
        const int dot = id.Find('.');
        // No dot gives -1 and a leading dot gives 0; in both cases there is no code to split off,
        // and the id is shown whole.
        if (dot <= 0) return id;
        const CString code = id.Left(dot), exchange = id.Mid(dot + 1);
        CString byDefault;
        // At its default exchange a symbol is shown without it: if TW is the default of 2330,
        // "2330.TW" becomes "2330". The shorter form is completed again in OnEventMenu().
        if (table->GetDefaultExchange(code, byDefault) && !byDefault.IsEmpty() && byDefault.CompareNoCase(exchange) == 0)
            return code;
        return id;
    };
    return BuildNewsRelatedLinks(e->SymbolsText, CStrUtil::LoadResourceString(IDS_NEWS_RELATED_LINKS), namer);
}

// Besides giving the page, this fills m_article and m_record for the headline. m_record is what
// OnTitleListChanged() searches for later, so showing a headline must come through here.
CString CNewsDetailWnd::BuildHeadlineHtml(const CString& styleSheet, int index) {
    const CString links = BuildRelatedLinks(index);
    CNewsTitleList* list = GetList();
    m_article.Empty();
    bool fetched = false;
    if (list) {
        if (const CNewsTitleItem* e = list->GetEntry(index)) m_record = e->Record;
        CString extra;
        // When the fetch fails, the page builder gets a null article and makes a page with no
        // body, which differs from the notice shown for an article that is blank.
        fetched = list->GetDetail(index, &m_article, &extra) != FALSE;
    } else {
        std::memset(&m_record, 0, sizeof m_record);
    }
    // The article is shown as the service gives it: no placeholder in it is
    // expanded.
    return BuildNewsArticlePage(styleSheet, links, fetched ? &m_article : nullptr,
                                CStrUtil::LoadResourceString(IDS_NEWS_EMPTY_STORY));
}

// An index without an entry is turned into -1: the view then shows a blank page and an empty
// caption, and the result is FALSE.
BOOL CNewsDetailWnd::ShowHeadline(int index) {
    CNewsTitleList* list = GetList();
    const bool valid = list && list->GetEntry(index);
    m_index = valid ? index : -1;
    // The focus is noted before the control is touched, as a handle that can still be checked if
    // its window goes away in between.
    CWnd* focus = CWnd::GetFocus();
    const HWND focusWnd = focus ? focus->m_hWnd : nullptr;
    RefreshStyle();
    // Given back just when the focus has moved to another window and the old one still exists. An
    // unchanged focus is left alone, so no needless focus messages are sent.
    if (focusWnd && ::IsWindow(focusWnd) && CWnd::GetFocus() && CWnd::GetFocus()->m_hWnd != focusWnd) ::SetFocus(focusWnd);
    Layout();
    Invalidate(FALSE);
    return valid ? TRUE : FALSE;
}

// Replaces the page but leaves m_index and m_record. The caption keeps its title, and the next
// RefreshStyle() brings the headline's page back.
void CNewsDetailWnd::ShowEmptyPage() {
    m_page = BuildStyleSheet() + "<html><body></body></html>";
    m_pageBase.Empty();
    m_pageEmpty = TRUE;
    LoadPageLater();
    Layout();
    Invalidate(FALSE);
}

// Colours and font are part of the page's text, so a new style means building the whole page
// again, including another request for the article. m_page and m_pageBase must be set before
// LoadPageLater(), because OnLoadPage() reads them.
void CNewsDetailWnd::RefreshStyle() {
    const CString style = BuildStyleSheet();
    m_pageEmpty = m_index < 0;
    if (m_index < 0) {
        m_article.Empty();
        m_page = style + "<html><body></body></html>";
        m_pageBase.Empty();
    } else {
        m_page = BuildHeadlineHtml(style, m_index);
        m_pageBase = g_pStockMgr ? g_pStockMgr->GetHtmlServer() : CString();
    }
    LoadPageLater();
    if (m_html && m_html->GetSafeHwnd()) {
        if (CColorSet* scheme = GetScheme()) m_html->SetScrollBarColor(scheme->GetStyle());
        m_html->Invalidate(FALSE);
    }
}

void CNewsDetailWnd::OnTitleListChanged(int) {
    // The kept headline is looked for also while it is not listed: a later
    // refill that lists it again makes it the shown one again.
    CNewsTitleList* list = GetList();
    if (!list) return;
    const int before = m_index;
    // After a refill the same headline may stand at another index, so it is searched by its
    // record. The page is not reloaded, since the article is still the same; just the caption
    // depends on the index.
    m_index = list->FindTitle(&m_record);
    UpdateCaptionTip();
    if (m_index != before && m_hWnd) RepaintCaption();
}

void CNewsDetailWnd::ResetContent() {
    // Must come before RefreshStyle(), which builds the blank page for an index below 0.
    m_index = -1;
    RefreshStyle();
    // With the old record left in place, the next list change could find the dropped headline and
    // put its title back into the caption.
    std::memset(&m_record, 0, sizeof m_record);
    UpdateCaptionTip();
    if (m_hWnd) Invalidate(FALSE);
}

void CNewsDetailWnd::OnFontChanged() {
    // The caption height follows the font size, so the page has to move as well as get its new
    // style.
    Layout();
    RefreshStyle();
    Invalidate(FALSE);
}

void CNewsDetailWnd::OnColorsChanged() {
    Invalidate(FALSE);
    // The page carries its colours in its style sheet; repainting alone would show the old ones.
    RefreshStyle();
    RepaintCaption();
}

CString CNewsDetailWnd::GetDocumentContent() {
    return m_html && m_html->GetSafeHwnd() ? m_html->GetHtmlDocContent() : CString();
}

// TRUE means there was a selection and the control was told to copy it; FALSE lets the caller try
// something else.
BOOL CNewsDetailWnd::CopySelection() {
    if (!m_html || !m_html->GetSafeHwnd() || !m_html->IsSelectedNow()) return FALSE;
    m_html->Copy();
    return TRUE;
}

// An empty text stands for no headline as well as for a blank title; Paint() and
// UpdateCaptionTip() rely on that. Spaces are cut at the end only.
CString CNewsDetailWnd::ShownTitle() const {
    CNewsTitleList* list = GetList();
    const CNewsTitleItem* e = list && m_index >= 0 ? list->GetEntry(m_index) : nullptr;
    if (!e) return CString();
    CString title = e->TitleText();
    title.TrimRight();
    return title;
}

// Adds table rows without the table, which the caller must supply. The title is plain text and
// gets escaped; the document's content goes in unchanged.
void CNewsDetailWnd::AppendPrintHtml(CString& html) {
    CNewsTitleList* list = GetList();
    if (list && m_index >= 0 && list->GetEntry(m_index)) html += "<tr><td>" + NewsHtmlEscape(ShownTitle()) + "</td></tr>";
    html += "<tr><td>" + GetDocumentContent() + "</td></tr>";
}

// ---- caption ------------------------------------------------------------------------------------------------

void CNewsDetailWnd::Paint(CDC* dc, const CRect& client) {
    DrawBackground(dc, client);
    CRect bar(client.left, client.top, client.right, client.top + GetCaptionHeight());
    dc->FillSolidRect(&bar, Colour(CaptionColourEntry(), RGB(40, 40, 60)));
    const CString title = ShownTitle();
    if (title.IsEmpty()) return;
    CFont* font = Font(false);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(Colour(kText, RGB(255, 255, 255)));
    CRect text = bar;
    text.left += 4;
    // Leaves the 49 pixels of the buttons and a gap of 2 free: at a width of 300 the text ends at
    // 249. In a very narrow window the maximum keeps the right edge from passing the left one.
    text.right = std::max(text.left, client.Width() - 49 - 2);
    // Without the no-prefix flag an ampersand in a title would vanish and underline the next
    // letter.
    dc->DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
}

void CNewsDetailWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Paint(&dc, client);
}

// A view without a pane or frame counts as active, so it does not get the inactive colours.
BOOL CNewsDetailWnd::IsFrameActive() const {
    auto* pane = dynamic_cast<CPaneWnd*>(GetLink());
    CPaneFrame* frame = pane ? pane->GetPaneFrame() : nullptr;
    return !frame || frame->IsActiveFrame();
}

int CNewsDetailWnd::CaptionColourEntry() const {
    // An inactive frame outweighs the focus look, the same order of states the caption should have
    // at a glance.
    if (!IsFrameActive()) return kCaptionInactive;
    return m_focusLook ? kCaptionFocus : kCaption;
}

// The close cross on the caption colour in a frame; the pin and mail
// buttons draw their pictures.
void CNewsDetailWnd::DrawButton(CDC* dc, const CRect& rect, UINT id, BOOL pressed) {
    if (id != kCloseId) {
        if (CNewsDetailBitmapButton* button = id == kPinId ? m_pin : m_mail) button->PaintTo(dc, rect, pressed);
        return;
    }
    const COLORREF ink = Colour(kText, RGB(255, 255, 255));
    const COLORREF back = Colour(kCaption, RGB(40, 40, 60));
    CRect r = rect;
    dc->FillSolidRect(&rect, back);
    if (pressed) r.OffsetRect(1, 1);
    CBrush brush(back);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CRect frame = r;
    frame.DeflateRect(1, 1);
    dc->Rectangle(&frame);
    // The old brush goes back before the local one is destroyed, as a selected brush must not be
    // deleted. The pen below follows the same rule.
    dc->SelectObject(oldBrush);
    // Marlett's "r" is not on this platform: the same cross drawn in lines.
    CPen pen(PS_SOLID, 1, ink);
    CPen* oldPen = dc->SelectObject(&pen);
    // LineTo() leaves out its end point, so both lines aim one pixel further. In a 16 by 16 button
    // at the origin the first runs from (4, 4) through (11, 11) and the second from (11, 4)
    // through (4, 11).
    const int l = r.left + 4, t = r.top + 4, rr = r.right - 5, b = r.bottom - 5;
    dc->MoveTo(l, t);
    dc->LineTo(rr + 1, b + 1);
    dc->MoveTo(rr, t);
    dc->LineTo(l - 1, b + 1);
    dc->SelectObject(oldPen);
}

void CNewsDetailWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (!item || (id != static_cast<int>(kCloseId) && id != static_cast<int>(kPinId) && id != static_cast<int>(kMailId))) {
        // Items of other controls go on to the default handling.
        Default();
        return;
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    DrawButton(dc, CRect(item->rcItem), static_cast<UINT>(id), (item->itemState & ODS_SELECTED) != 0);
}

// The view clips its children when it paints, so invalidating it does not repaint the buttons;
// they need calls of their own.
void CNewsDetailWnd::RepaintCaption() {
    Invalidate(FALSE);
    if (m_pin && m_pin->GetSafeHwnd()) m_pin->Invalidate(FALSE);
    if (m_mail && m_mail->GetSafeHwnd()) m_mail->Invalidate(FALSE);
    if (m_close && m_close->GetSafeHwnd()) m_close->Invalidate(FALSE);
}

// Changes the look alone and does not move the keyboard focus. OnSetFocus() and OnKillFocus() call
// it to keep the two together.
void CNewsDetailWnd::SetFocusLook(BOOL on) {
    m_focusLook = on ? 1 : 0;
    RepaintCaption();
}

void CNewsDetailWnd::DrawTo(CDC* dc, int x, int y) {
    const CPoint org = dc->GetViewportOrg();
    dc->SetViewportOrg(org.x + x, org.y + y);
    PrintDetail(dc, 1.0);
    dc->SetViewportOrg(org);
}

// Draws caption, buttons and page relative to the origin the context came with, and puts that
// origin back. The scale multiplies the offsets set as viewport origins: with a caption of 20 and
// a scale of 2 the page starts 40 below. A scale of zero or less counts as 1.
void CNewsDetailWnd::PrintDetail(CDC* dc, double scale) {
    if (!dc || !m_hWnd) return;
    if (scale <= 0) scale = 1.0;
    CRect client;
    GetClientRect(&client);
    const CPoint org = dc->GetViewportOrg();
    auto at = [&](const CRect& r) {
        dc->SetViewportOrg(org.x + static_cast<int>(r.left * scale), org.y + static_cast<int>(r.top * scale));
    };
    Paint(dc, client);
    // The caption's buttons are child windows: drawn here at their places.
    for (CWnd* button : {static_cast<CWnd*>(m_close), static_cast<CWnd*>(m_pin), static_cast<CWnd*>(m_mail)}) {
        if (!button || !button->GetSafeHwnd() || !(button->GetStyle() & WS_VISIBLE)) continue;
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        at(r);
        // The origin already stands at the button's corner, so the rectangle starts at 0, 0.
        // Buttons are printed as not pressed.
        DrawButton(dc, CRect(0, 0, r.Width(), r.Height()), static_cast<UINT>(button->GetDlgCtrlID()), FALSE);
        dc->SetViewportOrg(org);
    }
    const int caption = GetCaptionHeight();
    at(CRect(0, caption, 0, caption));
    // The picture taken by MeasureDocument() comes first, as it holds the whole document; without
    // one the control draws itself.
    if (!m_image.empty() && m_imageWidth > 0 && m_imageHeight > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_imageWidth;
        info.bmiHeader.biHeight = -m_imageHeight;   // rows top down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::StretchDIBits(dc->GetSafeHdc(), 0, 0, m_imageWidth, m_imageHeight, 0, 0, m_imageWidth, m_imageHeight,
                        m_image.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    } else if (m_html && m_html->GetSafeHwnd()) {
        m_html->Printing(dc, 1.0);
    }
    dc->SetViewportOrg(org);
}

// Measures the document and keeps its picture in m_image for PrintDetail(). The old picture is
// dropped first, so a document without a size leaves an empty rectangle and no stale picture.
void CNewsDetailWnd::MeasureDocument(CRect& out) {
    const int height = m_html && m_html->GetSafeHwnd() ? m_html->GetHtmlDocHeight() : 0;
    const int width = height > 0 ? m_html->GetHtmlDocWidth() : 0;
    m_image.clear();
    m_imageWidth = m_imageHeight = 0;
    if (height <= 0 || width <= 0) {
        out.SetRectEmpty();
        return;
    }
    // The result is 16 larger than the document each way, 616 by 916 for one of 600 by 900. The
    // window takes this size during the capture.
    out.SetRect(0, 0, width + 16, height + 16);
    CRect before;
    GetWindowRect(&before);
    // The whole document in view for its picture, then the old size back.
    SetWindowPos(nullptr, 0, 0, out.Width(), out.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A failed capture leaves the measured size valid but no picture, and PrintDetail() then falls
    // back to the control's own printing.
    if (!m_html->CaptureDocument(m_image, m_imageWidth, m_imageHeight, TRUE)) {
        m_image.clear();
        m_imageWidth = m_imageHeight = 0;
    }
    SetWindowPos(nullptr, 0, 0, before.Width(), before.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_html->MoveScrollBar(0, TRUE);
}

// ---- input --------------------------------------------------------------------------------------------------

void CNewsDetailWnd::FocusHeadlines() {
    // A pane link is preferred; the split window is tried when there is none. With neither, the
    // focus stays where it is.
    if (CNewsPaneLink* link = GetLink()) {
        link->FocusChild(1);
        return;
    }
    if (auto* split = dynamic_cast<CNewsSplitWnd*>(GetParent()))
        if (CNewsTitleWnd* titles = split->GetTitleWnd()) titles->SetFocus();
}

void CNewsDetailWnd::ScrollPage(int lines, bool page) {
    if (!m_html || !m_html->GetSafeHwnd()) return;
    if (page) {
        CString script;
        // A page step keeps 20 pixels of the old view and is at least 20: a height of 600 scrolls
        // by 580, one of 30 by 20. A negative count scrolls up.
        script.Format("window.scrollBy(0, %d * Math.max(window.innerHeight - 20, 20)); 0", lines);
        m_html->ExecScript(script, nullptr, 2000);
    } else {
        // Wheel values are positive upwards, hence the minus: one line down is -40, a third of a
        // wheel notch of 120.
        m_html->DoMouseWheel(static_cast<short>(-lines * 40));
    }
}

void CNewsDetailWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    switch (key) {
    case VK_PRIOR: ScrollPage(-1, true); return;
    case VK_NEXT: ScrollPage(1, true); return;
    case VK_UP: ScrollPage(-1, false); return;
    case VK_DOWN: ScrollPage(1, false); return;
    case VK_SPACE:
        if (m_focusLook) {
            FocusHeadlines();
            // Set here as well, because FocusHeadlines() may find nowhere to move the focus, and
            // then no focus message clears it.
            m_focusLook = 0;
        } else {
            m_focusLook = 1;
        }
        RepaintCaption();
        return;
    default: CWnd::OnKeyDown(key, repeat, flags);
    }
}

void CNewsDetailWnd::OnLButtonDown(UINT, CPoint) {}

BOOL CNewsDetailWnd::OnMouseWheel(UINT, short delta, CPoint) {
    if (m_html && m_html->GetSafeHwnd()) m_html->DoMouseWheel(delta);
    // The wheel counts as handled even while there is no control to scroll.
    return TRUE;
}

void CNewsDetailWnd::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    if (GetSettings() && m_html && m_html->GetSafeHwnd()) SetFocusLook(TRUE);
}

void CNewsDetailWnd::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    if (GetSettings() && m_html && m_html->GetSafeHwnd()) SetFocusLook(FALSE);
}

LRESULT CNewsDetailWnd::OnContextMenuMessage(WPARAM wParam, LPARAM lParam) {
    if (!m_html || !m_html->GetSafeHwnd()) return 0;
    // The macros keep the sign, which screens left of or above the main one need for their
    // negative coordinates.
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // From the keyboard (no point in the message) the menu opens at the pointer.
    if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
    // wParam carries two things: a window handle in the system's message, or the kind of menu when
    // the HTML control sends it. If it is a window, the control is asked for its selection;
    // otherwise the kind is compared directly.
    const bool fromWindow = ::IsWindow(reinterpret_cast<HWND>(wParam)) != FALSE;
    const bool selection = fromWindow ? m_html->IsSelectedNow() != FALSE : wParam == CQVHtmlCtrl::kMenuTextSelection;
    if (selection) {
        CMenu menu;
        if (menu.LoadMenu(kDetailMenu))
            if (CMenu* popup = menu.GetSubMenu(0)) CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, this);
        return 0;
    }
    // Otherwise the pane's own menu.
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetLink()); pane && pane->GetCurrentModeNo() == 11)
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
    return 0;
}

void CNewsDetailWnd::OnClose() {
    HideDetail();
}

void CNewsDetailWnd::OnPin() {
    if (!GetSettings()) return;
    m_pinned = m_pinned ? 0 : 1;
    FocusHeadlines();
    // The pin's picture depends on the pinned state, which PaintTo() reads when it draws.
    RepaintCaption();
}

void CNewsDetailWnd::OnCopy() {
    if (m_html && m_html->GetSafeHwnd()) m_html->Copy();
}

void CNewsDetailWnd::OnSelectAll() {
    if (m_html && m_html->GetSafeHwnd()) m_html->SelectAll();
}

void CNewsDetailWnd::OnMail() {
    if (!SendByMail())
        AfxMessageBox(CStrUtil::LoadResourceString(IDS_NEWS_MAIL_FAILED), MB_OK | MB_ICONWARNING);
}

// TRUE means the mail program was started with the message, not that anything was sent. FALSE
// comes from a file that could not be made or written, or from a mail program that did not start.
BOOL CNewsDetailWnd::SendByMail() {
    // The page goes into a file of its own that only the user can read,
    // named uniquely in the temporary folder.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    // Used when the system names no temporary folder.
    if (ec || folder.empty()) folder = "/tmp";
    std::string pattern = (folder / "sorvik-news-XXXXXX.htm").string();
    // mkstemps() writes the final name over the pattern, so it needs a buffer of its own that can
    // be changed and ends in a zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The 4 is the length of ".htm", which stays at the end while the six X before it are
    // replaced.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) {
        DetailLog().Write(3, "mail: no file in %s", folder.string().c_str());
        return FALSE;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    const CString content = GetDocumentContent();
    bool written = true;
    for (const char* p = content.GetString(), *end = p + content.GetLength(); p < end;) {
        // write() may take fewer bytes than offered. If 4096 of 10000 bytes go out, the next round
        // offers the other 5904. An empty page needs no round and gives an empty file.
        const ssize_t n = ::write(fd, p, static_cast<size_t>(end - p));
        if (n <= 0) {
            written = false;
            break;
        }
        p += n;
    }
    ::close(fd);
    const std::string file(name.data());
    if (!written) {
        // A half-written page must not stay behind, and it is not yet in m_mailFiles for the
        // destructor to remove.
        std::filesystem::remove(file, ec);
        return FALSE;
    }
    // From here the destructor removes the file, also when the mail program does not start.
    m_mailFiles.push_back(file);
    // The message: the headline's title as subject and the page as its one
    // attachment; the user adds the recipients in the mail program.
    CMapiMailMessage message;
    if (CNewsTitleList* list = GetList(); list && m_index >= 0 && list->GetEntry(m_index)) {
        message.subject = ShownTitle();
        message.pathName = file.c_str();
        message.fileName = std::filesystem::path(file).filename().string().c_str();
    }
    // A moment for the windows to finish what they have queued before the
    // mail program takes the screen (the wait closes itself at once).
    CWaitDlg wait(this);
    wait.DoModal();
    if (!m_mailer || !m_mailer->SendMail(message)) {
        DetailLog().Write(3, "mail: the desktop's mail program could not be started");
        return FALSE;
    }
    return TRUE;
}

// ---- the control's notifications ------------------------------------------------------------------------------

// The control shows a page in a loop of its own until it is drawn; the page
// goes to it from a message of its own, never from inside a layout or the
// creation of the split window.
void CNewsDetailWnd::LoadPageLater() {
    // One message serves several requests: a style change and a new headline before it is handled
    // lead to one load, with the page as it stands then. Before the window exists nothing can be
    // posted.
    if (m_loadPosted || !m_hWnd) return;
    m_loadPosted = TRUE;
    PostMessage(kLoadPageMsg, 0, 0);
}

LRESULT CNewsDetailWnd::OnLoadPage(WPARAM, LPARAM) {
    // Cleared before the load, so a request that comes in while SetHTML() runs its loop posts a
    // new message and is not lost.
    m_loadPosted = FALSE;
    if (!m_html || !m_html->GetSafeHwnd()) return 0;
    CString headers;
    if (IAppServices* app = GetAppServices(); app && !m_pageBase.IsEmpty()) app->BuildWebHeaders(m_pageBase, headers);
    // Set on each load, even when empty, so headers of an earlier page do not stay in the control.
    m_html->SetHeaderText(headers);
    // Local copies, because the control's loop can handle messages that replace m_page and
    // m_pageBase while the load still uses them.
    const CString page = m_page, base = m_pageBase;
    m_html->SetHTML(page, 1, base.IsEmpty() ? nullptr : base.GetString());
    return 0;
}

LRESULT CNewsDetailWnd::OnPageClick(WPARAM, LPARAM) {
    // The page takes the press itself: the split window learns of it here
    // and makes the story its active part.
    if (auto* split = dynamic_cast<CNewsSplitWnd*>(GetParent())) split->SetActiveChild(this);
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetLink())) pane->ActivateInPage();
    // Brings on OnSetFocus(), which gives the caption its focus look.
    SetFocus();
    return 1;
}

// Gets the text of a clicked related link, such as "Name(2330)", and reports the symbol to the
// pane. Without a text, a pane or a stock manager the click just gives the view the focus.
LRESULT CNewsDetailWnd::OnEventLink(WPARAM wParam, LPARAM) {
    auto* pane = dynamic_cast<CPaneWnd*>(GetLink());
    if (pane) pane->ActivateInPage();
    const CString text = wParam ? reinterpret_cast<LPCSTR>(wParam) : "";
    if (text.IsEmpty() || !pane || !g_pStockMgr) {
        SetFocus();
        return 1;
    }
    CString id;
    // The link shows a code and not the full id, so the id is looked up again; a code that is not
    // found changes nothing.
    if (g_pStockMgr->LookUpSymbolGetString(1, NewsLinkCode(text), "", id) && !id.IsEmpty())
        pane->NotifyPageSymbol(id, TRUE, TRUE, CString(), -1);
    return 1;
}

// Takes the same link text as OnEventLink() but opens the symbol's menu at the pointer.
LRESULT CNewsDetailWnd::OnEventMenu(WPARAM wParam, LPARAM) {
    auto* pane = dynamic_cast<CPaneWnd*>(GetLink());
    if (pane) pane->ActivateInPage();
    const CString text = wParam ? reinterpret_cast<LPCSTR>(wParam) : "";
    if (text.IsEmpty() || !pane || !g_pStockMgr) {
        SetFocus();
        return 1;
    }
    // A bare code is taken at its default exchange.
    CString id = NewsLinkCode(text);
    if (id.IsEmpty()) return 1;
    // This undoes the shortening of BuildRelatedLinks(): "2330" becomes "2330.TW" if TW is its
    // default exchange. Without a default the bare code is used on.
    if (id.Find('.') < 0) {
        CString exchange;
        if (CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
            table && table->GetDefaultExchange(id, exchange) && !exchange.IsEmpty())
            id += "." + exchange;
    }
    // The main frame's menu of the symbol, its commands going to the frame.
    int type = 0;
    long subType = 0;
    g_pStockMgr->LookUpSymbolGetInt(110, id, "", &type);
    g_pStockMgr->LookUpSymbolGetValue(111, id, "", &subType);
    CWnd* frame = pane->GetMainFrame();
    // The pointer owns the menu, which must last until TrackPopupMenu() below has returned.
    std::unique_ptr<CMenu> menu(pane->CreateSymbolMenu(type, static_cast<int>(subType), id));
    if (!frame || !menu) return 1;
    // The frame has to know the symbol before the menu opens, because the chosen command goes to
    // the frame and not to this view.
    if (auto* entry = dynamic_cast<IFrameSymbolEntry*>(frame)) entry->SetMenuSymbol(id);
    CPoint at;
    ::GetCursorPos(&at);
    CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, at.x, at.y, frame);
    return 1;
}

LRESULT CNewsDetailWnd::OnOtherLink(WPARAM wParam, LPARAM) {
    // The main frame opens other addresses.
    if (CWnd* frame = GetMainFrameOfWnd(this)) frame->SendMessage(WM_QVHTML_LINK, wParam, 0);
    return 0;
}
