// The kit's colour table, colour manager, drawing helpers and theme
// descriptions.
#include "kit/xtptheme.h"
#include "theme/themeinternal.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace {

// Two parallel tables indexed by colour number. The standard table holds the built-in look, the
// custom table holds overrides from SetXtremeColor, and CLR_DEFAULT in a custom slot means there
// is no override. The struct does no locking itself, so code that reads or writes it holds
// PaletteLock.
struct Palette {
    std::array<COLORREF, XPCOLOR_LAST> standard{};
    std::array<COLORREF, XPCOLOR_LAST> custom{};
    Palette() {
        custom.fill(CLR_DEFAULT);
        Fill();
    }
    void Fill() {
        // The order matters: first a neutral grey for every slot, so that an index without its own
        // entry still gives a usable colour, then the live system colours for indexes below
        // XPCOLOR_BASE, and last the kit's own values, which win over both.
        standard.fill(RGB(243, 244, 247));
        for (int i = 0; i < XPCOLOR_BASE; ++i) standard[i] = ::GetSysColor(i);
        auto set = [&](int i, COLORREF c) { standard[i] = c; };
        set(XPCOLOR_TOOLBAR_FACE, RGB(243, 244, 247));
        set(XPCOLOR_HIGHLIGHT, RGB(224, 236, 250));
        set(XPCOLOR_HIGHLIGHT_BORDER, RGB(146, 190, 240));
        set(XPCOLOR_HIGHLIGHT_PUSHED, RGB(196, 220, 246));
        set(XPCOLOR_ICONSHADDOW, RGB(200, 204, 210));
        set(XPCOLOR_GRAYTEXT, RGB(160, 164, 170));
        set(XPCOLOR_HIGHLIGHT_CHECKED, RGB(212, 229, 248));
        set(XPCOLOR_HIGHLIGHT_CHECKED_BORDER, RGB(120, 170, 230));
        set(XPCOLOR_TOOLBAR_GRIPPER, RGB(170, 176, 186));
        set(XPCOLOR_SEPARATOR, RGB(214, 218, 224));
        set(XPCOLOR_DISABLED, RGB(160, 164, 170));
        set(XPCOLOR_MENUBAR_FACE, RGB(250, 250, 252));
        set(XPCOLOR_MENUBAR_EXPANDED, RGB(255, 255, 255));
        set(XPCOLOR_MENUBAR_BORDER, RGB(196, 201, 209));
        set(XPCOLOR_MENUBAR_TEXT, RGB(28, 30, 34));
        set(XPCOLOR_HIGHLIGHT_TEXT, RGB(20, 22, 26));
        set(XPCOLOR_TOOLBAR_TEXT, RGB(28, 30, 34));
        set(XPCOLOR_PUSHED_TEXT, RGB(10, 12, 16));
        set(XPCOLOR_TAB_INACTIVE_BACK, RGB(236, 238, 242));
        set(XPCOLOR_TAB_INACTIVE_TEXT, RGB(80, 86, 94));
        set(XPCOLOR_HIGHLIGHT_PUSHED_BORDER, RGB(90, 150, 220));
        set(XPCOLOR_CHECKED_TEXT, RGB(20, 22, 26));
        set(XPCOLOR_3DFACE, RGB(243, 244, 247));
        set(XPCOLOR_3DSHADOW, RGB(200, 205, 212));
        set(XPCOLOR_EDITCTRLBORDER, RGB(190, 196, 204));
        set(XPCOLOR_FRAME, RGB(200, 205, 212));
        set(XPCOLOR_SPLITTER_FACE, RGB(232, 235, 240));
        set(XPCOLOR_LABEL, RGB(236, 238, 242));
        set(XPCOLOR_STATICFRAME, RGB(200, 205, 212));
        set(XPCOLOR_HIGHLIGHT_DISABLED_BORDER, RGB(200, 205, 212));
        set(XPCOLOR_TOOLBAR_GRAYTEXT, RGB(160, 164, 170));
        set(XPCOLOR_FLOATBAR_BORDER, RGB(150, 160, 175));
        set(XPCOLOR_STATUSBAR_FACE, RGB(239, 241, 244));
        set(XPCOLOR_STATUSBAR_TEXT, RGB(40, 44, 50));
        set(XPCOLOR_STATUSBAR_BORDER, RGB(208, 212, 218));
        set(XPCOLOR_POPUP_FACE, RGB(255, 255, 255));
        set(XPCOLOR_POPUP_GUTTER, RGB(245, 246, 249));
        set(XPCOLOR_ACCENT, RGB(0, 120, 212));
        set(XPCOLOR_CAPTION_FACE, RGB(228, 232, 238));
        set(XPCOLOR_CAPTION_TEXT, RGB(40, 44, 50));
        set(XPCOLOR_CAPTION_ACTIVE_FACE, RGB(0, 120, 212));
        set(XPCOLOR_CAPTION_ACTIVE_TEXT, RGB(255, 255, 255));
        set(XPCOLOR_TAB_FACE, RGB(236, 238, 242));
        set(XPCOLOR_TAB_SELECTED_FACE, RGB(255, 255, 255));
        set(XPCOLOR_TAB_SELECTED_TEXT, RGB(0, 90, 170));
        set(XPCOLOR_TAB_BORDER, RGB(200, 205, 212));
        set(XPCOLOR_AUTOHIDE_FACE, RGB(236, 238, 242));
        set(XPCOLOR_CAPTION_BUTTON_HOT, RGB(224, 236, 250));
        set(XPCOLOR_CAPTION_BUTTON_HOT2, CLR_NONE);
        set(XPCOLOR_CAPTION_BUTTON_PRESSED, RGB(196, 220, 246));
        set(XPCOLOR_CAPTION_BUTTON_PRESSED2, CLR_NONE);
    }
};

