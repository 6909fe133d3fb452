// CMainFrame: the bookmark bar, its folder pop-ups and the opening of a
// bookmark's address.
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "app/mainframe/bookmarkbar.h"
#include "app/mainframe/bookmarkstore.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "common/controls/qvtoolbar.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsdefs.h"
#include "kit/xtptheme.h"
#include "kit/xtpimagemanager.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "win32/afxext.h"
#include "win32/icon.h"

namespace {

constexpr UINT kStrBarCaption = 25347;
constexpr UINT kMsgBarNeeded = 62962;
constexpr int kCategoryListWidth = 120;

// Placeholder in a stored address. OpenBookmarkElement replaces it with the looked-up symbol or
// with another macro, depending on the kind of address.
const char* const kMenuSymbol = "[SORVIK.MENUSYMBOL]";

} // namespace

// The next free id for a pop-up entry, shared by the pop-ups of all frames. Opening a folder draws
// ids from it and closing hands them back, so that nested folders fit between kBookmarkMenuFirst
// and kBookmarkMenuLast.
int g_nextBookmarkMenuId = static_cast<int>(kBookmarkMenuFirst);

// ---- the bar ----

IMPLEMENT_DYNCREATE(CBookmarkToolBar, CXTPToolBar)

BOOL CBookmarkToolBar::SetBarButtons(const std::vector<UINT>& entryIds)
{
    CXTPControls* controls = GetControls();
    if (!controls)
        return FALSE;
    // Each call builds the bar from nothing, so control pointers and positions taken earlier no
    // longer hold.
    controls->RemoveAll();
    // The category list, the menu button (the organiser and the category
    // commands), the current page as a bookmark, then the entries.
    auto* list = dynamic_cast<CXTPControlComboBox*>(controls->Add(xtpControlComboBox, kBookmarkCategoryList));
    if (!list)
        return FALSE;
    list->SetDropDownListStyle(TRUE);
    list->SetWidth(kCategoryListWidth);
    // This button and the next are optional: if one cannot be added the bar is built without it.
    // The category list and the entries are required, and their failure returns FALSE.
    if (CXTPControl* button = controls->Add(xtpControlPopup, static_cast<int>(kBookmarkMenuButton))) {
        button->SetCaption(CStrUtil::LoadResourceString(kBookmarkMenuButton));
        button->SetStyle(xtpButtonCaption);
        CMenu menu;
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(button); popup && menu.LoadMenu(kBookmarkMenuResource))
            if (CMenu* sub = menu.GetSubMenu(0))
                popup->SetCommandBar(sub);
    }
    if (CXTPControl* add = controls->Add(xtpControlButton, static_cast<int>(kCmdBookmarkAddPage))) {
        add->SetCaption(CStrUtil::LoadResourceString(kCmdBookmarkAddPage));
        add->SetStyle(xtpButtonCaption);
    }
    bool first = true;
    for (UINT id : entryIds) {
        CXTPControl* button = controls->Add(xtpControlButton, static_cast<int>(id));
        if (!button)
            return FALSE;
        // The separator stands before the first entry alone and parts the entries from the bar's
        // own controls.
        if (first)
            button->SetBeginGroup(TRUE);
        first = false;
    }
    DelayLayout();
    return TRUE;
}

CXTPControlComboBox* CBookmarkToolBar::GetCategoryList() const
{
    CXTPControls* controls = GetControls();
    return controls ? dynamic_cast<CXTPControlComboBox*>(controls->FindControl(kBookmarkCategoryList)) : nullptr;
}

void CBookmarkToolBar::FillCategoryList(const CStringArray& names)
{
    CXTPControlComboBox* list = GetCategoryList();
    if (!list)
        return;
    list->ResetContent();
    for (int i = 0; i < names.GetSize(); ++i) {
        const int at = list->AddString(names[i]);
        // The item data keeps the name's place in names, whatever position AddString returned.
        list->SetItemData(at, static_cast<DWORD_PTR>(i));
    }
}

