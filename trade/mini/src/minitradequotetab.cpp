// The quote tabs of the mini-trade host and their settings file.
#include "trade/mini/minitradequotetab.h"

#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/paint/fontmgr.h"
#include "common/symbol/symbolcombo.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpedit.h"
#include "kit/xtptheme.h"
#include "resources/strings.h"
#include "trade/mini/minitradebase.h"
#include "trade/mini/minitradelistwnd.h"
#include "trade/mini/minitradequotewnd.h"
#include "trade/mini/quotecellorder.h"
#include "win32/ctrl.h"
#include "win32/dlgtemplate.h"
#include "win32/files.h"
#include "zirevu/xmldoc.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace minitrade {

namespace {

constexpr const char* kFileName = "MiniTradeQuote.xml";
constexpr const char* kTreasuryId = "52F10142-C3F5-4f8b-AFA2-EC35474C243E";
constexpr const char* kTreasuryFields = "1,2,47,49,50,48,78,79,51,52,101,102,8,9,6,77,80,13,103";

// The 16 applies only when no font manager exists. CMiniTradeQuoteTab's constructor repeats the
// same fallback, so the two must be changed together.
int ScreenDefaultFontSize() { return g_pFontMgr ? g_pFontMgr->GetScreenDefaultFontSize() : 16; }

} // namespace

// An empty result means the user data folder is unknown. The callers test for it and stop before
// they touch the disk.
CString GetMiniTradeQuotePath() {
    const CString dir = GetQvcPathMgr().GetUserDataDir();
    if (dir.IsEmpty()) return CString();
    return dir + "\\" + kFileName;
}

// Tests by reading the whole file, so a file that exists but cannot be read counts as absent. The
// content is not looked at: TRUE does not promise that CMiniTradeQuoteDoc::Load will accept it.
BOOL MiniTradeQuoteExists() {
    const CString path = GetMiniTradeQuotePath();
    if (path.IsEmpty()) return FALSE;
    std::string text;
    return win32::ReadWholeFile(win32::NativePath(path.GetString()), text) ? TRUE : FALSE;
}

// The names written here are the file format. Load insists on a root called Mode with a Version,
// and the tab reads MiniTradeFontSize from Mode and MiniTradeSyn from TickQuote. With fontSize 16
// the root carries MiniTradeFontSize='16' and TickQuote carries MiniTradeSyn='1', which means that
// syncing starts switched on.
CString DefaultMiniTradeQuoteBody(int fontSize) {
    CString body;
    // Attribute names are passed as arguments too, so each %s='%d' pair uses up two of them. An
    // argument added or moved must keep step with the placeholders, because the compiler need not
    // notice a mismatch in a variadic call.
    body.Format("<Mode %s='%d' %s='%d'><TickQuote %s='%d' /><Optional /><Treasury ID= '%s' Name= '%s' CycleTime= '%d' "
                "Value= '%s'/><Commision /><Trunover /></Mode>",
                "Version", kSettingsVersion, "MiniTradeFontSize", fontSize, "MiniTradeSyn", 1, kTreasuryId, "Default",
                10, kTreasuryFields);
    return body;
}

// Called by the tab's constructor after a failed Load. That covers a missing file, but also one
// that does not parse, has no Mode root or carries too old a Version.
BOOL WriteDefaultMiniTradeQuote() {
    const CString path = GetMiniTradeQuotePath();
    if (path.IsEmpty()) return FALSE;
    CString text;
    if (IAppServices* app = GetAppServices()) text = app->GetRegionText();
    // The file has to begin with something ahead of Mode: the region text if the application
    // services supply one, otherwise a plain XML declaration. Save builds its start in the same
    // way.
    if (text.IsEmpty()) text = CXmlWriter::Declaration() + "\n";
    text += DefaultMiniTradeQuoteBody(ScreenDefaultFontSize());
    return CXmlWriter::SaveText(path, text);
}

} // namespace minitrade

// ---- the document ----

struct CMiniTradeQuoteDoc::Impl {
    pugi::xml_document doc;
    // A pugixml node is only a handle into its document, so mode is valid just as long as doc
    // lives. Keeping both in one Impl means they are replaced and dropped together.
    pugi::xml_node mode;
    CString path;
    // A null or empty name stands for the Mode element itself, which is how the attributes of the
    // root are reached. Other names match direct child elements without regard to case, and the
    // first match wins. A null node comes back when nothing matches.
    pugi::xml_node Find(const char* child) const {
        if (!mode) return {};
        if (!child || !*child) return mode;
        for (pugi::xml_node n : mode.children())
            if (n.type() == pugi::node_element && CString(n.name()).CompareNoCase(child) == 0) return n;
        return {};
    }
};

