// The multi-chart pane: the grid window and the quote pool, the framework's
// messages and commands turned into grid operations, the settings sheet and
// what applying its result changes, the tab title and printing.
#include "panes/multichart/multichartpanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/view/paneactivator.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "panes/multichart/multichartsheet.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "zirevu/dbchecker.h"
#include "panes/quotelist/tradeorderentry.h"

#include <cstring>
#include <memory>

// The pane joins two things: the settings, held in the mode's data object, and the charts, held in
// a child grid. A change is written into the settings first, and then the grid method that has to
// act on it is called. OnCreate makes the grid without a size, and InitialUpdate starts the pool,
// sizes the grid and builds it. Until IsReady holds, quote, login, colour and reload messages are
// dropped. Edited settings, from the sheet or from ApplyModeData, meet in ApplySettings, which
// compares them with the current ones field by field.
IMPLEMENT_DYNCREATE(CMultiChartPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CMultiChartPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_COMMAND(CMultiChartPaneWnd::kCmdSettings, OnSettings)
    ON_COMMAND(CMultiChartPaneWnd::kCmdAddToList, OnAddToList)
    ON_COMMAND(kCmdPanePageDefaults, PostRestorePage)
    ON_COMMAND(kCmdPaneResetFonts, OnResetFontsCmd)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnLoginNotify)
    ON_MESSAGE(kMsgPaneSymbol, OnShowSymbol)
    ON_MESSAGE(kMsgPaneSymbolList, OnSetSymbolList)
    ON_MESSAGE(kMsgPaneColorsChanged, OnColorsChanged)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReloadData)
END_MESSAGE_MAP()

BOOL MultiChartListName(int kind, const CString& name, CString& out)
{
    // The result says whether the lookup counts as answered, not whether a name was found: TRUE
    // can come back with an empty name, so callers have to test the text as well.
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    out.Empty();
    // a group is looked up in the library; without it the shown text stays
    if (!lists)
        return kind != 2 && kind != 3 && kind != 7;
    // Kinds 1 and 6 look the name up as a list and fall back to the default list when it is empty
    // or not found. Kinds 2, 3 and 7 are groups, looked up under the numbers 1, 3 and 101, and
    // have no fallback: their result goes straight to the caller. Other kinds take the default
    // list's name.
    switch (kind) {
    case 1:
    case 6:
        if (!name.IsEmpty() && lists->GetQVSymbolListName(name.GetString(), out, kind))
            return TRUE;
        break;
    case 2:
    case 3:
    case 7:
        return lists->GetGroupName(kind == 2 ? 1 : kind == 3 ? 3 : 101, name.GetString(), out, 1);
    default:
        break;
    }
    // A failed lookup above may have left text behind, so the name is cleared before the default
    // list is tried.
    out.Empty();
    int index = -1;
    QVSymbolListInfo info{};
    // Each step depends on the one before it: the index starts at -1 and is used only once the
    // manager has supplied one that is not negative.
    if (lists->GetDefaultListIdx(&index) && index >= 0 && lists->GetQVSymbolListInfo(index, &info, 1))
        lists->GetQVSymbolListName(info.id, out, 1);
    return TRUE;
}

// Width 1 holds only until InitialUpdate puts the width from the settings in its place.
CMultiChartPaneWnd::CMultiChartPaneWnd() : m_pool(0) { m_grid.SetLineWidth(1); }

CMultiChartPaneWnd::~CMultiChartPaneWnd() = default;

CMultiChartModeData* CMultiChartPaneWnd::GetMultiChartModeData() const
{
    // The cast gives null both when there is no data for mode 12 and when the data is of another
    // type, so callers test the result before using it.
    return dynamic_cast<CMultiChartModeData*>(GetModeData(12));
}

// ---- life ----

BOOL CMultiChartPaneWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the pane's own painting out of the area the grid child covers, which would otherwise
    // flicker.
    cs.style |= WS_CLIPCHILDREN;
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(0);
    return CPaneWnd::PreCreateWindow(cs);
}

BOOL CMultiChartPaneWnd::PreTranslateMessage(MSG* pMsg) { return CPaneWnd::PreTranslateMessage(pMsg); }

// The paging keys stay the pane's while a drawing tool is current.
BOOL CMultiChartPaneWnd::WantsMessage(MSG*) { return FALSE; }

int CMultiChartPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    // The rectangle is empty because the client size is not settled yet; InitialUpdate and OnSize
    // give the grid its real size. Returning -1 makes the window creation fail.
    if (!m_grid.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), this, CMultiChartBase::kID))
        return -1;
    return 0;
}

