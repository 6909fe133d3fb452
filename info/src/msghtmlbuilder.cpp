// The main frame's message window: one headline or one piece of a symbol's
// news as an HTML page in a floating bar with seven buttons.
#include "info/msghtmlbuilder.h"

#include "common/frame/framebars.h"
#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/base/qvcpathmgr.h"
#include "common/frame/framemgrservices.h"
#include "common/stock/stockmgr.h"
#include "dizi/qviconbutton.h"
#include "info/newsdetailhtml.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "common/controls/waitdlg.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "web/htmlexternal.h"
#include "web/nullhtmlexternal.h"
#include "web/qvhtmlctrl.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "win32/monitor.h"
#include "win32/process.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a headline or a piece of stock news into an HTML page and shows it in a browser control
// inside a floating bar. Create has to come first. Setting an item clears the previous one,
// fetches the story and ends in RenderPage, which builds the page, loads it and shows the frame. A
// story that arrives later comes through OnQuoteNotify and is rendered again if it still belongs
// to the current item. Changes of font or colour rebuild the page from the kept story and extra
// text. The browser control is created with the first item, so code that uses it tests for it.
constexpr int kPagePreset = 2;
constexpr int kPageBackground = 41;
constexpr int kPageText = 21;
constexpr int kLinkText = 23;
constexpr UINT kFaceString = 36021;
constexpr UINT kSaveFilterString = 47348;
constexpr UINT kFirstButtonString = 47349;
constexpr UINT kMailButtonString = 47351;
constexpr UINT kRelatedLinksString = 62635;
constexpr int kButtonHeight = 20;
// The buttons' pictures, one 16 x 16 cell per button in button order.
constexpr UINT kButtonBitmap = 9600;
constexpr int kMinFloatWidth = 160;
constexpr int kMinFloatHeight = 40;
constexpr WPARAM kHeadlineDetailKind = 20;
constexpr WPARAM kStockNewsDetailKind = 22;
// A story that contains this mark brings its own look and gets no style sheet from BuildMsgPage.
constexpr const char* kOwnLookMark = "<DIV id=z-rud>";
constexpr const char* kHtmlServerMark = "[SORVIK.HTMLSERVER]";
// The frame manager's mini-mode state in which the main frames are hidden.
constexpr int kMiniModeHidden = 1;

// The page's host callbacks: every operation quietly does nothing but the
// report of a finished page, which asks the window to show itself again.
class MsgPageCallbacks : public CNullHtmlExternal {
public:
    // Holds the window without owning it. OnDestroy takes the callbacks away from the page control
    // before the window is gone.
    explicit MsgPageCallbacks(CWnd* owner) : m_owner(owner) {}
    void OnDocumentComplete(CString&) override {
        // Posted rather than called, so the window is shown again after the page control has
        // returned from its own callback.
        if (m_owner && m_owner->GetSafeHwnd()) m_owner->PostMessage(CMsgHtmlBuilder::kShowAgainMsg, 0, 0);
    }

private:
    CWnd* m_owner;
};

CQVLog& MsgLog() {
    // Created at the first message and shared by all message windows.
    static CQVLog log("MsgWindow");
    return log;
}

// Text of a fixed-width field (it may fill the whole field without an end).
CString FieldText(const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); }

} // namespace

// ---- page texts ---------------------------------------------------------------------------------------------

CString BuildMsgStyleSheet(COLORREF background, COLORREF text, COLORREF link, const CString& face, int size) {
    // The same rules are written for BODY and for TABLE. The page has no doctype, and in the
    // browser's quirks mode a table does not take over the font size of the body.
    CString rules;
    rules.Format("BACKGROUND: #%s;\nCOLOR: #%s;\nFONT-FAMILY: %s;\nFONT-SIZE: %ipx;\n",
                 NewsHtmlColour(background).GetString(), NewsHtmlColour(text).GetString(),
                 NewsHtmlEscape(face).GetString(), size);
    const CString weight = "     FONT-WEIGHT: normal;\n     LINE-HEIGHT: 140%;\n     }\n     ";
    CString style = "<STYLE type=\"text/css\">\n <!--BODY{\n ";
    style += rules + weight + "-->\n";
    style += "<!--TABLE{\n" + rules + weight + "-->\n";
    // Links in the scheme's link colour, readable on its page colour.
    style += "<!--A{\nCOLOR: #" + NewsHtmlColour(link) + ";\n}\n--></STYLE>\n";
    return style;
}

// Puts the page together as head, extra text, two line breaks and story. The extra text "Note  "
// with the story "<p>x</p>" gives "Note<br><br><p>x</p>" after the head; without extra text the
// breaks are left out too.
CString BuildMsgPage(const CString& styleSheet, const CString& body, const CString& extra, const CString& htmlServer) {
    CString shownExtra = extra;
    shownExtra.TrimRight();
    // Only the story is searched for the mark; one in the extra text does not switch the style
    // sheet off.
    const bool ownLook = body.Find(kOwnLookMark) >= 0;
    const CString head = ownLook ? CString() : styleSheet;
    CString page = "<html><head>" + head + "</head>" + shownExtra;
    if (!shownExtra.IsEmpty()) page += "<br><br>";
    page += body + "</html>";
    // Done on the finished page, so that server marks in the extra text are replaced as well.
    page.Replace(kHtmlServerMark, htmlServer);
    return page;
}