CMiniTradeQuoteDoc::CMiniTradeQuoteDoc() = default;
// Defined here rather than in the header because Impl must be a complete type where m_impl deletes
// it.
CMiniTradeQuoteDoc::~CMiniTradeQuoteDoc() = default;

// The new tree is built in a local and moved into m_impl only after every check has passed. A
// failed load therefore leaves no document at all, not even the one held before: the getters then
// give their defaults and the setters return FALSE.
BOOL CMiniTradeQuoteDoc::Load(const CString& path) {
    m_impl.reset();
    if (path.IsEmpty()) return FALSE;
    std::string text;
    if (!win32::ReadWholeFile(win32::NativePath(path.GetString()), text)) return FALSE;
    auto impl = std::make_unique<Impl>();
    if (!impl->doc.load_buffer(text.data(), text.size())) return FALSE;
    // This lookup is case-sensitive, unlike Find, and accepts Mode only as the root element.
    impl->mode = impl->doc.select_node("/Mode").node();
    if (!impl->mode) return FALSE;
    const pugi::xml_attribute version = impl->mode.attribute("Version");
    // The number is narrowed to short before the comparison, so 65537 counts as 1. A Version that
    // is not numeric reads as 0.
    if (!version || static_cast<short>(version.as_int()) < minitrade::kOldestSettingsVersion) return FALSE;
    impl->path = path;
    m_impl = std::move(impl);
    return TRUE;
}

BOOL CMiniTradeQuoteDoc::HasDocument() const { return m_impl != nullptr; }

// With an empty name this is TRUE whenever a document is loaded, since Find then returns Mode.
BOOL CMiniTradeQuoteDoc::HasChild(const char* child) const { return m_impl && m_impl->Find(child); }

// The default covers a missing document, child or attribute. It does not cover bad text: once the
// attribute exists, pugixml turns a value such as 'abc' into 0.
int CMiniTradeQuoteDoc::GetIntAttr(const char* child, const char* name, int defaultValue) const {
    if (!m_impl) return defaultValue;
    const pugi::xml_node node = m_impl->Find(child);
    const pugi::xml_attribute a = node ? node.attribute(name) : pugi::xml_attribute();
    if (!a) return defaultValue;
    return a.as_int(defaultValue);
}

// Changes only the tree in memory, so the caller must follow up with Save. A missing attribute is
// added, but a missing child element is not: the call then returns FALSE and changes nothing.
BOOL CMiniTradeQuoteDoc::SetIntAttr(const char* child, const char* name, int value) {
    if (!m_impl) return FALSE;
    pugi::xml_node node = m_impl->Find(child);
    if (!node) return FALSE;
    pugi::xml_attribute a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    return a.set_value(value) ? TRUE : FALSE;
}

// Writes back to the path that Load remembered. Only the Mode subtree is printed, so whatever
// stood before it in the loaded file is not carried over but produced afresh below.
BOOL CMiniTradeQuoteDoc::Save() const {
    if (!m_impl || m_impl->path.IsEmpty()) return FALSE;
    // pugixml may deliver its output in several pieces, so write has to append rather than assign.
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } writer;
    // format_raw prints without indentation or line breaks between elements.
    m_impl->mode.print(writer, "", pugi::format_raw);
    CString text;
    if (IAppServices* app = GetAppServices()) text = app->GetRegionText();
    if (text.IsEmpty()) text = CXmlWriter::Declaration() + "\n";
    text += writer.out.c_str();
    return CXmlWriter::SaveText(m_impl->path, text);
}

// ---- the tab control ----

IMPLEMENT_DYNAMIC(CMiniTradeQuoteTab, CXTPTabControl)

CMiniTradeQuoteTab::CMiniTradeQuoteTab() {
    const CString path = minitrade::GetMiniTradeQuotePath();
    // The second Load reads back the defaults just written. If writing fails as well, m_doc stays
    // empty: the tab still works on default values, but its settings cannot be changed or saved.
    if (!m_doc.Load(path) && minitrade::WriteDefaultMiniTradeQuote()) m_doc.Load(path);
    m_nFontSize = m_doc.GetIntAttr("", "MiniTradeFontSize", g_pFontMgr ? g_pFontMgr->GetScreenDefaultFontSize() : 16);
}

CMiniTradeQuoteTab::~CMiniTradeQuoteTab() = default;

// Syncing counts as on when the setting is absent, and any value other than 0 means on.
BOOL CMiniTradeQuoteTab::GetSyncSymbol() const { return m_doc.GetIntAttr("TickQuote", "MiniTradeSyn", 1) != 0; }