// An index out of range, -1 included, gives an empty string, so callers pass GetCategorySel() on
// without a test.
CString CBookmarkToolBar::GetCategoryText(int index) const
{
    CXTPControlComboBox* list = GetCategoryList();
    if (!list || index < 0 || index >= list->GetCount())
        return CString();
    return list->GetListBoxText(index);
}

// -1 stands both for a missing list and for no selection.
int CBookmarkToolBar::GetCategorySel() const
{
    CXTPControlComboBox* list = GetCategoryList();
    return list ? list->GetCurSel() : -1;
}

void CBookmarkToolBar::SetCategorySel(int index)
{
    if (CXTPControlComboBox* list = GetCategoryList())
        list->SetCurSel(index);
}

int CBookmarkToolBar::FindFirstEntryControl() const
{
    // The bars' own look-up of the first entry control (25311).
    return CQVToolBar::IndexOfFirstRangeControl(const_cast<CBookmarkToolBar*>(this));
}

// ---- the pop-up controls ----

IMPLEMENT_DYNCREATE(CBMCtrlPopupBase, CXTPControlPopup)
IMPLEMENT_DYNCREATE(CBMCtrlPopup, CBMCtrlPopupBase)
IMPLEMENT_DYNCREATE(CBMSubFolderPopup, CBMCtrlPopupBase)

CMainFrame* CBMCtrlPopupBase::FindMainFrame() const
{
    // Climbs from the bar that holds this control; the first main frame on the way up is taken.
    CXTPCommandBar* bar = GetParent();
    for (CWnd* wnd = bar; wnd; wnd = wnd->GetParent())
        if (auto* frame = dynamic_cast<CMainFrame*>(wnd))
            return frame;
    // A pop-up bar's window is owned rather than parented: its command bars'
    // site is the frame.
    CXTPCommandBars* bars = bar ? bar->GetCommandBars() : nullptr;
    return bars ? dynamic_cast<CMainFrame*>(bars->GetSite()) : nullptr;
}

// Turns one XML node into a menu control under the next free id and records it in the frame's map.
// A node that is refused returns FALSE and uses up no id.
BOOL CBMCtrlPopupBase::AddBookmarkMenuControl(CXTPControls* controls, CXTPCommandBars* bars,
                                              const msxml::IXMLDOMNodePtr& node)
{
    // The assignment asks the node for its element interface, so text and comment nodes come out
    // null and are refused below.
    const msxml::IXMLDOMElementPtr element = node;
    // The id kBookmarkMenuLast is still given out; once the counter is past it, further nodes are
    // left out of the menu.
    if (!controls || !bars || !element || g_nextBookmarkMenuId > static_cast<int>(kBookmarkMenuLast))
        return FALSE;
    CMainFrame* frame = FindMainFrame();
    if (!frame)
        return FALSE;
    const CString name = element->nodeName();
    CXTPControl* control = nullptr;
    CString text;
    int folder = 0;
    UINT icon = kBookmarkItemIcon;
    if (name.CompareNoCase("FOLDER") == 0) {
        element->getAttribute("Name", &text);
        CXTPPopupBar* popupBar = CXTPPopupBar::CreatePopupBar(bars);
        if (!popupBar)
            return FALSE;
        popupBar->SetTitle(CXTPPaintManager::StripMnemonics(text.GetString()));
        auto* sub = new CBMSubFolderPopup;
        sub->SetControlType(xtpControlPopup);
        // Until the folder is opened this is its own id, which its destructor hands back;
        // OnSetPopup later sets it to the first id of its children.
        sub->m_firstCommandId = g_nextBookmarkMenuId;
        sub->SetCommandBar(popupBar);
        // The control holds its own reference after SetCommandBar, so the one from creation is
        // released here; otherwise the bar would outlive its control.
        popupBar->InternalRelease();
        control = sub;
        icon = kBookmarkFolderIcon;
        folder = 1;
    } else if (name.CompareNoCase("ITEM") == 0) {
        element->getAttribute("Text", &text);
        control = new CXTPControlButton;
    } else {
        return FALSE;
    }
    const int id = g_nextBookmarkMenuId;
    control->SetStyle(xtpButtonIconAndCaption);
    controls->Add(control, id);
    // The caption is the shortened text; tooltip and description keep the whole of it.
    control->SetCaption(ShortenBookmarkCaption(text));
    control->SetIconId(static_cast<int>(icon));
    control->SetTooltip(text);
    control->SetDescription(text);
    // BookmarkOnCmdMsg finds the clicked element through this record, and a sub-folder finds its
    // children by it. Ids are reused, so the assignment also replaces what an earlier opening left
    // under the same id.
    frame->m_bookmarkMenuCommands[id] = BookmarkCommandInfo{id, folder, element};
    ++g_nextBookmarkMenuId;
    return TRUE;
}

