// The mini-mode window: a title strip with the application's title and one
// row per symbol (name, last price, change), rising prices red, falling green.
// A click on a row asks for the symbol's floating window.
#include "qvminiapp/miniwnd.h"

#include "qvstock/stockkey.h"
#include "win32/afxwin.h"
#include "win32/files.h"

#include <pugixml.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shows a small pop-up with a title strip and one row per symbol, and keeps its quotes fresh by a
// timer. The rows are read from the settings file once, at creation, and fix the window's height.
// The timer pulls changed quotes and asks for a repaint, and the paint code reads its texts
// through RowTexts, as outside callers do. A click becomes a request sent to the main window that
// Bind can exchange later.
constexpr int kWidth = 240;
constexpr int kTitleHeight = 20;
constexpr int kRowHeight = 20;
constexpr UINT_PTR kRefreshTimer = 1;
// The floating symbol window fades to level 3 (alpha 178) while the cursor
// is neither over it nor over this window.
constexpr int kPopupFadeLimit = 3;

// Takes the first 20 ids of 1 to 19 characters and skips longer ones whole. Because of the
// fallback the list is never empty, so the window has 1 to 20 rows.
std::vector<std::string> SymbolsOf(const std::string& settingsFile) {
    std::vector<std::string> ids;
    pugi::xml_document doc;
    if (!settingsFile.empty() && doc.load_file(win32::ResolvePath(settingsFile).c_str())) {
        for (pugi::xml_node n : doc.child("MiniMode").children("Symbol")) {
            std::string id = n.attribute("Id").as_string();
            if (!id.empty() && id.size() < 20 && ids.size() < 20) ids.push_back(id);
        }
    }
    if (ids.empty()) ids = {"TSE.TW", "OTC.TW"};
    return ids;
}