// The value in memory is changed before saving, so after a failed Save GetSyncSymbol already
// reports the new state although FALSE is returned.
BOOL CMiniTradeQuoteTab::SetSyncSymbol(BOOL on) {
    if (!m_doc.SetIntAttr("TickQuote", "MiniTradeSyn", on ? 1 : 0)) return FALSE;
    return m_doc.Save();
}

// Null comes back for an index out of range, for a tab whose window is gone and for a page of
// another class, so the callers need only test the pointer.
CMiniTradeTabQuoteBase* CMiniTradeQuoteTab::GetTabPage(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    CXTPTabManagerItem* item = GetItem(index);
    HWND h = item ? item->GetHandle() : nullptr;
    if (!h || !::IsWindow(h)) return nullptr;
    // FromHandlePermanent finds only the C++ object really attached to the window. FromHandle
    // could make a temporary plain CWnd, on which the cast would fail.
    return dynamic_cast<CMiniTradeTabQuoteBase*>(CWnd::FromHandlePermanent(h));
}

// Gives the first tab of that kind, or -1. Tabs without a usable page are passed over.
int CMiniTradeQuoteTab::FindTabByKind(int kind) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (CMiniTradeTabQuoteBase* page = GetTabPage(i); page && page->GetKind() == kind) return i;
    return -1;
}

CMiniTradeBaseWnd* CMiniTradeQuoteTab::GetTabContent(int index) const {
    CMiniTradeTabQuoteBase* page = GetTabPage(index);
    return page ? page->GetContent() : nullptr;
}

void CMiniTradeQuoteTab::PostReportShown() {
    CMiniTradeBaseWnd* content = GetTabContent(GetCurSel());
    // Posted, not sent, so the report handles it only after the current click has been dealt with.
    if (content && content->IsQuickReport() && content->GetSafeHwnd()) content->PostMessage(WM_MT_REPORT_SHOWN, 0, 0);
}

void CMiniTradeQuoteTab::OnItemClick(CXTPTabManagerItem* pItem) {
    // The base class goes first because PostReportShown looks at the current selection, which must
    // by then be the clicked tab.
    CXTPTabControl::OnItemClick(pItem);
    PostReportShown();
}

LRESULT CMiniTradeQuoteTab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MT_FONT_SIZE: {
        m_nFontSize = static_cast<int>(lParam);
        // The size is kept in m_nFontSize even when there is no document to store it in.
        if (m_doc.SetIntAttr("", "MiniTradeFontSize", m_nFontSize)) m_doc.Save();
        // The last argument makes the send deep, so it goes on to the windows below the pages as
        // well.
        SendMessageToDescendants(WM_MT_FONT_SIZE, 0, lParam, TRUE);
        return 0;
    }
    case WM_MT_SYNC_SYMBOL:
        // With m_bRelay off, exactly one sync message is dropped, and dropping it turns the relay
        // on again. Whoever clears the flag suppresses the next message only. The send is not
        // deep: it reaches the pages, and each page hands it on to its own content.
        if (m_bRelay) SendMessageToDescendants(message, wParam, lParam, FALSE);
        else m_bRelay = TRUE;
        return 0;
    default: break;
    }
    return CXTPTabControl::WindowProc(message, wParam, lParam);
}

// ---- the pages ----

IMPLEMENT_DYNAMIC(CMiniTradeTabQuoteBase, CDialog)
IMPLEMENT_DYNAMIC(CMiniTradeQuoteDlg, CMiniTradeTabQuoteBase)
IMPLEMENT_DYNAMIC(CMiniTradeUDQuoteDlg, CMiniTradeTabQuoteBase)
IMPLEMENT_DYNAMIC(CMiniTradeTSQuoteDlg, CMiniTradeUDQuoteDlg)
IMPLEMENT_DYNAMIC(CMiniTradeQuickReportDlg, CMiniTradeTabQuoteBase)

namespace {

// Registers an empty child dialog when no template with this id is found. It has to run before
// Create, which looks the template up by id. Id 25195 gives the name IDD_MINITRADE_QUOTE25195.
void EnsurePageTemplate(UINT id) {
    DlgTemplateEx t;
    if (AfxFindDialogTemplate(id, t)) return;
    CString xml;
    xml.Format("<dialog id=\"%u\" name=\"IDD_MINITRADE_QUOTE%u\" caption=\"\" size=\"9\" width=\"160\" height=\"120\" "
               "style=\"WS_CHILD|WS_CLIPCHILDREN|WS_CLIPSIBLINGS\"></dialog>",
               id, id);
    AfxRegisterDialogTemplate(xml.GetString());
}

// Kind 1 gives template 25195, and each further kind the next id. A kind out of range gives 0,
// which CreatePage turns down.
UINT TemplateOfKind(int kind) { return kind >= 1 && kind <= minitrade::kQuoteTabKinds ? 25194u + kind : 0u; }

} // namespace