// Turns a comma-separated list of symbol ids into links of the form name(id). Ids without a known
// name are left out, and if no link remains the result is empty, without the heading.
CString BuildMsgSymbolLinks(const CString& symbolsText) {
    CString out;
    if (!g_pStockMgr) return out;
    int start = 0;
    while (start <= symbolsText.GetLength()) {
        int comma = symbolsText.Find(',', start);
        // The last piece has no comma after it and ends with the text. For "AB, ,CD" the pieces
        // are "AB", a blank one that is skipped, and "CD"; start is then 8, beyond the length of
        // 7, and the loop ends.
        if (comma < 0) comma = symbolsText.GetLength();
        CString id = symbolsText.Mid(start, comma - start);
        start = comma + 1;
        id.Trim();
        if (id.IsEmpty()) continue;
        CString name;
        if (!g_pStockMgr->LookUpSymbolGetString(2, id, "", name) || name.Trim().IsEmpty()) continue;
        CString link;
        link.Format("<a href=TarvelEvent>%s(%s)</a> ", NewsHtmlEscape(name).GetString(), NewsHtmlEscape(id).GetString());
        out += link;
    }
    if (!out.IsEmpty()) out = CStrUtil::LoadResourceString(kRelatedLinksString) + out;
    return out;
}

// Takes the temporary folder if there is one, then the templates folder, which is created if
// needed, and the program folder last.
std::string MsgMailFolder(const std::string& tempFolder, const std::string& templatesFolder,
                          const std::string& programFolder) {
    if (!tempFolder.empty()) return tempFolder;
    if (!templatesFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(templatesFolder, ec);
        // This test decides, not the result of creating: create_directories also reports false for
        // a folder that already exists.
        if (std::filesystem::is_directory(templatesFolder, ec)) return templatesFolder;
    }
    return programFolder;
}

// Adds ".htm" unless the name ends in it in any case: "a" becomes "a.htm", "a.HTM" stays, and
// "a.html" becomes "a.html.htm".
CString MsgSaveFileName(const CString& chosen) {
    CString name = chosen;
    if (name.GetLength() < 4 || name.Right(4).CompareNoCase(".htm") != 0) name += ".htm";
    return name;
}

// ---- the window ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMsgHtmlBuilder, CFloatDialogBar)

BEGIN_MESSAGE_MAP(CMsgHtmlBuilder, CFloatDialogBar)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
    ON_COMMAND(CMsgHtmlBuilder::kSaveId, OnSave)
    ON_COMMAND(CMsgHtmlBuilder::kPrintId, OnPrint)
    ON_COMMAND(CMsgHtmlBuilder::kMailId, OnMail)
    ON_COMMAND(CMsgHtmlBuilder::kLargerId, OnLarger)
    ON_COMMAND(CMsgHtmlBuilder::kSmallerId, OnSmaller)
    ON_COMMAND(CMsgHtmlBuilder::kDefaultFontId, OnDefaultFont)
    ON_COMMAND(CMsgHtmlBuilder::kCloseId, OnCloseBar)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(CMsgHtmlBuilder::kFocusMsg, OnFocusPage)
    ON_MESSAGE(CMsgHtmlBuilder::kEventLinkMsg, OnEventLink)
    ON_MESSAGE(CMsgHtmlBuilder::kShowAgainMsg, OnShowAgain)
    ON_MESSAGE(CMsgHtmlBuilder::kIdleMsg, OnIdle)
    ON_MESSAGE(WM_QVHTML_LINK, OnOtherLink)
    ON_MESSAGE(WM_QVHTML_EVENTMENU, OnEventMenu)
END_MESSAGE_MAP()

CMsgHtmlBuilder::CMsgHtmlBuilder() : m_callbacks(std::make_unique<MsgPageCallbacks>(this)) {
    // Holds until Create has measured the monitor, and stays if no monitor can be read.
    m_floatSize = CSize(640, 480);
    m_dynamicSize = TRUE;
}

// The shared flag is cleared first: OnSave holds a copy of it and learns from it that the window
// has gone. The buttons, the page control, the news handle and the mail files belong to this
// object and go with it.
CMsgHtmlBuilder::~CMsgHtmlBuilder() {
    *m_alive = false;
    if (m_stockNewsHandle) VDReleaseStockNewsSymbol(m_stockNewsHandle);
    for (CQVIconButton*& b : m_buttons) {
        delete b;
        b = nullptr;
    }
    delete m_html;
    std::error_code ec;
    // Errors are collected in ec and ignored, so a file that has already been removed does no harm
    // here.
    for (const std::string& file : m_mailFiles) std::filesystem::remove(file, ec);
}

CFrameWnd* CMsgHtmlBuilder::HostFrame() const { return m_host; }