std::mutex& PaletteLock() {
    // Allocated once and never freed, like the palette below, so that colour lookups made while
    // static objects are being destroyed at exit still find a live mutex.
    static auto* m = new std::mutex;
    return *m;
}

Palette& ThePalette() {
    // The first call builds the table, system colours included. The returned reference is only to
    // be used while PaletteLock is held.
    static auto* p = new Palette;
    return *p;
}

// Names of the colours a theme description may set.
const std::map<std::string, int>& ColorNames() {
    // Keys are upper case and lack the XPCOLOR_ prefix, because LoadFromText normalises names that
    // way before looking them up. Several names may share one index: HOT and HIGHLIGHT set the
    // same slot, and when a text uses both, the later line wins.
    static const std::map<std::string, int> names = {
        {"TOOLBAR_FACE", XPCOLOR_TOOLBAR_FACE},
        {"BARFACE", XPCOLOR_TOOLBAR_FACE},
        {"HIGHLIGHT", XPCOLOR_HIGHLIGHT},
        {"HOT", XPCOLOR_HIGHLIGHT},
        {"HIGHLIGHT_BORDER", XPCOLOR_HIGHLIGHT_BORDER},
        {"HOTBORDER", XPCOLOR_HIGHLIGHT_BORDER},
        {"HIGHLIGHT_PUSHED", XPCOLOR_HIGHLIGHT_PUSHED},
        {"PRESSED", XPCOLOR_HIGHLIGHT_PUSHED},
        {"HIGHLIGHT_PUSHED_BORDER", XPCOLOR_HIGHLIGHT_PUSHED_BORDER},
        {"HIGHLIGHT_CHECKED", XPCOLOR_HIGHLIGHT_CHECKED},
        {"CHECKED", XPCOLOR_HIGHLIGHT_CHECKED},
        {"HIGHLIGHT_CHECKED_BORDER", XPCOLOR_HIGHLIGHT_CHECKED_BORDER},
        {"TOOLBAR_GRIPPER", XPCOLOR_TOOLBAR_GRIPPER},
        {"SEPARATOR", XPCOLOR_SEPARATOR},
        {"DISABLED", XPCOLOR_DISABLED},
        {"DISABLEDTEXT", XPCOLOR_DISABLED},
        {"MENUBAR_FACE", XPCOLOR_MENUBAR_FACE},
        {"MENUBAR", XPCOLOR_MENUBAR_FACE},
        {"MENUBAR_EXPANDED", XPCOLOR_MENUBAR_EXPANDED},
        {"MENUBAR_BORDER", XPCOLOR_MENUBAR_BORDER},
        {"POPUPBORDER", XPCOLOR_MENUBAR_BORDER},
        {"MENUBAR_TEXT", XPCOLOR_MENUBAR_TEXT},
        {"TEXT", XPCOLOR_TOOLBAR_TEXT},
        {"TOOLBAR_TEXT", XPCOLOR_TOOLBAR_TEXT},
        {"HIGHLIGHT_TEXT", XPCOLOR_HIGHLIGHT_TEXT},
        {"PUSHED_TEXT", XPCOLOR_PUSHED_TEXT},
        {"STATUSBAR_FACE", XPCOLOR_STATUSBAR_FACE},
        {"STATUSBAR", XPCOLOR_STATUSBAR_FACE},
        {"STATUSBAR_TEXT", XPCOLOR_STATUSBAR_TEXT},
        {"STATUSTEXT", XPCOLOR_STATUSBAR_TEXT},
        {"STATUSBAR_BORDER", XPCOLOR_STATUSBAR_BORDER},
        {"POPUP_FACE", XPCOLOR_POPUP_FACE},
        {"POPUPBACK", XPCOLOR_POPUP_FACE},
        {"POPUP_GUTTER", XPCOLOR_POPUP_GUTTER},
        {"ACCENT", XPCOLOR_ACCENT},
        {"CAPTION_FACE", XPCOLOR_CAPTION_FACE},
        {"CAPTION", XPCOLOR_CAPTION_FACE},
        {"CAPTION_TEXT", XPCOLOR_CAPTION_TEXT},
        {"CAPTION_ACTIVE_FACE", XPCOLOR_CAPTION_ACTIVE_FACE},
        {"CAPTION_ACTIVE_TEXT", XPCOLOR_CAPTION_ACTIVE_TEXT},
        {"TAB_FACE", XPCOLOR_TAB_FACE},
        {"TAB_SELECTED_FACE", XPCOLOR_TAB_SELECTED_FACE},
        {"TAB_SELECTED_TEXT", XPCOLOR_TAB_SELECTED_TEXT},
        {"TAB_BORDER", XPCOLOR_TAB_BORDER},
        {"FRAME", XPCOLOR_FRAME},
        {"SPLITTER_FACE", XPCOLOR_SPLITTER_FACE},
        {"LABEL", XPCOLOR_LABEL},
    };
    return names;
}