CMiniTradeTabQuoteBase::CMiniTradeTabQuoteBase(int kind) : CDialog(TemplateOfKind(kind), nullptr), m_nKind(kind) {}

CMiniTradeTabQuoteBase::~CMiniTradeTabQuoteBase() {
    if (GetSafeHwnd()) DestroyWindow();
}

// TRUE says only that the dialog window exists. OnInitDialog cannot make Create fail by returning
// FALSE, so a page may come up without content; CreateQuoteTabDialog checks for that separately.
BOOL CMiniTradeTabQuoteBase::CreatePage(CWnd* parent) {
    const UINT id = TemplateOfKind(m_nKind);
    if (!parent || !id) return FALSE;
    EnsurePageTemplate(id);
    return Create(id, parent);
}

// Asks Windows for the direct parent. The result may be a temporary MFC wrapper, so it must not be
// stored.
CWnd* CMiniTradeTabQuoteBase::GetTabControl() const {
    if (!GetSafeHwnd()) return nullptr;
    HWND parent = ::GetParent(GetSafeHwnd());
    return parent ? CWnd::FromHandle(parent) : nullptr;
}

BOOL CMiniTradeTabQuoteBase::OpenPaneChildOrder(CStockKey* key, double price, BOOL probeOnly) {
    // A cast across from the dialog to the trade context it also implements. The result is null
    // when there is no host dialog or it is no CTradeCtxBase, and that null goes on to
    // CQuoteCellOrder.
    auto* ctx = dynamic_cast<CTradeCtxBase*>(GetHostDialog());
    return CQuoteCellOrder(ctx).MakeOrderAtPrice(key, price, probeOnly);
}

// Climbs two levels, from the page to the tab control and on to that control's parent. The
// permanent lookup matters because the caller casts the result to a further class.
CDialog* CMiniTradeTabQuoteBase::GetHostDialog() const {
    CWnd* tab = GetTabControl();
    HWND host = tab && tab->GetSafeHwnd() ? ::GetParent(tab->GetSafeHwnd()) : nullptr;
    return host ? dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(host)) : nullptr;
}

CWnd* CMiniTradeTabQuoteBase::GetVisibleSymbolEdit() const {
    CWnd* edit = GetSymbolEdit();
    // IsWindowVisible also takes the parents into account, so the edit of a page on a hidden tab
    // gives null.
    return edit && edit->IsWindowVisible() ? edit : nullptr;
}

// The tool bar comes before the content because the layout at the end needs its height. Each early
// return leaves m_pContent empty, which is the sign of failure that CreateQuoteTabDialog looks
// for.
BOOL CMiniTradeTabQuoteBase::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CreateToolBar()) return FALSE;
    CMiniTradeBaseWnd* content = minitrade::CreateQuoteTabContent(this, m_nKind);
    if (!content) return FALSE;
    m_pContent.reset(content);
    if (auto* tab = dynamic_cast<CXTPTabControl*>(GetTabControl())) {
        const int header = tab->GetPaintManager()->GetHeaderHeight(tab);
        // Gives the content the same bar height as the tab headers, so that the two match.
        if (header > 0) content->SetToolBarHeight(header);
        if (CXTPTabPaintManagerColorSet* colors = tab->GetPaintManager()->GetColorSet()) {
            const COLORREF light = colors->m_clrHeaderFace.GetValue();
            content->SetGradient(light, CXTPDrawHelpers::BlendColors(light, RGB(0, 0, 0), 0.75), 1.0f);
        }
    }
    CRect rc;
    GetClientRect(&rc);
    // Any WM_SIZE that arrived earlier found no content to place, so the page is laid out once
    // more here.
    LayoutPage(rc.Width(), rc.Height());
    return TRUE;
}

// An empty size is ignored and the last layout stays. For a page of 300 by 200 with a bar of 24,
// the content goes to y 24 with height 176. A page lower than its bar gives height 0, not a
// negative one.
void CMiniTradeTabQuoteBase::LayoutPage(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    LayoutToolBar(cx);
    const int top = GetToolBarHeight();
    if (m_pContent && m_pContent->GetSafeHwnd()) m_pContent->MoveWindow(0, top, cx, std::max(cy - top, 0), TRUE);
}