// Builds the bar, its floating frame and its buttons, and leaves the frame hidden. FALSE means
// that the window cannot be used; a mail program that is not found is no reason for it.
BOOL CMsgHtmlBuilder::Create(CFrameWnd* frame, UINT titleId, UINT barId, CFontSet* fonts) {
    if (!frame || !frame->GetSafeHwnd()) return FALSE;
    m_host = frame;
    if (!CDialogBar::Create(frame, kTemplateId, WS_CHILD | CBRS_TOP | CBRS_SIZE_DYNAMIC, barId)) return FALSE;
    SetWindowText(CStrUtil::LoadResourceString(titleId));
    // Never docked: it floats in a frame of its own, off screen until shown.
    EnableDocking(0);
    if (!CQvDockFrame::FloatBar(frame, this, CPoint(3000, 3000), CBRS_ALIGN_TOP)) return FALSE;

    m_scheme.SetPreset(kPagePreset);
    CColorSet::LoadPresets(kColorSetResourceId);
    m_scheme.SelectPreset(kPagePreset);

    // The page control (a browser engine) is made when the first item is
    // shown: a frame whose message window is never opened does without it.

    CFont* font = GetFont();
    // Button i takes caption kFirstButtonString + i, command kSaveId + i and picture cell i. The
    // three orders must stay alike: i = 2 gives caption 47351, which is kMailButtonString, the one
    // LayoutButtons measures.
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new CQVIconButton;
        m_buttons[i] = button;
        const CString text = CStrUtil::LoadResourceString(kFirstButtonString + static_cast<UINT>(i));
        if (!button->Create(text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_LEFT, CRect(0, 0, 10, kButtonHeight), this,
                            kSaveId + static_cast<UINT>(i))) {
            MsgLog().Write(QVLOG_ERROR, "message window: button %d not created", i);
            return FALSE;
        }
        button->SetBitmap(kButtonBitmap, 16, 16, i, RGB(192, 192, 192));
        button->SetDisplayStyle(1, FALSE);
        button->SetNoFocus(TRUE);
        if (font) button->SetFont(font, FALSE);
    }

    // Floating: four fifths of the width and two thirds of the height of the
    // monitor nearest to the frame.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (HMONITOR monitor = ::MonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONEAREST);
        monitor && ::GetMonitorInfo(monitor, &info)) {
        const CRect area(info.rcMonitor);
        // A monitor of 1920 by 1080 gives 1536 by 720. The lower limits keep the bar usable on a
        // very small screen.
        if (area.Width() > 0 && area.Height() > 0)
            m_floatSize = CSize(std::max(area.Width() * 4 / 5, kMinFloatWidth), std::max(area.Height() * 2 / 3, kMinFloatHeight));
    }
    if (fonts) m_fonts = *fonts;
    // A font size stored earlier wins over the one in the caller's font set; zero or less means
    // that none is stored.
    if (g_pSysParam && g_pSysParam->GetNewsFont() > 0) m_fonts.SetSize(g_pSysParam->GetNewsFont());

    if (g_pStockMgr) m_registered = g_pStockMgr->AddNotifyWnd(m_hWnd);
    frame->ShowControlBar(this, FALSE, FALSE);
    if (m_pMiniFrame) m_pMiniFrame->RecalcLayout();
    PlaceFrame(FALSE);
    // The floating frame paints under the bar (the frame shows through it).
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    // There is no page control yet, so this only prepares the empty page text.
    ReapplyStyle();
    m_mail.Load();
    return TRUE;
}

// Called before each page is shown. A control that still has its window is kept; one whose window
// has gone is deleted and replaced.
BOOL CMsgHtmlBuilder::CreatePageControl() {
    if (m_html && m_html->GetSafeHwnd()) return TRUE;
    if (!GetSafeHwnd()) return FALSE;
    delete m_html;
    m_html = new CQVHtmlCtrl;
    CRect client;
    GetClientRect(&client);
    // The bar may not have its size yet, so the area is at least 10 wide and 10 high below the
    // button row.
    const CRect area(0, kButtonHeight, std::max(client.right, 10), std::max<int>(client.bottom, kButtonHeight + 10));
    if (!m_html->Create(area, this, kHtmlId, 3, m_scheme.GetStyle(), WS_CHILD | WS_VISIBLE)) {
        MsgLog().Write(QVLOG_ERROR, "message window: no page control");
        delete m_html;
        // Set back to null, so the tests elsewhere skip the control and the next item tries to
        // create it again.
        m_html = nullptr;
        return FALSE;
    }
    m_html->SetNoKeyDown(TRUE);
    m_html->SetContextMenu(FALSE);
    m_html->Set3DBorder(TRUE);
    m_html->SetMustHaveScroll(TRUE, TRUE);
    m_html->UseHostUIHander(TRUE);
    m_html->SetbHandleLink(TRUE);
    m_html->SetNoticeParent(TRUE);
    // The control gets a plain pointer; the callbacks stay the property of this window.
    m_html->SetHtmlExternal(m_callbacks.get());
    m_html->SetScrollBarColor(m_scheme.GetStyle());
    CString key;
    if (IAppServices* app = GetAppServices()) key = app->GetUserInfoValue("VDKEY");
    m_html->SetHeaderText(key);
    return TRUE;
}

