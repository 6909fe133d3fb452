#pragma once
// The two windows that carry the quick report body on screen.
//
// CQuickReportPane: a resizable child dialog (template 390) that owns the
// body (CQuickReportCore) and hands it its messages, commands and grid
// notifications. Enter and Escape do not close it. Keys and clicks go to its
// parent first (F5 asks the parent to query, Alt+F10 asks it to zoom the
// area). A re-query request of another report window (0x563 with a sender
// and a market) is taken only while the pane is shown, for its own market,
// and while the main frame's active child frame is a page (number 3 or less).
//
// CQuickReportWnd: the quick-report tab of the mini trade window. It owns a
// CQuickReportPane and the settings of its report kind (never saved) and
// passes re-query requests, trade notices and colour changes to the pane.
#include "kit/xtresize.h"
#include "trade/mini/minitradebasewnd.h"
#include "trade/reports/quickreportcore.h"

#include <memory>

class CQuickReportModeData;
struct QvReportColors;

class CQuickReportPane : public CXTResizeDialog {
    DECLARE_DYNAMIC(CQuickReportPane)
public:
    static constexpr UINT kTemplate = 390;
    explicit CQuickReportPane(CWnd* parent);
    ~CQuickReportPane() override;

    // Creates the modeless dialog as a child of `parent`.
    BOOL Create(CWnd* parent);
    std::shared_ptr<CQuickReportCore> GetCore() const { return m_core; }

    // The accounts of the active trade pane's service (the deal manager's
    // active service when there is no trade pane), queried when it is logged in.
    void RefreshAccounts();
    // Message 0x604: the grids take the colour scheme again.
    LRESULT ApplyColours();
    // Whether a re-query request (0x563) is taken; then the body queries.
    BOOL OnRequery(HWND sender, int marketCode);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    std::shared_ptr<CQuickReportCore> m_core;
};

class CQuickReportWnd : public CMiniTradeBaseWnd, public IQuickReportOwner {
    DECLARE_DYNAMIC(CQuickReportWnd)
public:
    // Control ids of the mini trade's orders and fills tabs.
    enum : UINT { kOrdersTabId = 25192, kFillsTabId = 25193 };
    CQuickReportWnd();
    ~CQuickReportWnd() override;

    // Makes the window's settings with `kind` and lays the pane out for it.
    void SetLayout(int kind);
    void RefreshAccounts();
    CQuickReportPane* GetPane() const { return m_pane.get(); }
    CQuickReportModeData* GetQuickReportModeData() override { return m_settings.get(); }

    BOOL IsQuickReport() const override { return TRUE; }
    void ReloadForTradeService() override { RefreshAccounts(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<CQuickReportPane> m_pane;
    std::unique_ptr<CQuickReportModeData> m_settings;
    std::unique_ptr<QvReportColors> m_colours;
};

// Makes the quick reports the mini trade's quote tabs of kinds 4 (stock
// orders) and 5 (stock fills) show (minitrade::RegisterQuoteTabContent):
// called when the frame manager is made, and by the set-up of tests that
// open those tabs.
void RegisterQuickReportTabs();
