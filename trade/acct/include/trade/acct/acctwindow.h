#pragma once
// CReportWindowFrame: what the account-query report windows share. A report
// window is a column of bands inside its report view: a title line, an
// account band, the report control and a totals band at the bottom. It owns
// a quote pool for the symbols of its rows, a record model with what the
// services answered, and an arranger that turns the model into the rows of
// the control for the current view; it keeps the live prices of the rows
// and paints the bands through one memory bitmap.
//
// A window decides, after each scroll of the control, where the report
// stands after the next reload: at the bottom when the last page was shown
// (so new rows stay in sight), else at the row the user left on top.
//
// The concrete windows give their control id and account-band line count,
// set up their view (SetupView) and draw the three bands.
// User-interface thread only.
#include "info/summarygrid.h"
#include "qvstock/stockkey.h"
#include "trade/acct/acctarranger.h"
#include "trade/acct/acctbands.h"
#include "trade/acct/acctcolors.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctrecord.h"
#include "trade/acct/acctreportctrl.h"
#include "trade/acct/acctviewbase.h"

class CReportFrameSettings;

// Message from the main frame: the report colour set changed.
constexpr UINT WM_REPORT_COLORSET = 0x60b;
// Notification of the report control: the header's right click (-51) and a
// clicked link (-54); -56 (a header click ended) is AUTHMATCH_NM_HEADERCLICK.
constexpr int AUTHMATCH_NM_HEADER_RCLICK = NM_FIRST - 51;
constexpr int AUTHMATCH_NM_HYPERLINK = NM_FIRST - 54;

// The report settings of the application, or a stand-in that reads the same
// main-frame values when the application has none.
CReportFrameSettings& GetReportSettings();

class CReportWindowFrame : public CReportWindowBase {
    DECLARE_DYNAMIC(CReportWindowFrame)
public:
    CReportWindowFrame(UINT controlId, int accountLines);
    ~CReportWindowFrame() override;

    // ---- parts ----
    CAuthMatchReportCtrl& GetReportControl() { return m_control; }
    CReportRecordModel& GetModel() { return m_model; }
    CStockkeyPoolMgr& GetQuotePool() { return m_pool; }
    const CReportArrangerPtr& GetArranger() const { return m_arranger; }
    const CMatchColorSetPtr& GetColorSet() const { return m_colorSet; }
    CReportFontSet& GetFontSet() { return m_fonts; }
    CReportBandPainter& GetBandPainter() { return m_bands; }
    UINT GetControlId() const { return m_controlId; }
    // The hosting report view (null when the parent is none).
    CReportViewBase* GetReportView() const;

    // ---- scroll decision ----
    // 7 (SB_BOTTOM) or 4 (SB_THUMBPOSITION with the kept top row).
    int GetScrollCodeAfterLoad() const { return m_scrollCode; }
    int GetKeptTopRow() const { return m_keptTopRow; }
    // The decision on a scroll position: the last visible row in the same
    // page-sized block as the last row means the bottom. `page` 0 keeps the
    // previous decision (false).
    static bool DecideScroll(int page, int max, int pos, int& scrollCode, int& topRow);

    // ---- bands ----
    const CRect& GetTitleRect() const { return m_titleRect; }
    const CRect& GetAccountRect() const { return m_accountRect; }
    const CRect& GetControlRect() const { return m_controlRect; }
    const CRect& GetTotalsRect() const { return m_totalsRect; }
    // Places the bands and the control in a client area of that size.
    virtual void RecalcLayout(int cx, int cy);
    void InvalidateBands(bool title, bool account, bool totals);
    // Draws the whole window (background and the three bands) into a DC.
    void DrawWindow(CDC* dc, const CRect& client);

    // The fonts from the hosting view: its text face in slots 0 and 2, its
    // digit face in 1 and 3, its size in all four.
    void RebuildFontSet();
    // The name the windows' quote pools are made with: the application's.
    static const char* QuotePoolName();

    // ---- messages (public for the hosting view and the tests) ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnReportScrolled(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorSetChanged(WPARAM wParam, LPARAM lParam);
    void OnFontCommand(UINT id);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    // The view's set-up: empties the control, fills the parameter records,
    // makes the arranger of the current view and arranges it.
    virtual bool SetupView() = 0;
    virtual void DrawTitle(CDC* dc);
    virtual void DrawAccountLine(CDC* dc) = 0;
    virtual void DrawTotals(CDC* dc) = 0;
    // Whether the window handles live quotes (all windows with a report grid).
    virtual bool HandlesQuotes() const { return true; }

    // Puts in a new arranger and arranges the control for it: redrawing off,
    // Init, ApplyColors, Populate, ExpandAll, layout, column fitting,
    // redrawing on. False when the control has no window.
    bool InstallArranger(CReportArrangerPtr arranger);
    // Rebuilds the rows from the model where the scroll decision says.
    bool LoadModel(bool clear);
    // Forgets the scroll decision: bottom, no kept row.
    void ResetScrollState();
    // Empties the control's rows and its vertical scroll information (the
    // columns stay).
    void ClearRows();
    void SaveColumnLayout();
    // The column menu of the header.
    void OnReportNotify(NMHDR* hdr, LRESULT* result);
    void OnReportHyperlink(NMHDR* hdr);

    DECLARE_MESSAGE_MAP()

    CReportBandPainter m_bands;
    CAuthMatchReportCtrl m_control;
    CSummaryGrid m_summaryGrid;
    CRect m_titleRect, m_accountRect, m_controlRect, m_totalsRect;
    CStockkeyPoolMgr m_pool{0};
    CReportRecordModel m_model;
    CReportFontSet m_fonts;
    CReportArrangerPtr m_arranger;
    CMatchColorSetPtr m_colorSet;
    int m_scrollCode = SB_BOTTOM;
    int m_keptTopRow = -1;
    UINT m_controlId;
    int m_accountLines;
};