void CMsgHtmlBuilder::OnDestroy() {
    if (m_registered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_registered = FALSE;
    // Ends an open save dialog so that its DoModal call in OnSave returns.
    if (m_saveDialog && m_saveDialog->GetSafeHwnd()) m_saveDialog->EndDialog(IDCANCEL);
    m_mail.Unload();
    // The control may outlive this message, so it must not report a finished page to a window that
    // is going.
    if (m_html) m_html->SetHtmlExternal(nullptr);
    // The floating frame has to forget the bar before the bar's window disappears.
    if (auto* dock = dynamic_cast<CQvDockFrame*>(m_pMiniFrame)) dock->SetBar(nullptr);
    CFloatDialogBar::OnDestroy();
}

// ---- items --------------------------------------------------------------------------------------------------

void CMsgHtmlBuilder::ClearItem() {
    // Zeroed records mean that no item is shown: OnQuoteNotify tests the first byte of the
    // provider or of the symbol for this.
    std::memset(&m_headline, 0, sizeof m_headline);
    std::memset(&m_stockNews, 0, sizeof m_stockNews);
    if (m_stockNewsHandle) VDReleaseStockNewsSymbol(m_stockNewsHandle);
    // Set to zero so that neither the next item nor the destructor releases the handle again.
    m_stockNewsHandle = 0;
    m_detail.Empty();
    m_hasDetail = FALSE;
}

// Null leaves the current item in place. The record must not be the window's own m_headline,
// because ClearItem zeroes that before the copy is made.
void CMsgHtmlBuilder::SetMessage(const NewsHeadlineRecord* record, LPCSTR extra) {
    if (!record) return;
    ClearItem();
    m_extra = extra ? extra : "";
    // The copy carries no related-code arrays: those stay with the list.
    std::memcpy(&m_headline, record, sizeof m_headline);
    m_headline.codes = nullptr;
    m_headline.array2 = nullptr;
    RenderHeadline();
}

void CMsgHtmlBuilder::SetStockNews(const QVStockNews* record) {
    if (!record) return;
    ClearItem();
    m_extra.Empty();
    m_stockNews = *record;
    // The handle covers the news of one symbol on one day; RenderStockNews needs it to ask for the
    // story, and ClearItem gives it back.
    m_stockNewsHandle = VDGetStockNewsSymbol(FieldText(m_stockNews.symbol, sizeof m_stockNews.symbol),
                                             FieldText(m_stockNews.date, sizeof m_stockNews.date), 1);
    RenderStockNews();
}

// Differs from SetStockNews on null: here the old item is cleared as well, so late stories no
// longer match anything.
void CMsgHtmlBuilder::ShowStockNews(const QVStockNews* record) {
    ClearItem();
    m_extra.Empty();
    if (!record) return;
    m_stockNews = *record;
    m_stockNewsHandle = VDGetStockNewsSymbol(FieldText(m_stockNews.symbol, sizeof m_stockNews.symbol),
                                             FieldText(m_stockNews.date, sizeof m_stockNews.date), 1);
    RenderStockNews();
}

// Runs for a new headline and again when its story arrives. Until then the page appears with its
// title and extra text but without a story.
void CMsgHtmlBuilder::RenderHeadline() {
    m_detail.Empty();
    m_hasDetail = FALSE;
    CString extra;
    if (g_pStockMgr) m_hasDetail = g_pStockMgr->GetNewsDetail(&m_headline, &m_detail, &extra);
    if (!m_hasDetail) {
        m_detail.Empty();
        MsgLog().Write(QVLOG_WARN, "no story for headline %.4s %.8s #%d", m_headline.provider, m_headline.date,
                       static_cast<int>(m_headline.serial));
    }
    RenderPage(FieldText(m_headline.title, sizeof m_headline.title), m_detail, m_extra);
}

void CMsgHtmlBuilder::RenderStockNews() {
    m_detail.Empty();
    m_hasDetail = FALSE;
    // Without a handle no story can be asked for, and the page stays as it was.
    if (!m_stockNewsHandle) return;
    m_hasDetail = VDGetStockNewsDetail(m_stockNewsHandle, FieldText(m_stockNews.provider, sizeof m_stockNews.provider),
                                       FieldText(m_stockNews.date, sizeof m_stockNews.date),
                                       m_stockNews.serial, GetQvAppId().GetString(), m_detail);
    // Whatever a failed call has left in the text is dropped before the page is built.
    if (!m_hasDetail) m_detail.Empty();
    RenderPage(FieldText(m_stockNews.title, sizeof m_stockNews.title), m_detail, CString());
}

CString CMsgHtmlBuilder::BuildStyle() {
    return BuildMsgStyleSheet(m_scheme.GetColor(kPageBackground), m_scheme.GetColor(kPageText), m_scheme.GetColor(kLinkText),
                              CStrUtil::LoadResourceString(kFaceString), m_fonts.GetSize());
}

// Last step for both kinds of item. The page text and the caption are set even if no browser
// control could be created, so the window still opens with its title.
void CMsgHtmlBuilder::RenderPage(const CString& title, const CString& body, const CString& extra) {
    CreatePageControl();
    if (m_html && m_html->GetSafeHwnd()) m_html->SetScrollBarColor(m_scheme.GetStyle());
    // The story's HTML-server mark becomes the server's address; its
    // relative addresses resolve against that server too.
    const CString base = g_pStockMgr ? g_pStockMgr->GetHtmlServer() : CString();
    m_page = BuildMsgPage(BuildStyle(), body, extra, base);
    // An empty server address is passed as null, so no base address is given.
    if (m_html && m_html->GetSafeHwnd()) m_html->SetHTML(m_page, 1, base.IsEmpty() ? nullptr : base.GetString());
    m_title = title;
    m_title.TrimRight();
    // The floating frame takes the bar's text as its caption.
    SetWindowText(m_title);
    if (m_pMiniFrame && m_pMiniFrame->GetSafeHwnd()) m_pMiniFrame->SetWindowText(m_title);
    const BOOL shown = m_pMiniFrame && m_pMiniFrame->GetSafeHwnd() && m_pMiniFrame->IsWindowVisible();
    // A frame that is already visible stays where the user has moved it; a hidden one starts from
    // its place beside the main frame.
    if (!shown) PlaceFrame(FALSE);
    PlaceForMiniMode();
    if (CFrameWnd* host = HostFrame(); host && host->GetSafeHwnd()) {
        host->ShowControlBar(this, TRUE, FALSE);
        host->RecalcLayout();
    }
    CRect client;
    GetClientRect(&client);
    // The buttons are laid out after the host has recalculated its layout, when the client area
    // has its final size.
    LayoutButtons(client.Width(), client.Height());
    if (m_html && m_html->GetSafeHwnd()) m_html->SetFocus();
}

// Builds the page again from the kept story and extra text without asking for the story again.
// Create uses it too, before there is a page control.
void CMsgHtmlBuilder::ReapplyStyle() {
    const bool shown = m_html && m_html->GetSafeHwnd();
    if (shown) {
        CString key;
        if (IAppServices* app = GetAppServices()) key = app->GetUserInfoValue("VDKEY");
        m_html->SetHeaderText(key);
    }
    if (m_title.IsEmpty() && !m_hasDetail && m_detail.IsEmpty() && m_extra.IsEmpty()) {
        // Nothing shown yet: the empty page in the current style.
        m_page = "<html><head>" + BuildStyle() + "</head><body></body></html>";
    } else {
        // The item's page again with the new style (its own look kept).
        m_page = BuildMsgPage(BuildStyle(), m_detail, m_extra, g_pStockMgr ? g_pStockMgr->GetHtmlServer() : CString());
    }
    // Without a control only m_page changes; RenderPage builds its own page later.
    if (!shown) return;
    const CString base = g_pStockMgr ? g_pStockMgr->GetHtmlServer() : CString();
    m_html->SetHTML(m_page, 1, base.IsEmpty() ? nullptr : base.GetString());
}

void CMsgHtmlBuilder::ReapplyColors() {
    // The preset is selected again first, because ReapplyStyle reads the colours from it.
    m_scheme.SelectPreset(kPagePreset);
    ReapplyStyle();
    if (m_html && m_html->GetSafeHwnd()) {
        m_html->SetScrollBarColor(m_scheme.GetStyle());
        m_html->Invalidate(FALSE);
    }
}

// A positive step enlarges the font, a negative one reduces it and zero restores the default.
void CMsgHtmlBuilder::ChangeFont(int step) {
    const BOOL changed = step > 0 ? m_fonts.Increase() : step < 0 ? m_fonts.Decrease() : m_fonts.ResetSize();
    // If the font set reports no change, nothing is stored and the page is not loaded again.
    if (!changed) return;
    // Create reads this value back, so the next message window opens with the same size.
    if (g_pSysParam) g_pSysParam->SetNewsFont(m_fonts.GetSize());
    ReapplyStyle();
    if (m_html && m_html->GetSafeHwnd()) m_html->Invalidate(FALSE);
}

// ---- placing ------------------------------------------------------------------------------------------------

void CMsgHtmlBuilder::PlaceFrame(BOOL show) {
    CFrameWnd* host = HostFrame();
    if (!m_pMiniFrame || !m_pMiniFrame->GetSafeHwnd() || !host || !host->GetSafeHwnd()) return;
    CRect main;
    host->GetWindowRect(&main);
    // A tenth of the main frame's width in and a quarter of its height down: a frame at 100,100 of
    // 1000 by 800 gives 200,300.
    const int x = main.left + main.Width() / 10, y = main.top + main.Height() / 4;
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    // SetWindowPos sends its move messages before it returns, so the flag is set for just this
    // call and marks the move as not made by the user.
    m_pMiniFrame->m_bMovingByCode = TRUE;
    m_pMiniFrame->SetWindowPos(nullptr, x, y, 0, 0, flags);
    m_pMiniFrame->m_bMovingByCode = FALSE;
    m_pMiniFrame->m_ptPlaced = CPoint(x, y);
}

// With the main frames hidden, the place is taken from the whole virtual screen: 3840 by 1080
// gives 384,270. In other modes nothing is moved and the result is FALSE.
BOOL CMsgHtmlBuilder::PlaceForMiniMode() {
    IFrameMgrServices* mgr = GetFrameMgrServices();
    if (!mgr || mgr->GetMiniMode() != kMiniModeHidden || !m_pMiniFrame || !m_pMiniFrame->GetSafeHwnd()) return FALSE;
    const int x = ::GetSystemMetrics(SM_CXVIRTUALSCREEN) / 10, y = ::GetSystemMetrics(SM_CYVIRTUALSCREEN) / 4;
    m_pMiniFrame->m_bMovingByCode = TRUE;
    m_pMiniFrame->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pMiniFrame->m_bMovingByCode = FALSE;
    m_pMiniFrame->m_ptPlaced = CPoint(x, y);
    if (!m_pMiniFrame->IsWindowEnabled()) m_pMiniFrame->EnableWindow(TRUE);
    return TRUE;
}

// While the bar floats, the kept size is the answer whatever length is asked for; only a commit
// changes it. Docked layouts are left to the base class.
CSize CMsgHtmlBuilder::CalcDynamicLayout(int nLength, DWORD nMode) {
    if (nMode & LM_COMMIT) {
        // The user sized the floating frame: take the new side.
        if (nMode & LM_LENGTHY) m_floatSize.cy = std::max(nLength, kMinFloatHeight);
        else m_floatSize.cx = std::max(nLength, kMinFloatWidth);
    }
    if (IsFloating()) return m_floatSize;
    return CDialogBar::CalcDynamicLayout(nLength, nMode);
}

CSize CMsgHtmlBuilder::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (IsFloating()) return m_floatSize;
    return CDialogBar::CalcFixedLayout(bStretch, bHorz);
}

