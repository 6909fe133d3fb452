#pragma once
// The text pop-up of a chart comment: a text box, a font-size box, bars for
// bold, italic and underline and for the alignment, and a colour swatch that
// opens a palette. While the user types, the pop-up can have the comment
// redrawn on the chart with the present settings (CCommentPreview); after
// IDOK the caller reads the text, size, colour, style and alignment back.
//
// Messages: the palette answers the swatch with 10028 (colour chosen); the
// swatch posts 1223 (wParam the colour) to the dialog; 1668 (wParam 0 or 1)
// re-applies the text box's font, 1 also previews. A thread hook posts 1668
// after the text box was scrolled by its scroll bar. The dialog leaves with
// the US keyboard layout active; the caller restores its own afterwards.
#include "win32/afxdlgs.h"
#include "win32/afxext.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

// Redraws a comment of a chart with the given settings (the chart tool).
class CCommentPreview {
public:
    virtual ~CCommentPreview() = default;
    // `index`: which comment of the chart's list; -1 the last one.
    virtual void PreviewComment(CWnd* chart, const CString& text, int fontSize, int align, COLORREF colour,
                                int style, int index) = 0;
};

// The comment colour: a framed swatch that opens the colour palette.
class CColorSwatchWnd : public CWnd {
public:
    COLORREF GetColor() const { return m_colour; }
    void SetColor(COLORREF colour);

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnColourChosen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_colour = 255;
};

class CCommentEditDlg : public CDialog {
public:
    enum { IDD = 25004 };
    enum : int {
        kStyleBar = 25005,
        kBold = 25006,
        kItalic = 25007,
        kUnderline = 25008,
        kAlignBar = 25009,
        kAlignLeft = 25010,
        kAlignCentre = 25011,
        kAlignRight = 25012,
        kApply = 25013,
        kTextEdit = 25016,
        kSizeCombo = 1275,
        kSwatch = 5824,
    };
    enum : UINT { kColourChanged = 1223, kApplyFont = 1668, kPromptText = 60325, kEmptyMessage = 35088 };
    enum : int { kBoldFlag = 1, kItalicFlag = 2, kUnderlineFlag = 4 };

    explicit CCommentEditDlg(CWnd* chart);
    ~CCommentEditDlg() override;

    void SetColor(COLORREF colour);
    void SetFontSize(int size);
    void SetText(const CString& text) { m_strText = text; }

    // Set directly by the caller before the dialog runs.
    int m_nStyle = 0;                   // kBoldFlag | kItalicFlag | kUnderlineFlag
    int m_nAlign = 0;                   // 0, 1 or 2
    CWnd* m_pPreviewWnd = nullptr;      // the chart to redraw
    CCommentPreview* m_pPreview = nullptr;   // null: no previews
    BOOL m_bPrompt = TRUE;              // the text box shows the prompt text
    int m_nIndex = -1;                  // the comment the preview changes

    // Read by the caller after IDOK.
    const CString& GetText() const { return m_strText; }
    int GetFontSize() const { return atoi(m_strFontSize); }
    COLORREF GetColor() const { return m_swatch.GetColor(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnDestroy();
    void OnStyle(UINT id);
    void OnUpdateStyle(CCmdUI* ui);
    void OnAlign(UINT id);
    void OnUpdateAlign(CCmdUI* ui);
    void OnApply();
    void OnTextFocus();
    void OnTextChange();
    void OnTextScroll();
    void OnSizeChosen();
    LRESULT OnKickIdle(WPARAM, LPARAM);
    LRESULT OnColourChanged(WPARAM wParam, LPARAM);
    LRESULT OnApplyFont(WPARAM wParam, LPARAM);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    BOOL OnToolTipText(UINT id, NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void CreateTextFont();
    void ReapplyFont(BOOL preview);
    void SendPreview();
    void UpdateBars();
    void InstallHook();
    void RemoveHook();
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);

    CString m_strText;
    CString m_strFontSize = "12";
    CToolBar m_styleBar;
    CToolBar m_alignBar;
    CColorSwatchWnd m_swatch;
    COLORREF m_crText = 255;
    int m_nFontSize = 12;
    CFont m_font;
    BOOL m_bHooked = FALSE;
};
