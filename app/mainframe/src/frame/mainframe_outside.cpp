// Message 0x40C: commands another part of the program sends the frame from
// outside its windows (the mini window of mini mode).
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "qvcommon/qvcommon.h"
#include "qvminiapp/miniwnd.h"
#include "win32/afxext.h"

namespace {

// The frame manager's mini-mode states.
constexpr int kMiniNormal = 0;
constexpr int kMiniHidden = 2;
// The codes of the message.
constexpr WPARAM kOutsideClose = 0;
constexpr WPARAM kOutsideHide = 1;
constexpr WPARAM kOutsideCloseMessage = 3;
constexpr WPARAM kOutsideSymbolPage = 4;
constexpr WPARAM kOutsideShow = 5;
constexpr WPARAM kOutsideSymbolPage2 = 7;
constexpr WPARAM kOutsideOrder = 8;
constexpr WPARAM kOutsideViewCancel = 9;
// The symbol commands a symbol from outside runs (6477 and 6478).
constexpr int kSymbolActionOutside = 51;
constexpr int kSymbolActionOutside2 = 52;
constexpr UINT kCmdCloseMessageBar = 9596;
// "Close the open dialog first."
constexpr UINT kStrModalOpen = 63009;

} // namespace

LRESULT CMainFrame::OnOutsideCommand(WPARAM wParam, LPARAM lParam) {
    IFrameMgrServices* mgr = GetFrameMgrServices();
    switch (wParam) {
    case kOutsideClose: {
        // Not while a modal window holds one of the frames.
        for (int i = 0; mgr && i < mgr->GetMainFrameCount(); ++i) {
            CWnd* frame = mgr->GetMainFrameWnd(i);
            if (frame && frame->GetSafeHwnd() && !frame->IsWindowEnabled()) {
                qvShowMessage(m_hWnd, kStrModalOpen, MB_OK | MB_ICONEXCLAMATION);
                return 1;
            }
        }
        PostMessage(WM_CLOSE, 0, 0);
        return 1;
    }
    case kOutsideHide:
        if (mgr) mgr->SetMiniMode(kMiniHidden);
        return 1;
    case kOutsideCloseMessage:
        if (m_messageBar && m_messageBar->GetSafeHwnd()) m_messageBar->SendMessage(WM_COMMAND, kCmdCloseMessageBar, 0);
        return 1;
    case kOutsideSymbolPage:
    case kOutsideSymbolPage2: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (!text) return 0;
        if (mgr) mgr->SetMiniMode(kMiniNormal);
        PostSymbolCommand(wParam == kOutsideSymbolPage ? kSymbolActionOutside : kSymbolActionOutside2, text);
        return 1;
    }
    case kOutsideShow:
        if (mgr) mgr->SetMiniMode(kMiniNormal);
        return 1;
    case kOutsideOrder: {
        // An order from outside opens in the mini-trade dialog for this frame.
        const auto* order = reinterpret_cast<const COrder*>(lParam);
        if (!order) return 0;
        if (mgr) mgr->OpenMiniTradeWithOrder(this, order);
        return 1;
    }
    case kOutsideViewCancel:
        // The frame manager hosts no view window of its own that could take
        // the cancel (0x605); nothing to tell.
        return 1;
    case kMiniCmdFloatingSymbol:
        if (!lParam) return 0;
        if (mgr) mgr->GetFrameMgrWnd()->SendMessage(kMsgMiniOutsideCommand, 0, lParam);
        return 1;
    default:
        return Default();
    }
}