// Accepts #RRGGBB or three decimal numbers separated by commas, semicolons or spaces. On failure
// it returns false and leaves out untouched.
bool ParseColor(const std::string& text, COLORREF& out) {
    std::string s = text;
    for (char& c : s)
        if (c == ',' || c == ';') c = ' ';
    std::istringstream in(s);
    std::string first;
    in >> first;
    if (first.empty()) return false;
    if (first[0] == '#' && first.size() == 7) {
        // For #0078D4 the value is 0x0078D4, and the shifts by 16, 8 and 0 followed by the cast to
        // BYTE pick out 0, 120 and 212.
        unsigned long v = std::strtoul(first.c_str() + 1, nullptr, 16);
        out = RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
        return true;
    }
    int r = 0, g = 0, b = 0;
    // The first stream has already consumed a word, so the numbers are read from a fresh one.
    // Values outside a byte are clamped: 300,-5,20 gives 255, 0, 20. Fewer than three numbers is a
    // failure.
    std::istringstream in2(s);
    if (!(in2 >> r >> g >> b)) return false;
    auto clamp = [](int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); };
    out = RGB(clamp(r), clamp(g), clamp(b));
    return true;
}

// Null until XTPSetThemeResourceLoader is called; until then SetHandle returns FALSE.
XTPThemeResourceLoader g_themeLoader = nullptr;

} // namespace

