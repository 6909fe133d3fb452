// The start-up and closing splash window.
#include "app/mainframe/splashwnd.h"

#include "dizi/progressctrlex.h"
#include "resources/strings.h"
#include "win32/app.h"
#include "win32/icon.h"
#include "win32/prefetch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr UINT kStartupBitmap = 98;
constexpr UINT kClosingBitmap = 99;
constexpr COLORREF kMagentaKey = 0xFF00FF;
// COLORREF holds blue in the high byte, so this is pure blue, not red.
constexpr COLORREF kStartupTextColor = 0xFF0000;
constexpr COLORREF kClosingTextColor = 920221;
constexpr int kClosingMinimizeSeconds = 5;
constexpr UINT kStrStartupFormat = 37105;
constexpr UINT kStrAppTitle = 57344;
constexpr UINT kStrClosingText = 37194;
constexpr UINT kStrStartupPos = 10050;
constexpr UINT kStrClosingPos = 10051;
constexpr UINT kSysCommandMove = 0xF012;  // move by caption
constexpr UINT kIconEraseBackground = 0x0027;

// "x,y" of a string resource, or the fallback.
CPoint TextPosition(UINT id, CPoint fallback)
{
    // Both numbers must parse: "24,285" is used, while "24" alone or a missing string gives the
    // fallback.
    const CString text = CStrUtil::LoadResourceString(id);
    int x = 0, y = 0;
    if (!text.IsEmpty() && std::sscanf(text.GetString(), "%d,%d", &x, &y) == 2)
        return CPoint(x, y);
    return fallback;
}

} // namespace

