// CToolBar: buttons drawn from a strip of images, each a command sent to the
// frame, enabled and checked by the frame's command-update routing.
#include "win32/afxext.h"
#include "win32/app.h"
#include "win32/commctrl.h"
#include "win32/gdi.h"
#include "win32/icon.h"
#include "win32/wnddc.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSeparatorWidth = 8;

// A copy of `source` and a greyed copy of it for disabled buttons.
bool CopyStrip(HBITMAP source, HBITMAP& normal, HBITMAP& disabled) {
    // On success the caller owns both new bitmaps; on failure the outputs are left as they were.
    // The source is just read.
    BITMAP bm{};
    if (!source || !::GetObject(source, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // The same header serves reading and writing, so the row order matches both ways.
    info.bmiHeader.biHeight = bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> px(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    HDC screen = ::GetDC(nullptr);
    bool ok = ::GetDIBits(screen, source, 0, static_cast<UINT>(bm.bmHeight), px.data(), &info, DIB_RGB_COLORS) > 0;
    if (ok) {
        normal = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
        disabled = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
        ::SetDIBits(screen, normal, 0, static_cast<UINT>(bm.bmHeight), px.data(), &info, DIB_RGB_COLORS);
        // Disabled: the image's brightness, lifted towards the button face, so
        // that shapes stay recognisable but carry no colour.
        COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // A COLORREF holds red in the low byte, a 32-bit DIB pixel holds blue there, so the face
        // colour is repacked before it is compared with pixels.
        std::uint32_t faceBgr = (static_cast<std::uint32_t>(GetRValue(face)) << 16) |
                                (static_cast<std::uint32_t>(GetGValue(face)) << 8) | GetBValue(face);
        for (auto& p : px) {
            std::uint32_t rgb = p & 0xFFFFFFu;
            // Background pixels keep the face colour, or each disabled image would sit in a grey
            // box.
            if (rgb == faceBgr) continue;
            unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            // The weights add up to 100, so y stays within 0 to 255, and v then runs from 96 for
            // black to 96 + 159 = 255 for white. Pure red gives y = 76 and v = 96 + 47 = 143.
            unsigned y = (r * 30 + g * 59 + b * 11) / 100;
            unsigned v = 96 + y * 5 / 8;
            p = (p & 0xFF000000u) | (v << 16) | (v << 8) | v;
        }
        ::SetDIBits(screen, disabled, 0, static_cast<UINT>(bm.bmHeight), px.data(), &info, DIB_RGB_COLORS);
    }
    ::ReleaseDC(nullptr, screen);
    return ok;
}

// Atomic, so one thread may set the loader while another looks up a resource. Null means that no
// resource can be found.
std::atomic<ToolBarResourceLoader> g_toolBarLoader{nullptr};

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, but "010" is octal and
// gives 8. An empty text fails, and out is then left alone.
bool ParseUint(const QString& text, UINT& out) {
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok, 0);
    if (!ok) return false;
    out = static_cast<UINT>(v);
    return true;
}

// A strip of the images of icon resources, one per button with an image, on
// the button face (so the bar copies it as it copies any strip).
HBITMAP IconStrip(const AFX_TOOLBAR_RESOURCE& res) {
    // Separators take no place in the strip, which is the same counting SetButtons uses for its
    // image numbers. The two have to agree, or buttons would show each other's pictures.
    int count = 0;
    for (const auto& item : res.items)
        if (item.nID != ID_SEPARATOR) ++count;
    if (count == 0) return nullptr;
    const int w = res.sizeImage.cx, h = res.sizeImage.cy;
    HDC screen = ::GetDC(nullptr);
    HBITMAP strip = ::CreateCompatibleBitmap(screen, w * count, h);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, strip);
    RECT all{0, 0, w * count, h};
    HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::FillRect(mem, &all, face);
    ::DeleteObject(face);
    int image = 0;
    for (const auto& item : res.items) {
        if (item.nID == ID_SEPARATOR) continue;
        // A button without an icon of its own uses the icon whose id is the command's.
        const UINT iconId = item.nIDIcon ? item.nIDIcon : item.nID;
        auto icon = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId), IMAGE_ICON, w, h, 0));
        if (icon) {
            ::DrawIconEx(mem, image * w, 0, icon, w, h, 0, nullptr, DI_NORMAL);
            ::DestroyIcon(icon);
        }
        // Counted even when the icon is missing: that button shows plain face colour, and the ones
        // after it keep their places.
        ++image;
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    // The strip is deselected from the memory DC by now, and the caller has to delete it.
    return strip;
}

} // namespace