COLORREF GetXtremeColor(UINT nIndex) {
    // An index past the end gives the toolbar face colour. The recursive call has to come before
    // the lock is taken, because std::mutex must not be locked twice by the same thread.
    if (nIndex >= static_cast<UINT>(XPCOLOR_LAST)) return GetXtremeColor(XPCOLOR_TOOLBAR_FACE);
    std::lock_guard lk(PaletteLock());
    Palette& p = ThePalette();
    return p.custom[nIndex] != CLR_DEFAULT ? p.custom[nIndex] : p.standard[nIndex];
}

// Stores an override; an index past the end is ignored. Passing CLR_DEFAULT removes the override
// and brings the standard colour back. Nothing is repainted or notified from here, which is left
// to the caller.
void SetXtremeColor(UINT nIndex, COLORREF clr) {
    if (nIndex >= static_cast<UINT>(XPCOLOR_LAST)) return;
    std::lock_guard lk(PaletteLock());
    ThePalette().custom[nIndex] = clr;
}

// Drops every override, including those a theme description set, and reads the system colours
// again. A theme has to be loaded again afterwards if its colours should stay.
void RefreshXtremeColors() {
    std::lock_guard lk(PaletteLock());
    Palette& p = ThePalette();
    p.custom.fill(CLR_DEFAULT);
    p.Fill();
}

// The percentage is the share of clrA: 100 gives clrA, 0 gives clrB, and values outside that range
// are clamped by BlendColors.
COLORREF CXTPColorManager::LightColor(COLORREF clrA, COLORREF clrB, int nPercent) {
    return CXTPDrawHelpers::BlendColors(clrA, clrB, nPercent / 100.0);
}

CXTPColorManager* XTPColorManager() {
    static CXTPColorManager manager;
    return &manager;
}

// ----------------------------------------------------------------------------
// Drawing helpers

COLORREF CXTPDrawHelpers::BlendColors(COLORREF clrA, COLORREF clrB, double weight) {
    // The weight belongs to clrA. Clamping it keeps each mixed channel within 0 to 255, so the
    // cast to BYTE cannot wrap.
    weight = std::clamp(weight, 0.0, 1.0);
    auto mix = [&](BYTE a, BYTE b) { return static_cast<BYTE>(std::lround(a * weight + b * (1.0 - weight))); };
    return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
               mix(GetBValue(clrA), GetBValue(clrB)));
}

// Runs from clrFrom at the left or top edge to clrTo at the right or bottom edge. Equal colours
// take the cheaper solid fill, and an empty rectangle draws nothing.
void CXTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz) {
    if (!pDC || !lpRect) return;
    CRect rc(lpRect);
    if (rc.IsRectEmpty()) return;
    if (clrFrom == clrTo) {
        pDC->FillSolidRect(rc, clrFrom);
        return;
    }
    TRIVERTEX v[2];
    v[0].x = rc.left;
    v[0].y = rc.top;
    // TRIVERTEX channels are 16 bits wide, so the 8-bit value moves into the high byte: 255
    // becomes 0xFF00.
    v[0].Red = static_cast<COLOR16>(GetRValue(clrFrom) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(clrFrom) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(clrFrom) << 8);
    v[0].Alpha = 0;
    v[1].x = rc.right;
    v[1].y = rc.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(clrTo) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(clrTo) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(clrTo) << 8);
    v[1].Alpha = 0;
    GRADIENT_RECT gr{0, 1};
    if (!pDC->GradientFill(v, 2, &gr, 1, bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V)) {
        // Fallback: bands.
        int n = bHorz ? rc.Width() : rc.Height();
        for (int i = 0; i < n; ++i) {
            // The weight is the share of clrTo, so the first band is pure clrFrom and the last
            // pure clrTo; five bands use 0, 0.25, 0.5, 0.75 and 1. The test on n avoids dividing
            // by zero when there is a single band.
            COLORREF c = BlendColors(clrTo, clrFrom, n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
            if (bHorz)
                pDC->FillSolidRect(rc.left + i, rc.top, 1, rc.Height(), c);
            else
                pDC->FillSolidRect(rc.left, rc.top + i, rc.Width(), 1, c);
        }
    }
}