CBMCtrlPopup::~CBMCtrlPopup() { g_nextBookmarkMenuId = static_cast<int>(kBookmarkMenuFirst); }

// The menu is built at each opening from the element behind the bar's button, one level deep;
// sub-folders fill themselves when they open in turn.
BOOL CBMCtrlPopup::OnSetPopup(BOOL bPopup)
{
    if (!bPopup) {
        // Closing frees the ids but leaves the frame's map as it is, so a command that arrives
        // after the menu has closed still finds its element.
        g_nextBookmarkMenuId = static_cast<int>(kBookmarkMenuFirst);
        return CXTPControlPopup::OnSetPopup(FALSE);
    }
    CXTPCommandBars* bars = GetParent() ? GetParent()->GetCommandBars() : nullptr;
    if (!bars)
        return FALSE;
    if (!GetCommandBar()) {
        CXTPPopupBar* popupBar = CXTPPopupBar::CreatePopupBar(bars);
        if (!popupBar)
            return FALSE;
        SetCommandBar(popupBar);
        popupBar->InternalRelease();
    }
    GetCommandBar()->GetControls()->RemoveAll();
    CMainFrame* frame = FindMainFrame();
    if (!frame)
        return FALSE;
    // A top-level folder starts a new menu, so the records of the previous one go.
    frame->m_bookmarkMenuCommands.clear();
    // The control's id is the bar entry's id, given to it in BuildBookmarkBar; without a record
    // there the pop-up does not open.
    const auto it = frame->m_bookmarkBarCommands.find(GetID());
    if (it == frame->m_bookmarkBarCommands.end())
        return FALSE;
    const msxml::IXMLDOMElementPtr element = it->second.element;
    if (element)
        for (const msxml::IXMLDOMNodePtr& child : element->childNodes())
            AddBookmarkMenuControl(GetCommandBar()->GetControls(), bars, child);
    frame->DelayRecalcLayout();
    // The base class comes last, when the controls to be shown are in place.
    return CXTPControlPopup::OnSetPopup(TRUE);
}

CBMSubFolderPopup::~CBMSubFolderPopup()
{
    // The counter may move down here but not up. If the top folder has closed and reset it, a
    // sub-folder destroyed later with a higher first id must leave it alone.
    if (g_nextBookmarkMenuId >= m_firstCommandId)
        g_nextBookmarkMenuId = m_firstCommandId;
}

// The base copy knows nothing of m_firstCommandId; without this a copied control would hand back
// ids from the wrong start.
void CBMSubFolderPopup::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CBMCtrlPopupBase::Copy(pControl, bRecursive);
    if (auto* other = dynamic_cast<CBMSubFolderPopup*>(pControl))
        m_firstCommandId = other->m_firstCommandId;
}

