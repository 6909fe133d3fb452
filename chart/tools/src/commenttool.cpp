// The comment tool: a text note spanned as a box and typed in the comment
// text pop-up.
#include "chart/commenttool.h"

#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "pages/records/panerecord.h"
#include "resources/strings.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Places a text note as a box between two anchors and has its text typed in a modal dialog. The
// first click or key fixes one corner, moves drag the other, and Complete commits the figure with
// empty text before the dialog opens. While the dialog runs, PreviewComment writes text and style
// into the figure in the pane's list; OK keeps them, and cancel removes a new figure or reloads
// the stored ones after an edit. m_obj is the working copy shared by placing, previewing and
// drawing, and m_bEditing and m_pEditPane must be set before DoModal because repaints and previews
// read them.
IMPLEMENT_DYNAMIC(CCommentTool, CBaseTool)

namespace {

constexpr UINT kResetTextId = 1121;
constexpr int kFrameColour = 290;

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// A box may be dragged up or to the left, and the Windows rectangle functions need left <= right
// and top <= bottom. Corners (50,80) and (10,20) give {10,20,50,80}.
RECT Normalised(int x1, int y1, int x2, int y2) {
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The length of the character that starts with byte `c` (text is UTF-8).
int CharLength(unsigned char c) {
    // The high bits of the lead byte give the length: 0xE2 & 0xF0 is 0xE0, so the character takes
    // 3 bytes.
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    // A continuation byte or an invalid lead byte counts as one byte, so a walk over damaged text
    // still moves on.
    return 1;
}

// Position -1 means the last figure, which is how a comment still being created is addressed. The
// result points into the list, not at a copy, so writing through it changes the pane's figure; a
// position outside the list gives null.
ToolDrawObject* FigureAt(ToolDrawObjectList* list, int position) {
    if (!list || list->empty()) return nullptr;
    if (position == -1) return &list->back();
    if (position < 0 || position >= static_cast<int>(list->size())) return nullptr;
    auto it = list->begin();
    std::advance(it, position);
    return &*it;
}

} // namespace

CCommentTool::CCommentTool() : m_ptCorner1(ToolNoPoint()), m_ptCorner2(ToolNoPoint()) {
    m_bTrackDrag = TRUE;
    ResetTextStyle();
}

BOOL CCommentTool::Init() {
    m_bTrackDrag = TRUE;
    return TRUE;
}

// Alignment -1 means none chosen: drawing treats it as left and EditComment turns it into 0. Runs
// after each finished dialog so that the next comment does not inherit the style of the last.
void CCommentTool::ResetTextStyle() {
    m_obj.text.styleFlags = 0;
    m_obj.text.alignment = -1;
    m_obj.text.colour = 255;
    m_obj.text.text = CStrUtil::LoadResourceString(kResetTextId);
    m_obj.text.size = 12;
}

LOGFONT CCommentTool::CommentFont(int size, int flags, int dpi) {
    LOGFONT lf{};
    // The height in pixels of `size` points, rounded like MulDiv.
    const long scaled = static_cast<long>(size) * dpi;
    // A negative lfHeight asks for the character height without internal leading. Size 12 at 96
    // dpi gives (1152 + 36) / 72 = 16, so -16; adding half the divisor with the sign of the value
    // rounds to nearest.
    lf.lfHeight = -static_cast<LONG>((scaled + (scaled >= 0 ? 36 : -36)) / 72);
    lf.lfWeight = (flags & 0x1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (flags & 0x2) ? 1 : 0;
    lf.lfUnderline = (flags & 0x4) ? 1 : 0;
    return lf;
}

// Returns the number of pieces, or -1 for empty text or a null `out`; in the first two tests `out`
// is left untouched. Separators are dropped but empty pieces are kept, so "a\n\nb" gives "a", ""
// and "b".
int CCommentTool::SplitLines(const CString& text, std::vector<CString>* out, char separator) {
    if (text.IsEmpty()) return -1;
    if (!out) return -1;
    out->clear();
    const char* s = text.GetString();
    const char* start = s;
    for (const char* p = s;; ++p) {
        if (*p == separator || *p == '\0') {
            out->push_back(CString(start, static_cast<int>(p - start)));
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return static_cast<int>(out->size());
}

// ---- placing -------------------------------------------------------------------------------------

int CCommentTool::OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) {
    if (!pane || !pane->GetPaneData() || !m_pToolMgr) return kToolIgnored;
    const BOOL tracking = pane->IsToolTracking();
    if (msg == WM_MOUSEMOVE) return HandleTwoPointMouse(pane, msg, keyFlags, x, y, &m_ptCorner1, &m_ptCorner2);
    if (msg == WM_LBUTTONDOWN && !tracking) {
        POINT p;
        m_bCrossHairOff = FALSE;
        if (!TrackTo(x, y, &p, &m_obj.Anchor(0), TRUE, FALSE)) return kToolIgnored;
        // The second anchor must start out valid, because later steps read it even if the mouse
        // has not moved yet.
        m_obj.Anchor(1) = m_obj.Anchor(0);
        m_ptCorner1 = m_ptCorner2 = p;
        CClientDC dc(pane);
        ChartAreaInfo info;
        RECT clip = pane->GetAreaInfo(m_nArea, &info) ? info.area : RECT{};
        DrawSegment(pane, &m_obj, &dc, p.x, p.y, p.x, p.y, &clip, TRUE, FALSE);
        ToggleCrossHair(pane, &dc, p);
        // The figure is tied to its kind, area key and frequency at the first click; Complete
        // later replaces the frequency with that of the area and normalises the key.
        m_obj.kind = GetToolID();
        CString key;
        pane->GetAreaKey(m_nArea, &key);
        m_obj.key = key;
        m_obj.frequency = m_nFrequency;
        m_obj.allSymbols = false;
        m_obj.area = m_nArea;
        return kToolStartTracking;
    }
    // While tracking, a missing anchor ends the tool without storing anything.
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) && tracking) {
        if (!HasAnchorPoints(pane, TRUE)) {
            pane->ShowValueCaption(-1.0, -1, ToolPoint{}, GetColor(pane, 21), FALSE);
            return kToolEndTracking;
        }
        return Complete(pane, x, y, FALSE);
    }
    return kToolIgnored;
}

// Fixes the second corner, commits the figure and opens the text dialog. `fromKey` tells a key
// from a mouse click: only a click keeps the snapped anchor and clears the snap afterwards.
int CCommentTool::Complete(CToolPaneBase* pane, int x, int y, BOOL fromKey) {
    // TrackTo overwrites the second anchor with the raw cursor position, so the snapped one is
    // saved first and put back below.
    const ToolAnchor snapped = m_obj.Anchor(1);
    const BOOL wasSnapped = !fromKey && m_bSnapped;
    const POINT oldSecond = m_ptCorner2;
    POINT p;
    TrackTo(x, y, &p, &m_obj.Anchor(1), TRUE, TRUE);
    if (wasSnapped) m_obj.Anchor(1) = snapped;
    CClientDC dc(pane);
    ChartAreaInfo info;
    RECT clip = pane->GetAreaInfo(m_nArea, &info) ? info.area : RECT{};
    // Inverting the same pixels twice restores them, so the rubber band is removed by drawing it
    // again at its old second corner. This has to happen before m_ptCorner2 takes the new point.
    DrawSegment(pane, &m_obj, &dc, m_ptCorner1.x, m_ptCorner1.y, oldSecond.x, oldSecond.y, &clip, TRUE, FALSE);
    m_ptCorner2 = p;
    // A box whose corners coincide is dropped before CommitObject, so a plain click without a move
    // stores no figure.
    if (Same(m_ptCorner1, m_ptCorner2)) return kToolEndTracking;
    DrawSegment(pane, &m_obj, &dc, m_ptCorner1.x, m_ptCorner1.y, m_ptCorner2.x, m_ptCorner2.y, &clip, FALSE, TRUE);
    // The figure takes the frequency of the area it lies in.
    m_obj.frequency = pane->GetAreaInfo(m_nArea, &info) ? info.frequency : m_nFrequency;
    m_obj.allSymbols = false;
    pane->NormaliseKey(&m_obj.key);
    // The default prompt text must not end up in the stored figure. The commit comes before the
    // dialog because previews need a figure in the list to write to.
    m_obj.text.text.Empty();
    CommitObject(pane, m_obj);
    POINT corner = m_ptCorner1;
    if (pane->HitTestArea(&corner, nullptr, FALSE) < 0) return kToolIgnored;
    // A completion by key leaves an active snap as it is.
    return RunNewCommentDialog(pane, !fromKey);
}

// The base class sees every key first. Space and Return then place the first corner, or complete
// the box at the cursor when tracking is on.
int CCommentTool::OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) {
    const int common = CBaseTool::OnKeyMessage(pane, msg, key, repeat, flags);
    if ((msg != WM_KEYDOWN && msg != WM_CHAR) || !pane || !pane->GetPaneData() || !m_pToolMgr) return common;
    if (msg == WM_KEYDOWN && (key == VK_SPACE || key == VK_RETURN)) {
        if (pane->IsToolTracking()) {
            const POINT cursor = CursorInClient(pane);
            return Complete(pane, cursor.x, cursor.y, TRUE);
        }
        return HandleTwoPointKey(pane, msg, key, repeat, flags, &m_ptCorner1, &m_ptCorner2);
    }
    // A key the base class handled may have changed what lies under the cursor, so a mouse move is
    // replayed at the current position to bring the second corner and the band up to date.
    if (common && pane->IsToolTracking()) {
        const POINT cursor = CursorInClient(pane);
        HandleTwoPointMouse(pane, WM_MOUSEMOVE, 0, cursor.x, cursor.y, &m_ptCorner1, &m_ptCorner2);
    }
    return common;
}

