// The bookmark commands of the main frame: the current page as a bookmark,
// the organiser and the category commands of the bookmark bar's menu.
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/frame/framemgrservices.h"
#include "app/mainframe/bookmarkbar.h"
#include "app/mainframe/bookmarkdlgs.h"
#include "app/mainframe/bookmarkorganizedlg.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "qvcommon/qvcommon.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

namespace {

constexpr UINT kMsgSaveFirst = 62929;
constexpr UINT kMsgDeleteCategory = 62997;

} // namespace

// With a frame manager the rebuild message goes through it to the main frames; without one this
// window sends it to itself. Callers broadcast after their change is stored.
void CMainFrame::BroadcastBookmarkChange()
{
    if (IFrameMgrServices* mgr = GetFrameMgrServices())
        mgr->SendToMainFrames(kMsgRebuildBookmarkBars, 0, 0, FALSE);
    else
        SendMessage(kMsgRebuildBookmarkBars, 0, 0);
}

BOOL CMainFrame::AddCurrentPageBookmark()
{
    CqvDoc* doc = GetActiveDoc();
    CBookmarkToolBar* bar = GetBookmarkBar();
    if (!doc || !bar)
        return FALSE;
    // A blank page needs a Yes first, so No and Cancel both end here. A modified page is saved
    // without asking. Either way a failed save adds no bookmark.
    if (doc->IsBlankPage()) {
        if (qvShowMessage(m_hWnd, kMsgSaveFirst, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return FALSE;
        if (!doc->DoFileSave())
            return FALSE;
    } else if (doc->IsModified() && !doc->DoFileSave()) {
        return FALSE;
    }
    // Title and address are read after the save, so that they describe the page as it was stored.
    const CString name = doc->GetTitle();
    CString url = doc->GetPageUrl().GetUrl();
    if (IAppServices* app = GetAppServices())
        url = app->CollapseUrlMacros(url);
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return FALSE;
    const int sel = bar->GetCategorySel();
    const CXTPControlComboBox* list = bar->GetCategoryList();
    // No choice in the list means category 0 in the dialog, provided the list holds a category at
    // all.
    if (sel < 0 && !(list && list->GetCount() > 0))
        return FALSE;
    CBookmarkAddDlg dlg(sel < 0 ? 0 : sel, name, url, this);
    if (qvDoModal(&dlg) != IDOK)
        return FALSE;
    BroadcastBookmarkChange();
    // OK alone does not mean an entry was written: the bars are told either way, and the caller
    // gets the dialog's own answer.
    return dlg.WasAdded();
}

BOOL CMainFrame::OrganiseBookmarks()
{
    CBookmarkToolBar* bar = GetBookmarkBar();
    if (!bar)
        return FALSE;
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return FALSE;
    const int sel = bar->GetCategorySel();
    // The selection may be -1; GetCategoryText then gives an empty name.
    CBookmarkOrganizeDlg dlg(this, sel, bar->GetCategoryText(sel));
    if (qvDoModal(&dlg) != IDOK)
        return FALSE;
    BroadcastBookmarkChange();
    return TRUE;
}

BOOL CMainFrame::AddCategoryFromBar()
{
    if (!GetBookmarkBar())
        return FALSE;
    // Stays negative when no category came of the dialog, and then nothing is saved or broadcast.
    int index = -1;
    msxml::IXMLDOMElementPtr element = AddBookmarkCategoryWithDialog(index, this);
    element = nullptr;
    if (index < 0)
        return FALSE;
    // Saved before the broadcast: RestoreBookmarkBar reads this value, so a bar rebuilt through it
    // shows the new category.
    m_registry.Save("BMBar", "LastGroup", index);
    BroadcastBookmarkChange();
    return TRUE;
}

BOOL CMainFrame::RenameCategoryFromBar()
{
    CBookmarkToolBar* bar = GetBookmarkBar();
    const int sel = bar ? bar->GetCategorySel() : -1;
    // A missing bar gives -1 as well, so the test stops before bar is used.
    if (sel < 0 || !RenameBookmarkCategory(sel, bar->GetCategoryText(sel), this))
        return FALSE;
    BroadcastBookmarkChange();
    return TRUE;
}

BOOL CMainFrame::DeleteCategoryFromBar()
{
    CBookmarkToolBar* bar = GetBookmarkBar();
    const int sel = bar ? bar->GetCategorySel() : -1;
    if (sel < 0)
        return FALSE;
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return FALSE;
    if (qvShowMessage(m_hWnd, kMsgDeleteCategory, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    if (!DeleteBookmarkCategory(sel))
        return FALSE;
    // Runs after the deletion and before the broadcast. RememberBookmarkCategory needs the changed
    // file and the bar's old list together to find the new index of the category shown.
    if (IFrameMgrServices* mgr = GetFrameMgrServices(); mgr && mgr->GetMainFrameCount() > 0)
        mgr->SaveBookmarkGroups();
    else
        RememberBookmarkCategory();
    BroadcastBookmarkChange();
    return TRUE;
}

BOOL CMainFrame::OrderCategoriesFromBar()
{
    if (!GetBookmarkBar())
        return FALSE;
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return FALSE;
    CBookmarkOrderDlg dlg(this);
    if (qvDoModal(&dlg) != IDOK)
        return FALSE;
    // A new order moves the indexes as a deletion does, so the remembered one is renewed before
    // the bars rebuild.
    if (IFrameMgrServices* mgr = GetFrameMgrServices(); mgr && mgr->GetMainFrameCount() > 0)
        mgr->SaveBookmarkGroups();
    else
        RememberBookmarkCategory();
    BroadcastBookmarkChange();
    return TRUE;
}

// TRUE means the id belongs here, not that the command succeeded: a cancelled dialog still counts
// as handled, and routing ends.
BOOL CMainFrame::RunBookmarkCommand(UINT nID)
{
    switch (nID) {
    case kCmdBookmarkAddPage: AddCurrentPageBookmark(); return TRUE;
    case kCmdBookmarkOrganise:
    case kCmdBookmarkOrganiseBar: OrganiseBookmarks(); return TRUE;
    case kCmdBookmarkAddCategory: AddCategoryFromBar(); return TRUE;
    case kCmdBookmarkRenameCategory: RenameCategoryFromBar(); return TRUE;
    case kCmdBookmarkDeleteCategory: DeleteCategoryFromBar(); return TRUE;
    case kCmdBookmarkOrderCategories: OrderCategoriesFromBar(); return TRUE;
    default: return FALSE;
    }
}