IMPLEMENT_DYNAMIC(CSplashWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd()
{
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = FW_MEDIUM;
    lf.lfQuality = ANTIALIASED_QUALITY;
    m_font.CreateFontIndirect(&lf);
}

// m_shape is still set only when no window took the region over. The progress bar goes before its
// parent window, and the hidden owner goes last because destroying an owner also destroys the
// windows it owns.
CSplashWnd::~CSplashWnd()
{
    if (m_shape)
        ::DeleteObject(m_shape);
    EndProgress();
    if (GetSafeHwnd())
        DestroyWindow();
    if (m_owner.GetSafeHwnd())
        m_owner.DestroyWindow();
}

// Call this before CreateSplash, which takes the window size from m_width and m_height. The old
// shape is dropped because it was cut from the previous picture; after a failed load the size
// stays 0 by 0.
BOOL CSplashWnd::SetBitmap(UINT resourceId, COLORREF colorKey)
{
    m_colorKey = colorKey;
    if (m_shape) {
        ::DeleteObject(m_shape);
        m_shape = nullptr;
    }
    m_bitmap.DeleteObject();
    m_width = m_height = 0;
    if (!m_bitmap.LoadBitmap(resourceId))
        return FALSE;
    BITMAP bm{};
    m_bitmap.GetObject(sizeof bm, &bm);
    m_width = bm.bmWidth;
    m_height = bm.bmHeight;
    return TRUE;
}

void CSplashWnd::SetText(const CString& text)
{
    m_text = text;
    if (GetSafeHwnd())
        InvalidateRect(&m_textRect);
}

void CSplashWnd::SetTextRect(int left, int top, int right, int bottom)
{
    // The old rectangle is invalidated as well as the new one, or the text would stay visible at
    // its former place.
    if (GetSafeHwnd())
        InvalidateRect(&m_textRect);
    m_textRect.SetRect(left, top, right, bottom);
    if (GetSafeHwnd())
        InvalidateRect(&m_textRect);
}

void CSplashWnd::SetTextColor(COLORREF color)
{
    m_textColor = color;
    if (GetSafeHwnd())
        InvalidateRect(&m_textRect);
}

// Builds the region of the pixels that differ from the key colour, as one-pixel-high runs joined
// together. The caller owns the result: null for an unusable bitmap, an empty region when every
// pixel has the key colour.
HRGN CSplashWnd::RegionFromBitmap(HBITMAP bitmap, COLORREF colorKey)
{
    BITMAP bm{};
    if (!bitmap || !::GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    const int w = bm.bmWidth, h = bm.bmHeight;
    // The picture's pixels, read once, each as 0x00RRGGBB (the layout of a
    // 32-bit picture's bits: blue, green, red and a fourth byte), compared
    // with the key in that layout.
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[count]);
    const LONG bytes = static_cast<LONG>(count * sizeof(std::uint32_t));
    // Rows of 32-bit pixels have no padding, so w * h words hold the whole picture. Another depth
    // or a short read takes the slower GetPixel path, which yields the same layout.
    if (bm.bmBitsPixel == 32 && ::GetBitmapBits(bitmap, bytes, pixels.get()) == bytes) {
        // The fourth byte is cleared because the key has none; left in, it could keep a
        // key-coloured pixel from matching.
        for (size_t i = 0; i < count; ++i)
            pixels[i] &= 0xFFFFFF;
    } else {
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = ::GetPixel(dc, x, y);
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    static_cast<std::uint32_t>(GetRValue(c)) << 16 | static_cast<std::uint32_t>(GetGValue(c)) << 8 |
                    GetBValue(c);
            }
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    // COLORREF keeps red in the low byte, so red and blue change places here: 0xFF0000 becomes
    // 0x0000FF, while magenta stays 0xFF00FF.
    const std::uint32_t key = static_cast<std::uint32_t>(GetRValue(colorKey)) << 16 |
                              static_cast<std::uint32_t>(GetGValue(colorKey)) << 8 | GetBValue(colorKey);
    std::vector<RECT> runs;
    runs.reserve(40);
    for (int y = h - 1; y >= 0; --y) {
        const std::uint32_t* row = pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(w);
        int x = 0;
        // Each pass skips key pixels and then takes one run of others. In a row "key key a b key"
        // the run starts at 2 and stops at 4, giving {2, y, 4, y + 1} with right and bottom
        // exclusive.
        while (x < w) {
            while (x < w && row[x] == key)
                ++x;
            const int start = x;
            while (x < w && row[x] != key)
                ++x;
            // x equals start when the row ended in key pixels, so there is no run to add.
            if (x > start) {
                if (runs.size() == runs.capacity())
                    runs.reserve(runs.capacity() + 40);
                runs.push_back(RECT{start, y, x, y + 1});
            }
        }
    }
    // The runs are joined pairwise, neighbours first, so that each join
    // meets two parts of like size (joining them one by one into the whole
    // copies the growing whole at every run).
    std::vector<HRGN> parts;
    parts.reserve(runs.size());
    for (const RECT& r : runs)
        parts.push_back(::CreateRectRgnIndirect(&r));
    if (parts.empty())
        return ::CreateRectRgn(0, 0, 0, 0);
    // Five parts become three, then two, then one; an odd last part moves down unjoined. Each join
    // keeps the left handle and deletes the right, so a single handle is left for the caller.
    while (parts.size() > 1) {
        size_t kept = 0;
        for (size_t i = 0; i < parts.size(); i += 2) {
            if (i + 1 < parts.size()) {
                ::CombineRgn(parts[i], parts[i], parts[i + 1], RGN_OR);
                ::DeleteObject(parts[i + 1]);
            }
            parts[kept++] = parts[i];
        }
        parts.resize(kept);
    }
    return parts.front();
}

// Without a key colour or a bitmap m_shape stays null and the window keeps its full rectangle.
void CSplashWnd::PrepareShape()
{
    if (m_shape || m_colorKey == kNoColorKey || !m_bitmap.GetSafeHandle())
        return;
    m_shape = RegionFromBitmap(static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), m_colorKey);
}

