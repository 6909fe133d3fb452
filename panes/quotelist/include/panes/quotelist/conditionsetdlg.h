#pragma once
// The condition panel of the warrant analysis: a child dialog across the top
// of a quote list pane that analyses the warrants of one base symbol. It holds
// a symbol box for the base symbol and three numeric boxes (base price,
// volatility in percent, hold days) and an apply button. Applying checks the
// three values against fixed bounds and sends the condition text
// "WarrantAnalyze:symbol,price,volatility,days" to the parent (message 0x68A,
// wParam: pointer to the text, lParam 0x68A); "--" in a box stands for the
// symbol's own value.
//
// CUIEditBox: an edit box that takes digits, one decimal point (not as the
// first character), control keys, and nothing of its list of refused
// characters; it offers no context menu.
#include "dizi/qviconbutton.h"
#include "kit/xtresize.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <memory>
#include <vector>

class CQVSymbolEditToolBar;
class CToolTipCtrl;
struct NMHDR;

inline constexpr UINT kConditionSetDialog = 8160;
// The apply button's pictures: six 32 x 16 images side by side, one per
// colour-scheme style (ApplyImageOfStyle).
inline constexpr UINT kConditionApplyBitmap = 25765;
inline constexpr int kConditionApplyWidth = 32;
inline constexpr int kConditionApplyHeight = 16;
inline constexpr UINT kMsgWarrantAnalyze = 0x68A;
inline constexpr const char* kWarrantAnalyzePrefix = "WarrantAnalyze:";

enum : UINT {
    IDC_WRTCOND_APPLY = 1101,
    IDC_WRTCOND_PRICE = 1121,
    IDC_WRTCOND_VOLATILITY = 1122,
    IDC_WRTCOND_HOLDDAYS = 1123,
    IDC_WRTCOND_SYMBOL_LABEL = 650,
    IDC_WRTCOND_PRICE_LABEL = 651,
    IDC_WRTCOND_VOLATILITY_LABEL = 652,
    IDC_WRTCOND_HOLDDAYS_LABEL = 653,
    IDC_WRTCOND_SPARE = 654,
    IDC_WRTCOND_SYMBOLBAR = 8162,
};

class CUIEditBox : public CEdit {
    DECLARE_DYNAMIC(CUIEditBox)
public:
    CUIEditBox();
    ~CUIEditBox() override;

    void SetRefusedChars(std::vector<int> chars) { m_refused = std::move(chars); }
    const std::vector<int>& GetRefusedChars() const { return m_refused; }
    // Whether character `c` typed into a box holding `text` goes in.
    bool Accepts(const CString& text, UINT c) const;

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

    std::vector<int> m_refused;
};

// The image of the apply button for colour-scheme style `style` (0-5; any
// other style counts as 0).
int ApplyImageOfStyle(int style);

// How a box's text stands against its bounds.
enum class ConditionCheck {
    Valid = 0,
    TooLong = 1,
    Empty = 2,
    AboveMaximum = 3,
    BelowMinimum = 4,
};

// A text against its bounds: "--" and empty bounds are valid; then empty,
// longer than the maximum's text, above the maximum, below the minimum.
ConditionCheck CheckConditionField(const CString& text, const CString& maximum, const CString& minimum);

// The condition text of a symbol and the three box texts, or (FALSE) the
// error text naming every failing box, with `failedId` the control of the
// first one (-1 when none failed).
BOOL BuildConditionText(const CString& symbol, const CString& price, const CString& volatility,
                        const CString& holdDays, CString& out, int& failedId);

class CConditionSetDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CConditionSetDlg)
public:
    CConditionSetDlg();
    ~CConditionSetDlg() override;

    // Makes the panel as a child of `parent`.
    BOOL Create(CWnd* parent);

    void SetSymbol(const CString& text);
    CString GetSymbolText() const;
    const CString& GetSymbol() const { return m_strSymbol; }
    // The three box texts; ignored once the values are fixed, or with fewer
    // than three texts or an empty price or volatility.
    void SetValues(const std::vector<CString>& values);
    std::vector<CString> GetValues() const;
    int GetPanelHeight() const;
    bool IsValuesFixed() const { return m_bValuesFixed; }

    void SetBackColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    void SetColors(COLORREF back, COLORREF text);
    void SetLabelFont(CFont* font);
    void SetFonts(CFont* font);
    void PrintPanel(CDC* dc);

    // Checks the boxes and sends the condition text to the parent; a failing
    // box is named in a message box and takes the focus.
    void Apply();

    CUIEditBox& PriceEdit() { return m_editPrice; }
    CUIEditBox& VolatilityEdit() { return m_editVolatility; }
    CUIEditBox& HoldDaysEdit() { return m_editHoldDays; }
    CQVSymbolEditToolBar* GetSymbolBar() const { return m_pSymbolBar.get(); }
    CQVIconButton& ApplyButton() { return m_btnApply; }

    // Enter in one of the three boxes applies.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnApply();
    void OnSymbolExecute(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void CreateSymbolBar();
    void ResetValues();
    void LayoutControls();
    void ApplyFontToControls();
    // The apply button's picture for the colour scheme's current style.
    void ChooseApplyImage();
    // The symbol the box's text stands for; empty when it stands for none.
    CString ResolveSymbol() const;

    std::unique_ptr<CQVSymbolEditToolBar> m_pSymbolBar;
    CString m_strSymbol;
    CUIEditBox m_editPrice;
    CUIEditBox m_editVolatility;
    CUIEditBox m_editHoldDays;
    CQVIconButton m_btnApply;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    CFont m_labelFont;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBack = RGB(255, 255, 255);
    CBrush m_brBack;
    bool m_bValuesFixed = false;
};
