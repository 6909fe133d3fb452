#pragma once
// The floating quick-trade dialog: one quick-trade window over its whole
// client area, a font and size that follow the settings' font size, three
// buttons in the caption (always on top, help, settings) with the same
// commands in the system menu, vertical resizing by dragging the top or
// bottom edge, and the risk warning the customer accepts before the first
// dialog opens after start-up or a trade logout.
#include "trade/quick/quicktradewnd.h"

#include "dizi/ownerdrawcaptiondlg.h"

#include <memory>

inline constexpr UINT WM_QT_DIALOG_CLOSING = 0x5D7;  // to the parent: wParam the dialog
inline constexpr UINT WM_QT_DIALOG_GONE = 0x5D9;     // to the parent: wParam the dialog, lParam its settings
inline constexpr UINT WM_QT_ENABLE_TRADE = 0x70A;    // wParam 1 enables the quick-trade window

class CQuickTradeDlg3 : public COwnerDrawCaptionDlg {
public:
    static constexpr UINT kTemplateId = 244;
    static constexpr UINT kWindowId = 6631;
    // System-menu commands.
    static constexpr UINT kCmdTopMost = 16;
    static constexpr UINT kCmdHelp = 32;
    static constexpr UINT kCmdSettings = 48;
    // The window's settings command.
    static constexpr UINT kCmdWndSettings = 1101;
    // The caption buttons, right to left.
    enum CaptionButton { kNoButton = 0, kSettingsButton = 1, kHelpButton = 2, kTopMostButton = 3 };
    // Cells of a caption button's bitmap (16 pixels wide each).
    static constexpr int kCellNormal = 0, kCellHot = 16, kCellOn = 32;
    // Tool ids of the caption buttons' tips.
    static constexpr UINT_PTR kTipTopMost = 0xE111, kTipHelp = 0xE112, kTipSettings = 0xE113;
    // How near the top or bottom edge (pixels) a press starts resizing.
    static constexpr int kEdgeBand = 4;

    explicit CQuickTradeDlg3(HICON icon = nullptr, CWnd* pParent = nullptr);
    ~CQuickTradeDlg3() override;

    // Creates the dialog modeless; `slot` (0-4) numbers its title.
    BOOL CreateDlg(CWnd* pParent, int slot);

    // The risk warning: 1 when the customer accepted it or none was pending.
    static int ShowMsg(CWnd* owner, int hotKeys);
    // Whether the next opening shows the risk warning (at start and after a
    // trade logout).
    static BOOL IsWarningPending();
    // A trade logout: the next opening shows the risk warning again.
    static void ArmRiskWarning();

    int OpenWithSettings(const QTModeData* settings);
    int MergeSettings(const QTModeData* settings);
    int SetConnectionState(const void* login, int connected);
    void FitToFontSize();
    void ApplyTopMost(int notify);
    void ToggleTopMost();
    // The help message (one button); OK also counts as accepting the risk
    // warning. 1 when it ended with OK.
    int ShowHelp();
    CQuickTradeWnd3* GetQuickWnd() const { return m_pWnd.get(); }

    // A caption button's rectangle in window coordinates (empty before the
    // dialog has a caption or when the caption is too narrow for it), the
    // button under a window point (as the caption was last drawn or the
    // mouse last moved over it), the button the mouse is over and the bitmap
    // cell each is drawn with.
    CRect GetCaptionButtonRect(int button) const;
    int CaptionButtonAt(CPoint windowPoint) const;
    int GetHotButton() const { return m_nHotButton; }
    int GetButtonCell(int button) const;
    // While the mouse drags the top (edge 1) or bottom (edge 0) edge.
    BOOL IsResizing() const { return m_nResize != 0; }
    int GetResizeEdge() const { return m_nResizeEdge; }
    // The least height the dialog may be dragged or sized to.
    int MinHeight() const;

    void DrawTitleBarDetail(CDC* pDC) override;
    void SetToolTips() override;
    // The title ends 4 pixels short of the leftmost caption button.
    int GetTitleRight(const CRect& caption) const override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayoutCaptionButtons();
    void DrawCaptionButton(CDC* pDC, int button);
    // 1 within the band of the top edge, 0 of the bottom edge, -1 elsewhere
    // (a screen point).
    int EdgeAt(CPoint screen) const;
    void OnNcMouseMoveDlg(CPoint screen);
    void OnNcLButtonDownDlg(WPARAM hit, CPoint screen, LPARAM lParam);
    void OnDragMove(CPoint client);
    void FocusQuickWnd();

    HICON m_hIcon;
    std::unique_ptr<CQuickTradeWnd3> m_pWnd;
    CRect m_rcSettings, m_rcHelp, m_rcTopMost;  // window coordinates
    CFont m_font;
    int m_nResize = 0;      // 1 while the mouse drags an edge
    int m_nResizeEdge = 0;  // 1 the top edge, 0 the bottom edge
    int m_nHotButton = kNoButton;
    int m_nSlot = 0;
};
