// CMainFrame: the split buttons a user may put on a tool bar whose pop-ups
// are filled when they open:
//
// - back (6201) and forward (6202): the active document's history, the back
//   entries from the newest to the oldest as commands 6301, 6302, ... (one,
//   two, ... steps back), the forward entries in order as 6351, 6352, ...;
// - favourites (6257): menu 12, a separator and the favourites folder;
// - drawing tools (6259): menu 19;
// - common pages (6269): the same list as the page menu's pop-up;
// - system (6258): menu 17, the hot keys beside mini mode and hide, and the
//   account sub-menu only for a trading service whose main ID has linked IDs;
// - trade (6260): menu 20, its trade settings pop-up (7008) with the account
//   sub-menu by the same rule;
// - help (6270): menu 23;
// - the active pane's functions (7101): by the pane's mode, the bid/ask
//   pane's chart types (menu 9670), the K-line pane's frequencies without
//   the tick one (menu 9675), the performance pane's frequency and period
//   (menu 9654); nothing for other panes;
// - the active pane's column count (7102): menu 9660.
//
// The left part of back and forward runs its own command; the other buttons
// have none and open their list wherever they are clicked.
//
// Also here: the list of pane modes (6150) on a tool bar or in a menu, and
// the busy animation of the menu bar (5071).
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "app/mainframe/menubuilder.h"
#include "app/mainframe/menucommandmap.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "common/frame/framemgrservices.h"
#include "dizi/gifanimation.h"
#include "pages/modes/modedata.h"
#include "pages/view/navhistory.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/qvview.h"
#include "pages/view/panewnd.h"
#include "common/menu/modehidden.h"
#include "resources/strings.h"
#include "trade/connection/tradeconncmds.h"
#include "trade/connection/tradesvcloginreg.h"
#include "win32/menu.h"
#include "win32/rsrc.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kBackButton = 6201;
constexpr int kForwardButton = 6202;
constexpr int kFavouritesButton = 6257;
constexpr int kDrawingToolsButton = 6259;
constexpr int kSystemButton = 6258;
constexpr int kTradeButton = 6260;
constexpr int kHelpButton = 6270;
constexpr int kPaneFunctionsButton = 7101;
constexpr int kPaneColumnsButton = 7102;
constexpr UINT kFavouritesMenu = 12;
constexpr UINT kSystemMenu = 17;
constexpr UINT kDrawingToolsMenu = 19;
constexpr UINT kTradeMenu = 20;
constexpr UINT kHelpMenu = 23;
constexpr UINT kPaneColumnsMenu = 9660;
constexpr UINT kBidAskPaneMenu = 9670;
constexpr UINT kKChartPaneMenu = 9675;
constexpr UINT kEffectPaneMenu = 9654;
constexpr UINT kCmdTickFrequency = 8582;   // the K-line pane's tick frequency: not offered here
constexpr int kBidAskMode = 7;
constexpr int kKChartMode = 10;
constexpr int kEffectMode = 16;
constexpr int kTradePopupFirst = 7007;
constexpr int kTradePopupLast = 7008;
// The pane modes 1-17: command 6150 + mode, caption string 36001 + mode.
constexpr UINT kCmdModeList = 6150;
constexpr int kLastListedMode = 17;
// The busy animation: menu-bar control 5071 holding the picture window 5072.
constexpr int kBusyControl = 5071;
constexpr UINT kBusyWindow = 5072;
constexpr UINT kBusyPicture = 1000;
constexpr char kBusyPictureType[] = "ANIGIF";
constexpr int kBusySize = 24;
constexpr int kCmdAddSymbol = 6120;
constexpr int kAddSymbolIcon = 6118;
constexpr UINT kCmdBackFirst = 6301;
constexpr UINT kCmdForwardFirst = 6351;
constexpr size_t kBackItemsMax = 49;
constexpr size_t kForwardItemsMax = 48;

// Loads the first pop-up of a menu resource into the pop-up bar; a menu that
// cannot be loaded leaves the bar as it was.
BOOL ShowMenuResource(CXTPPopupBar* popup, UINT resource)
{
    CMenu menu;
    if (!menu.LoadMenu(resource) || !menu.GetSubMenu(0))
        return FALSE;
    return popup->LoadMenu(menu.GetSubMenu(0), TRUE);
}

} // namespace

int CMainFrame::GetToolBarPopupType(int id)
{
    switch (id) {
    case kBackButton:
    case kForwardButton: return xtpControlSplitButtonPopup;
    // No command of their own: the whole button opens the list.
    case kFavouritesButton:
    case kDrawingToolsButton:
    case kSystemButton:
    case kTradeButton:
    case kHelpButton:
    case kPaneFunctionsButton:
    case kPaneColumnsButton:
    case static_cast<int>(kCmdCommonPagePopup): return xtpControlButtonPopup;
    default: return xtpControlError;
    }
}