BOOL CCommentTool::OnSetCursor(CToolPaneBase* pane, UINT hitTest, UINT msg) {
    if (m_bDialogFailed) return TRUE;
    return CBaseTool::OnSetCursor(pane, hitTest, msg);
}

// ---- the text pop-up -----------------------------------------------------------------------------

void CCommentTool::SaveLayout() {
    // Emptied first so that a failed query leaves an empty name, which RestoreLayout takes as
    // nothing to restore.
    m_szLayout[0] = '\0';
    ::GetKeyboardLayoutName(m_szLayout);
}

void CCommentTool::RestoreLayout() {
    if (m_szLayout[0]) ::LoadKeyboardLayout(m_szLayout, KLF_ACTIVATE);
}

// Removes every CR, not just those before an LF: "a\r\nb" becomes "a\nb". SplitLines relies on
// this, as it cuts at LF alone.
CString CCommentTool::StoredText(const CString& typed) {
    // The text box ends its lines with CR LF; the figure keeps LF.
    std::string text(typed.GetString());
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return CString(text.c_str());
}

// The inverse of StoredText for text without CR: "a\nb" becomes "a\r\nb" for the text box.
CString CCommentTool::TypedText(const CString& stored) {
    std::string text;
    for (const char* p = stored.GetString(); *p; ++p) {
        if (*p == '\n') text += '\r';
        text += *p;
    }
    return CString(text.c_str());
}