void CMultiChartPaneWnd::OnDestroy()
{
    CPaneWnd::OnDestroy();
    m_pool.ClearPoolStockKey();
}

void CMultiChartPaneWnd::InitialUpdate()
{
    if (CMultiChartModeData* data = GetMultiChartModeData()) {
        // Starting the pool and the first layout belong to the time before the pane is ready.
        // Rebinding the list and setting the line width below are repeated on each call that finds
        // mode data.
        if (!IsReady()) {
            if (!m_poolReady)
                m_poolReady = m_pool.Init("MultiChartPane");
            CRect client;
            GetClientRect(&client);
            m_grid.MoveWindow(0, 0, client.Width(), client.Height());
            m_grid.Rebuild();
        }
        data->RebindList();
        m_grid.SetLineWidth(data->GetLineWidth());
    }
    CPaneWnd::InitialUpdate();
}

void CMultiChartPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    // Without a started pool there is nothing to rebuild or release. After that, subscribing
    // rebuilds the grid, and unsubscribing empties the pool of its keys.
    if (!m_poolReady)
        return;
    if (subscribed)
        m_grid.Rebuild();
    else
        m_pool.ClearPoolStockKey();
}

void CMultiChartPaneWnd::OnFontChanged()
{
    if (!IsReady())
        return;
    SetPageModified(2, TRUE, FALSE);
    m_grid.RefreshLabels();
}

void CMultiChartPaneWnd::ApplyModeData(CModeData* data)
{
    auto* edited = dynamic_cast<CMultiChartModeData*>(data);
    CMultiChartModeData* current = GetMultiChartModeData();
    // The two objects must differ: ApplySettings finds changes by comparing them, so an object
    // compared with itself would show none.
    if (edited && current && edited != current && ApplySettings(current, *edited))
        Invalidate(FALSE);
}

// TRUE tells Windows the background is done; DrawToDC fills the client area itself, which avoids a
// flash between erasing and painting.
BOOL CMultiChartPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CMultiChartPaneWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimised window reports a size of 0 by 0; the grid then keeps its last layout instead of
    // being squeezed to nothing.
    if (cx > 0 && cy > 0 && IsReady() && m_grid.m_hWnd) {
        m_grid.MoveWindow(0, 0, cx, cy);
        m_grid.OnPaneResized();
    }
}

void CMultiChartPaneWnd::OnTimer(UINT_PTR) { Default(); }

BOOL CMultiChartPaneWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message)
{
    return CPaneWnd::OnSetCursor(pWnd, hitTest, message);
}

void CMultiChartPaneWnd::OnSysColorChange() { Invalidate(FALSE); }

// ---- drawing ----

void CMultiChartPaneWnd::DrawToDC(CDC* pDC, int scale)
{
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        pDC->FillSolidRect(&client, scheme->GetColor(20));
    if (IsReady())
        m_grid.DrawToDC(pDC, scale);
}

void CMultiChartPaneWnd::DrawContent(CDC* pDC, int scale) { DrawToDC(pDC, scale); }

// ---- symbols and lists ----

BOOL CMultiChartPaneWnd::CanTakeSymbol(const CString& id) const
{
    return !id.IsEmpty() && m_grid.FindSymbol(id, nullptr);
}

CPaneWnd* CMultiChartPaneWnd::AcceptsSymbol(const char* symbol)
{
    // A null symbol becomes an empty string, which CanTakeSymbol refuses, so the pane offers
    // itself only for symbols its grid can find.
    return CanTakeSymbol(CString(symbol ? symbol : "")) ? this : nullptr;
}

LRESULT CMultiChartPaneWnd::OnShowSymbol(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!GetMultiChartModeData() || !text)
        return 0;
    CString id;
    // The text is passed as an argument and not as the format, so a percent sign in a symbol stays
    // an ordinary character.
    id.Format("%s", text);
    if (!id.IsEmpty())
        m_grid.GoToSymbol(id);
    return 0;
}

LRESULT CMultiChartPaneWnd::OnSetSymbolList(WPARAM wParam, LPARAM)
{
    auto* id = reinterpret_cast<CListID*>(wParam);
    CMultiChartModeData* data = GetMultiChartModeData();
    if (!id || !data || data->IsSymbolLocked())
        return 0;
    // The same id under another type is a different list, so both are compared. A list that is
    // already shown ends here, without a reload or a modified mark.
    if (CListID* now = data->GetListID(0); now && now->GetID() == id->GetID() && now->GetType() == id->GetType())
        return 0;
    CListID copy = *id;
    data->SetListID(copy);
    // The settings must be bound to the new list before the grid reloads from it.
    data->RebindList();
    m_grid.Reload(FALSE);
    m_grid.Invalidate(FALSE);
    SetPageModified(1, TRUE, FALSE);
    return 0;
}