BOOL CMiniTradeTabQuoteBase::PreTranslateMessage(MSG* pMsg) {
    // Enter is swallowed here, as the dialog's own handling would turn it into IDOK and close the
    // page.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
    // Keys typed into a kit edit are the edit's, save Tab, Enter and Escape.
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= 0x108 && pMsg->wParam != VK_TAB &&
        pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE && CXTPEdit::IsKitEdit(::GetFocus()))
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CMiniTradeTabQuoteBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED) LayoutPage(LOWORD(lParam), HIWORD(lParam));
        return r;
    }
    case WM_SHOWWINDOW:
        if (m_pContent && m_pContent->GetSafeHwnd()) m_pContent->ShowWindow(wParam ? SW_SHOW : SW_HIDE);
        break;
    case WM_ERASEBKGND:
        // Nonzero tells Windows that the background is done. The bar and the content cover the
        // page between them, so erasing it would only cause flicker.
        return 1;
    case WM_DESTROY:
        if (m_pContent) {
            // The window is destroyed before its object is released. This happens while the page
            // still exists, ahead of Windows destroying the remaining children.
            if (m_pContent->GetSafeHwnd()) m_pContent->DestroyWindow();
            m_pContent.reset();
        }
        break;
    case WM_MT_SYNC_SYMBOL:
        if (m_pContent && m_pContent->GetSafeHwnd()) return m_pContent->SendMessage(message, wParam, lParam);
        return 0;
    case WM_MT_FONT_SIZE:
        if (m_pContent && m_pContent->GetSafeHwnd()) m_pContent->SendMessage(message, wParam, lParam);
        return 0;
    case 0x537: {
        CWnd* to = GetOwner();
        if (!to) to = GetParent();
        // Handed on unchanged to the owner, or to the parent if there is none, and the answer goes
        // back to the sender.
        return to ? to->SendMessage(message, wParam, lParam) : 0;
    }
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// ---- the quote page ----

namespace {

constexpr int kIconSize = 14;
constexpr int kButtonSize = 20;
constexpr int kBarHeight = 24;
constexpr COLORREF kMask = RGB(0xC0, 0xC0, 0xC0);

// The id serves twice, as the command the button sends and as the string resource of its tooltip.
// The cell is the picture's index in the shared bitmap strip.
struct ButtonDef {
    UINT id;
    int cell;
};
// The order here is the order on the bar from left to right. Cell 3 is left out because
// ShowSyncState uses it for the off state. The loops over the buttons repeat the count 5, so a new
// entry means changing them too.
constexpr ButtonDef kButtons[5] = {{25270, 0}, {25272, 1}, {25273, 2}, {25275, 4}, {25276, 5}};

constexpr UINT kStrSymbolCaption = 5012;
constexpr DWORD kSymbolBarStyle = 0x50010010;   // WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBRS_TOOLTIPS

// Measures in a memory device context with the bar's own font, so the widths follow the font in
// use. The old font is selected back before the context goes away. Returns 0 if no context can be
// made.
int BarTextWidth(CXTPCommandBar* bar, const CString& text) {
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return 0;
    CFont* old = dc.SelectObject(bar->GetPaintManager()->GetRegularFont());
    const int cx = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return cx;
}

BOOL HasFocusIn(CWnd* wnd) { return wnd && wnd->GetSafeHwnd() && ::GetFocus() == wnd->GetSafeHwnd(); }

} // namespace

// ---- the symbol box's bar ----

BEGIN_MESSAGE_MAP(CMiniTradeSymbolBar, CXTPToolBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CMiniTradeSymbolBar::CMiniTradeSymbolBar() = default;

CMiniTradeSymbolBar::~CMiniTradeSymbolBar() {
    if (GetSafeHwnd()) DestroyWindow();
    // m_pOwnBars is destroyed before the base class destructor runs, so the base must not be left
    // holding a pointer to it.
    if (m_pOwnBars && GetCommandBars() == m_pOwnBars.get()) SetCommandBars(nullptr);
}

int CMiniTradeSymbolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CXTPToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    // The bar stands inside a page and may have no command bars object, so it makes and owns one.
    // One that is already set is left alone.
    if (!GetCommandBars()) {
        m_pOwnBars = std::make_unique<CXTPCommandBars>();
        SetCommandBars(m_pOwnBars.get());
    }
    return 0;
}