BOOL CBMSubFolderPopup::OnSetPopup(BOOL bPopup)
{
    if (!bPopup) {
        // The ids handed out inside this pop-up are free again.
        if (g_nextBookmarkMenuId >= m_firstCommandId)
            g_nextBookmarkMenuId = m_firstCommandId;
        return CXTPControlPopup::OnSetPopup(FALSE);
    }
    // Say the parent menu took ids M to M+2, so the counter is at M+3. The children of this folder
    // start at M+3, and closing it puts the counter back to M+3 for the next sibling folder.
    m_firstCommandId = g_nextBookmarkMenuId;
    CXTPCommandBars* bars = GetParent() ? GetParent()->GetCommandBars() : nullptr;
    if (!GetCommandBar() && bars) {
        CXTPPopupBar* popupBar = CXTPPopupBar::CreatePopupBar(bars);
        SetCommandBar(popupBar);
        popupBar->InternalRelease();
    }
    if (!GetCommandBar())
        return FALSE;
    // The old controls go before new ones are added, so opening twice does not double the entries.
    GetCommandBar()->GetControls()->RemoveAll();
    if (CMainFrame* frame = FindMainFrame()) {
        // The frame's map is not cleared here, unlike in CBMCtrlPopup: it still holds the parent
        // menu's records, this folder's own among them.
        const auto it = frame->m_bookmarkMenuCommands.find(GetID());
        if (it != frame->m_bookmarkMenuCommands.end() && it->second.element)
            for (const msxml::IXMLDOMNodePtr& child : it->second.element->childNodes())
                AddBookmarkMenuControl(GetCommandBar()->GetControls(), bars, child);
    }
    return CXTPControlPopup::OnSetPopup(TRUE);
}

// ---- the frame's side ----

CBookmarkToolBar* CMainFrame::GetBookmarkBar() const { return dynamic_cast<CBookmarkToolBar*>(m_bookmarkBar); }

// Once the primary connection is up, the bar is built in full from the saved state. Before that
// the frame gets a hidden bar with no entries, which a later BuildBookmarkBar fills in place.
BOOL CMainFrame::CreateBookmarkBar()
{
    if (IsPrimaryConnected()) {
        RestoreBookmarkBar();
        return TRUE;
    }
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return FALSE;
    if (m_bookmarkBar) {
        bars->Remove(m_bookmarkBar);
        m_bookmarkBar = nullptr;
    }
    // The records belong to the controls of the bar just removed, so both maps are emptied with
    // it.
    m_bookmarkBarCommands.clear();
    m_bookmarkMenuCommands.clear();
    CXTPToolBar* bar = bars->Add(CStrUtil::LoadResourceString(kStrBarCaption), xtpBarTop, RUNTIME_CLASS(CBookmarkToolBar));
    auto* bookmarks = dynamic_cast<CBookmarkToolBar*>(bar);
    if (!bookmarks)
        return FALSE;
    bookmarks->SetBarID(kBookmarkBarId);
    m_bookmarkBar = bookmarks;
    if (!bookmarks->SetBarButtons({}))
        return FALSE;
    bookmarks->SetVisible(FALSE);
    return TRUE;
}

void CMainFrame::RestoreBookmarkBar()
{
    // With nothing saved yet this means the first category and a hidden bar.
    BuildBookmarkBar(m_registry.LoadInt("BMBar", "LastGroup", 0), m_registry.LoadInt("BMBar", "Visible", 0));
}

void CMainFrame::SaveBookmarkBarState()
{
    CBookmarkToolBar* bar = GetBookmarkBar();
    // Without a bar the saved values stay as they were.
    if (!bar)
        return;
    m_registry.Save("BMBar", "Visible", bar->IsVisible() ? 1 : 0);
    m_registry.Save("BMBar", "LastGroup", bar->GetCategorySel());
}

// Looks the shown category up by name, since its index may have changed in the file. With A, B, C
// and C shown, deleting A moves C from 2 to 1, and 1 is saved; if C itself was deleted, 0 is
// saved. The bar must still hold the old list, so this runs before any rebuild.
void CMainFrame::RememberBookmarkCategory()
{
    CBookmarkToolBar* bar = GetBookmarkBar();
    if (!bar) {
        // FillBookmarkBarModel turns this -1 into the first category.
        m_registry.Save("BMBar", "LastGroup", -1);
        return;
    }
    int index = -1;
    if (!FindBookmarkCategory(bar->GetCategoryText(bar->GetCategorySel()), index) || index < 0)
        index = 0;
    m_registry.Save("BMBar", "LastGroup", index);
}

