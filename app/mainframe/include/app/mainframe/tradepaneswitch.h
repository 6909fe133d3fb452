#pragma once
// CTradePaneSwitchWnd: the trade-pane switch of the main status bar (pane
// 5068, before the trade indicator 5075). Up to three buttons: the service
// button (5070, only with more than one trade pane: picks the current
// trading service from a pop-up list), the trade button (5069: shows or hides
// the current trade pane) and the report button (5074: shows or hides the
// trade report pane 6703, enabled only when that pane exists). The captions
// say what a press does ("顯示下單" / "隱藏下單").
#include "kit/xtpstatusbar.h"

#include <memory>

class CXTButton;
class CTradePaneManager;
class CMainStatusBar;

class CTradePaneSwitchWnd : public CXTPStatusBarPaneWnd {
    DECLARE_DYNAMIC(CTradePaneSwitchWnd)
public:
    enum : UINT { kCmdService = 5070, kCmdTrade = 5069, kCmdReport = 5074 };
    // ToggleDockPane modes.
    enum { kToggle = 0, kHide = 1, kShow = 2, kQuery = 4 };

    CTradePaneSwitchWnd();
    ~CTradePaneSwitchWnd() override;

    // Makes the switch window over pane 5068 of the bar (inserted before pane
    // 5075) with its buttons; FALSE when a button cannot be made.
    BOOL Create(CMainStatusBar* pBar, CTradePaneManager* pManager);
    void DestroyButtons();
    // Brings the captions in step with the panes (the frame's idle update).
    void Refresh();
    // Toggles (0), hides (1), shows (2) or only looks at (4) the current trade
    // pane or the report pane; *pWasHidden gets whether it was hidden. FALSE
    // without the pane.
    BOOL ToggleDockPane(int mode, BOOL bReport, BOOL* pWasHidden = nullptr);
    // ToggleDockPane for the trade pane when CanToggleTradePane allows it.
    BOOL ToggleTradePane(int mode);
    BOOL CanToggleTradePane() const;
    // After a choice in the service list: another pane becomes current (the
    // old one hidden), and the current one is shown. FALSE for no pane.
    BOOL SelectTradePane(int id);
    // The width the enabled buttons take.
    int GetSwitchWidth() const;
    // Hides (TRUE) or shows again the service and trade buttons; the report
    // button stays (the trade screen hides the other two).
    void SetTradeButtonsHidden(BOOL bHide);
    BOOL AreTradeButtonsHidden() const { return m_bTradeButtonsHidden; }
    // Shows or hides a group of the switch: 1 the report button, 2 the
    // service and trade buttons, 3 the whole switch. Hiding puts the report
    // and the current trade pane away (their sides and whether they were
    // hidden kept by the bar; the report's side becomes the bottom), and
    // with bRememberReport leaves the report shown when the manager's
    // report-shown flag says so; showing brings them back where they were
    // unless they were hidden already (bRememberReport first records
    // whether the report is shown now).
    void ShowTradePaneSwitch(BOOL bShow, int group, BOOL bRememberReport);
    BOOL IsTradePaneSwitchShown() const;
    BOOL HasManager() const { return m_pManager != nullptr; }
    BOOL IsReportButtonHidden() const { return m_bReportButtonHidden; }
    // The report button's command: ToggleDockPane(0) on the report.
    BOOL ToggleReportPane() { return ToggleDockPane(kToggle, TRUE); }

    CXTButton* GetServiceButton() const { return m_service.get(); }
    CXTButton* GetTradeButton() const { return m_trade.get(); }
    // The trade button is there, enabled by the panes and not put away with
    // its group (a hidden group counts as disabled).
    BOOL IsTradeButtonUsable() const;
    CXTButton* GetReportButton() const { return m_report.get(); }

protected:
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL MakeButton(std::unique_ptr<CXTButton>& button, UINT id, BOOL bEnabled);
    void Layout(int cx, int cy);
    // The button widths from the bar's font (once it can be measured).
    void MeasureButtons();
    void SetCaption(CXTButton* pButton, const CString& text);
    void RefreshServiceCaption();
    // The pane's width, the bar's stretch and the buttons' places after the
    // buttons changed.
    void ApplyWidth();
    // The pop-up list of trade panes; the chosen pane id or 0.
    int ChooseTradePane();

    std::unique_ptr<CXTButton> m_service, m_trade, m_report;
    int m_serviceWidth = 0;
    int m_tradeWidth = 0;
    int m_reportWidth = 0;
    CTradePaneManager* m_pManager = nullptr;
    CMainStatusBar* m_pBar = nullptr;
    BOOL m_bTradeButtonsHidden = FALSE;
    BOOL m_bReportButtonHidden = FALSE;
};