BOOL CMiniTradeSymbolBar::ProcessSpecialKey(XTPSpecialKey key) {
    auto* box = GetControlCount() > 0 ? dynamic_cast<CGLNSymbolComboBox*>(GetControl(0)) : nullptr;
    CWnd* edit = box ? box->GetEditCtrl() : nullptr;
    switch (key) {
    case xtpKeyNext:
    // Reported as handled with nothing done, so the base class does not act on these keys.
    case xtpKeyPrev: return xtpSpecialKeyHandled;
    case xtpKeyEscape:
        // The box puts its text back and gives the focus to the page itself.
        if (HasFocusIn(edit)) return xtpSpecialKeyUnused;
        return xtpSpecialKeyHandled;
    case xtpKeyReturn:
        // While the box reports composing, Enter is let through and does not execute the box.
        // HasFocusIn is true only for a real edit, so box cannot be null here.
        if (HasFocusIn(edit) && box->IsComposing()) return xtpSpecialKeyPassThrough;
        return CXTPToolBar::ProcessSpecialKey(key);
    default: return CXTPToolBar::ProcessSpecialKey(key);
    }
}

CMiniTradeQuoteDlg::CMiniTradeQuoteDlg() : CMiniTradeTabQuoteBase(1) {}
CMiniTradeQuoteDlg::~CMiniTradeQuoteDlg() {
    // The window must go while the bars and buttons of this class still exist. By the time the
    // base destructor runs, those members are already destroyed.
    if (GetSafeHwnd()) DestroyWindow();
}

// Without a bar the height is 0, and LayoutPage then gives the content the whole page.
int CMiniTradeQuoteDlg::GetToolBarHeight() const { return m_pBar && m_pBar->GetSafeHwnd() ? kBarHeight : 0; }

CQVIconButton* CMiniTradeQuoteDlg::GetButton(UINT id) const {
    for (int i = 0; i < 5; ++i)
        if (kButtons[i].id == id) return m_buttons[i].get();
    return nullptr;
}

BOOL CMiniTradeQuoteDlg::CreateToolBar() {
    m_pBar = std::make_unique<CMiniTradeToolBar>();
    if (!m_pBar->CreateBar(this, kToolBarId)) return FALSE;
    m_pBar->SetColors(RGB(0xF4, 0xF7, 0xFB), RGB(0xC9, 0xD6, 0xE8));
    // The searching symbol box on a kit bar of its own inside the strip.
    m_pSymbolBar = std::make_unique<CMiniTradeSymbolBar>();
    if (!m_pSymbolBar->CreateToolBar(kSymbolBarStyle, m_pBar.get(), kToolBarId)) return FALSE;
    // The bar's parent is the strip, so the page is named as owner in order to receive the box's
    // command, which WindowProc handles.
    m_pSymbolBar->SetOwner(this);
    m_pSymbolBar->GetControls()->RemoveAll();
    auto* box = new CGLNSymbolComboBox(this);
    // The controls collection takes over the box; m_pSymbolBox only refers to it and must not
    // delete it.
    m_pSymbolBar->GetControls()->Add(box, static_cast<int>(kIdSymbolBox));
    m_pSymbolBox = box;
    box->SetVisible(TRUE);
    box->SetDropDownListStyle(FALSE);
    box->SetDropDownItemCount(20);
    box->SetHideFlags(0);
    const CString caption = CStrUtil::LoadResourceString(kStrSymbolCaption);
    box->SetCaption(caption);
    if (box->GetTooltip().IsEmpty()) box->SetTooltip(caption);
    box->SetBeginGroup(TRUE);
    CString sample;
    // Sample text for a long symbol followed by a name in wide characters; its measured width
    // becomes the width of the list.
    sample.Format("%s %s", "XXXXXXXXXXX.XX", "國國國國國國國國國國");
    box->SetDropDownWidth(BarTextWidth(m_pSymbolBar.get(), sample));
    box->SetWidth(BarTextWidth(m_pSymbolBar.get(), "國國國國國國國") + ::GetSystemMetrics(SM_CXHTHUMB));
    // SetSymbolText and GetSymbolText work on the edit window, so it is created now rather than on
    // first use.
    box->CreateEditNow();
    m_pTip = std::make_unique<CQVToolTip>();
    m_pTip->Create(this);
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = std::make_unique<CQVIconButton>();
        if (!m_buttons[i]->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, kButtonSize, kButtonSize),
                                  m_pBar.get(), kButtons[i].id))
            return FALSE;
        m_buttons[i]->SetBitmap(kBitmap, kIconSize, kIconSize, kButtons[i].cell, kMask);
        m_buttons[i]->SetNoFocus(TRUE);
        CString tip;
        tip.LoadString(kButtons[i].id);
        m_pTip->AddWindowTool(m_buttons[i].get(), tip);
    }
    return TRUE;
}