// Touches the text part alone; the anchors, key and frequency of `obj` stay as they are.
void CCommentTool::TakeDialogStyle(const CCommentEditDlg& dlg, ToolDrawObject* obj) const {
    obj->text.styleFlags = dlg.m_nStyle;
    obj->text.alignment = dlg.m_nAlign;
    obj->text.colour = dlg.GetColor();
    obj->text.text = StoredText(dlg.GetText());
    obj->text.size = dlg.GetFontSize();
}

// Expects the new figure to be the last in the pane's list, since both the preview index -1 and
// RemoveLastFigure address it that way.
int CCommentTool::RunNewCommentDialog(CToolPaneBase* pane, BOOL clearSnap) {
    CPaneRecord* record = pane->GetPaneData();
    CCommentEditDlg dlg(pane);
    dlg.m_pPreviewWnd = pane;
    dlg.m_pPreview = this;
    dlg.m_nIndex = -1;
    m_pEditPane = pane;
    SaveLayout();
    // From here on a repaint goes through the editing branch of DrawRubberBand, which leaves the
    // corners where they were placed.
    m_bEditing = TRUE;
    // The pane holds the mouse capture while tracking, which would keep mouse input from the
    // dialog; it is taken back once the dialog has closed.
    if (::GetCapture() == pane->GetSafeHwnd()) ::ReleaseCapture();
    CSingleDBChecker gate;
    if (!gate.Check(pane)) {
        RemoveLastFigure(pane);
    } else {
        const int result = static_cast<int>(dlg.DoModal());
        if (result == IDOK) {
            TakeDialogStyle(dlg, &m_obj);
            // The list is looked up again after the modal loop, and only the text part is copied
            // into the figure.
            if (ToolDrawObject* last = FigureAt(record->GetToolList(), -1)) last->text = m_obj.text;
        } else if (result == -1) {
            m_bEditing = FALSE;
            m_bDialogFailed = TRUE;
            m_pEditPane = nullptr;
            RestoreLayout();
            return kToolConsumed;
        } else {
            RemoveLastFigure(pane);
        }
    }
    pane->SetCapture();
    m_bEditing = FALSE;
    m_pEditPane = nullptr;
    RestoreLayout();
    // Runs after OK and cancel alike, since the figure was already committed and either outcome
    // changes the list. The store comes before the broadcast so that it holds the result when
    // others are told.
    record->StoreTools();
    CString key;
    record->GetToolDataKey(key);
    pane->BroadcastObjectsChanged(key);
    pane->OnToolObjectChanged(m_nArea, m_obj.key);
    if (clearSnap) {
        m_bSnapped = FALSE;
        m_ptSnap = ToolNoPoint();
    }
    ResetTextStyle();
    return kToolEndTracking;
}