BOOL CMainFrame::FillSplitButtonPopup(CXTPPopupBar* popup)
{
    CXTPControlPopup* opener = popup ? popup->GetControlPopup() : nullptr;
    // A pop-up of its own (a context menu): its add-symbol item shows the
    // add-symbol image.
    if (popup && !opener)
        if (CXTPControl* add = popup->GetControls()->FindControl(kCmdAddSymbol); add && add->GetIconId() != kAddSymbolIcon) {
            add->SetIconId(kAddSymbolIcon);
            popup->Invalidate(FALSE);
        }
    // Only the tool bars' split buttons; the menu bar's pop-ups have their own
    // filling.
    if (!opener || (opener->GetType() != xtpControlSplitButtonPopup && opener->GetType() != xtpControlButtonPopup))
        return FALSE;
    switch (opener->GetID()) {
    case kBackButton: FillHistoryPopup(popup, TRUE); return TRUE;
    case kForwardButton: FillHistoryPopup(popup, FALSE); return TRUE;
    case kFavouritesButton:
        // Menu 12 holds the add-favourite command, so the favourites filling
        // of the menu bar takes the bar from there; this button reads the
        // folder at every opening.
        if (ShowMenuResource(popup, kFavouritesMenu))
            FillFavouritesPopup(popup, TRUE);
        return TRUE;
    case kDrawingToolsButton: ShowMenuResource(popup, kDrawingToolsMenu); return TRUE;
    case kSystemButton:
        if (ShowMenuResource(popup, kSystemMenu)) {
            if (const CTradeSvcLoginEntry* entry =
                    GetTradeSvcLoginRegistry().FindByServiceID(GetFrameTradeServiceId()))
                SetPopupVisibleByCommand(popup, kCmdLinkedAccounts, entry->GetMultiUID() != 0);
            SetHotkeyCounters(popup);
        }
        return TRUE;
    case kTradeButton:
        if (ShowMenuResource(popup, kTradeMenu))
            if (const CTradeSvcLoginEntry* entry =
                    GetTradeSvcLoginRegistry().FindByServiceID(GetFrameTradeServiceId()))
                ShowTradePopupAccounts(popup, entry->GetMultiUID() != 0);
        return TRUE;
    case kHelpButton: ShowMenuResource(popup, kHelpMenu); return TRUE;
    case kPaneColumnsButton: ShowMenuResource(popup, kPaneColumnsMenu); return TRUE;
    case kPaneFunctionsButton: FillPaneFunctionsPopup(popup); return TRUE;
    case static_cast<int>(kCmdCommonPagePopup): FillCommonPagePopup(popup); return TRUE;
    default: return FALSE;
    }
}

LRESULT CMainFrame::OnUninitCommandsPopup(WPARAM, LPARAM) { return 0; }

void CMainFrame::FillHistoryPopup(CXTPPopupBar* popup, BOOL back)
{
    CqvDoc* doc = GetActiveDoc();
    if (!popup || !doc)
        return;
    std::vector<CNavHistoryItem*> entries;
    if (back)
        doc->GetHistory().GetBackList(entries);   // the oldest first
    else
        doc->GetHistory().GetForwardList(entries);
    if (entries.empty())
        return;
    if (back)
        std::reverse(entries.begin(), entries.end());
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    const size_t count = std::min(entries.size(), back ? kBackItemsMax : kForwardItemsMax);
    const UINT first = back ? kCmdBackFirst : kCmdForwardFirst;
    for (size_t i = 0; i < count; ++i)
        AppendHistoryItem(&menu, entries[i], first + static_cast<UINT>(i));
    popup->LoadMenu(&menu, TRUE);
}

BOOL CMainFrame::AppendHistoryItem(CMenu* menu, CNavHistoryItem* item, UINT id)
{
    if (!menu || !item)
        return FALSE;   // its number stays used
    CString caption = item->GetTitle();
    if (caption.IsEmpty())
        caption = item->GetTarget().GetUrl();
    caption.Replace("&", "&&");
    return menu->AppendMenu(MF_STRING, id, caption);
}

// ---- the trade pop-ups and the active pane's functions ----------------------------

void CMainFrame::ShowTradePopupAccounts(CXTPCommandBar* bar, BOOL bVisible)
{
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        auto* popup = dynamic_cast<CXTPControlPopup*>(controls->GetAt(i));
        if (!popup || popup->GetID() < kTradePopupFirst || popup->GetID() > kTradePopupLast)
            continue;
        if (CXTPCommandBar* sub = popup->GetCommandBar())
            SetPopupVisibleByCommand(sub, kCmdLinkedAccounts, bVisible);
    }
}

int CMainFrame::GetActivePaneMode() const
{
    auto* view = dynamic_cast<CqvView*>(GetActiveViewWnd());
    auto* page = view ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(view->GetChildWnd())) : nullptr;
    CPaneWnd* pane = page ? page->GetActivePane() : nullptr;
    const CModeData* data = pane ? pane->GetCurrentModeData() : nullptr;
    return data ? data->GetModeNo() : 0;
}

