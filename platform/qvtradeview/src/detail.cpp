// The order windows of the trade-view library: an order's message, its
// details and a quota's details.
#include "qvtradeview/qvtradeview.h"
#include "qvreport/qvreport.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Turns an order into a pop-up grid of text lines. The three open calls share one routine, which
// asks the registered describer for the lines and then creates a window that fills its grid once.
// Every window enters a shared list when constructed and leaves it when destroyed; the count and
// last-window calls read that list. A describer must be registered before the first open and stay
// registered until the windows that keep an order have closed.
constexpr UINT IDS_TV_ERRMSG = 41520;
constexpr UINT IDS_TV_DETAIL = 41521;
constexpr UINT IDS_TV_QUOTA = 41522;
constexpr UINT IDS_TV_ITEM = 41523;
constexpr UINT IDS_TV_VALUE = 41524;
constexpr UINT kGridId = 1152;

std::atomic<CTradeViewOrderText*> g_text{nullptr};
std::atomic<bool> g_init{false};

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// A window of "item / value" lines in a grid. It deletes itself when it is
// destroyed and then gives back the order it kept.
class CTradeViewDetailWnd : public CWnd {
public:
    CTradeViewDetailWnd(COrder* pKept) : m_pKept(pKept) { Windows().push_back(this); }
    ~CTradeViewDetailWnd() override {
        Windows().erase(std::remove(Windows().begin(), Windows().end(), this), Windows().end());
        // The order goes to the describer registered at this moment, which need not be the one
        // that supplied the lines.
        if (m_pKept)
            if (CTradeViewOrderText* t = g_text.load()) t->ReleaseOrder(m_pKept);
    }

    BOOL Open(CWnd* pOwner, const CString& title, const CTradeViewLines& lines) {
        // The height grows by 24 per line up to 16 lines: 3 lines give 60 + 72 = 132, and 16 or
        // more give 444.
        CRect rc(120, 120, 520, 120 + 60 + 24 * static_cast<int>(std::min<size_t>(lines.size(), 16)));
        if (pOwner && pOwner->GetSafeHwnd()) {
            CRect owner;
            pOwner->GetWindowRect(&owner);
            // Moves the window 40 right of and below the owner's corner: with an owner at (300,
            // 200) the offset is (220, 120), which takes (120, 120) to (340, 240).
            rc.OffsetRect(owner.left + 40 - rc.left, owner.top + 40 - rc.top);
        }
        if (!CreateEx(0, nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, rc.left,
                      rc.top, rc.Width(), rc.Height(), pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr))
            return FALSE;
        CRect client;
        GetClientRect(&client);
        if (!m_grid.Create(this, kGridId, client, 16, 16, 0, WS_CHILD | WS_VISIBLE)) return FALSE;
        static const SorvikFieldReport kColumns[] = {
            {RUNTIME_CLASS(CDatReportCol), 0, IDS_TV_ITEM, 120, -1, 0, 4, 0, 1, 0},
            {RUNTIME_CLASS(CDatReportCol), 1, IDS_TV_VALUE, 240, -1, 0, 4, 0, 1, 1},
        };
        // The 2 must match the number of rows in kColumns, and each record below adds its cells in
        // the same order, item first and value second.
        CCustomReportHeader::InitHeader(&m_grid, kColumns, 2);
        for (const auto& [item, value] : lines) {
            auto* rec = new CXTPReportRecord;
            rec->AddItem(new CXTPReportRecordItemText(item));
            auto* v = new CXTPReportRecordItemText(value);
            v->SetTooltip(value);  // long texts are cut in the cell
            rec->AddItem(v);
            m_grid.AddRecord(rec);
        }
        // Added records show up as rows only after Populate.
        m_grid.Populate();
        return TRUE;
    }
    CDatReportCtrl& Grid() { return m_grid; }
    // A static inside the function exists from its first use, so the list is ready before the
    // first window registers itself.
    static std::vector<CTradeViewDetailWnd*>& Windows() {
        static std::vector<CTradeViewDetailWnd*> w;
        return w;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // WM_SIZE can arrive while CreateEx is still running, before the grid has a handle. The
        // new client width is in the low word and the height in the high word.
        if (message == WM_SIZE && m_grid.GetSafeHwnd()) m_grid.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
        if (message == WM_CLOSE) {
            DestroyWindow();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Last call the window receives, so the object must come from `new` and must not be touched
    // once DestroyWindow returns.
    void PostNcDestroy() override { delete this; }

private:
    CDatReportCtrl m_grid;
    COrder* m_pKept;
};

// bKeep decides ownership: TRUE hands pOrder to the library, FALSE leaves it with the caller on
// every path.
BOOL OpenWindow(int nDetail, int nKind, LPCTSTR lpszTSID, COrder* pOrder, CTradeServiceInterface* pTS, CWnd* pOwner,
                UINT nTitle, BOOL bKeep) {
    CTradeViewOrderText* text = g_text.load();
    CTradeViewLines lines;
    // The tests run left to right, so a null order or a missing describer ends here before
    // Describe is called. A describer that succeeds but adds no lines also counts as nothing to
    // show.
    BOOL ok = pOrder && text && text->Describe(nDetail, nKind, lpszTSID ? lpszTSID : "", pOrder, pTS, lines) &&
              !lines.empty();
    if (!ok) {
        if (bKeep && pOrder && text) text->ReleaseOrder(pOrder);
        return FALSE;
    }
    // From here the window's destructor gives a kept order back, so the failure path below must
    // not release it a second time.
    auto* wnd = new CTradeViewDetailWnd(bKeep ? pOrder : nullptr);
    if (!wnd->Open(pOwner, LoadText(nTitle), lines)) {
        if (wnd->GetSafeHwnd())
            wnd->DestroyWindow();  // deletes it (and gives the order back)
        else
            delete wnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL qvTradeViewInit() {
    // The report library comes first, and is started here if it is not yet running. A failure at
    // either step returns FALSE, and the call can be repeated.
    if (!IsQvReportInit() && !qvReportInit()) return FALSE;
    if (!CRuntimeClass::FromName("CViewBase")) return FALSE;
    g_init = true;
    return TRUE;
}

void qvTradeViewSetOrderText(CTradeViewOrderText* pText) { g_text = pText; }
CTradeViewOrderText* qvTradeViewGetOrderText() { return g_text.load(); }

BOOL qvTradeViewOpenErrMsg(int nKind, LPCTSTR lpszTSID, COrder* pOrder, CWnd* pOwner) {
    return OpenWindow(TRADEVIEW_ERRMSG, nKind, lpszTSID, pOrder, nullptr, pOwner, IDS_TV_ERRMSG, FALSE);
}

BOOL qvTradeViewOpenDetail(int nQueryKind, LPCTSTR lpszTSID, COrder* pOrder, CWnd* pOwner) {
    return OpenWindow(TRADEVIEW_DETAIL, nQueryKind, lpszTSID, pOrder, nullptr, pOwner, IDS_TV_DETAIL, TRUE);
}

BOOL qvTradeViewQuotaDetail(CWnd* pOwner, COrder* pOrder, CTradeServiceInterface* pTS) {
    return OpenWindow(TRADEVIEW_QUOTA, 0, "", pOrder, pTS, pOwner, IDS_TV_QUOTA, FALSE);
}

int qvTradeViewOpenWindowCount() { return static_cast<int>(CTradeViewDetailWnd::Windows().size()); }

CWnd* qvTradeViewLastWindow() {
    auto& w = CTradeViewDetailWnd::Windows();
    // Windows are listed in opening order: with A, B and C open, closing C makes B the answer.
    return w.empty() ? nullptr : w.back();
}