// Reads the bookmark file into the names of the categories and the ids of the chosen one's
// entries, and records each entry's element under its id. The caller's category is corrected in
// place if it is out of range.
BOOL CMainFrame::FillBookmarkBarModel(int& category, std::vector<UINT>& ids, CStringArray& names)
{
    CString path;
    if (!BookmarkFileExists(path))
        CreateDefaultBookmarkFile();
    // Emptied before anything can fail, so a failed read leaves no ids, names or records of the
    // previous category.
    ids.clear();
    names.RemoveAll();
    m_bookmarkBarCommands.clear();
    msxml::IXMLDOMDocumentPtr doc;
    msxml::IXMLDOMElementPtr root;
    // If the file is still there after a failed read, the method gives up rather than write the
    // defaults over it.
    if (!OpenBookmarkDocument(doc, root)) {
        // A file that did not read was set aside: the defaults take its place.
        if (BookmarkFileExists(path) || !CreateDefaultBookmarkFile() || !OpenBookmarkDocument(doc, root))
            return FALSE;
    }
    std::vector<msxml::IXMLDOMElementPtr> categories;
    for (const msxml::IXMLDOMNodePtr& node : root->childNodes())
        if (msxml::IXMLDOMElementPtr element = node)
            categories.push_back(element);
    // With three categories, an index of 5 or -1 becomes 0.
    if (category < 0 || category >= static_cast<int>(categories.size()))
        category = 0;
    for (size_t i = 0; i < categories.size(); ++i) {
        CString name;
        categories[i]->getAttribute("Name", &name);
        names.Add(name);
        // Every category gives its name to the list, but the entries are taken from the chosen
        // one.
        if (static_cast<int>(i) != category)
            continue;
        // At most thirty entries: the ids above belong to the bar's own controls.
        int j = 0;
        for (const msxml::IXMLDOMNodePtr& node : categories[i]->childNodes()) {
            msxml::IXMLDOMElementPtr element = node;
            if (!element)
                continue;
            // With thirty ids the difference is 29: j = 29 still gets an id and j = 30 ends the
            // loop.
            if (j > static_cast<int>(kBookmarkEntryLast - kBookmarkEntryFirst))
                break;
            // Ids run without gaps, as nodes that are not elements are skipped before j counts up.
            // OpenBarEntry works out a button's position from this.
            const int id = static_cast<int>(kBookmarkEntryFirst) + j++;
            ids.push_back(static_cast<UINT>(id));
            // The folder mark is 0 for now; BuildBookmarkBar sets it from the node's name.
            m_bookmarkBarCommands[id] = BookmarkCommandInfo{id, 0, element};
        }
    }
    return TRUE;
}