CString CMultiChartPaneWnd::GetTitleText()
{
    // The mode names are consecutive string resources: mode 12 reads the string at
    // kStrModeNameFirst + 12.
    CString title = CStrUtil::LoadResourceString(kStrModeNameFirst + static_cast<UINT>(GetCurrentModeNo()));
    CMultiChartModeData* data = GetMultiChartModeData();
    CListID* id = data ? data->GetListID(0) : nullptr;
    if (!id)
        return title;
    CString name;
    MultiChartListName(id->GetType(), id->GetID(), name);
    // The lookup's result is not needed, since an empty name covers each way of having none. A
    // list named "Tech" in a mode named "Charts" gives "Tech Charts".
    return name.IsEmpty() ? title : name + " " + title;
}

void CMultiChartPaneWnd::GetPaneTitle(CString* out, BOOL)
{
    if (out)
        *out = GetTitleText();
}

// ---- notifications ----

LRESULT CMultiChartPaneWnd::OnQuoteNotify(WPARAM kind, LPARAM data)
{
    if (!IsReady())
        return 0;
    CMultiChartModeData* settings = GetMultiChartModeData();
    // For kind 14 the data is a pointer handed to the frame, and the list is bound again only if
    // the frame reports that the change concerned it.
    if (kind == 14)
        if (CPaneFrame* frame = GetPaneFrame(); frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(data)) &&
                                               settings)
            settings->RebindList();
    // The pool takes kinds 1 and 2 before the grid does, so the grid handles them with the pool
    // already updated. All kinds then go on to the grid, whose result is returned.
    if (kind == 1 || kind == 2)
        m_pool.DoVDSDataNotify(kind, data);
    return m_grid.OnQuoteNotify(kind, data);
}

LRESULT CMultiChartPaneWnd::OnLoginNotify(WPARAM wParam, LPARAM lParam)
{
    if (!IsReady())
        return 0;
    if (wParam == 3 && lParam) {
        int event = 0;
        // The event number is copied out of the record at byte 72, so the sender's record must be
        // at least 76 bytes long. Copying avoids relying on the address being aligned for an int.
        std::memcpy(&event, reinterpret_cast<const char*>(lParam) + 72, sizeof(event));
        if (event == 32)
            m_grid.Invalidate(FALSE);
    }
    m_grid.OnLoginNotify(wParam, lParam);
    return 0;
}

LRESULT CMultiChartPaneWnd::OnColorsChanged(WPARAM, LPARAM)
{
    if (IsReady())
        m_grid.OnColorSchemeChanged();
    return 0;
}

LRESULT CMultiChartPaneWnd::OnReloadData(WPARAM, LPARAM)
{
    if (IsReady())
        m_grid.ReloadData();
    return 0;
}

// ---- keys, wheel and menu ----

void CMultiChartPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // The repeat count goes back into the low word and the flags into the high word, which
        // rebuilds the parameter the key message arrived with.
        m_grid.SendMessage(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
        return;
    case VK_SCROLL:
        // Scroll Lock switches the cycling only for a pane whose frame is the active one.
        if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsActiveFrame())
            m_grid.OnToggleCycle();
        return;
    default:
        return;
    }
}

BOOL CMultiChartPaneWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    // Only whole wheel notches count: 120 and -240 pass, while 30 from a fine-grained wheel is
    // left unhandled.
    if (delta == 0 || delta % 120 != 0)
        return FALSE;
    // One message moves one page whatever its size, so a delta of 240 still sends a single
    // VK_PRIOR.
    m_grid.SendMessage(WM_KEYDOWN, delta < 0 ? VK_NEXT : VK_PRIOR, 0);
    return TRUE;
}

// The returned menu belongs to one of the caller's two objects: a chart's menu to owned, the
// pane's own submenu to holder. Both must therefore outlive the tracking of the menu.
CMenu* CMultiChartPaneWnd::BuildPaneMenu(CPoint* point, int* cell, CMenu& holder, std::unique_ptr<CMenu>& owned)
{
    int hovered = -1;
    // The grid works on a copy of the point, which is written back only when the grid supplies a
    // menu.
    POINT under = *point;
    CMenu* menu = m_grid.BuildContextMenu(&hovered, &under);
    if (menu) {
        owned.reset(menu);
        *point = under;
        AppendSymbolCmdMenuItem(menu);
    } else {
        // Back to -1, whatever the grid wrote, because the caller tells the pane's own menu from a
        // chart's by a negative cell.
        hovered = -1;
        if (!holder.LoadMenu(kMenu) || !(menu = holder.GetSubMenu(0)))
            return nullptr;
    }
    FilterContextMenu(menu);
    AppendPanePrefMenuItem(menu);
    TrimMenuForSimpleMode(menu);
    if (cell)
        *cell = hovered;
    return menu;
}

void CMultiChartPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (!GetMultiChartModeData())
        return;
    // The pane's tab comes forward first, so the chosen command reaches it.
    CPaneActivator activator(this);
    // Both coordinates are -1 when the menu is opened from the keyboard; it then appears at the
    // pane's top left corner.
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    int cell = -1;
    CMenu holder;
    std::unique_ptr<CMenu> owned;
    CMenu* menu = BuildPaneMenu(&point, &cell, holder, owned);
    if (!menu)
        return;
    // Tracking a menu runs a message loop in which the pane can be destroyed. The handle is kept
    // in a local so that it can be tested afterwards without touching the object.
    HWND self = m_hWnd;
    if (cell < 0) {
        // the pane's own menu: its commands go through the main frame
        CWnd* main = GetMainFrameOfWnd(this);
        const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y,
                                                            main ? main : this);
        if (::IsWindow(self))
            RunMenuCommand(chosen);
    } else {
        const UINT chosen =
            CXTPCommandBars::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
        // Zero means the menu was closed without a choice. Adding to a list is the pane's own
        // command and reaches OnAddToList; the other commands act on the symbol of the cell.
        if (chosen != 0 && ::IsWindow(self)) {
            if (chosen == kCmdAddToList)
                SendMessage(WM_COMMAND, chosen, 0);
            else
                DispatchSymbolCommand(chosen, m_grid.GetCellKey(cell));
        }
        // The menu's buy and sell go with it.
        ITradeOrderEntry::DropMenuContexts();
    }
}

// ---- commands ----

void CMultiChartPaneWnd::OnFontCommand(UINT id)
{
    CMultiChartModeData* data = GetMultiChartModeData();
    if (!IsReady() || !data)
        return;
    // 6105 enlarges, 6106 reduces and 6107 resets. The data reports whether the size really
    // changed, so a step that has no effect neither marks the page nor refreshes the labels.
    BOOL changed = FALSE;
    if (id == 6105)
        changed = data->IncreaseFontSize();
    else if (id == 6106)
        changed = data->DecreaseFontSize();
    else
        changed = data->ResetFontSize();
    if (changed) {
        SetPageModified(2, TRUE, FALSE);
        m_grid.RefreshLabels();
    }
}

void CMultiChartPaneWnd::OnResetFontsCmd()
{
    // Posted and not sent, so this handler finishes before the main frame acts on the command.
    if (CWnd* main = GetMainFrameOfWnd(this))
        main->PostMessage(WM_COMMAND, kCmdMainResetFonts, 0);
}

// 6120: the symbol of the chart the menu was opened on (else the list's
// first) into one of the user's lists; the add dialog opens over the grid on
// the user's default list.
void CMultiChartPaneWnd::OnAddToList()
{
    CStockList* list = m_grid.GetList();
    if (!list || list->GetCount() == 0 || !g_pStockMgr || !m_grid.m_hWnd)
        return;
    // The checker is a local that lives until the method returns, so it also spans the dialog
    // below.
    CSingleDBChecker gate;
    if (!gate.Check(&m_grid))
        return;
    const int cell = m_grid.GetContextCell();
    // The cell counts from the first chart on screen, not from the start of the list: with the
    // screen starting at 18, cell 4 is list entry 22.
    const int at = cell >= 0 ? m_grid.GetScreenStart() + cell : 0;
    CString id;
    list->GetSymbolIdString(at, id, FALSE);
    if (id.IsEmpty())
        return;
    CQVSymbolListMgr::DoSymbolAddUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(), m_grid.m_hWnd,
                                    id.GetString(), "");
}

void CMultiChartPaneWnd::OnSettings()
{
    CMultiChartModeData* settings = GetMultiChartModeData();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    CMultiChartModeSheet sheet(this);
    // The sheet gets a record of its own, and the pane's settings are touched only after IDOK.
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord().CopyFrom(*settings);
    if (qvDoModal(&sheet, 0, 1, 0) == IDOK && ApplySettings(settings, sheet.GetRecord()))
        Invalidate(FALSE);
}

