// CMainFrame: the tool tips of the status bar's screen tabs and clock. The
// status bar and the tab strip leave those tips to the frame (their tools ask
// with TTN_GETDISPINFO); every other tool keeps the tip it would have had.
#include "app/mainframe/mainframe.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "app/mainframe/mainstatusbar.h"
#include "resources/strings.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr UINT kStrScreenTabsTip = 43770;
constexpr UINT kStrServerTimeTip = 43777;
constexpr int kTipLength = 80;

} // namespace

CString CMainFrame::FormatServerTimeTip(long long when) {
    if (when <= 0) return CString();
    const CTime time(static_cast<std::time_t>(when));
    CString tip;
    tip.Format(CStrUtil::LoadResourceString(kStrServerTimeTip).GetString(), time.GetYear(), time.GetMonth(),
               time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond());
    return tip;
}

CString CMainFrame::GetStatusPaneTip(UINT id) const {
    CString tip;
    if (id == CMainStatusBar::kPaneTabs) {
        tip = CStrUtil::LoadResourceString(kStrScreenTabsTip);
    } else if (id == CMainStatusBar::kPaneClock) {
        IFrameMgrServices* mgr = GetFrameMgrServices();
        tip = mgr ? FormatServerTimeTip(static_cast<long long>(mgr->GetServerTime(FALSE))) : CString();
    }
    // The tip window holds 80 characters; a longer text is cut.
    std::u16string text = win32::Utf8ToUtf16(tip.GetString());
    if (text.size() > static_cast<size_t>(kTipLength)) {
        text.resize(kTipLength);
        tip = win32::Utf16ToUtf8(text).c_str();
    }
    return tip;
}

BOOL CMainFrame::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (!pNMHDR) return FALSE;
    UINT_PTR id = pNMHDR->idFrom;
    const bool wide = pNMHDR->code == TTN_GETDISPINFOW;
    const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags
                            : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
    if (flags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    if (id > 0xFFFF) return FALSE;
    const CString tip = GetStatusPaneTip(static_cast<UINT>(id));
    if (tip.IsEmpty()) return FALSE;   // the base tip
    if (wide) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        const std::u16string text = win32::Utf8ToUtf16(tip.GetString());
        const size_t n = std::min(text.size(), std::size(info->szText) - 1);
        for (size_t i = 0; i < n; ++i) info->szText[i] = static_cast<WCHAR>(text[i]);
        info->szText[n] = 0;
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        m_statusTipText = tip;
        info->lpszText = const_cast<LPSTR>(m_statusTipText.GetString());
    }
    if (pResult) *pResult = 0;
    // The tip shows above other windows, where it stands.
    if (pNMHDR->hwndFrom)
        ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    return TRUE;
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && (hdr->code == TTN_GETDISPINFOA || hdr->code == TTN_GETDISPINFOW) &&
        OnToolTipText(static_cast<UINT>(hdr->idFrom), hdr, pResult))
        return TRUE;
    return CXTPMDIFrameWnd::OnNotify(wParam, lParam, pResult);
}