void CMsgHtmlBuilder::LayoutButtons(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    // Used when the bar has no font to measure with.
    int width = 80;
    if (CFont* font = GetFont()) {
        // Measured on a screen DC: a DC of this window would give the hidden
        // window a backing image of its whole size before it is ever shown.
        CClientDC dc(nullptr);
        CFont* old = dc.SelectObject(font);
        // All buttons get the width of the mail caption plus 32 pixels for the picture and the
        // margins. A caption of 48 pixels gives 80, so the buttons start at 0, 80, 160 and so on.
        width = dc.GetTextExtent(CStrUtil::LoadResourceString(kMailButtonString)).cx + 32;
        // The bar's font has to be out of the device context again before the context is
        // destroyed.
        dc.SelectObject(old);
    }
    for (int i = 0; i < kButtonCount; ++i)
        if (m_buttons[i] && m_buttons[i]->GetSafeHwnd())
            m_buttons[i]->MoveWindow(i * width, 0, width, kButtonHeight, TRUE);
    // The page takes what is left under the button row; a bar lower than the row gives it a height
    // of 0, not a negative one.
    if (m_html && m_html->GetSafeHwnd()) m_html->MoveWindow(0, kButtonHeight, cx, std::max(cy - kButtonHeight, 0), TRUE);
}