void AfxSetToolBarResourceLoader(ToolBarResourceLoader loader) { g_toolBarLoader = loader; }

// The result is built in res and moved to out at the very end, so a failed parse leaves out as it
// was. Anything unknown is an error, not skipped, which makes a misspelt element show up at once.
bool AfxParseToolBarResource(std::string_view xml, AFX_TOOLBAR_RESOURCE& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    AFX_TOOLBAR_RESOURCE res;
    QXmlStreamReader r(QByteArray(xml.data(), static_cast<qsizetype>(xml.size())));
    // inBar tells whether the reader is between the root's tags, and seenBar whether a root has
    // been met at all.
    bool inBar = false, seenBar = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            const auto attrs = r.attributes();
            if (!inBar) {
                if (name != QLatin1String("toolbar") || seenBar) return fail("the root is not <toolbar>");
                inBar = seenBar = true;
                // These sizes apply when the attributes are absent; an attribute that is present
                // but unreadable is an error.
                UINT cx = 16, cy = 15;
                if (attrs.hasAttribute("width") && !ParseUint(attrs.value("width").toString(), cx)) return fail("bad width");
                if (attrs.hasAttribute("height") && !ParseUint(attrs.value("height").toString(), cy)) return fail("bad height");
                if (cx == 0 || cy == 0 || cx > 256 || cy > 256) return fail("image size out of 1..256");
                res.sizeImage = CSize(static_cast<int>(cx), static_cast<int>(cy));
                if (attrs.hasAttribute("bitmap") && !ParseUint(attrs.value("bitmap").toString(), res.nIDBitmap))
                    return fail("bad bitmap id");
            } else if (name == QLatin1String("separator")) {
                // A default item marks a separator; IconStrip and SetButtons know it by
                // ID_SEPARATOR.
                res.items.push_back({});
            } else if (name == QLatin1String("button")) {
                AFX_TOOLBAR_RESOURCE::Item item;
                // A missing id reads as an empty text and fails in ParseUint. An id equal to
                // ID_SEPARATOR is refused because the button would turn into a gap.
                if (!ParseUint(attrs.value("id").toString(), item.nID) || item.nID == ID_SEPARATOR)
                    return fail("a button without a command id");
                if (attrs.hasAttribute("icon") && !ParseUint(attrs.value("icon").toString(), item.nIDIcon))
                    return fail("bad icon id");
                res.items.push_back(item);
            } else {
                return fail("unknown element <" + name.toStdString() + ">");
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("toolbar")) {
            inBar = false;
        }
    }
    // Malformed XML also ends the loop, so the error has to be looked for here before the result
    // is used.
    if (r.hasError()) return fail(r.errorString().toStdString());
    if (!seenBar) return fail("no <toolbar>");
    out = std::move(res);
    return true;
}

bool AfxFindToolBarResource(LPCSTR lpszResourceName, AFX_TOOLBAR_RESOURCE& out) {
    // Read once into a local, so the pointer tested is the pointer called even if the loader is
    // replaced meanwhile.
    ToolBarResourceLoader loader = g_toolBarLoader.load();
    if (!loader || !lpszResourceName) return false;
    // A resource name may carry a number instead of a pointer. The loader gets the id with a null
    // name, or the name with id 0; such a number must not be read as a string.
    const bool byId = IS_INTRESOURCE(lpszResourceName);
    const UINT id = byId ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszResourceName)) : 0;
    const char* xml = nullptr;
    size_t size = 0;
    if (!loader(id, byId ? nullptr : lpszResourceName, &xml, &size) || !xml) return false;
    std::string why;
    // A resource that exists but can't be parsed counts as not found, with the reason on stderr.
    if (!AfxParseToolBarResource(std::string_view(xml, size), out, &why)) {
        std::fprintf(stderr, "tool bar resource: %s\n", why.c_str());
        return false;
    }
    return true;
}