BOOL CMainFrame::FillPaneFunctionsPopup(CXTPPopupBar* popup)
{
    UINT resource = 0;
    switch (GetActivePaneMode()) {
    case kBidAskMode: resource = kBidAskPaneMenu; break;
    case kKChartMode: resource = kKChartPaneMenu; break;
    case kEffectMode: resource = kEffectPaneMenu; break;
    default: return FALSE;   // the list stays as it was
    }
    CMenu menu;
    if (!menu.LoadMenu(resource) || !menu.GetSubMenu(0))
        return FALSE;
    CMenu* items = menu.GetSubMenu(0);
    if (resource == kKChartPaneMenu)
        items->DeleteMenu(kCmdTickFrequency, MF_BYCOMMAND);
    return popup->LoadMenu(items, TRUE);
}

// ---- the list of pane modes ----------------------------------------------------------

BOOL CMainFrame::IsModeListed(int mode)
{
    // 5 without account trading, 14 without a fill-report query service, 17
    // never (common/menu/modehidden.h).
    return mode >= 1 && mode <= kLastListedMode && !IsModeHidden(mode) ? TRUE : FALSE;
}

BOOL CMainFrame::BuildModeListMenu(CMenu* menu)
{
    if (!menu)
        return FALSE;
    for (int mode = 1; mode <= kLastListedMode; ++mode)
        if (IsModeListed(mode))
            menu->AppendMenu(MF_STRING, kCmdModeList + static_cast<UINT>(mode),
                             CStrUtil::LoadResourceString(kStrModeNameFirst + static_cast<UINT>(mode)));
    return TRUE;
}

CXTPControl* CMainFrame::CreateModeListControl(const XTP_COMMANDBARS_CREATECONTROL& request)
{
    CMenu menu;
    if (!menu.CreatePopupMenu() || !BuildModeListMenu(&menu))
        return nullptr;
    auto* popup = new CXTPControlPopup;
    popup->SetControlType(xtpControlPopup);
    popup->SetID(static_cast<int>(kCmdModeList));
    CString caption = request.strCaption;
    if (caption.IsEmpty()) {
        caption = CStrUtil::LoadResourceString(kCmdModeList);
        if (const int eol = caption.Find('\n'); eol >= 0)
            caption = caption.Mid(eol + 1);
    }
    popup->SetCaption(caption.GetString());
    popup->SetCommandBar(&menu);
    if (CXTPCommandBar* bar = popup->GetCommandBar())
        bar->SetTitle(CXTPPaintManager::StripMnemonics(caption.GetString()));
    return popup;
}

BOOL CMainFrame::FillModeListPopup(CXTPPopupBar* popup)
{
    CXTPControlPopup* opener = popup ? popup->GetControlPopup() : nullptr;
    if (!opener || opener->GetID() != static_cast<int>(kCmdModeList))
        return FALSE;
    // Made again at each opening: the rights may have changed since.
    CMenu menu;
    if (menu.CreatePopupMenu() && BuildModeListMenu(&menu))
        popup->LoadMenu(&menu, TRUE);
    return TRUE;
}

// ---- the busy animation -------------------------------------------------------------

CXTPControl* CMainFrame::CreateBusyAnimationControl()
{
    if (!m_busyAnimation) {
        auto* animation = new CGifAnimation;
        if (!animation->Create(CRect(0, 0, kBusySize, kBusySize), this, kBusyWindow)) {
            delete animation;
            return nullptr;
        }
        m_busyAnimation = animation;
        if (HRSRC res = ::FindResource(nullptr, MAKEINTRESOURCE(kBusyPicture), kBusyPictureType))
            if (HGLOBAL data = ::LoadResource(nullptr, res))
                if (const void* bytes = ::LockResource(data))
                    m_busyAnimation->LoadFromMemory(bytes, ::SizeofResource(nullptr, res));
    }
    CXTPControlCustom* control = CXTPControlCustom::CreateControlCustom(m_busyAnimation);
    control->SetID(kBusyControl);
    control->SetSize(CSize(kBusySize, kBusySize));
    control->SetBorders(2, 0, 2, 0);
    control->SetVerticalPositionOption(1);
    control->SetFlags(xtpFlagRightAlign | xtpFlagManualUpdate);
    return control;
}

void CMainFrame::ReleaseBusyAnimation()
{
    if (!m_busyAnimation)
        return;
    // The menu bar's control lets go of the window before it goes.
    if (CXTPCommandBars* bars = GetCommandBars())
        if (CXTPCommandBar* menuBar = bars->GetMenuBar())
            if (auto* control = dynamic_cast<CXTPControlCustom*>(menuBar->GetControls()->FindControl(kBusyControl)))
                control->SetControl(nullptr);
    delete m_busyAnimation;
    m_busyAnimation = nullptr;
}

void CMainFrame::PlayBusyAnimation(BOOL bPlay)
{
    if (!m_busyAnimation || !m_busyAnimation->GetSafeHwnd())
        return;
    if (bPlay)
        m_busyAnimation->Play();
    else
        m_busyAnimation->Stop();
}
