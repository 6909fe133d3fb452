// The alert history window: a modeless window of the alerts raised today,
// newest first, refreshed by the manager's idle processing.
#include "alertui.h"
#include "qvalert/alertdlg.h"

#include "win32/commctrl.h"
#include "win32/dlg.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace qvalert;
using namespace qvalert::ui;

// Lists the manager's raised alerts in a modeless window and passes the user's clicks back to the
// manager. Each refill takes a fresh snapshot of the history and writes it in reverse, so a row
// number counts from the newest hit, and the manager turns it back into a history index the same
// way. The manager members below own the single window: the first show makes it, later shows
// refill it, closing it by hand only hides it, and CloseAlertHistory destroys it.
class CAlertHistDlg : public CDialog {
public:
    explicit CAlertHistDlg(CQvAlertMgr& mgr) : m_mgr(mgr) {}

    void Refill() {
        // GetAlertHistory returns a copy made under the manager's lock, so the iterators below
        // stay valid even if the history changes meanwhile.
        const std::vector<QvAlertHit> hits = m_mgr.GetAlertHistory();
        HWND list = ::GetDlgItem(m_hWnd, kHistoryList);
        ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        int row = 0;
        // New hits are appended to the history, so walking it backwards puts the newest in row 0.
        // With five hits, row 0 shows hits[4] and row 4 shows hits[0]; OpenHistorySymbol and
        // RequestHistoryTrade depend on this order.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it, ++row) {
            const QvAlertHit& h = *it;
            char time[16];
            // Splits seconds after midnight: 37230 gives 10 hours, 620 % 60 = 20 minutes and 30
            // seconds, shown as 10:20:30.
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", h.time / 3600, h.time / 60 % 60, h.time % 60);
            const std::string texts[6] = {time,
                                          m_names.Code(h.symbol),
                                          m_names.Name(h.symbol),
                                          ConditionText(h.kind, h.code, h.value),
                                          m_names.Price(h.symbol, h.price),
                                          std::to_string(h.volume)};
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            // The cast is needed because pszText is not const; the texts array keeps the strings
            // alive while the messages are handled.
            item.pszText = const_cast<char*>(texts[0].c_str());
            ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            // Column 0 came with the inserted row; the other columns can be set only once that row
            // exists.
            for (int c = 1; c < 6; ++c) {
                item.iSubItem = c;
                item.pszText = const_cast<char*>(texts[c].c_str());
                ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            }
        }
        ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
        // Emptying the list also dropped the selection, so the button state has to be worked out
        // again.
        UpdateOrderButton();
        CString count;
        count.Format(T("今日共 %d 筆", "今日共 %d 条"), static_cast<int>(hits.size()));
        ::SetDlgItemText(m_hWnd, kHistoryCount, count.GetString());
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        HWND list = ::GetDlgItem(m_hWnd, kHistoryList);
        ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        // The order must match the texts array in Refill, which fills the columns by index.
        const char* heads[6] = {T("時間", "时间"), T("代碼", "代码"),   T("名稱", "名称"),
                                T("條件", "条件"), T("成交價", "成交价"), T("總量", "总量")};
        const int widths[6] = {62, 56, 96, 120, 62, 70};
        for (int i = 0; i < 6; ++i) {
            LVCOLUMN c{};
            c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
            c.fmt = i >= 4 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            c.pszText = const_cast<char*>(heads[i]);
            c.cx = widths[i];
            c.iSubItem = i;
            ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
        }
        // The first fill happens here, because ShowHistoryWindow refills only a window that
        // already existed.
        Refill();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kHistoryClear && HIWORD(wParam) == BN_CLICKED) {
            m_mgr.ClearAlertHistory();   // refreshes this window
            return TRUE;
        }
        if (LOWORD(wParam) == kHistoryOrder && HIWORD(wParam) == BN_CLICKED) {
            const int row = SelectedRow();
            // A click without a selected row does nothing. The message appears only when a row was
            // chosen and the request returned FALSE, as the base OnTradeRequest does for every
            // call.
            if (row >= 0 && !m_mgr.RequestHistoryTrade(row))
                ::MessageBox(m_hWnd, T("目前無法為此商品開啟下單視窗，請確認已登入交易帳號。",
                                       "目前无法为此商品打开下单窗口，请确认已登录交易账号。"),
                             T("警示記錄", "警示记录"), MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    // A double click on a row opens that alert's symbol.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == kHistoryList && hdr->code == LVN_ITEMCHANGED) UpdateOrderButton();
        if (hdr && hdr->idFrom == kHistoryList && hdr->code == NM_DBLCLK) {
            // The cast is valid only after the code check, since other notifications carry other
            // structures. A double click beside the rows has item -1, which OpenHistorySymbol
            // turns down.
            const auto* act = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            m_mgr.OpenHistorySymbol(act->iItem);
            if (pResult) *pResult = 0;
            return TRUE;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }

    // Closing hides the window; it is made again only after the manager ends.
    void OnOK() override {}
    void OnCancel() override { ::ShowWindow(m_hWnd, SW_HIDE); }

private:
    int SelectedRow() const {
        HWND list = ::GetDlgItem(m_hWnd, kHistoryList);
        // Searching from -1 covers the list from its first row; the result is the first selected
        // row, or -1 for none.
        return list ? static_cast<int>(::SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED))
                    : -1;
    }
    // The order button works on a selected alert only.
    void UpdateOrderButton() {
        if (HWND button = ::GetDlgItem(m_hWnd, kHistoryOrder)) ::EnableWindow(button, SelectedRow() >= 0);
    }

    CQvAlertMgr& m_mgr;
    SymbolNames m_names;
};