// Fills the bar for one category, creating it if need be, and brings the category lists into line.
// Existing bars are reused, so m_bookmarkBar keeps its value over a rebuild.
BOOL CMainFrame::BuildBookmarkBar(int category, int visible)
{
    // On this kind of screen the bar is hidden and its contents stay as they were.
    if (m_statusBar && m_statusBar->m_hWnd && m_statusBar->GetScreenKind(GetActiveScreen()) == 3) {
        if (m_bookmarkBar)
            m_bookmarkBar->SetVisible(FALSE);
        return FALSE;
    }
    std::vector<UINT> ids;
    CStringArray names;
    // If the file cannot be read, ids and names are empty: the bar is still built, without entries
    // and with no category selected.
    FillBookmarkBarModel(category, ids, names);
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return FALSE;
    CBookmarkToolBar* bar = GetBookmarkBar();
    if (bar) {
        bar->DelayRedraw();
    } else {
        bar = dynamic_cast<CBookmarkToolBar*>(
            bars->Add(CStrUtil::LoadResourceString(kStrBarCaption), xtpBarTop, RUNTIME_CLASS(CBookmarkToolBar)));
        if (!bar)
            return FALSE;
        bar->SetBarID(kBookmarkBarId);
        m_bookmarkBar = bar;
    }
    // SetBarButtons is about to remove the folder buttons whose menus these records served.
    m_bookmarkMenuCommands.clear();
    // The item and folder pictures, once for the frame's command bars.
    if (CXTPImageManager* images = bars->GetImageManager())
        for (UINT icon : {kBookmarkItemIcon, kBookmarkFolderIcon})
            if (!images->GetImage(icon, 16))
                images->SetIcon(win32::LoadIconState(icon, 16, 16, win32::IconState::Normal), icon, CSize(16, 16));
    if (!bar->SetBarButtons(ids))
        return FALSE;
    CXTPControls* controls = bar->GetControls();
    // Entry j sits at first + j, because SetBarButtons adds one button for each id, in order,
    // after the bar's own controls.
    const int first = bar->FindFirstEntryControl();
    for (size_t j = 0; first >= 0 && j < ids.size(); ++j) {
        CXTPControl* control = controls->GetAt(first + static_cast<int>(j));
        auto it = m_bookmarkBarCommands.find(static_cast<int>(ids[j]));
        if (!control || it == m_bookmarkBarCommands.end())
            continue;
        BookmarkCommandInfo& info = it->second;
        CString text;
        if (info.element->nodeName().CompareNoCase("FOLDER") == 0) {
            info.element->getAttribute("Name", &text);
            info.folder = 1;
        } else {
            info.element->getAttribute("Text", &text);
            info.folder = 0;
        }
        text = LimitBookmarkText(text);
        UINT icon = kBookmarkItemIcon;
        if (info.folder) {
            // A folder's button drops its pop-up down.
            auto* popup = new CBMCtrlPopup;
            popup->SetControlType(xtpControlSplitButtonPopup);
            // Read now, as the plain button is gone by the time its separator has to pass to the
            // pop-up.
            const BOOL group = control->GetBeginGroup();
            // The pop-up goes in at the button's place and pushes it one further; removing the
            // button then restores the count, so the positions of later entries still hold. It
            // takes the same id, by which its OnSetPopup finds the folder's element.
            controls->Add(popup, static_cast<int>(ids[j]), nullptr, first + static_cast<int>(j));
            controls->Remove(control);
            popup->SetBeginGroup(group);
            control = popup;
            icon = kBookmarkFolderIcon;
        }
        control->SetStyle(xtpButtonIconAndCaption);
        control->SetIconId(static_cast<int>(icon));
        control->SetCaption(ShortenBookmarkCaption(text));
        control->SetTooltip(text);
        control->SetDescription(text);
    }
    bar->FillCategoryList(names);
    // The selection follows the filling, which resets the list; FillBookmarkTipBoxes comes after
    // both because it copies them from this bar.
    bar->SetCategorySel(names.GetSize() > 0 ? category : -1);
    FillBookmarkTipBoxes();
    // Screen modes 1 and 2 keep the bar hidden even when the caller asks for it.
    bar->SetVisible(visible && m_screenMode != 1 && m_screenMode != 2);
    RecalcLayout();
    return TRUE;
}

// Copies the bar's categories and selection to each tool bar that has a tip box, so that those
// lists show the same category as the bar.
void CMainFrame::FillBookmarkTipBoxes()
{
    CBookmarkToolBar* bookmarks = GetBookmarkBar();
    CXTPControlComboBox* list = bookmarks ? bookmarks->GetCategoryList() : nullptr;
    if (!list)
        return;
    CStringArray names;
    for (int i = 0; i < list->GetCount(); ++i)
        names.Add(list->GetListBoxText(i));
    for (CXTPToolBar* toolBar : m_toolBars)
        if (auto* bar = dynamic_cast<CQVToolBar*>(toolBar); bar && bar->GetTipBox()) {
            bar->SetTipList(names);
            bar->SetTipSel(bookmarks->GetCategorySel());
        }
}

BOOL CMainFrame::OpenBarEntry(UINT nID)
{
    const auto it = m_bookmarkBarCommands.find(static_cast<int>(nID));
    if (it == m_bookmarkBarCommands.end())
        return FALSE;
    // A folder has no address: its pop-up is dropped down instead, and the entry counts as handled
    // even if no pop-up was found.
    if (it->second.folder) {
        CBookmarkToolBar* bar = GetBookmarkBar();
        const int first = bar ? bar->FindFirstEntryControl() : -1;
        if (first >= 0) {
            // With the first entry control at 3, the id kBookmarkEntryFirst + 4 is the control at
            // 7.
            const int at = first + static_cast<int>(nID - kBookmarkEntryFirst);
            if (dynamic_cast<CBMCtrlPopup*>(bar->GetControls()->GetAt(at)))
                bar->SetPopuped(at);
        }
        return TRUE;
    }
    // This copy holds its own reference to the element, so it stays alive even if opening the page
    // empties the map.
    const msxml::IXMLDOMElementPtr element = it->second.element;
    OpenBookmarkElement(element);
    return TRUE;
}

