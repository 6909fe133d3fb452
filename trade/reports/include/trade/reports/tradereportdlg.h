#pragma once
// The two hosts of the trade report: CTradeReportDlg, the floating window,
// and CTradeReportPane, the content of the docking report pane 6703. Each
// owns a report body (CTradeReportCore) and hands it its messages: size,
// commands, grid notifications, the splitter's mouse, query answers (0x539),
// re-query requests (0x563; with no sender and no market the report is
// queried again), trade notices (0x496) and the answers of order actions.
#include "dizi/ownerdrawcaptiondlg.h"
#include "trade/reports/tradereportcore.h"
#include "win32/afxwin.h"

#include <memory>

class CRegConfig;

// The id of the docking report pane of a main frame's trade panes (its content
// is a CTradeReportPane); closing the floating report window asks the frame
// to hide that pane (0x537 with -8 and this id).
inline constexpr int kTradeReportPaneId = 6703;

// The floating window is a dialog (template 350) drawing its own caption: its
// icon and title, a pin at the caption's right end (and item 16 of its system
// menu) that keeps it above the other windows, and the standard buttons;
// minimising hides it, as closing it does (through the main frame).
class CTradeReportDlg : public COwnerDrawCaptionDlg {
public:
    static constexpr UINT kTemplateId = 350;
    static constexpr int kPinSize = 16;

    // `modeData` (the main frame's settings; may be null) is not owned.
    explicit CTradeReportDlg(CTradeReportModeData* modeData);
    ~CTradeReportDlg() override;

    // Creates the window (owned by `parent`, may be null) at `rect`, hidden, and its body.
    BOOL Create(CWnd* parent, const CRect& rect);
    std::shared_ptr<CTradeReportCore> GetCore() const { return m_core; }

    // The accounts of a service; `connected` when it is logged in.
    void ReloadAccounts(const char* tsid, BOOL connected);
    // Section "ReportDlgProp": the window's size in the wide layouts
    // ("Width", "Height"), in the tall layout ("VWidth", "VHeight") and
    // whether it was shown ("Visible"). Only the first load acts: it places
    // the window and shows or hides it.
    void LoadPlacement(const CRegConfig* config);
    void SavePlacement(CRegConfig* config) const;
    // Keeps the window's size for its layout (before it is hidden).
    void RememberSize();
    // The wide layouts centred 50 pixels above the desktop's bottom, the tall
    // one 50 pixels from its right edge and centred in height; then laid out.
    void PlaceWindow();
    // The main frame's command: -8 hides the window. Returns 1.
    int OnFrameCommand(int code);
    // Pinned, the window stays above the others (the caption's pin, the
    // system menu's item).
    BOOL IsPinned() const { return m_bPinned; }
    void TogglePin();
    // The pin in the caption, window coordinates; empty before the caption
    // is first drawn.
    CRect GetPinRect() const { return m_rcPin; }
    CSize GetWideSize() const { return CSize(m_nWidth, m_nHeight); }
    CSize GetTallSize() const { return CSize(m_nVWidth, m_nVHeight); }

    static constexpr UINT kPinCommand = 16;
    // The tool id of the pin's tip in the caption's tool tips.
    static constexpr UINT_PTR kPinTipId = 0xE211;

    BOOL OnInitDialog() override;
    void DrawTitleBarDetail(CDC* pDC) override;
    void SetToolTips() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Enter does nothing; Esc is the close request.
    void OnOK() override {}
    void OnCancel() override;

private:
    void ApplyPin();
    void CloseRequest();
    void DrawPin(CDC* pDC, int cell);
    CRect DesktopRect() const;

    CTradeReportModeData* m_pModeData;
    std::shared_ptr<CTradeReportCore> m_core;
    CRect m_rcPin;
    int m_nWidth = 0, m_nHeight = 240, m_nVWidth = 240, m_nVHeight = 0;
    BOOL m_bPlacementLoaded = FALSE;
    BOOL m_bPinned = TRUE;
};

// The docking pane's content is a child dialog (template 339): Tab moves
// between its controls; Enter and Esc do nothing.
class CTradeReportPane : public CXTResizeDialog {
public:
    static constexpr UINT kTemplateId = 339;

    // `modeData` (the main frame's settings; may be null) is not owned.
    explicit CTradeReportPane(CTradeReportModeData* modeData);
    ~CTradeReportPane() override;

    // Creates the pane as child `id` of `parent` at `rect`, and its body.
    BOOL Create(CWnd* parent, const CRect& rect, UINT id);
    std::shared_ptr<CTradeReportCore> GetCore() const { return m_core; }

    // The accounts of a service; `connected` when it is logged in.
    void ReloadAccounts(const char* tsid, BOOL connected);
    // The pane docked at a side (0 left, 1 right, 2 top, 3 bottom): beside
    // the client area both grids stack (layout 1), above or below it they
    // sit side by side (layout 2); the orders-only layout stays. Other
    // sides change no layout. The report is laid out anew in every case.
    void ApplyDockPosition(int direction);
    // Fits the grids to the pane's size again.
    void RefitGrids();

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    CTradeReportModeData* m_pModeData;
    std::shared_ptr<CTradeReportCore> m_core;
};