void CXTPDrawHelpers::DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
    if (!pDC) return;
    // Straight lines are filled as one-pixel rectangles, which needs no pen. The larger coordinate
    // is left out whichever way the line runs: from y 10 to 14 or from 14 to 10, rows 10 to 13 are
    // filled. Two equal points draw nothing.
    if (x1 == x2) {
        pDC->FillSolidRect(x1, std::min(y1, y2), 1, std::abs(y2 - y1), clr);
    } else if (y1 == y2) {
        pDC->FillSolidRect(std::min(x1, x2), y1, std::abs(x2 - x1), 1, clr);
    } else {
        CPen pen(PS_SOLID, 1, clr);
        CPen* old = pDC->SelectObject(&pen);
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
        // The old pen goes back before the local pen is destroyed, as a selected pen cannot be
        // deleted.
        pDC->SelectObject(old);
    }
}

void CXTPDrawHelpers::DrawArrow(CDC* pDC, CPoint pt, int nSize, ArrowDirection dir, COLORREF clr) {
    if (!pDC || nSize <= 0) return;
    // A filled triangle made of lines, nSize long at its base.
    for (int i = 0; i < nSize; ++i) {
        // Each step is one row or column, two pixels shorter than the last, and the loop runs from
        // base to tip. With nSize 4 and arrowDown the widths are 7, 5, 3 and 1, on rows pt.y - 2
        // to pt.y + 1.
        int half = nSize - 1 - i;
        switch (dir) {
        case arrowDown: pDC->FillSolidRect(pt.x - half, pt.y - nSize / 2 + i, 2 * half + 1, 1, clr); break;
        case arrowUp: pDC->FillSolidRect(pt.x - half, pt.y + nSize / 2 - i, 2 * half + 1, 1, clr); break;
        case arrowRight: pDC->FillSolidRect(pt.x - nSize / 2 + i, pt.y - half, 1, 2 * half + 1, clr); break;
        case arrowLeft: pDC->FillSolidRect(pt.x + nSize / 2 - i, pt.y - half, 1, 2 * half + 1, clr); break;
        }
    }
}