// Returns 0 when the edit ended by OK, cancel or a failed dialog, or could not start, and 1 for
// any other dialog result.
int CCommentTool::EditComment(CToolPaneBase* pane, const ToolDrawObject& obj, int position) {
    if (!pane || position < 0) return 0;
    CSingleDBChecker gate;
    CPaneRecord* record = pane->GetPaneData();
    if (!gate.Check(pane) || !record) return 0;
    // The whole figure is copied, not just its text, because OK writes m_obj back over the figure
    // in the list.
    m_obj = obj;
    CCommentEditDlg dlg(pane);
    dlg.SetColor(obj.text.colour);
    dlg.SetFontSize(obj.text.size);
    // Unset values are made valid for the dialog: style -1 becomes 0, and any alignment but 1 or 2
    // becomes 0, which is left.
    dlg.m_nStyle = std::max(obj.text.styleFlags, 0);
    dlg.m_nAlign = obj.text.alignment == 1 || obj.text.alignment == 2 ? obj.text.alignment : 0;
    dlg.SetText(TypedText(obj.text.text));
    dlg.m_bPrompt = obj.text.text.IsEmpty();
    dlg.m_nIndex = position;
    dlg.m_pPreviewWnd = pane;
    dlg.m_pPreview = this;
    m_pEditPane = pane;
    SaveLayout();
    m_bEditing = TRUE;
    const int result = static_cast<int>(dlg.DoModal());
    m_pEditPane = nullptr;
    if (result == IDOK || result == IDCANCEL) {
        if (result == IDOK) {
            TakeDialogStyle(dlg, &m_obj);
            // FigureAt gives null if the position no longer exists in the list, and then nothing
            // is overwritten.
            if (ToolDrawObject* at = FigureAt(record->GetToolList(), position)) *at = m_obj;
            record->StoreTools();
            CString key;
            record->GetToolDataKey(key);
            pane->BroadcastObjectsChanged(key);
        } else {
            // What the previews changed goes; the stored figures come back.
            CString key;
            record->GetToolDataKey(key);
            record->SetToolKey(key);
        }
        pane->Invalidate(FALSE);
        ResetTextStyle();
        m_bEditing = FALSE;
        RestoreLayout();
        return 0;
    }
    if (result == -1) {
        m_bEditing = FALSE;
        m_bDialogFailed = TRUE;
        RestoreLayout();
        return 0;
    }
    m_bEditing = FALSE;
    pane->Invalidate(FALSE);
    return 1;
}

