// The news pane's commands, the lists and providers the page hands over,
// the settings it applies, and its printing.
#include "panes/news/newspanewnd.h"

#include "common/base/appwnd.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "pages/view/paneservices.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The speed commands run in step with the stored speeds: an id less kCmdSpeedBase is the speed
// itself, so 9052 - 9051 = 1 and 9054 - 9051 = 3. OnSpeed and OnUpdateSpeed both count on the ids
// staying consecutive.
constexpr UINT kCmdSpeedFast = 9052;   // Speed 1; 9053 Speed 2, 9054 Speed 3
constexpr UINT kCmdSpeedBase = 9051;
constexpr int kServiceKindOffset = 72;   // the kind field of a login-service record
constexpr int kUserListsChanged = 4;
constexpr UINT kPrintCtrlId = 9084;
constexpr DWORD kPrintLoadWaitMs = 5000;
constexpr UINT kStrPrintHeader = 47024;   // "%s - news"
constexpr UINT kStrPrintFooter = 47023;

// Order and letter case count: {"A", "B"} and {"B", "A"} are different lists here, so a mere
// reordering makes ApplySettings load the headlines again.
bool SameTexts(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Covers the settings that decide which headlines are loaded, apart from the watch list's id,
// which ApplySettings compares on its own.
bool FilterDiffers(const CNewsModeData& a, const CNewsModeData& b) {
    return a.GetFilterSymbol() != b.GetFilterSymbol() || a.GetFilterCat() != b.GetFilterCat() ||
           a.GetFilterProvider() != b.GetFilterProvider() || !SameTexts(a.GetProviderList(), b.GetProviderList()) ||
           !SameTexts(a.GetCategoryList(), b.GetCategoryList());
}

// Title and speed are left out on purpose of the caller: ApplySettings checks the title in a
// branch of its own and hands the speed to the ticker on every call.
bool DisplayDiffers(const CNewsModeData& a, const CNewsModeData& b) {
    return a.GetType() != b.GetType() || a.GetShowDetailWnd() != b.GetShowDetailWnd() ||
           a.GetFontSize() != b.GetFontSize() || a.GetTextFontFace() != b.GetTextFontFace() ||
           a.GetDigitFontFace() != b.GetDigitFontFace();
}

} // namespace

// ---- lists and providers from the page ----

LRESULT CNewsPaneWnd::OnSetList(WPARAM wParam, LPARAM) {
    auto* id = reinterpret_cast<CListID*>(wParam);
    CNewsModeData* settings = GetNewsModeData();
    // A list from the page counts only while the pane filters by symbol; a list of type 3 is
    // ignored as well.
    if (!id || !settings || !settings->GetFilterSymbol() || id->GetType() == 3) return 0;
    // The same list again must not reload the pane or mark the page as modified.
    if (*id == settings->GetWatchListID()) return 0;
    CListID copy = *id;
    settings->SetListID(copy);
    // The new id has to be in the record before the rebind and the reload, which work from the
    // settings.
    settings->RebindWatchList();
    ReloadWatchList();
    SetPageModified(1, FALSE, FALSE);
    return 0;
}

LRESULT CNewsPaneWnd::OnSetProvider(WPARAM wParam, LPARAM) {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings) return 0;
    // wParam carries a pointer to zero-terminated text, which must stay valid until the handler
    // returns. Null or empty text gives an empty provider list.
    const char* text = reinterpret_cast<const char*>(wParam);
    CStringArray providers;
    if (text && *text) providers.Add(text);
    settings->SetProviderList(providers);
    // Only a named provider switches the filter on. With empty text the flag stays as it was and
    // just the list is emptied.
    if (providers.GetSize() > 0) settings->SetFilterProvider(1);
    if (settings->GetFilterSymbol()) CreateWatchListObject();
    settings->RebindWatchList();
    LoadHeadlines();
    m_split.ResetChildren();
    Arrange();
    return 0;
}

