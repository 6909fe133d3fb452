#pragma once
// CToolYValueWnd: the small borderless caption a chart window puts next to
// its value axis (and its time axis) to show the value and time under a
// drawing tool's point. It sizes itself to its text.
#include "win32/afxwin.h"

class CColorSet;

class CToolYValueWnd : public CWnd {
    DECLARE_DYNCREATE(CToolYValueWnd)

public:
    CToolYValueWnd();
    ~CToolYValueWnd() override;

    // The size of the window text in `font` (empty without a font).
    void CalcTextRect(CFont* font, RECT* out);
    // Sizes the caption to its text and shows it without moving or
    // activating it; nothing without a font.
    void ShowWithFont(CFont* font);
    // The scheme to paint with (null: the main frame's).
    void SetColorSet(CColorSet* colors) { m_colors = colors; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    // Captions are made with new by their chart and end with their window.
    void PostNcDestroy() override { delete this; }

private:
    CFont* m_font = nullptr;   // not owned
    CColorSet* m_colors = nullptr;
};
