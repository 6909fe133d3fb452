#pragma once
// The pen dialogs of a drawn chart figure: the line dialog (pen style and
// width) and the colour dialog (line and fill colour), and the colour picker
// button whose pop-up offers the 64 colours of the window's colour scheme.
#include "pages/records/tooldraw.h"
#include "dizi/qvcombos.h"
#include "dizi/qvlinestylecombo.h"
#include "kit/xtcolorpicker.h"
#include "win32/dlg.h"

// A colour picker button whose drop-down is the colour pop-up of the
// control library filled with the colour scheme's picker palette.
class CQvColorPicker : public CXTColorPicker {
    DECLARE_DYNAMIC(CQvColorPicker)

public:
    CQvColorPicker();
    ~CQvColorPicker() override;

    // The colours the pop-up offers: 64 of the scheme that applies to the
    // button (the kit's palette when no scheme applies).
    static constexpr int kPopupColors = 64;

protected:
    LRESULT OnDropDownRequest(WPARAM, LPARAM);
    LRESULT OnPopupChosen(WPARAM wParam, LPARAM);
    LRESULT OnPopupCancelled(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// Line dialog: pen style (0-4) and width (1-5).
class CToolLineDlg : public CDialog {
    DECLARE_DYNAMIC(CToolLineDlg)

public:
    enum { IDD = 11065, kStyleCombo = 1276, kWidthCombo = 1275 };

    explicit CToolLineDlg(CWnd* parent = nullptr);
    ~CToolLineDlg() override;

    void SetPen(const ToolPen* pen);
    // Style and width into the pen; its colours are left as they are.
    void GetPen(ToolPen* out) const;
    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnStyleChanged();
    void OnWidthChanged();
    DECLARE_MESSAGE_MAP()

    CQvLineStyleComboBox m_styleCombo;
    CQvLineWidthComboBox m_widthCombo;
    int m_nStyle = 0;
    int m_nWidth = 1;
};

// Colour dialog: line colour and, when enabled, fill colour.
class CToolColorDlg : public CDialog {
    DECLARE_DYNAMIC(CToolColorDlg)

public:
    enum { IDD = 11066, kLinePicker = 1101, kFillPicker = 1102, kFillLabel = 1152 };

    explicit CToolColorDlg(CWnd* parent = nullptr);
    ~CToolColorDlg() override;

    void SetPenColours(const ToolPen* pen);
    void GetPenColours(ToolPen* out) const;
    void SetDefaultColours(COLORREF line, COLORREF fill);
    // Set before the dialog runs: whether the figure has a fill to colour.
    void EnableFill(BOOL enable) { m_bFillEnabled = enable; }
    COLORREF GetLineColour() const { return m_clrLine; }
    COLORREF GetFillColour() const { return m_clrFill; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLinePicked();
    void OnFillPicked();
    DECLARE_MESSAGE_MAP()

    CQvColorPicker m_linePicker;
    CQvColorPicker m_fillPicker;
    COLORREF m_clrLine = 255;
    COLORREF m_clrFill = 65280;
    COLORREF m_clrDefLine = 255;
    COLORREF m_clrDefFill = 65280;
    BOOL m_bFillEnabled = TRUE;
};