class CMiniTarvelWnd : public CWnd, public IMiniTarvel {
public:
    bool Create(const mInitParameter& p) {
        // Must come before the height is worked out, since it loads the rows: the two default
        // indexes give 20 + 2 * 20 + 2 = 62.
        Take(p);
        const int height = kTitleHeight + kRowHeight * static_cast<int>(rows_.size()) + 2;
        if (!CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, title_.c_str(), WS_POPUP | WS_BORDER, 0, 0,
                            kWidth, height, nullptr, nullptr))
            return false;
        SetTimer(kRefreshTimer, 1000);
        return true;
    }

    HWND GetHwnd() const override { return m_hWnd; }
    void Show(BOOL show) override {
        if (!m_hWnd) return;
        ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
        shown_ = show != FALSE;
    }
    // Only records that the window was hidden by someone else; the window itself is not touched.
    void OnHidden() override { shown_ = false; }
    BOOL PreTranslateMessage(MSG* msg) override { return CWnd::PreTranslateMessage(msg); }
    HWND GetMainWnd() const override { return mainWnd_; }
    // Without a record or a main window it returns 0 and the old binding stays. Otherwise the main
    // window, host and title change, while the rows stay as they were.
    int Bind(const mInitParameter* p) override {
        if (!p || !p->mainWnd) return 0;
        Take(*p);
        if (m_hWnd) Invalidate();
        return 1;
    }
    // Asks the system as well as the flag, because the window can be hidden without a call to
    // Show.
    BOOL IsShown() const override { return shown_ && m_hWnd && ::IsWindowVisible(m_hWnd); }
    void PrepareFloating(int) override { hover_ = false; }
    // Clamps to 0-255 (300 becomes 255, -5 becomes 0). The value is handed on with the next row
    // click.
    void SetTransparency(int alpha, int) override { alpha_ = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha; }
    int GetTransparency() const override { return alpha_; }
    void SetFadeLevel(int level) override { fade_ = level; }
    void SetHover(BOOL hover) override { hover_ = hover != FALSE; }
    int RowCount() const override { return static_cast<int>(rows_.size()); }
    // The three texts are left alone when the row is out of range. A row without a key shows its
    // id and dashes.
    bool RowTexts(int row, CString& name, CString& price, CString& change) const override {
        if (row < 0 || row >= RowCount()) return false;
        const Row& r = rows_[static_cast<size_t>(row)];
        if (!r.key) {
            name = r.id.c_str();
            price = "--";
            change = "--";
            return true;
        }
        r.key->GetFieldString(FID_NAME, name);
        r.key->GetFieldString(FID_PRICE, price);
        r.key->GetFieldString(FID_CHANGE, change);
        return true;
    }

    void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(0, 0, 0));
        dc.FillSolidRect(0, 0, rc.Width(), kTitleHeight, RGB(32, 48, 96));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        CRect title(6, 0, rc.Width() - 4, kTitleHeight);
        dc.DrawText(title_.c_str(), -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        for (int i = 0; i < RowCount(); ++i) {
            CString name, price, change;
            RowTexts(i, name, price, change);
            const Row& r = rows_[static_cast<size_t>(i)];
            const int y = kTitleHeight + i * kRowHeight;
            COLORREF color = RGB(255, 255, 255);
            if (r.key) {
                // A missing value is ruled out before the sign is looked at, so the marker itself
                // never colours a row; missing and unchanged both stay white.
                const int ch = r.key->GetField(FID_CHANGE);
                if (ch != QV_MISSING && ch > 0) color = RGB(255, 64, 64);
                else if (ch != QV_MISSING && ch < 0) color = RGB(0, 208, 0);
            }
            CRect cName(6, y, 96, y + kRowHeight), cPrice(96, y, 170, y + kRowHeight),
                cChange(170, y, rc.Width() - 6, y + kRowHeight);
            dc.SetTextColor(RGB(255, 255, 160));
            dc.DrawText(name, &cName, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            dc.SetTextColor(color);
            dc.DrawText(price, &cPrice, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            dc.DrawText(change, &cChange, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    void OnTimer(UINT_PTR id) {
        if (id != kRefreshTimer) return;
        bool changed = false;
        for (Row& r : rows_)
            if (r.key && r.key->IsQuoteUpdated()) {
                r.key->UpdateQuote();
                changed = true;
            }
        // One repaint covers all changed rows. The background need not be erased, as OnPaint fills
        // the whole client area.
        if (changed) Invalidate(FALSE);
    }
    // A click on a symbol's row asks the main frame for that symbol's
    // floating window, beside this one at the row's height.
    void OnLButtonDown(UINT, CPoint point) {
        // The title is tested apart because integer division rounds towards zero: y = 10 would
        // give (10 - 20) / 20 = 0, the first row. y = 45 gives 25 / 20 = 1, the second.
        const int row = point.y < kTitleHeight ? -1 : (point.y - kTitleHeight) / kRowHeight;
        if (row < 0 || row >= RowCount() || !mainWnd_ || !m_hWnd) return;
        // Lives on the stack, which is enough because SendMessage returns after the request is
        // handled. A receiver must copy what it wants to keep.
        mFloatingSymbolRequest request;
        request.action = mFloatingSymbolRequest::kShow;
        std::snprintf(request.symbol, sizeof request.symbol, "%s", rows_[static_cast<size_t>(row)].id.c_str());
        CRect window;
        GetWindowRect(&window);
        request.anchor.x = window.right;
        request.anchor.y = window.top + kTitleHeight + row * kRowHeight;
        request.alpha = alpha_;
        request.fadeLevel = fade_;
        request.fadeLimit = kPopupFadeLimit;
        ::SendMessage(mainWnd_, kMsgMiniOutsideCommand, kMiniCmdFloatingSymbol, reinterpret_cast<LPARAM>(&request));
    }
    void OnDestroy() {
        KillTimer(kRefreshTimer);
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        std::string id;
        std::unique_ptr<CStockKey> key;   // null for a symbol the quote layer does not know
    };
    void Take(const mInitParameter& p) {
        // Copies the handle as it is now; if the main window gets a new handle, Bind has to be
        // called again.
        mainWnd_ = p.mainWnd ? p.mainWnd->m_hWnd : nullptr;
        host_ = p.host;
        // strnlen bounds the read should the array have no NUL. An empty title keeps the one
        // already set.
        if (p.title[0]) title_.assign(p.title, strnlen(p.title, sizeof p.title));
        // Rows load once, since the window's height was set from their number.
        if (!rows_.empty()) return;
        for (const std::string& id : SymbolsOf(p.settingsFile ? std::string(p.settingsFile->GetString()) : "")) {
            Row r;
            r.id = id;
            auto key = std::make_unique<CStockKey>();
            // A symbol that fails here still gets a row, with a null key, so the row numbers keep
            // matching the list.
            if (key->Setup(id.c_str())) {
                key->UpdateQuote();
                r.key = std::move(key);
            }
            rows_.push_back(std::move(r));
        }
    }

    std::string title_ = "Mini";
    HWND mainWnd_ = nullptr;
    IMiniTarvelHost* host_ = nullptr;
    std::vector<Row> rows_;
    bool shown_ = false;
    bool hover_ = false;
    int alpha_ = 255;
    int fade_ = 0;
};

BEGIN_MESSAGE_MAP(CMiniTarvelWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

} // namespace

IMiniTarvel* mCreateMiniTarvel(const mInitParameter* param) {
    if (!param) {
        std::fprintf(stderr, "mini window: no creation record\n");
        return nullptr;
    }
    auto wnd = std::make_unique<CMiniTarvelWnd>();
    if (!wnd->Create(*param)) {
        std::fprintf(stderr, "mini window: the window could not be created\n");
        return nullptr;
    }
    // Ownership passes to the caller, who gives it back through mDestroyMiniTarvel.
    return wnd.release();
}

void mDestroyMiniTarvel(IMiniTarvel* wnd) {
    // The cast goes down from the second base class and may shift the pointer; it holds only for
    // objects made by mCreateMiniTarvel. Null stays null.
    auto* w = static_cast<CMiniTarvelWnd*>(wnd);
    if (!w) return;
    // The window goes first, so that OnDestroy still runs on a complete object.
    if (w->m_hWnd) w->DestroyWindow();
    delete w;
}