// Changes the figure in memory and repaints but does not call StoreTools. EditComment depends on
// that when a cancel reloads the stored figures.
void CCommentTool::ApplyCommentText(CToolPaneBase* pane, const CString& text, int size, int alignment,
                                    COLORREF colour, int flags, int position) {
    if (!pane || !m_pToolMgr) return;
    CPaneRecord* record = pane->GetPaneData();
    if (!record) return;
    m_obj.text.styleFlags = flags;
    m_obj.text.alignment = alignment;
    m_obj.text.colour = colour;
    m_obj.text.text = StoredText(text);
    m_obj.text.size = size;
    ToolDrawObject* at = FigureAt(record->GetToolList(), position);
    if (!at) return;
    at->text = m_obj.text;
    pane->Invalidate(FALSE);
}

// Uses the pane recorded when the dialog was opened instead of the window passed in. Outside an
// edit that pane is null and ApplyCommentText does nothing.
void CCommentTool::PreviewComment(CWnd*, const CString& text, int fontSize, int align, COLORREF colour, int style,
                                  int index) {
    ApplyCommentText(m_pEditPane, text, fontSize, align, colour, style, index);
}

BOOL CCommentTool::RemoveLastFigure(CToolPaneBase* pane) {
    CPaneRecord* record = pane ? pane->GetPaneData() : nullptr;
    if (!record) return FALSE;
    const int last = record->GetToolCount() - 1;
    // An empty list gives -1, so nothing is removed, yet the pane is repainted and the result is
    // still TRUE.
    if (last >= 0) record->RemoveTools(&last, 1);
    pane->Invalidate(FALSE);
    return TRUE;
}

// ---- drawing -------------------------------------------------------------------------------------

BOOL CCommentTool::DrawSegment(CToolPaneBase* pane, ToolDrawObject*, CDC* dc, int x1, int y1, int x2, int y2,
                               const RECT* clip, BOOL xorPass, BOOL) {
    if (!pane || !dc || x1 == x2 || y1 == y2) return FALSE;
    CRgn rgn;
    if (clip && rgn.CreateRectRgnIndirect(clip)) dc->SelectClipRgn(&rgn);
    // Rectangle fills with the current brush, so a hollow one is needed to leave the chart inside
    // the frame intact.
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    if (xorPass) {
        const int oldRop = dc->SetROP2(R2_NOT);
        dc->Rectangle(x1, y1, x2, y2);
        dc->SetROP2(oldRop);
    } else {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, GetColor(pane, kFrameColour));
        CPen* oldPen = dc->SelectObject(&pen);
        const int oldRop = dc->SetROP2(R2_COPYPEN);
        dc->Rectangle(x1, y1, x2, y2);
        dc->SetROP2(oldRop);
        // The pen must be out of the device context before `pen` goes out of scope, as GDI does
        // not delete a selected object.
        dc->SelectObject(oldPen);
    }
    if (oldBrush) dc->SelectObject(oldBrush);
    // Null removes the clip region altogether, so a caller that needs a clip afterwards has to
    // select it again.
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