HWND CQvAlertMgr::GetAlertHistWnd() const { return m_histDlg ? m_histDlg->GetSafeHwnd() : nullptr; }

bool CQvAlertMgr::ShowHistoryWindow(HWND owner) {
    if (!m_histDlg) {
        auto* dlg = new CAlertHistDlg(*this);
        // m_histDlg is set only after Create succeeds, so after a failure it stays null and the
        // next call tries again. The owner matters only here; later calls keep the window's first
        // owner.
        if (!dlg->Create(kHistoryDialog, owner ? CWnd::FromHandle(owner) : nullptr)) {
            delete dlg;
            m_error = "the alert history window cannot be made";
            return false;
        }
        m_histDlg = dlg;
    } else {
        m_histDlg->Refill();
    }
    ::ShowWindow(m_histDlg->GetSafeHwnd(), SW_SHOWNOACTIVATE);
    return true;
}

// Updates the contents without showing the window, so a hidden one stays hidden.
void CQvAlertMgr::RefreshHistoryWindow() {
    if (m_histDlg && m_histDlg->GetSafeHwnd()) m_histDlg->Refill();
}

void CQvAlertMgr::CloseAlertHistory() {
    if (!m_histDlg) return;
    CAlertHistDlg* dlg = m_histDlg;
    // Cleared before the window is destroyed, so a call arriving during destruction finds no
    // window instead of one that is half gone.
    m_histDlg = nullptr;
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    delete dlg;
}

BOOL CQvAlertMgr::FilterAlertMsg(MSG* msg) {
    if (!msg || !m_histDlg) return FALSE;
    HWND wnd = m_histDlg->GetSafeHwnd();
    if (!wnd || !::IsWindowVisible(wnd)) return FALSE;
    // Only messages for the window or its children go to IsDialogMessage; otherwise it could take
    // Tab or Escape from the program's other windows.
    if (msg->hwnd != wnd && !::IsChild(wnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessage(wnd, msg);
}

BOOL CQvAlertMgr::AlertHistory(const char* /*userFolder*/, CQvAlertMgr* mgr, HWND owner, int /*flag*/) {
    if (!mgr) return FALSE;
    return mgr->ShowHistoryWindow(owner) ? TRUE : FALSE;
}