BOOL CMultiChartPaneWnd::ApplySettings(CMultiChartModeData* current, const CMultiChartModeData& edited)
{
    if (!current)
        return FALSE;
    // The page is marked before anything is compared, so confirming unchanged settings marks it
    // too. The result is likewise TRUE whenever there are current settings, which makes the
    // callers repaint.
    SetPageModified(2, TRUE, FALSE);
    auto* editedList = const_cast<CMultiChartModeData&>(edited).GetListID(0);
    CListID* currentList = current->GetListID(0);
    // Having no current list counts as a change, while an edited record without a list leaves the
    // current one in place.
    if (editedList && (!currentList || currentList->GetID() != editedList->GetID() ||
                       currentList->GetType() != editedList->GetType())) {
        CListID copy = *editedList;
        current->SetListID(copy);
        current->RebindList();
        m_grid.Reload(FALSE);
        m_grid.Invalidate(FALSE);
        // The other tabs follow only on a synchronised area.
        if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsMultiSync())
            frame->ShareActiveList();
    }
    // Column and row changes are gathered first so that the grid is rebuilt once: going from 3 by
    // 3 to 4 by 5 changes both but costs one RebuildGrid. The font fields below share one label
    // refresh in the same way.
    BOOL gridChanged = FALSE;
    if (current->GetCols() != edited.GetCols()) {
        current->SetCols(edited.GetCols());
        gridChanged = TRUE;
    }
    if (current->GetRows() != edited.GetRows()) {
        current->SetRows(edited.GetRows());
        gridChanged = TRUE;
    }
    BOOL fonts = FALSE;
    if (current->GetFontSize() != edited.GetFontSize()) {
        current->SetFontSize(edited.GetFontSize());
        fonts = TRUE;
    }
    if (current->GetTextFontFace() != edited.GetTextFontFace()) {
        current->SetTextFontFace(edited.GetTextFontFace());
        fonts = TRUE;
    }
    if (current->GetDigitFontFace() != edited.GetDigitFontFace()) {
        current->SetDigitFontFace(edited.GetDigitFontFace());
        fonts = TRUE;
    }
    if (fonts)
        m_grid.RefreshLabels();
    if (gridChanged)
        m_grid.RebuildGrid();
    // Comes after RebuildGrid and also runs when only the grid changed, so that the volumes are
    // refreshed for the new layout.
    if (current->GetVolChart() != edited.GetVolChart() || gridChanged) {
        current->SetVolChart(edited.GetVolChart());
        m_grid.RefreshVolumes();
    }
    // A new mark value brings its id along. A nonzero mark is refreshed; zero removes the mark,
    // after which the scale is worked out again and the grid repainted.
    if (current->GetMark() != edited.GetMark()) {
        current->SetMark(edited.GetMark());
        current->SetMarkID(edited.GetMarkID());
        if (current->GetMark()) {
            m_grid.RefreshMark();
        } else {
            m_grid.ResetMark();
            m_grid.RefreshScale();
            m_grid.Invalidate(FALSE);
        }
    } else if (current->GetMark() == 1 && edited.GetMark() == 1 && current->GetMarkID() != edited.GetMarkID()) {
        // With the mark staying at 1, a different id alone is enough to refresh it.
        current->SetMarkID(edited.GetMarkID());
        m_grid.RefreshMark();
    }
    // Needs no call to the grid: OnSetSymbolList reads the lock when the next list arrives.
    if (current->IsSymbolLocked() != edited.IsSymbolLocked())
        current->SetLockSymbol(edited.IsSymbolLocked() ? 1 : 0);
    if (current->GetCycleMode() != edited.GetCycleMode()) {
        current->SetCycleMode(edited.GetCycleMode());
        m_grid.ApplyCycleMode();
    }
    // When mode and time both change, ApplyCycleMode runs twice, and the second call sees both new
    // values.
    if (current->GetCycleTime() != edited.GetCycleTime()) {
        current->SetCycleTime(edited.GetCycleTime());
        m_grid.ApplyCycleMode();
    }
    if (current->GetLineWidth() != edited.GetLineWidth()) {
        current->SetLineWidth(edited.GetLineWidth());
        m_grid.SetLineWidth(current->GetLineWidth());
        m_grid.Invalidate(FALSE);
    }
    if (current->GetShowSymbolID() != edited.GetShowSymbolID()) {
        current->SetShowSymbolID(edited.GetShowSymbolID());
        m_grid.Invalidate(FALSE);
    }
    // Sent even if the list is unchanged, and late enough that a new list is already in the
    // settings.
    SendListToSyncGroup(current->GetListID(0));
    // The bars' list selector shows the pane's list.
    if (CPaneFrame* frame = GetPaneFrame())
        frame->PublishActivePane();
    return TRUE;
}