// With `inverted` only the box outline is drawn, by inversion; otherwise only the text is drawn,
// without a frame.
BOOL CCommentTool::DrawCommentText(CToolPaneBase* pane, CDC* dc, int x1, int y1, int x2, int y2, const RECT& clip,
                                   COLORREF, const ToolDrawObject* obj, BOOL inverted) {
    if (!obj || !dc) return FALSE;
    CRgn rgn;
    if (!rgn.CreateRectRgnIndirect(&clip)) return FALSE;
    dc->SelectClipRgn(&rgn);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    // The text wraps within the part of the box that lies inside `clip`, so a box reaching past
    // the chart area wraps at the area's edge.
    RECT text = Normalised(x1, y1, x2, y2);
    ::IntersectRect(&text, &text, &clip);
    if (inverted) {
        const int oldRop = dc->SetROP2(R2_NOT);
        dc->Rectangle(x1, y1, x2, y2);
        dc->SetROP2(oldRop);
    } else {
        // The resolution comes from the target device context, so the text keeps its size in
        // points on devices with another resolution.
        const LOGFONT lf = CommentFont(obj->text.size, std::max(obj->text.styleFlags, 0), dc->GetDeviceCaps(LOGPIXELSY));
        CFont font;
        font.CreateFontIndirect(&lf);
        const COLORREF oldColour = dc->SetTextColor(obj->text.colour);
        CFont* oldFont = dc->SelectObject(&font);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        DrawCommentLines(pane, dc, text, obj);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
        dc->SetTextColor(oldColour);
    }
    if (oldBrush) dc->SelectObject(oldBrush);
    dc->SelectClipRgn(nullptr);
    return TRUE;
}

// Wraps each stored line by characters, without regard to words. At 8 pixels a character and a
// width of 50, six characters (48 pixels) go on a row and the rest moves to the next.
void CCommentTool::DrawCommentLines(CToolPaneBase* pane, CDC* dc, const RECT& rect, const ToolDrawObject* obj) {
    if (!pane || !dc || !obj || ::IsRectEmpty(&rect)) return;
    const UINT format = obj->text.alignment == 1 ? DT_CENTER : obj->text.alignment == 2 ? DT_RIGHT : DT_LEFT;
    std::vector<CString> lines;
    if (SplitLines(obj->text.text, &lines, '\n') < 0) return;
    const int width = rect.right - rect.left;
    int top = rect.top;
    for (const CString& line : lines) {
        CString piece = line;
        while (!piece.IsEmpty()) {
            const CSize extent = dc->GetTextExtent(piece);
            const int room = rect.bottom - top;
            if (extent.cx <= width && extent.cy <= room) {
                RECT r{rect.left, top, rect.right, rect.bottom};
                // DT_NOPREFIX makes an ampersand in the text appear as typed instead of
                // underlining the next character.
                dc->DrawText(piece, &r, format | DT_NOPREFIX);
                top += extent.cy;
                break;
            }
            // A row that does not fit in full ends the drawing, so no half-cut row appears at the
            // bottom of the box.
            if (room < extent.cy) return;
            // Too wide: the longest prefix that fits, whole characters only
            // (at least one character, so every pass makes progress).
            const char* s = piece.GetString();
            const int length = piece.GetLength();
            int fits = 0;
            for (int at = 0; at < length;) {
                const int next = std::min(length, at + CharLength(static_cast<unsigned char>(s[at])));
                if (dc->GetTextExtent(s, next).cx > width) break;
                fits = at = next;
            }
            // Even the first character is wider than the box; it is drawn anyway, cut off by the
            // rectangle, because a prefix of 0 would loop for ever.
            if (fits == 0) fits = std::min(length, CharLength(static_cast<unsigned char>(s[0])));
            RECT r{rect.left, top, rect.right, rect.bottom};
            dc->DrawText(CString(s, fits), &r, format | DT_NOPREFIX);
            top += extent.cy;
            piece = CString(s + fits, length - fits);
        }
    }
}