// Set the picture, progress and minimise delay first: they are read here and in OnCreate, which
// runs inside CreateEx. A second call while the window exists changes nothing and returns TRUE.
BOOL CSplashWnd::CreateSplash()
{
    if (GetSafeHwnd())
        return TRUE;
    if (!m_icon)
        m_icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(kIconId));
    CWnd* owner = nullptr;
    if (m_minimizeSeconds <= 0) {
        // A splash that never minimises is owned by a hidden window, so that
        // it has no taskbar button.
        LPCSTR ownerClass = AfxRegisterWndClass(0, nullptr, nullptr, m_icon);
        // If the hidden owner cannot be created, the splash is still made, without an owner.
        if (m_owner.CreateEx(0, ownerClass, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr))
            owner = &m_owner;
    }
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, m_icon);
    if (!CreateEx(WS_EX_TOPMOST, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, m_width, m_height,
                  owner ? owner->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;
    PrepareShape();
    if (m_shape) {
        ::SetWindowRgn(m_hWnd, m_shape, TRUE);  // the window owns the region now
        // Cleared so that neither the destructor nor SetBitmap deletes a region that now belongs
        // to the system.
        m_shape = nullptr;
    }
    ShowWindow(SW_SHOW);
    // Paints at once, so the picture shows even if the caller does not reach a message loop for a
    // while.
    UpdateWindow();
    return TRUE;
}

int CSplashWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    CenterWindow();
    if (m_progressOn) {
        CRect client;
        GetClientRect(&client);
        auto* progress = new CProgressCtrlEx(10, 0);
        // In a client area of 400 by 300 the bar spans x 36 to 364 and y 280 to 290.
        const CRect band(client.left + 36, client.bottom - 20, client.right - 36, client.bottom - 10);
        if (progress->Create(WS_CHILD | WS_VISIBLE, band, this, kProgressId)) {
            progress->ShowWindow(SW_SHOW);
            progress->SetMode(CProgressCtrlEx::kBusy);
            progress->SetBusySettings(20, 120, -100, 100);
            progress->Recalc();
            progress->Start();
            // The member is set only once the control exists; a failed one is deleted here and the
            // splash goes on without a bar.
            m_progress = progress;
        } else {
            delete progress;
        }
        // The timeout depends on m_progressOn, not on the bar having been created.
        SetTimer(kTimeoutTimer, kTimeoutMs, nullptr);
    }
    if (m_minimizeSeconds > 0) {
        // This splash has no hidden owner and so has a taskbar button, which shows the window
        // title.
        SetWindowText(m_text);
        SetTimer(kMinimizeTimer, static_cast<UINT>(m_minimizeSeconds) * 1000, nullptr);
    }
    return 0;
}

// Can be called repeatedly: closing, the timeout and the destructor all come through here, and the
// null pointer makes later calls do nothing.
void CSplashWnd::EndProgress()
{
    if (!m_progress)
        return;
    m_progress->End();
    if (m_progress->GetSafeHwnd())
        m_progress->DestroyWindow();
    delete m_progress;
    m_progress = nullptr;
}

void CSplashWnd::CloseSplash()
{
    if (!GetSafeHwnd())
        return;
    // The flag must be set before the message, since OnClose keeps the window without it.
    // SendMessage returns only after OnClose has run.
    m_closeAllowed = 1;
    SendMessage(WM_CLOSE);
}

// A WM_CLOSE from elsewhere, before CloseSplash has set the flag, stops the timers and removes the
// bar but leaves the window standing.
void CSplashWnd::OnClose()
{
    KillTimer(kMinimizeTimer);
    KillTimer(kTimeoutTimer);
    EndProgress();
    if (m_closeAllowed)
        DestroyWindow();
}

