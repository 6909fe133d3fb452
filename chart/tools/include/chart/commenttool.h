#pragma once
// The comment tool (19): the user spans a box with two points like a
// rectangle, then types the note in the comment text pop-up; the figure keeps
// the text and its font attributes in its text style and is drawn as
// word-wrapped text clipped to its box. The same pop-up edits a stored
// comment that the select-and-edit tool hands over on a double click. The
// pop-up leaves with another keyboard layout active, so the tool activates
// the one that was active before it opened.
#include "chart/tool.h"
#include "common/controls/commenteditdlg.h"
#include "win32/cstring.h"

#include <vector>

class CCommentTool : public CBaseTool, public CCommentPreview {
    DECLARE_DYNAMIC(CCommentTool)

public:
    CCommentTool();
    int GetToolFlags() override { return 0x3006; }
    int GetToolID() override { return 19; }
    BOOL Init() override;
    void OnPaneGone(CToolPaneBase* pane) override {
        if (pane == m_pEditPane) m_pEditPane = nullptr;
    }
    int OnMouseMessage(CToolPaneBase* pane, UINT msg, UINT keyFlags, int x, int y) override;
    int OnKeyMessage(CToolPaneBase* pane, UINT msg, UINT key, UINT repeat, UINT flags) override;
    BOOL OnSetCursor(CToolPaneBase* pane, UINT hitTest, UINT msg) override;
    BOOL DrawRubberBand(CToolPaneBase* pane, CDC* dc, BOOL erase) override;
    void DrawObject(CToolPaneBase* pane, CDC* dc, ToolDrawObject* obj, CRgn* clip) override;
    BOOL HitTest(CToolPaneBase* pane, POINT* pt, ToolDrawObject* obj, BOOL anyFrequency, BOOL keyFlag) override;
    void CancelCapture() override { ::ReleaseCapture(); }
    // The box frame: inverted with the DC's pen while placing, else a solid
    // line of width 1 in colour entry 290.
    BOOL DrawSegment(CToolPaneBase* pane, ToolDrawObject* obj, CDC* dc, int x1, int y1, int x2, int y2,
                     const RECT* clip, BOOL xorPass, BOOL final) override;

    // Edits the stored comment at `position` of the pane's list in the text
    // pop-up: 0 when the tool dealt with the edit, 1 when the pop-up ended
    // with another result (the caller puts the figure back).
    int EditComment(CToolPaneBase* pane, const ToolDrawObject& obj, int position);
    // The open pop-up's preview: the figure at `position` (-1 the last one)
    // takes the text and attributes; the change is not stored.
    void ApplyCommentText(CToolPaneBase* pane, const CString& text, int size, int alignment, COLORREF colour,
                          int flags, int position);
    void PreviewComment(CWnd* chart, const CString& text, int fontSize, int align, COLORREF colour, int style,
                        int index) override;
    BOOL IsEditing() const { return m_bEditing; }

    BOOL DrawCommentText(CToolPaneBase* pane, CDC* dc, int x1, int y1, int x2, int y2, const RECT& clip,
                         COLORREF colour, const ToolDrawObject* obj, BOOL inverted);
    void DrawCommentLines(CToolPaneBase* pane, CDC* dc, const RECT& text, const ToolDrawObject* obj);
    // The pieces between separators, empty ones included (n separators give
    // n + 1 pieces); -1 for an empty text, the array left as it was.
    static int SplitLines(const CString& text, std::vector<CString>* out, char separator);
    // The font of a comment of `size` points with the style flags (0x1 bold,
    // 0x2 italic, 0x4 underline) on a device of `dpi` pixels per inch.
    static LOGFONT CommentFont(int size, int flags, int dpi);
    void ResetTextStyle();
    // The pop-up's text as the figure keeps it (lines end with LF alone),
    // and back (CR LF, as the text box shows lines).
    static CString StoredText(const CString& typed);
    static CString TypedText(const CString& stored);
    BOOL RemoveLastFigure(CToolPaneBase* pane);

private:
    // The completion of a new comment at the point: the box stored with an
    // empty text, then the pop-up. `fromKey`: the Space or Enter completion.
    int Complete(CToolPaneBase* pane, int x, int y, BOOL fromKey);
    // `clearSnap`: an active snap ends with the figure (mouse completions).
    int RunNewCommentDialog(CToolPaneBase* pane, BOOL clearSnap);
    void SaveLayout();
    void RestoreLayout();
    void TakeDialogStyle(const CCommentEditDlg& dlg, ToolDrawObject* obj) const;

    POINT m_ptCorner1;
    POINT m_ptCorner2;
    BOOL m_bEditing = FALSE;
    BOOL m_bDialogFailed = FALSE;
    CToolPaneBase* m_pEditPane = nullptr;
    char m_szLayout[16] = {};
};