// Opens the address of an ITEM; a null element or another kind of node returns FALSE. Macros are
// expanded after the menu placeholder has been replaced, as its replacement may itself be a macro.
BOOL CMainFrame::OpenBookmarkElement(const msxml::IXMLDOMElementPtr& element)
{
    if (!element || element->nodeName().CompareNoCase("ITEM") != 0)
        return FALSE;
    CString url;
    element->getAttribute("Url", &url);
    // Unescaped before the search, which looks for the placeholder in its plain form.
    url = UnescapeBookmarkUrl(url);
    IAppServices* app = GetAppServices();
    if (url.Find(kMenuSymbol) < 0) {
        if (app)
            url = app->ExpandUrlMacros(url);
    } else {
        CPageUrl parsed;
        parsed.Parse(url);
        CString typed = GetSymbolBoxText();
        typed.Trim();
        CString symbol;
        // The symbol stays empty when the box is empty or there is no stock manager; the branches
        // below each have a way for that.
        if (g_pStockMgr && !typed.IsEmpty())
            g_pStockMgr->LookUpSymbolGetString(SYMFLD_EXISTS, typed, "", symbol);
        if (parsed.GetKind() == URL_HTTP) {
            if (!symbol.IsEmpty()) {
                // An HTTP address gets the symbol as text: if the look-up gave ABC, an ending of
                // "s=[SORVIK.MENUSYMBOL]" becomes "s=ABC".
                url.Replace(kMenuSymbol, symbol);
                if (app)
                    url = app->ExpandUrlMacros(url, symbol);
            } else {
                url.Replace(kMenuSymbol, "[SORVIK.DEFSYMBOL0]");
                if (app)
                    url = app->ExpandUrlMacros(url);
            }
        } else {
            // Other addresses get the symbol macro and leave the symbol to the expansion, which is
            // given null when there is none.
            url.Replace(kMenuSymbol, "[SORVIK.SYMBOL]");
            if (app)
                url = app->ExpandUrlMacros(url, symbol.IsEmpty() ? nullptr : symbol.GetString());
        }
    }
    AppendPageState(url);
    ExecuteUrl(url);
    return TRUE;
}

void CMainFrame::OnToggleBookmarkBar()
{
    CXTPToolBar* bar = m_bookmarkBar;
    if (!bar)
        return;
    const BOOL visible = bar->IsVisible();
    // Hiding is refused with a message while m_showEasyBar is off; showing the bar has no such
    // condition.
    if (visible && !m_showEasyBar) {
        ShowMessageId(this, kMsgBarNeeded, 48);
        return;
    }
    if (visible) {
        bar->SetVisible(FALSE);
    } else {
        // Built afresh: the file may have changed since.
        m_registry.Save("BMBar", "Visible", 1);
        RestoreBookmarkBar();
    }
    // Saved again from the bar's real state: the screen may have kept it hidden, and then the 1
    // written above becomes 0. The pointer still holds, because the rebuild reuses the bar.
    m_registry.Save("BMBar", "Visible", bar->IsVisible() ? 1 : 0);
    RecalcLayout();
}