// Changes only the looks of the button, its picture and tooltip; the stored setting is not
// touched.
void CMiniTradeQuoteDlg::ShowSyncState(BOOL on) {
    CQVIconButton* sync = GetButton(kIdSync);
    if (!sync || !sync->GetSafeHwnd()) return;
    sync->SetBitmap(kBitmap, kIconSize, kIconSize, on ? 2 : 3, kMask);
    CString text;
    text.LoadString(on ? 25273u : 25277u);
    if (m_pTip) m_pTip->AddWindowTool(sync, text);
    sync->Invalidate();
}

// With a symbol bar 150 wide, the bar stands at x 3 and the buttons start at 156, then 177, 198
// and so on. They are centred vertically at (24 - 20) / 2 = 2.
void CMiniTradeQuoteDlg::LayoutToolBar(int cx) {
    if (!m_pBar || !m_pBar->GetSafeHwnd()) return;
    m_pBar->MoveWindow(0, 0, cx, kBarHeight, TRUE);
    int x = 3;
    if (m_pSymbolBar && m_pSymbolBar->GetSafeHwnd()) {
        const CSize size = m_pSymbolBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
        const int height = std::min<int>(size.cy, kBarHeight);
        m_pSymbolBar->SetWindowPos(nullptr, x, (kBarHeight - height) / 2, size.cx, height,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        m_pSymbolBar->RepositionControls();
        x += size.cx + 3;
    }
    for (auto& b : m_buttons) {
        // A missing button does not advance x, so it leaves no gap.
        if (!b || !b->GetSafeHwnd()) continue;
        b->MoveWindow(x, (kBarHeight - kButtonSize) / 2, kButtonSize, kButtonSize, TRUE);
        x += kButtonSize + 1;
    }
}

BOOL CMiniTradeQuoteDlg::SetSymbolText(const CString& text) {
    if (!m_pSymbolBox || !m_pSymbolBox->GetEditCtrl() || !m_pSymbolBox->GetEditCtrl()->GetSafeHwnd()) return FALSE;
    m_pSymbolBox->SetEditText(text);
    return TRUE;
}

// Trims the returned copy only; the text in the edit keeps its spaces.
CString CMiniTradeQuoteDlg::GetSymbolText() const {
    CString text;
    if (m_pSymbolBox && m_pSymbolBox->GetEditCtrl() && m_pSymbolBox->GetEditCtrl()->GetSafeHwnd())
        m_pSymbolBox->GetEditCtrl()->GetWindowText(text);
    text.Trim();
    return text;
}

CWnd* CMiniTradeQuoteDlg::GetSymbolEdit() const {
    CWnd* edit = m_pSymbolBox ? m_pSymbolBox->GetEditCtrl() : nullptr;
    return edit && edit->GetSafeHwnd() ? edit : nullptr;
}

CWnd* CMiniTradeQuoteDlg::FindSymbolEdit(BOOL bShow) {
    // The box always stands on the page's strip: there is no bar to show.
    (void)bShow;
    return GetSymbolEdit();
}

// The text lives in a local and goes out as a bare pointer. That holds because SendMessage returns
// only after the content has handled it; with PostMessage the pointer would outlive the string.
BOOL CMiniTradeQuoteDlg::RunCommand(UINT id) {
    CMiniTradeBaseWnd* content = GetContent();
    if (!content || !content->GetSafeHwnd()) return FALSE;
    const CString text = GetSymbolText();
    switch (id) {
    case kIdSearch:
        content->SendMessage(WM_MT_SEARCH_SYMBOL, 0, reinterpret_cast<LPARAM>(text.GetString()));
        return TRUE;
    case kIdSymbolBox: {
        // The box's ">" entry asked for the complete symbol search.
        const BOOL fullSearch = m_bFullSearchNext;
        // Cleared before the test for empty text, so a request for the full search never carries
        // over to a later Enter.
        m_bFullSearchNext = FALSE;
        if (text.IsEmpty()) {
            // The text was trimmed, so a box holding only spaces also ends up here and is emptied.
            // No message goes to the content.
            SetSymbolText(CString());
            return FALSE;
        }
        SetSymbolText(text);
        content->SendMessage(fullSearch ? WM_MT_SEARCH_SYMBOL : WM_MT_GO_SYMBOL, 0,
                             reinterpret_cast<LPARAM>(text.GetString()));
        if (CWnd* edit = GetSymbolEdit()) {
            edit->SetFocus();
            // Selects the whole text, so that the next symbol typed replaces this one.
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        return TRUE;
    }
    case kIdGo:
        content->SendMessage(WM_MT_GO_SYMBOL, 0, reinterpret_cast<LPARAM>(text.GetString()));
        return TRUE;
    case kIdSync:
        content->SendMessage(WM_MT_TOGGLE_SYNC, 0, 0);
        return TRUE;
    case kIdFontUp:
    case kIdFontDown:
        // The command id travels as wParam and tells the content which way to step.
        content->SendMessage(WM_MT_FONT_STEP, id, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Enter is used up wherever the focus is on the page, but starts a lookup only from the symbol
// edit. This comes before the base class, which would swallow the key without doing anything.
BOOL CMiniTradeQuoteDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* edit = GetSymbolEdit();
        const HWND focus = ::GetFocus();
        if (edit && focus && focus == edit->GetSafeHwnd()) RunCommand(kIdSymbolBox);
        return TRUE;
    }
    return CMiniTradeTabQuoteBase::PreTranslateMessage(pMsg);
}

LRESULT CMiniTradeQuoteDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        // The box's id is kept out of the range because its notices are sorted separately below.
        if (id >= kIdSearch && id <= 25279 && id != kIdSymbolBox && code == BN_CLICKED) {
            RunCommand(id);
            return 0;
        }
        // The box's execute notice (Enter, a chosen entry).
        if (id == kIdSymbolBox) {
            if (code == 0) RunCommand(kIdSymbolBox);
            // Other notices from the box end here and do not reach the base class.
            return 0;
        }
    }
    return CMiniTradeTabQuoteBase::WindowProc(message, wParam, lParam);
}

// ---- factories ----

namespace minitrade {

namespace {

// The contents other libraries make, by kind (user-interface thread only).
std::map<int, QuoteTabContentFactory>& ContentFactories() {
    // Built on first use, so a library can register its factory during static initialisation,
    // whatever the order.
    static std::map<int, QuoteTabContentFactory> factories;
    return factories;
}

} // namespace

// Returns either a page with window and content or null, never one half made. The caller owns the
// page.
CMiniTradeTabQuoteBase* CreateQuoteTabDialog(CWnd* parent, int kind) {
    if (!parent) return nullptr;
    std::unique_ptr<CMiniTradeTabQuoteBase> page;
    switch (kind) {
    case 1: page = std::make_unique<CMiniTradeQuoteDlg>(); break;
    case 2: page = std::make_unique<CMiniTradeUDQuoteDlg>(); break;
    case 3: page = std::make_unique<CMiniTradeTSQuoteDlg>(); break;
    case 4:
    case 5: page = std::make_unique<CMiniTradeQuickReportDlg>(kind); break;
    default: return nullptr;   // kinds whose content this program does not make
    }
    if (!page->CreatePage(parent) || !page->GetContent()) {
        // The window is destroyed while the page object is still whole, so its WM_DESTROY handling
        // runs in the derived class.
        if (page->GetSafeHwnd()) page->DestroyWindow();
        return nullptr;
    }
    return page.release();
}

// A later registration for the same kind replaces the earlier one. An empty factory makes the kind
// unavailable.
void RegisterQuoteTabContent(int kind, QuoteTabContentFactory factory) { ContentFactories()[kind] = std::move(factory); }

// Called from the page's OnInitDialog, which puts the raw pointer into m_pContent and so becomes
// its owner.
CMiniTradeBaseWnd* CreateQuoteTabContent(CMiniTradeTabQuoteBase* page, int kind) {
    if (!page) return nullptr;
    std::unique_ptr<CMiniTradeBaseWnd> content;
    UINT id = 0;
    switch (kind) {
    case 1:
        content = std::make_unique<CMiniTradeQuoteWnd>();
        id = CMiniTradeQuoteWnd::kWindowId;
        break;
    case 2:
        content = std::make_unique<CMiniTradeUDQuoteWnd>();
        id = CMiniTradeUDQuoteWnd::kWindowId;
        break;
    case 3:
        content = std::make_unique<CMiniTradeTSQuoteWnd>();
        id = CMiniTradeTSQuoteWnd::kWindowId;
        break;
    case 4:
    case 5: {
        // Stock orders and stock fills: the quick reports, made by their library.
        const auto it = ContentFactories().find(kind);
        // This returns without going through CreateContent below, so the factory must deliver
        // content whose window already exists. With no factory registered the result is null, and
        // the page is then given up.
        return it != ContentFactories().end() && it->second ? it->second(page, kind) : nullptr;
    }
    default: return nullptr;
    }
    // On failure the unique_ptr frees the content, so the caller sees only null.
    if (!content->CreateContent(page, id)) return nullptr;
    return content.release();
}

} // namespace minitrade