// The state of one button asked of the command routing.
class CToolCmdUI : public CCmdUI {
public:
    // Works on the button at m_nIndex of the bar in m_pOther; OnUpdateCmdUI sets both. Disabling
    // also clears the pressed look, and an unchanged style isn't written, so regular updates cause
    // no repaint.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex));
        UINT next = bOn ? (style & ~static_cast<UINT>(TBBS_DISABLED)) : (style | TBBS_DISABLED);
        if (!bOn) next &= ~static_cast<UINT>(TBBS_PRESSED);
        if (next != style) bar->SetButtonStyle(static_cast<int>(m_nIndex), next);
    }
    // Any nonzero value shows as checked, so a third, undecided state looks the same as checked.
    void SetCheck(int nCheck) override {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex));
        UINT next = (style & ~static_cast<UINT>(TBBS_CHECKED)) | (nCheck ? TBBS_CHECKED : 0);
        if (next != style) bar->SetButtonStyle(static_cast<int>(m_nIndex), next);
    }
    // The buttons carry images and no text, so a caption from a handler is dropped.
    void SetText(LPCSTR) override {}
};

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

CToolBar::CToolBar() {
    m_cxLeftBorder = m_cxRightBorder = 4;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

// The window goes before the images, so no paint can reach bitmaps already deleted.
CToolBar::~CToolBar() {
    if (m_hWnd) DestroyWindow();
    ReleaseImages();
}

// Clearing the handles lets SetBitmap and the destructor both call this without deleting a bitmap
// twice.
void CToolBar::ReleaseImages() {
    if (m_hbmImages) ::DeleteObject(m_hbmImages);
    if (m_hbmDisabled) ::DeleteObject(m_hbmDisabled);
    m_hbmImages = m_hbmDisabled = nullptr;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The CRect carries four border widths, not a rectangle on screen.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    m_dwCtrlStyle = dwCtrlStyle;
    // The borders are set before the window exists, so the first layout already counts them.
    SetBorders(rcBorders);
    if (!CreateBarWindow(AFX_WNDCONTROLBAR, dwStyle, pParentWnd, nID)) return FALSE;
    if (m_pDockSite && (GetStyle() & WS_VISIBLE)) m_pDockSite->DelayRecalcLayout();
    return TRUE;
}

// Sizes are held to at least 1 pixel, so later layout never works with an empty or negative
// button.
void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = CSize(std::max<LONG>(1, sizeButton.cx), std::max<LONG>(1, sizeButton.cy));
    m_sizeImage = CSize(std::max<LONG>(1, sizeImage.cx), std::max<LONG>(1, sizeImage.cy));
    if (m_hWnd) Invalidate();
}

// The bar keeps copies, so the caller still owns its bitmap and may delete it at once, as
// LoadBitmap does. The old images are released only after the copy has worked, so a failure leaves
// the bar's pictures as they were.
BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
    HBITMAP normal = nullptr, disabled = nullptr;
    if (!CopyStrip(hbmImageWell, normal, disabled)) return FALSE;
    ReleaseImages();
    m_hbmImages = normal;
    m_hbmDisabled = disabled;
    if (m_hWnd) Invalidate();
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
    HBITMAP strip = ::LoadBitmap(AfxGetResourceHandle(), lpszResourceName);
    if (!strip) return FALSE;
    BOOL ok = SetBitmap(strip);
    ::DeleteObject(strip);
    return ok;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }

// Takes the buttons first, then the sizes, then the pictures. A strip named by the resource wins;
// without one the pictures come from icons.
BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
    AFX_TOOLBAR_RESOURCE res;
    if (!AfxFindToolBarResource(lpszResourceName, res)) return FALSE;
    std::vector<UINT> ids;
    ids.reserve(res.items.size());
    for (const auto& item : res.items) ids.push_back(item.nID);
    if (!SetButtons(ids.data(), static_cast<int>(ids.size()))) return FALSE;
    // Each button is 7 pixels larger than its image both ways, which leaves room for the edges and
    // the pressed shift: 16 x 15 images give 23 x 22 buttons.
    SetSizes(CSize(res.sizeImage.cx + 7, res.sizeImage.cy + 7), res.sizeImage);
    if (res.nIDBitmap) return LoadBitmap(res.nIDBitmap);
    HBITMAP strip = IconStrip(res);
    if (!strip) return TRUE;   // separators only
    const BOOL ok = SetBitmap(strip);
    ::DeleteObject(strip);
    return ok;
}