// Sorts a command id into the bookmark commands, the menu button, the bar's entries, the pop-up
// entries, the category list and the toggle; other ids return FALSE for the rest of the routing.
// State updates are answered first, then queries for a handler, then the commands themselves.
BOOL CMainFrame::BookmarkOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const bool entry = nID >= kBookmarkEntryFirst && nID <= kBookmarkEntryLast;
    const bool menu = nID >= kBookmarkMenuFirst && nID <= kBookmarkMenuLast;
    const bool command = nID == kCmdBookmarkAddPage || nID == kCmdBookmarkOrganise ||
                         (nID >= kCmdBookmarkAddCategory && nID <= kCmdBookmarkOrganiseBar);
    if (command) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            if (!ui)
                return FALSE;
            // A new category needs only the bar; the others a chosen
            // category on the bar shown.
            CBookmarkToolBar* bar = GetBookmarkBar();
            ui->Enable(bar && (nID == kCmdBookmarkAddCategory || (bar->GetCategorySel() >= 0 && bar->IsVisible())));
            return TRUE;
        }
        if (nCode != static_cast<int>(CN_COMMAND))
            return FALSE;
        // With pHandlerInfo set, MFC asks whether a handler exists; the answer is yes and nothing
        // is run.
        if (pHandlerInfo)
            return TRUE;
        return RunBookmarkCommand(nID);
    }
    if (nID == kBookmarkMenuButton && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        if (auto* ui = static_cast<CCmdUI*>(pExtra)) {
            // MFC greys out a command that has no handler, so the button is enabled expressly.
            ui->Enable(TRUE);
            return TRUE;
        }
        return FALSE;
    }
    if (!entry && !menu && nID != kBookmarkCategoryList && nID != kCmdToggleBookmarkBar)
        return FALSE;
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        if (!ui)
            return FALSE;
        if (nID == kCmdToggleBookmarkBar) {
            ui->Enable(m_bookmarkBar != nullptr);
            ui->SetCheck(m_bookmarkBar && m_bookmarkBar->IsVisible());
        } else {
            ui->Enable(TRUE);
        }
        return TRUE;
    }
    if (pHandlerInfo)
        return TRUE;
    // For a WM_NOTIFY message, MFC packs the notification code into the low word and the message
    // into the high word. pExtra then points to an AFX_NOTIFY, which the branches below rely on.
    const bool execute = nCode == static_cast<int>(MAKELONG(CBN_XTP_EXECUTE, WM_NOTIFY));
    if (nID == kBookmarkCategoryList) {
        if (!execute && nCode != static_cast<int>(CN_COMMAND))
            return FALSE;
        CBookmarkToolBar* bar = GetBookmarkBar();
        if (!bar)
            return TRUE;
        // A choice in a tool bar's own list of the categories (its group
        // 25341) shows that category; the bar's building fills every list.
        const auto* notify = execute ? static_cast<AFX_NOTIFY*>(pExtra) : nullptr;
        const auto* record = notify ? reinterpret_cast<const NMXTPCONTROL*>(notify->pNMHDR) : nullptr;
        auto* tips = record && record->pControl ? dynamic_cast<CQVToolBar*>(record->pControl->GetParent()) : nullptr;
        // The choice is read from the list that was used: the tool bar's if the notification came
        // from one, otherwise the bookmark bar's.
        const int sel = tips ? tips->GetTipSel() : bar->GetCategorySel();
        m_registry.Save("BMBar", "LastGroup", sel);
        // Choosing a category also shows the bar if it was hidden.
        BuildBookmarkBar(sel, 1);
        return TRUE;
    }
    if (nID == kCmdToggleBookmarkBar) {
        if (nCode != static_cast<int>(CN_COMMAND))
            return FALSE;
        OnToggleBookmarkBar();
        return TRUE;
    }
    if (entry) {
        if (!execute && nCode != static_cast<int>(CN_COMMAND))
            return FALSE;
        if (!OpenBarEntry(nID))
            return FALSE;
        if (execute)
            if (auto* notify = static_cast<AFX_NOTIFY*>(pExtra); notify && notify->pResult)
                *notify->pResult = 1;
        return TRUE;
    }
    if (nCode != static_cast<int>(CN_COMMAND))
        return FALSE;
    const auto it = m_bookmarkMenuCommands.find(static_cast<int>(nID));
    if (it == m_bookmarkMenuCommands.end())
        return FALSE;
    // A folder opens through its own OnSetPopup, so its command is taken here with nothing left to
    // do.
    if (!it->second.folder) {
        const msxml::IXMLDOMElementPtr element = it->second.element;
        OpenBookmarkElement(element);
    }
    return TRUE;
}