BOOL CCommentTool::DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) {
    if (!pane || !pane->IsToolTracking()) return m_bEditing ? FALSE : CBaseTool::DrawRubberBand(pane, dc, erase);
    m_bErase = erase;
    if (m_bEditing) {
        // While the pop-up is open the box is placed: a repaint behind it
        // shows the frame where the anchors are and moves no corner to the
        // cursor (which is over the pop-up); no cross-hair or caption.
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        ChartAreaInfo info;
        if (!MapTwoAnchors(pane, m_obj, &a, &b, &fa, &fb, TRUE) || !fa || !fb || !pane->GetAreaInfo(m_nArea, &info))
            return FALSE;
        return DrawCommentText(pane, dc, a.x, a.y, b.x, b.y, info.area, 0, &m_obj, TRUE);
    }
    // 0 means there is nothing to show and 1 leaves only the caption to update; any other state
    // goes on to draw the band.
    const int state = FollowDragPoint(pane, &m_ptCorner1, &m_ptCorner2);
    if (state == 0) return FALSE;
    if (state == 1) {
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), TRUE);
        return FALSE;
    }
    if (CrossHairApplies(pane) && !m_bEditing) {
        ToggleCrossHair(pane, dc, m_ptCorner2);
        ShowAnchorCaption(pane, &m_obj, &m_obj.Anchor(1), erase || m_bErase);
    }
    ChartAreaInfo info;
    if (!pane->GetAreaInfo(m_nArea, &info)) return FALSE;
    // The band is drawn by inversion, so the same call serves both to show and to erase it.
    return DrawCommentText(pane, dc, m_ptCorner1.x, m_ptCorner1.y, m_ptCorner2.x, m_ptCorner2.y, info.area, 0, &m_obj,
                           TRUE);
}

// Draws nothing unless both anchors can be mapped and the figure's area is found; that area then
// serves as the clip.
void CCommentTool::DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn*) {
    if (!pane || !dc || !obj) return;
    POINT a, b;
    BOOL fa = FALSE, fb = FALSE;
    if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || !fa || !fb) return;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, TRUE, &area, &info)) return;
    DrawCommentText(pane, dc, a.x, a.y, b.x, b.y, info.area, GetColor(pane, kFrameColour), obj, FALSE);
}

// A hit anywhere inside the box counts, not just on the text, and a hit also redraws the figure.
// The point (-1,-1) skips the position and frequency tests, so the call serves as a plain redraw.
BOOL CCommentTool::HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) {
    if (!pane || !pt || !obj) return FALSE;
    int area;
    ChartAreaInfo info;
    if (!FindObjectArea(pane, *obj, keyFlag, &area, &info)) return FALSE;
    if (!(pt->x == -1 && pt->y == -1)) {
        if (!anyFrequency && obj->frequency != info.frequency) return FALSE;
        POINT a, b;
        BOOL fa = FALSE, fb = FALSE;
        if (!MapTwoAnchors(pane, *obj, &a, &b, &fa, &fb, FALSE) || (!fa && !fb)) return FALSE;
        if (!PtInRect(&info.area, *pt)) return FALSE;
        // PtInRect never matches in a rectangle with swapped sides, so the corners are ordered
        // first. Points on the right and bottom edges are outside.
        const RECT box = Normalised(a.x, a.y, b.x, b.y);
        if (!PtInRect(&box, *pt)) return FALSE;
    }
    // With `anyFrequency` the figure can be hit at another frequency, but it is redrawn only where
    // its own frequency is shown.
    if (obj->frequency == info.frequency) RedrawObjectClipped(pane, obj, info.area, FALSE);
    return TRUE;
}