// Gives the tool tip code the command id under the point, or -1 for none. The text isn't filled in
// here; LPSTR_TEXTCALLBACK has it asked for when the tip is shown.
INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const int i = HitTest(point);
    if (i < 0) return -1;
    const Button& b = m_buttons[static_cast<size_t>(i)];
    // Buttons made from a null id array have no command yet, and so no tip.
    if (b.id == 0) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = b.id;
        GetItemRect(i, &pTI->rect);
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return static_cast<INT_PTR>(b.id);
}

// Images are numbered over the real buttons alone: two commands with a separator between them get
// images 0 and 1. A null array makes nIDCount blank buttons for SetButtonInfo to fill.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0) return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        if (lpIDArray) {
            b.id = lpIDArray[i];
            if (b.id == ID_SEPARATOR) {
                b.style = TBBS_SEPARATOR;
            } else {
                b.image = image++;
            }
        }
        m_buttons.push_back(b);
    }
    // Both are indexes into the old buttons and would point at the wrong ones now.
    m_nPressed = m_nHot = -1;
    if (m_hWnd) Invalidate();
    if (m_pDockSite && IsVisible()) m_pDockSite->DelayRecalcLayout();
    return TRUE;
}

// Returns the first match, hidden buttons included. Separators are left out, since their id isn't
// a command.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind && !(m_buttons[i].style & TBBS_SEPARATOR)) return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    return m_buttons[static_cast<size_t>(nIndex)].id;
}

// Gives the size as in a horizontal bar. For a vertical bar the callers replace a separator's size
// themselves, because its 8 pixels then count as height.
CSize CToolBar::ButtonSize(const Button& b) const {
    if (b.style & TBBS_HIDDEN) return CSize(0, 0);
    if (b.style & TBBS_SEPARATOR) return CSize(kSeparatorWidth, m_sizeButton.cy);
    return m_sizeButton;
}

// Adds up the sizes of the buttons before this one, so hiding a button moves the later ones up.
// With 23 x 22 buttons and a left border of 4, the button after one button and a separator starts
// at 4 + 23 + 8 = 35 and ends at 58. A bad index gives an empty rectangle.
void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (nIndex < 0 || nIndex >= GetCount()) return;
    // A floating bar is laid out as a row even if its style says vertical.
    bool horz = (m_dwStyle & CBRS_ORIENT_VERT) == 0 || (m_dwStyle & CBRS_FLOATING);
    int x = m_cxLeftBorder, y = m_cyTopBorder;
    for (int i = 0; i < nIndex; ++i) {
        CSize s = ButtonSize(m_buttons[static_cast<size_t>(i)]);
        if (horz)
            x += s.cx;
        else
            y += (m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) ? kSeparatorWidth : s.cy;
    }
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    CSize s = ButtonSize(b);
    if (!horz && (b.style & TBBS_SEPARATOR)) s = CSize(m_sizeButton.cx, kSeparatorWidth);
    *lpRect = RECT{x, y, x + s.cx, y + s.cy};
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    return m_buttons[static_cast<size_t>(nIndex)].style;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    if (b.style == nStyle) return;
    // The exclusive or leaves the bits that differ. A change to the separator or hidden bit moves
    // the buttons that follow, so the whole bar is repainted; other changes, such as disabling,
    // need just this button's rectangle.
    bool resized = ((b.style ^ nStyle) & (TBBS_SEPARATOR | TBBS_HIDDEN)) != 0;
    b.style = nStyle;
    if (m_hWnd) {
        RECT r;
        GetItemRect(nIndex, &r);
        if (resized)
            Invalidate();
        else
            InvalidateRect(&r, FALSE);
    }
}

// A bad index is answered with id 0, style 0 and image -1, so the outputs are set in every case.
void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0;
        nStyle = 0;
        iImage = -1;
        return;
    }
    const Button& b = m_buttons[static_cast<size_t>(nIndex)];
    nID = b.id;
    nStyle = b.style;
    iImage = b.image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[static_cast<size_t>(nIndex)];
    b.id = nID;
    b.image = iImage;
    b.style = nStyle;
    if (m_hWnd) Invalidate();
}