void CXTPDrawHelpers::DrawCheckMark(CDC* pDC, const CRect& rc, COLORREF clr) {
    if (!pDC) return;
    // Only the centre of the rectangle is used. The mark has a fixed size, so a small rectangle
    // does not shrink it and drawing may pass its edges.
    CPoint c = rc.CenterPoint();
    CPen pen(PS_SOLID, 2, clr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(c.x - 4, c.y);
    pDC->LineTo(c.x - 1, c.y + 3);
    pDC->LineTo(c.x + 5, c.y - 3);
    pDC->SelectObject(old);
}

void CXTPDrawHelpers::DrawCross(CDC* pDC, const CRect& rc, COLORREF clr) {
    if (!pDC) return;
    CPoint c = rc.CenterPoint();
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = pDC->SelectObject(&pen);
    // The second pass repeats both strokes one pixel to the right to thicken them. LineTo leaves
    // out its end point, so in the first pass both diagonals cover x from -4 to 3 and y from -4 to
    // 3 around the centre; the uneven numbers are what makes them line up.
    for (int d = 0; d < 2; ++d) {
        pDC->MoveTo(c.x - 4 + d, c.y - 4);
        pDC->LineTo(c.x + 4 + d, c.y + 4);
        pDC->MoveTo(c.x + 3 + d, c.y - 4);
        pDC->LineTo(c.x - 5 + d, c.y + 4);
    }
    pDC->SelectObject(old);
}

BOOL CXTPDrawHelpers::IsTopParentActive(HWND hWnd) {
    // Climbs only through windows with WS_CHILD. For a popup GetParent would return its owner, so
    // the walk stops at the popup itself and compares that. GetActiveWindow knows only the calling
    // thread's windows, and a null handle gives FALSE.
    HWND top = hWnd;
    while (top && (::GetWindowLongPtr(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
    return top && ::GetActiveWindow() == top;
}

// ----------------------------------------------------------------------------
// Theme descriptions

void XTPSetThemeResourceLoader(XTPThemeResourceLoader loader) { g_themeLoader = loader; }

CXTPOffice2007Images* XTPOffice2007Images() {
    static CXTPOffice2007Images images;
    return &images;
}

// Fetches the text through the installed loader and applies it with LoadFromText. The name is
// stored last, so after a failed load m_strName still names the previous description.
BOOL CXTPOffice2007Images::SetHandle(HINSTANCE hResource, LPCSTR lpszIniFileName) {
    if (!lpszIniFileName || !g_themeLoader) return FALSE;
    CString text;
    if (!g_themeLoader(hResource, lpszIniFileName, text)) return FALSE;
    if (!LoadFromText(text.GetString())) return FALSE;
    m_strName = lpszIniFileName;
    return TRUE;
}

// Reads the [COLORS] section of an ini text in two stages: first it collects index and colour
// pairs, then it writes them as overrides. A text without a usable colour returns FALSE before
// anything has changed. Overrides set earlier and not named in the text stay in force.
BOOL CXTPOffice2007Images::LoadFromText(LPCSTR lpszIniText) {
    if (!lpszIniText) return FALSE;
    std::istringstream in(lpszIniText);
    std::string line, section;
    std::vector<std::pair<int, COLORREF>> colors;
    while (std::getline(in, line)) {
        // A semicolon starts a comment anywhere in a line, even after a value. The trimming that
        // follows also removes the carriage return left by CRLF line ends.
        size_t semi = line.find(';');
        if (semi != std::string::npos) line.erase(semi);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos) continue;
        line.erase(0, b);
        if (line[0] == '[') {
            size_t e = line.find(']');
            // If the closing bracket is missing, the rest of the line is taken as the section
            // name.
            section = line.substr(1, e == std::string::npos ? std::string::npos : e - 1);
            for (char& c : section) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            continue;
        }
        if (section != "COLORS") continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Names match with or without the prefix and in any case: xpcolor_Accent becomes ACCENT.
        if (key.rfind("XPCOLOR_", 0) == 0) key.erase(0, 8);
        COLORREF clr = 0;
        // A malformed colour skips its own line only; the rest of the text still loads.
        if (!ParseColor(line.substr(eq + 1), clr)) continue;
        int index = -1;
        auto it = ColorNames().find(key);
        if (it != ColorNames().end()) {
            index = it->second;
        } else if (!key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            // A key made up of digits is taken as the colour index itself, which reaches slots
            // that have no name in the table.
            index = std::atoi(key.c_str());
        }
        // Unknown names still have index -1 here and are dropped together with numbers past the
        // end of the table.
        if (index >= 0 && index < XPCOLOR_LAST) colors.emplace_back(index, clr);
    }
    if (colors.empty()) return FALSE;
    // The accent also gives the hot borders and the active caption; colours
    // named explicitly win over those.
    for (auto& [index, clr] : colors) {
        if (index != XPCOLOR_ACCENT) continue;
        // The accent takes 45 percent and white the rest: RGB(0, 120, 212) gives a border of
        // RGB(140, 194, 236).
        SetXtremeColor(XPCOLOR_HIGHLIGHT_BORDER, CXTPDrawHelpers::BlendColors(clr, RGB(255, 255, 255), 0.45));
        SetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED_BORDER, clr);
        SetXtremeColor(XPCOLOR_CAPTION_ACTIVE_FACE, clr);
    }
    // This pass must follow the accent pass, so that an explicit HOTBORDER survives even when it
    // stands above ACCENT in the text. Among lines for the same index the last one wins.
    for (auto& [index, clr] : colors) SetXtremeColor(static_cast<UINT>(index), clr);
    // Notification comes after the last override is stored, so code reacting to it reads the
    // complete new set of colours.
    RefreshImages();
    return TRUE;
}

void CXTPOffice2007Images::RefreshImages() {
    XTPImageManager()->RefreshAll();
    xtpkit_internal::NotifyThemeChanged();
}