LRESULT CNewsPaneWnd::OnListNotify(WPARAM wParam, LPARAM lParam) {
    CNewsModeData* settings = GetNewsModeData();
    // Everything the handler uses is checked here, because the notice can arrive before the pane
    // is ready or while it has no watch list.
    if (!IsReady() || wParam != 3 || !lParam || !settings || !settings->GetFilterSymbol() || !m_watchList) return 0;
    int kind = 0;
    // The kind is copied out byte by byte, so the record's type and alignment don't matter. The
    // record must reach at least to offset 72 plus the size of an int, 76 bytes where an int has
    // four.
    std::memcpy(&kind, reinterpret_cast<const char*>(lParam) + kServiceKindOffset, sizeof kind);
    // A watch list that is still current needs no rebuild, even when the user's lists have
    // changed.
    if (kind != kUserListsChanged || m_watchList->IsCurrent()) return 0;
    // Taken by value before CreateWatchListObject, which may put another object into m_watchList.
    // The comparison further down needs the old id, and tests the pointer again for the same
    // reason.
    const CListID before = m_watchList->GetActualID();
    m_ticker.Clear();
    CreateWatchListObject();
    LoadHeadlines();
    m_split.ResetChildren();
    if (m_split.GetDetailWnd()) ShowArticle(0, TRUE);
    ApplyColors();
    if (m_watchList && !(m_watchList->GetActualID() == before)) {
        // the list was deleted or renamed: the pane keeps the one it got
        CListID now = m_watchList->GetActualID();
        settings->SetListID(now);
        settings->RebindWatchList();
        SetPageModified(1, FALSE, FALSE);
    }
    return 0;
}

// ---- commands ----

BOOL CNewsPaneWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    // TRUE ends the handling of the message, so the base class cannot put its own cursor over the
    // drag cursor.
    if (ShowDragCursor())
        return TRUE;
    return CPaneWnd::OnSetCursor(wnd, hitTest, message);
}

void CNewsPaneWnd::OnFontCommand(UINT id) {
    CNewsModeData* settings = GetNewsModeData();
    if (!IsReady() || !settings) return;
    // Any id other than 6105 and 6106 resets the size, so a command newly routed here needs a
    // branch of its own.
    if (id == 6105) settings->IncreaseFontSize();
    else if (id == 6106) settings->DecreaseFontSize();
    else settings->ResetFontSize();
    // The fonts are applied before Arrange, so that the layout is made with the new size.
    ApplyFonts();
    Arrange();
    SetPageModified(2, FALSE, FALSE);
}

void CNewsPaneWnd::OnUpdateFontCommand(CCmdUI* pCmdUI) {
    if (CNewsModeData* settings = GetNewsModeData()) settings->OnUpdateFontSizeCmd(pCmdUI);
    else pCmdUI->Enable(FALSE);
}

void CNewsPaneWnd::OnSpeed(UINT id) {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings) return;
    const int speed = static_cast<int>(id - kCmdSpeedBase);
    // Choosing the current speed again leaves the ticker alone and the page unmodified.
    if (speed == settings->GetSpeed()) return;
    settings->SetSpeed(speed);
    m_ticker.ApplySpeed();
    SetPageModified(2, FALSE, FALSE);
}

void CNewsPaneWnd::OnUpdateSpeed(CCmdUI* pCmdUI) {
    // The speed is chosen in the settings; the menu shows the ticker's.
    CNewsModeData* settings = GetNewsModeData();
    pCmdUI->Enable(FALSE);
    // With type 3 and speed 2 the tick is on 9053, as 2 + 9051. Without settings the test stops at
    // the null pointer and no item is ticked.
    pCmdUI->SetCheck(settings && settings->GetType() == 3 &&
                     pCmdUI->m_nID == static_cast<UINT>(settings->GetSpeed()) + kCmdSpeedBase);
}

void CNewsPaneWnd::OnToggleTitle() {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings) return;
    settings->SetShowTitle(!settings->GetShowTitle());
    m_split.ResetChildren();
    Arrange();
    SetPageModified(2, FALSE, FALSE);
}

void CNewsPaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI) {
    CNewsModeData* settings = GetNewsModeData();
    // For type 3 the item is greyed and unticked whatever the record holds; the stored title flag
    // itself is not touched.
    if (!settings || settings->GetType() == 3) {
        pCmdUI->SetCheck(FALSE);
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(settings->GetShowTitle() != 0);
}

// ---- what the page asks ----

BOOL CNewsPaneWnd::WantsMessage(MSG* pMsg) {
    // WM_CHAR carries a character code, not a virtual key. The comparison works because VK_SPACE
    // has the same value as the space character, 0x20.
    return pMsg && pMsg->message == WM_CHAR && pMsg->wParam == VK_SPACE;
}

void CNewsPaneWnd::HoldRepaint(BOOL hold) {
    CPaneWnd::HoldRepaint(hold);
    // The ticker is told of the hold separately from the base class. On release it is invalidated
    // without erasing, so that it draws what it missed; before its window exists there is nothing
    // to invalidate.
    m_ticker.SetBusy(hold);
    if (!hold && m_ticker.GetSafeHwnd()) m_ticker.Invalidate(FALSE);
}

void CNewsPaneWnd::OnViewShow(BOOL shown) {
    CNewsModeData* settings = GetNewsModeData();
    // Hiding the view pauses the ticker thread and showing it resumes it. For other types nothing
    // is done here, since ApplySettings keeps the thread paused for them.
    if (settings && settings->GetType() == 3) m_ticker.PauseThread(!shown);
}

BOOL CNewsPaneWnd::CopyOwnSelection() {
    // The splitter is asked for its detail window only once it has a window itself. Without a
    // detail window the answer is FALSE, meaning nothing was copied.
    CNewsDetailWnd* detail = m_split.GetSafeHwnd() ? m_split.GetDetailWnd() : nullptr;
    return detail && detail->CopySelection();
}

// ---- settings ----

BOOL CNewsPaneWnd::ApplySettings(const CNewsModeData& fresh) {
    CNewsModeData* settings = GetNewsModeData();
    if (!settings) return FALSE;
    SetPageModified(2, TRUE, 0);
    // The old title and the three differences must be taken before CopyFrom: after it the record
    // equals the fresh settings and no comparison would find a change.
    const int oldTitle = settings->GetShowTitle();
    const bool display = DisplayDiffers(*settings, fresh);
    const bool filter = FilterDiffers(*settings, fresh);
    const bool watch = !(settings->GetWatchListID() == fresh.GetWatchListID());
    settings->CopyFrom(fresh);
    m_ticker.ApplySpeedOf(settings);
    if (IsReady()) {
        // One branch runs, the most far-reaching first. A new filter or watch list replaces the
        // headlines and resets the children, which also covers a title changed at the same time.
        if (filter || watch) {
            // The ticker is emptied before the watch list and the headlines are replaced, and gets
            // m_list only after the query.
            m_ticker.Clear();
            CreateWatchListObject();
            QueryHeadlines();
            m_ticker.ResetHeadlines(m_list);
            m_split.ResetChildren();
            settings->RebindWatchList();
        } else if (display) {
            ApplyFonts();
        } else if (oldTitle != settings->GetShowTitle()) {
            m_split.ResetChildren();
        }
        Arrange();
        // Only type 3 keeps the ticker thread running; types 1 and 2 pause it.
        m_ticker.PauseThread(settings->GetType() != 3);
    }
    // FALSE does not mean that nothing changed: the settings are already applied by now, and only
    // the notices to other panes and the main frame are left out.
    if (!GetPaneRecord()) return FALSE;
    // the panes linked with this one and the main frame follow the watch list
    SendListToSyncGroup(settings->GetListID(1));
    SendListToMainFrame(11, settings->GetListID(1));
    return TRUE;
}

// ---- printing ----

CString CNewsPaneWnd::BuildPrintHtml() const {
    CString body = "<Table border = 0><tr><td>";
    // The parts are printed in the splitter's order. A child that is neither a title nor a detail
    // window, or a null one, fails both casts and adds nothing; with no parts the page is one
    // empty cell.
    for (int i = 0; i < m_split.GetAreaCount(); ++i) {
        CNewsChildWnd* part = m_split.GetChild(i);
        if (auto* titles = dynamic_cast<CNewsTitleWnd*>(part)) {
            body += "<Table width = 100% border = 0>";
            titles->AppendPrintCaption(body);
            body += "</Table><Table width = 100% border = 0>";
            titles->AppendPrintRows(body);
            body += "</Table>";
        } else if (auto* detail = dynamic_cast<CNewsDetailWnd*>(part)) {
            body += "<Table width = 100% border = 1><tr><td>";
            detail->AppendPrintHtml(body);
            body += "</td></tr></Table>";
        }
    }
    body += "</td></tr></Table><br><br>";
    return "<html><body>" + body + "</body></html>";
}

CString CNewsPaneWnd::BuildPrintHeader() const {
    CString title;
    // Without a main frame the title stays empty and the header is still formatted. The const_cast
    // is there because the lookup wants a non-const window.
    if (CWnd* main = GetMainFrameOfWnd(const_cast<CNewsPaneWnd*>(this))) main->GetWindowText(title);
    CString header;
    // The resource text is the format string, so it must keep exactly one %s to match the one
    // argument.
    header.Format(CStrUtil::LoadResourceString(kStrPrintHeader).GetString(), title.GetString());
    return header;
}

namespace {

// A browser control made for one print of the pane's page, as wide as the
// pane so that the page lays out at the width the user sees.
std::unique_ptr<CQVHtmlCtrl> MakePrintCtrl(CWnd* parent, const CString& html) {
    auto ctrl = std::make_unique<CQVHtmlCtrl>();
    CRect client;
    parent->GetClientRect(&client);
    // A pane without any area still needs a size to lay the page out at, so 600 by 400 is used.
    if (client.IsRectEmpty()) client.SetRect(0, 0, 600, 400);
    if (!ctrl->Create(client, parent, kPrintCtrlId, 3, 1, WS_CHILD | WS_VISIBLE)) return nullptr;
    ctrl->SetNoFocus(TRUE);
    ctrl->Set3DBorder(TRUE);
    ctrl->SetContextMenu(FALSE);
    ctrl->SetSelection(FALSE);
    // The blank page loads first, so that it cannot replace the page given
    // after it; the page is then laid out before it is printed.
    ctrl->Navigate("about:blank");
    // Each of the two waits is given 5000 ms, so a print can hold up the caller for about ten
    // seconds.
    ctrl->WaitForDocComplete(kPrintLoadWaitMs);
    ctrl->SetHTML(html);
    ctrl->WaitForDocComplete(kPrintLoadWaitMs);
    return ctrl;
}

} // namespace

BOOL CNewsPaneWnd::PrintHtml() {
    std::unique_ptr<CQVHtmlCtrl> ctrl = MakePrintCtrl(this, BuildPrintHtml());
    if (!ctrl) return FALSE;
    const BOOL printed = ctrl->IEDefaultPrint(BuildPrintHeader(), CStrUtil::LoadResourceString(kStrPrintFooter));
    // The window is destroyed while the whole control object still exists; left to the destructor,
    // CWnd would do it after the derived part is gone.
    ctrl->DestroyWindow();
    return printed;
}

BOOL CNewsPaneWnd::PrintPreviewHtml() {
    std::unique_ptr<CQVHtmlCtrl> ctrl = MakePrintCtrl(this, BuildPrintHtml());
    if (!ctrl) return FALSE;
    const BOOL shown =
        ctrl->IEDefaultPrintPreview(BuildPrintHeader(), CStrUtil::LoadResourceString(kStrPrintFooter));
    ctrl->DestroyWindow();
    return shown;
}

void CNewsPaneWnd::PrintOwnContent() { PrintHtml(); }

BOOL CNewsPaneWnd::PreviewOwnContent() { return PrintPreviewHtml(); }

BOOL CNewsPaneWnd::PreparePrint(int scale, int, int top, int, int bottom, int paging, int) {
    // The story's document decides; without a story the page is empty.
    int docHeight = 0;
    if (CNewsDetailWnd* detail = m_split.GetSafeHwnd() ? m_split.GetDetailWnd() : nullptr)
        if (CQVHtmlCtrl* html = detail->GetHtml(); html && html->GetSafeHwnd())
            docHeight = std::max(0, html->GetHtmlDocHeight());
    // Multiplied in 64 bits, because scale times height can pass the int range: 100 * 30,000,000
    // is 3,000,000,000, above 2,147,483,647.
    const long long scaled = static_cast<long long>(scale) * docHeight;
    const int area = bottom - top;
    // With scale 2, a height of 1250 and an area of 1000, scaled is 2500: the remainder kept is
    // 500 and, when paging, the result is 2 + 2 = 4. An area of zero or less gives remainder 0 and
    // result 1, which also avoids dividing by zero.
    m_printRemainder = area > 0 ? static_cast<int>(scaled % area) : 0;
    if (!paging || area <= 0) return 1;
    return static_cast<int>(scaled / area) + 2;
}