// Right and bottom edges don't belong to a button, so a point where two of them touch hits one.
// Disabled buttons are hit as well; WindowProc decides what that means.
int CToolBar::HitTest(CPoint point) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].style & (TBBS_SEPARATOR | TBBS_HIDDEN)) continue;
        RECT r;
        GetItemRect(i, &r);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return i;
    }
    return -1;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
    if (m_buttons.empty()) {
        if (bHorz)
            size.cy += m_sizeButton.cy;
        else
            size.cx += m_sizeButton.cx;
    }
    // Sums the buttons along the bar; the button size across it is added once below. Three 23 x 22
    // buttons and a separator, with borders of 4 and 2, need 8 + 69 + 8 = 85 by 4 + 22 = 26 in a
    // row.
    for (const Button& b : m_buttons) {
        CSize s = ButtonSize(b);
        if (bHorz) {
            size.cx += s.cx;
        } else {
            size.cy += (b.style & TBBS_SEPARATOR) ? kSeparatorWidth : s.cy;
        }
    }
    if (bHorz)
        size.cy += m_sizeButton.cy;
    else
        size.cx += m_sizeButton.cx;
    // A stretching bar asks for 32767 along its length instead of the sum of its buttons; the size
    // across stays as computed.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

// The wanted length is ignored, so the buttons aren't wrapped into rows. The bar is vertical only
// when LM_VERTDOCK comes without a horizontal flag.
CSize CToolBar::CalcDynamicLayout(int, DWORD nMode) {
    bool horz = (nMode & (LM_HORZ | LM_HORZDOCK)) != 0 || (nMode & LM_VERTDOCK) == 0;
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, horz);
}

// One CToolCmdUI serves all the buttons: its index and id are set for each, and the handler's
// answer comes back through SetButtonStyle. Separators have no command to ask about; hidden
// buttons are still updated, so they are right when shown again.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_SEPARATOR) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = b.id;
        // Reset for each button, or one handler's wish to continue routing would carry over to the
        // next.
        state.m_bContinueRouting = FALSE;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::DoPaint(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    pDC->FillSolidRect(&client, face);
    HDC mem = m_hbmImages ? ::CreateCompatibleDC(pDC->GetSafeHdc()) : nullptr;
    BITMAP bm{};
    if (m_hbmImages) ::GetObject(m_hbmImages, sizeof bm, &bm);
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_HIDDEN) continue;
        RECT r;
        GetItemRect(i, &r);
        if (b.style & TBBS_SEPARATOR) {
            // A separator's rectangle is 8 pixels wide in a row, which tells the direction here.
            // One from 27 to 35 then gets its line from 30 to 32.
            bool horz = r.right - r.left == kSeparatorWidth;
            RECT line = horz ? RECT{r.left + kSeparatorWidth / 2 - 1, r.top + 2, r.left + kSeparatorWidth / 2 + 1, r.bottom - 2}
                             : RECT{r.left + 2, r.top + kSeparatorWidth / 2 - 1, r.right - 2, r.top + kSeparatorWidth / 2 + 1};
            pDC->DrawEdge(&line, EDGE_ETCHED, horz ? BF_LEFT : BF_TOP);
            continue;
        }
        bool disabled = (b.style & TBBS_DISABLED) != 0;
        // A disabled button looks neither pressed nor hot, whatever its other bits say. Pressed
        // comes from the style or from the mouse being held on it.
        bool down = !disabled && ((b.style & (TBBS_PRESSED | TBBS_CHECKED)) || i == m_nPressed);
        bool hot = !disabled && i == m_nHot;
        if (down) {
            if (b.style & TBBS_CHECKED) pDC->FillSolidRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            pDC->DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
        } else if (hot || !(m_dwCtrlStyle & TBSTYLE_FLAT)) {
            pDC->DrawEdge(&r, BDR_RAISEDINNER, BF_RECT);
        }
        // The image must lie wholly inside the strip: with 16-pixel images in a strip 48 wide,
        // image 2 ends at 48 and is drawn, while image 3 is left out and its button stays blank.
        if (mem && b.image >= 0 && (b.image + 1) * m_sizeImage.cx <= bm.bmWidth) {
            // The image is centred, at (23 - 16) / 2 = 3 pixels in, and moves one pixel right and
            // down while the button is down.
            int x = r.left + (r.right - r.left - m_sizeImage.cx) / 2 + (down ? 1 : 0);
            int y = r.top + (r.bottom - r.top - m_sizeImage.cy) / 2 + (down ? 1 : 0);
            HGDIOBJ old = ::SelectObject(mem, disabled ? m_hbmDisabled : m_hbmImages);
            ::BitBlt(pDC->GetSafeHdc(), x, y, m_sizeImage.cx, std::min(m_sizeImage.cy, bm.bmHeight), mem,
                     b.image * m_sizeImage.cx, 0, SRCCOPY);
            ::SelectObject(mem, old);
        }
    }
    if (mem) ::DeleteDC(mem);
}

