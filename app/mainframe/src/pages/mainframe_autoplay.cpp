// CMainFrame: page auto-play. Command 6017 runs the auto-play list dialog;
// its OK plays the list chosen for this frame (by the frame's number): timer
// 3 ticks every 500 ms and each tick (message 0x60A) counts the current page
// down, opening the next page when its seconds have run out. A modal dialog
// on the frame, a minimised frame, or a key or right click in a page stops it.
#include "app/mainframe/mainframe.h"

#include "common/stock/stockmgr.h"
#include "common/menu/autoplaylist.h"
#include "pages/dialogs/autoplaylistdlg.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

namespace {

CAutoPlayListStore* AutoPlayStore()
{
    return g_pStockMgr ? g_pStockMgr->GetAutoPlayStore() : nullptr;
}

} // namespace

void CMainFrame::OnAutoPlay()
{
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CAutoPlayListStore* store = AutoPlayStore();
    if (!store)
        return;
    CAutoPlayListDlg dialog(store, m_frameNumber, this);
    if (qvDoModal(&dialog) != IDOK)
        return;
    StartAutoPlay();
}

void CMainFrame::StartAutoPlay()
{
    m_autoPlayIndex = 0;
    m_autoPlayLeft = 0.0;
    m_autoPlayTimerId = SetTimer(kAutoPlayTimerId, kAutoPlayTickMs, nullptr);
}

BOOL CMainFrame::GetAutoPlayItem(CAutoPlayItem& item) const
{
    CAutoPlayListStore* store = AutoPlayStore();
    CAutoPlayList* list = nullptr;
    if (!store || !store->GetAt(store->GetSelection(m_frameNumber), list) || !list)
        return FALSE;
    return list->GetItem(m_autoPlayIndex, item);
}

void CMainFrame::AutoPlayNext()
{
    CAutoPlayListStore* store = AutoPlayStore();
    CAutoPlayList* list = nullptr;
    CAutoPlayItem item;
    if (!store || !store->GetAt(store->GetSelection(m_frameNumber), list) || !list ||
        !list->GetItem(m_autoPlayIndex, item))
        return;
    const int next = m_autoPlayIndex + 1 < list->GetItemCount() ? m_autoPlayIndex + 1 : 0;
    ExecuteUrl(item.GetUrl(), 0);
    // Opening the page may have stopped the auto-play (a screen change).
    if (m_autoPlayIndex != -1)
        m_autoPlayIndex = next;
}

LRESULT CMainFrame::OnAutoPlayTick(WPARAM, LPARAM)
{
    if (InModalState() || IsIconic()) {
        KillAutoPlayTimer();
        return 0;
    }
    if (m_autoPlayIndex == -1)
        return 0;
    CAutoPlayItem item;
    if (!GetAutoPlayItem(item))
        return 0;
    if (m_autoPlayLeft == 0.0) {
        m_autoPlayLeft = item.GetTime();
        AutoPlayNext();
    } else {
        m_autoPlayLeft -= 0.5;
    }
    return 1;
}