void CMsgHtmlBuilder::OnSize(UINT type, int cx, int cy) {
    CDialogBar::OnSize(type, cx, cy);
    // A minimised bar has no area to divide, and the old layout is kept for when it comes back.
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutButtons(cx, cy);
}

// There is no scroll bar behind this message: it is sent by PreTranslateMessage for the arrow and
// page keys and is passed on to the browser control.
void CMsgHtmlBuilder::OnVScroll(UINT code, UINT, CScrollBar*) {
    if (!m_html || !m_html->GetSafeHwnd()) return;
    switch (code) {
    case SB_LINEDOWN: m_html->DoMouseWheel(-40); break;
    case SB_LINEUP: m_html->DoMouseWheel(40); break;
    case SB_PAGEDOWN:
    case SB_PAGEUP: {
        CString script;
        // A page step keeps 20 pixels of the old view in sight, but is never less than 20: an
        // inner height of 600 scrolls by 580, one of 30 scrolls by 20.
        script.Format("window.scrollBy(0, %d * Math.max(window.innerHeight - 20, 20)); 0", code == SB_PAGEDOWN ? 1 : -1);
        m_html->ExecScript(script, nullptr, 2000);
        break;
    }
    default: break;
    }
}

BOOL CMsgHtmlBuilder::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN) {
        int code = -1;
        switch (msg->wParam) {
        case VK_DOWN: code = SB_LINEDOWN; break;
        case VK_UP: code = SB_LINEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        default: break;
        }
        // Sent, so the page has scrolled before the key message goes on to the base class.
        if (code >= 0) SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), 0);
    }
    return CDialogBar::PreTranslateMessage(msg);
}

// ---- commands -----------------------------------------------------------------------------------------------

BOOL CMsgHtmlBuilder::SaveDetailTo(const CString& path) {
    const CString name = MsgSaveFileName(path);
    // Written beside the chosen name and renamed over it: a save that fails
    // halfway leaves a file that was already there as it was.
    std::string error;
    if (!win32::AtomicSave(win32::NativePath(name.GetString()),
                           std::string_view(m_detail.GetString(), static_cast<size_t>(m_detail.GetLength())), &error)) {
        MsgLog().Write(QVLOG_WARN, "save: %s cannot be written (%s)", name.GetString(), error.c_str());
        return FALSE;
    }
    return TRUE;
}