// The button under the mouse. With CBRS_FLYBY the frame's status bar shows
// the command's prompt while the mouse is over a button, and the idle
// message again when it leaves the buttons.
void CToolBar::SetHot(int hot) {
    if (hot == m_nHot) return;
    // The old value tells leaving the buttons from entering one: moving from button to button
    // sends the new prompt alone, with no idle message in between.
    const int was = m_nHot;
    m_nHot = hot;
    Invalidate(FALSE);
    if (!(m_dwStyle & CBRS_FLYBY)) return;
    CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
    if (!frame || !frame->GetSafeHwnd()) return;
    if (hot >= 0 && static_cast<size_t>(hot) < m_buttons.size())
        frame->SendMessage(WM_SETMESSAGESTRING, m_buttons[static_cast<size_t>(hot)].id, 0);
    else if (was >= 0)
        frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // While the mouse is captured the coordinates can be negative. Going through short keeps the
    // sign, so 0xFFFB is -5 and not 65531.
    CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click; treating it as a press gives each
    // click its command.
    case WM_LBUTTONDBLCLK: {
        int i = HitTest(pt);
        if (i < 0) break;   // the bar's background: dragging and double clicks
        // A disabled button swallows the press, so it doesn't reach the base class and start a
        // drag.
        if (!(m_buttons[static_cast<size_t>(i)].style & TBBS_DISABLED)) {
            m_nPressed = i;
            SetCapture();
            Invalidate(FALSE);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        int hot = HitTest(pt);
        // Tracking is asked for on each change of button, since WM_MOUSELEAVE is sent once per
        // request.
        if (hot != m_nHot) {
            if (hot >= 0) {
                // Told when the mouse leaves, to put the button and the
                // status bar back.
                TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
                ::TrackMouseEvent(&tme);
            }
            SetHot(hot);
        }
        break;
    }
    case WM_MOUSELEAVE:
        SetHot(-1);
        break;
    case WM_LBUTTONUP: {
        // While the bar is being dragged, the release belongs to the base class.
        if (IsDragging()) break;
        int pressed = m_nPressed;
        // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
        // at once, and that case must find no press left to cancel.
        m_nPressed = -1;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (pressed < 0) return 0;
        Invalidate(FALSE);
        // The command goes only when released over the same, still enabled button.
        if (HitTest(pt) != pressed) return 0;
        Button& b = m_buttons[static_cast<size_t>(pressed)];
        if (b.style & TBBS_DISABLED) return 0;
        // The check flips before the command is sent, so the handler already sees the new state.
        if (b.style & TBBS_CHECKBOX) b.style ^= TBBS_CHECKED;
        // A docked bar reports to its frame, any other to its owner. The message looks like a
        // click from a child control, with the bar as the sender.
        CWnd* owner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
        if (owner && owner->GetSafeHwnd())
            owner->SendMessage(WM_COMMAND, MAKEWPARAM(b.id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    case WM_CANCELMODE:
    // Losing the capture to another window cancels the press, so a later release sends no command.
    case WM_CAPTURECHANGED:
        if (m_nPressed >= 0) {
            m_nPressed = -1;
            Invalidate(FALSE);
        }
        break;
    default:
        break;
    }
    // Cases that break also get the base class's handling; those that return have dealt with the
    // message fully.
    return CControlBar::WindowProc(message, wParam, lParam);
}