void CSplashWnd::OnTimer(UINT_PTR id)
{
    if (id == kTimeoutTimer) {
        // Window timers repeat, so each is killed at its first tick to act only once.
        KillTimer(kTimeoutTimer);
        EndProgress();
        // With a callback the window stays open and the callback decides what follows.
        if (m_timeout) {
            m_timeout();
            return;
        }
        DestroyWindow();
        // Ends the process at once, without running static destructors or atexit handlers.
        std::_Exit(-1);
    }
    if (id == kMinimizeTimer) {
        KillTimer(kMinimizeTimer);
        ShowWindow(SW_SHOWMINIMIZED);
        return;
    }
    CWnd::OnTimer(id);
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (IsIconic()) {
        SendMessage(kIconEraseBackground, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        // The icon is taken as 32 by 32 and centred: a client width of 36 puts it at x = 2.
        if (m_icon)
            dc.DrawIcon((client.Width() - 32) / 2, (client.Height() - 32) / 2, m_icon);
        return;
    }
    if (m_bitmap.GetSafeHandle()) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&m_bitmap);
        dc.BitBlt(0, 0, m_width, m_height, &memory, 0, 0, SRCCOPY);
        // The old bitmap goes back before the memory DC is destroyed, so m_bitmap is free to be
        // deleted or selected again.
        memory.SelectObject(old);
    }
    if (!m_text.IsEmpty()) {
        CFont* oldFont = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_textColor);
        // DrawText may write to the rectangle it gets, so it works on a copy; m_textRect is still
        // needed for invalidating.
        CRect text = m_textRect;
        dc.DrawText(m_text, &text, m_format);
        dc.SelectObject(oldFont);
    }
}

void CSplashWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A press drags the window, as a press on a caption would.
    SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
    SendMessage(WM_SYSCOMMAND, kSysCommandMove, 0);
}

void CSplashWnd::OnLButtonDblClk(UINT, CPoint) {}

void CSplashWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    // The system uses the low four bits itself, so they are masked off before comparing: the drag
    // command 0xF012 becomes 0xF010, SC_MOVE, and passes on to the base class.
    const UINT command = id & 0xFFF0;
    // The user can neither restore a minimised splash nor close it from the system menu.
    // CloseSplash is unaffected because it sends WM_CLOSE directly.
    if (command == SC_RESTORE || command == SC_CLOSE)
        return;
    CWnd::OnSysCommand(id, lParam);
}

void PrefetchStartupSplash()
{
    win32::PrefetchBitmap(kStartupBitmap);
}

// Call before CreateSplash. A minimise delay of 0 selects the hidden owner, so this splash has no
// taskbar button.
void SetUpStartupSplash(CSplashWnd& splash, const CString& version)
{
    splash.SetBitmap(kStartupBitmap, kMagentaKey);
    splash.SetTextColor(kStartupTextColor);
    splash.SetProgress(0);
    splash.SetTimeoutCallback(nullptr);
    splash.SetMinimizeSeconds(0);
    CString text;
    text.Format("%s\n%s %s", CStrUtil::LoadResourceString(kStrStartupFormat).GetString(),
                CStrUtil::LoadResourceString(kStrAppTitle).GetString(), version.GetString());
    splash.SetText(text);
    const CPoint at = TextPosition(kStrStartupPos, CPoint(24, 285));
    // The rectangle reaches above and below the given point to hold both lines: the fallback (24,
    // 285) gives 24, 271, 260, 310.
    splash.SetTextRect(at.x, at.y - 14, at.x + 236, at.y + 25);
}

// Call before CreateSplash. With a null timeout callback, a timeout ends the whole process.
void SetUpClosingSplash(CSplashWnd& splash, CSplashWnd::TimeoutCallback timeout)
{
    splash.SetBitmap(kClosingBitmap, kMagentaKey);
    splash.SetTextColor(kClosingTextColor);
    splash.SetProgress(1);
    splash.SetTimeoutCallback(timeout);
    splash.SetMinimizeSeconds(kClosingMinimizeSeconds);
    splash.SetText(CStrUtil::LoadResourceString(kStrClosingText));
    const CPoint at = TextPosition(kStrClosingPos, CPoint(40, 188));
    // Here the point is the top left corner: the fallback (40, 188) gives 40, 188, 260, 208.
    splash.SetTextRect(at.x, at.y, at.x + 220, at.y + 20);
}