void CMsgHtmlBuilder::OnSave() {
    CSingleDBChecker checker;
    if (!checker.Check(this)) return;
    m_saving = TRUE;
    // A copy of the shared flag outlives the window. After DoModal it is the only thing that may
    // be looked at before it is known whether the members still exist.
    const std::shared_ptr<bool> alive = m_alive;
    const CString filter = CStrUtil::LoadResourceString(kSaveFilterString) + " (*.htm)|*.htm||";
    CFileDialog dialog(FALSE, "htm", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, HostFrame());
    // Points to a local object, so that OnDestroy and OnCloseBar can end the dialog; it must be
    // cleared before this function returns.
    m_saveDialog = &dialog;
    const INT_PTR answer = dialog.DoModal();
    if (!*alive) return;   // the window went while the dialog was open: nothing is written
    m_saveDialog = nullptr;
    // A dialog ended by closing the bar answers IDCANCEL, so nothing is saved then.
    if (answer == IDOK) SaveDetailTo(dialog.GetPathName());
    m_saving = FALSE;
}

void CMsgHtmlBuilder::OnPrint() {
    // Printed at once on the default printer, without the print dialog.
    if (m_html && m_html->GetSafeHwnd()) m_html->IEPrintWithoutPrompt();
}

// Writes the story to a new file and starts the mail program with it as an attachment. FALSE means
// that there is no program, that the file could not be written or that the program did not start.
BOOL CMsgHtmlBuilder::SendByMail() {
    // Without a mail program the command does nothing.
    if (!m_mail.IsLoaded()) return FALSE;
    // The item's text goes into a file of its own that only the user can
    // read, named uniquely in the temporary folder (the user's home when
    // there is none).
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    // An error leaves the path empty, which makes MsgMailFolder go on to its next choice.
    if (ec) temp.clear();
    const char* home = std::getenv("HOME");
    const std::string templates = home && *home ? std::string(home) + "/Templates" : std::string();
    const std::filesystem::path folder =
        MsgMailFolder(temp.string(), templates, win32::NativePath(GetQvcPathMgr().GetInstallDir().GetString()));
    const std::string pattern = (folder / "sorvik-msg-XXXXXX.htm").string();
    // mkstemps writes the chosen characters into the pattern, so it needs a copy that can be
    // changed and that ends in a zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The 4 is the length of ".htm", the part that stays unchanged behind the six X characters.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) {
        MsgLog().Write(QVLOG_WARN, "mail: no file in %s", folder.string().c_str());
        return FALSE;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    bool written = true;
    // write may take less than it is given: if 4096 of 10000 bytes are taken, the loop goes on
    // with the remaining 5904.
    for (const char *p = m_detail.GetString(), *end = p + m_detail.GetLength(); p < end;) {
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
        // A half-written file is removed at once, as it never gets into m_mailFiles.
        std::filesystem::remove(file, ec);
        return FALSE;
    }
    // The mail program reads the file after this call: it stays until the
    // window goes.
    m_mailFiles.push_back(file);
    CMapiMailMessage message;
    message.subject = m_title;
    message.pathName = file.c_str();
    message.fileName = std::filesystem::path(file).filename().string().c_str();
    // A moment for the windows to finish what they have queued before the
    // mail program takes the screen (the wait closes itself at once).
    CWaitDlg wait(this);
    wait.DoModal();
    // If this fails the file is already in the list, so the destructor still removes it.
    if (!m_mail.SendMail(message)) {
        MsgLog().Write(QVLOG_WARN, "mail: the desktop's mail program could not be started");
        return FALSE;
    }
    return TRUE;
}

void CMsgHtmlBuilder::OnMail() { SendByMail(); }

void CMsgHtmlBuilder::OnCloseBar() {
    // The save dialog goes first, because OnSave is still waiting in it.
    if (m_saveDialog && m_saveDialog->GetSafeHwnd()) m_saveDialog->EndDialog(IDCANCEL);
    // Closing goes through the floating frame if there is one; otherwise the host hides the bar.
    if (m_pMiniFrame && m_pMiniFrame->GetSafeHwnd()) m_pMiniFrame->SendMessage(WM_CLOSE);
    else if (CFrameWnd* host = HostFrame(); host && host->GetSafeHwnd()) host->ShowControlBar(this, FALSE, FALSE);
}

// ---- messages -----------------------------------------------------------------------------------------------

LRESULT CMsgHtmlBuilder::OnQuoteNotify(WPARAM kind, LPARAM record) {
    // A notice without a record cannot be compared with the current item.
    if (!record) return 0;
    if (kind == kHeadlineDetailKind && m_headline.provider[0]) {
        const auto* n = reinterpret_cast<const QVNewsNotify*>(record);
        // Serial, date and provider must all match. Without this a late story for an earlier
        // headline would load the current one again for nothing.
        if (n->firstSerial == m_headline.serial &&
            std::strncmp(n->date, m_headline.date, sizeof m_headline.date) == 0 &&
            std::strncmp(n->provider, m_headline.provider, sizeof m_headline.provider) == 0)
            RenderHeadline();
    } else if (kind == kStockNewsDetailKind && m_stockNews.symbol[0]) {
        const char* bytes = reinterpret_cast<const char*>(record);
        int32_t serial = 0;
        // The notice is read by position: the symbol at 0, the provider at 36 and a four-byte
        // serial at 48. These offsets must agree with the sender's record. Copying the serial
        // avoids reading it from an address that may not be aligned.
        std::memcpy(&serial, bytes + 48, sizeof serial);
        if (std::strncmp(bytes, m_stockNews.symbol, sizeof m_stockNews.symbol) == 0 &&
            std::strncmp(bytes + 36, m_stockNews.provider, sizeof m_stockNews.provider) == 0 &&
            serial == m_stockNews.serial)
            RenderStockNews();
    }
    return 0;
}

