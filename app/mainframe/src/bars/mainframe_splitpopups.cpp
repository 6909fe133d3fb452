// CMainFrame: the split buttons a user may put on a tool bar whose pop-ups
// are filled when they open:
//
// - back (6201) and forward (6202): the active document's history, the back
//   entries from the newest to the oldest as commands 6301, 6302, ... (one,
//   two, ... steps back), the forward entries in order as 6351, 6352, ...;
// - favourites (6257): menu 12, a separator and the favourites folder;
// - drawing tools (6259): menu 19;
// - common pages (6269): the same list as the page menu's pop-up.
//
// The left part of back and forward runs its own command; the other buttons
// have none and open their list wherever they are clicked.
#include "app/mainframe/mainframe.h"

#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "app/mainframe/menubuilder.h"
#include "app/mainframe/menucommandmap.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "pages/view/navhistory.h"
#include "win32/menu.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kBackButton = 6201;
constexpr int kForwardButton = 6202;
constexpr int kFavouritesButton = 6257;
constexpr int kDrawingToolsButton = 6259;
constexpr UINT kFavouritesMenu = 12;
constexpr UINT kDrawingToolsMenu = 19;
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
    case static_cast<int>(kCmdCommonPagePopup): return xtpControlButtonPopup;
    default: return xtpControlError;
    }
}

BOOL CMainFrame::FillSplitButtonPopup(CXTPPopupBar* popup)
{
    CXTPControlPopup* opener = popup ? popup->GetControlPopup() : nullptr;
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
    case static_cast<int>(kCmdCommonPagePopup): FillCommonPagePopup(popup); return TRUE;
    default: return FALSE;
    }
}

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