LRESULT CMsgHtmlBuilder::OnFocusPage(WPARAM, LPARAM) {
    if (m_html && m_html->GetSafeHwnd()) m_html->SetFocus();
    return 0;
}

// Follows a finished page load. If the user has closed the window meanwhile it stays closed.
LRESULT CMsgHtmlBuilder::OnShowAgain(WPARAM, LPARAM) {
    if (!m_pMiniFrame || !m_pMiniFrame->GetSafeHwnd() || !m_pMiniFrame->IsWindowVisible()) return 0;
    // Where the user put it, unless the main frames are hidden in mini mode.
    PlaceForMiniMode();
    if (CFrameWnd* host = HostFrame(); host && host->GetSafeHwnd()) {
        host->ShowControlBar(this, TRUE, FALSE);
        host->RecalcLayout();
    }
    CRect client;
    GetClientRect(&client);
    // One pixel less each way than in RenderPage, so the page control really changes its size
    // after a load even if the frame has not changed.
    LayoutButtons(client.Width() - 1, client.Height() - 1);
    // Paints the frame and its children before returning instead of waiting for the next paint
    // message.
    m_pMiniFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 0;
}

LRESULT CMsgHtmlBuilder::OnIdle(WPARAM, LPARAM) { return 0; }

LRESULT CMsgHtmlBuilder::OnEventLink(WPARAM wParam, LPARAM) {
    // A click on a symbol link: the symbol's page in the main frame.
    auto* frame = dynamic_cast<IFrameSymbolEntry*>(HostFrame());
    const CString text = wParam ? NewsLinkCode(reinterpret_cast<LPCSTR>(wParam)) : CString();
    if (text.IsEmpty() || !frame || !g_pStockMgr) return 0;
    CString symbol;
    // The text of the link is looked up to get the symbol; if nothing is found the click has no
    // effect.
    if (g_pStockMgr->LookUpSymbolGetString(1, text, "", symbol) && !symbol.IsEmpty())
        frame->OpenSymbolPage(symbol, TRUE, -1);
    return 0;
}

LRESULT CMsgHtmlBuilder::OnOtherLink(WPARAM wParam, LPARAM) {
    // The main frame opens other addresses.
    if (CFrameWnd* host = HostFrame(); host && host->GetSafeHwnd()) host->SendMessage(WM_QVHTML_LINK, wParam, 0);
    return 0;
}

LRESULT CMsgHtmlBuilder::OnEventMenu(WPARAM wParam, LPARAM) {
    // A right click on a symbol link: the main frame's menu of that symbol,
    // a code without an exchange taking the symbol table's default one.
    CFrameWnd* host = HostFrame();
    auto* frame = dynamic_cast<IFrameSymbolEntry*>(host);
    CString symbol = wParam ? NewsLinkCode(reinterpret_cast<LPCSTR>(wParam)) : CString();
    if (!frame || symbol.IsEmpty() || !g_pStockMgr) return 0;
    if (symbol.Find('.') < 0) {
        CString exchange;
        if (CSymbolTableMgr* table = g_pStockMgr->GetSymbolTableMgr();
            table && table->GetDefaultExchange(symbol, exchange) && !exchange.IsEmpty())
            symbol += "." + exchange;
    }
    // Both start at 0, so the menu is chosen with defined values even if a lookup finds nothing.
    int type = 0;
    long subType = 0;
    g_pStockMgr->LookUpSymbolGetInt(110, symbol, "", &type);
    g_pStockMgr->LookUpSymbolGetValue(111, symbol, "", &subType);
    // The menu belongs to this function and is freed when it returns, after the popup has closed.
    std::unique_ptr<CMenu> menu(frame->CreateSymbolMenu(type, static_cast<int>(subType), symbol));
    if (!menu) return 0;
    // Set before the menu opens, so the frame knows the symbol when a command is chosen.
    frame->SetMenuSymbol(symbol);
    CPoint at;
    ::GetCursorPos(&at);
    CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, at.x, at.y, host);
    return 0;
}

// ---- finding the window -------------------------------------------------------------------------------------

CMsgHtmlBuilder* FindMsgHtmlBuilder(CWnd* wnd) {
    // Looks in the main frame of the given window first, then in the one found without a window.
    // The result is null if there is no such frame or if its message bar is of another type.
    CWnd* main = wnd ? GetMainFrameOfWnd(wnd) : nullptr;
    auto* frame = dynamic_cast<IFrameBars*>(main);
    if (!frame) frame = dynamic_cast<IFrameBars*>(GetMainFrameOfWnd(nullptr));
    return frame ? dynamic_cast<CMsgHtmlBuilder*>(frame->GetMessageBar()) : nullptr;
}
