#pragma once
// CReportBandPainter: measures and draws the bands around a report window's
// report control (title line, account band, totals band), keeps the
// account's maintenance ratio, shows the column menu of the report header and
// passes a new colour-set index to the rows. Each report window owns one.
// Everything runs on the user-interface thread.
#include "trade/acct/acctcolors.h"

#include "win32/cstring.h"

#include <vector>

class CAuthMatchReportCtrl;
class CQuerySummaryBlock;
class CDC;
class CFontRef;
class CReportArranger;
class CReportFontSet;
class CReportRecordModel;
class CStockkeyPoolMgr;
class CSummaryGrid;
class CWnd;
class CXTPReportControl;
struct BSStatisticsData;
struct TORParamQueryTDF;
struct XTP_NM_REPORTRECORDITEM;

// Texts of the bands and of the column menu.
enum : UINT {
    IDS_ACCT_MENU_SHOW_ALL = 53080,   // column menu: show or hide every listed column
    IDS_ACCT_MENU_FIT = 53081,        // column menu: fit the columns
    // Totals captions, one per statistics row, in this order.
    IDS_ACCT_TOTAL_BUY = 53082,
    IDS_ACCT_TOTAL_FEE = 53083,
    IDS_ACCT_TOTAL_SELL = 53084,
    IDS_ACCT_TOTAL_TAX = 53085,
    IDS_ACCT_TOTAL_DIFF = 53086,
    IDS_ACCT_TOTAL_NET = 53087,
    // Account band captions, eight consecutive ids.
    IDS_ACCT_SUMMARY_FIRST = 53088,
    // Account status texts (status 0, 1, 2, any other).
    IDS_ACCT_STATUS_NORMAL = 50359,
    IDS_ACCT_STATUS_CALL = 50360,
    IDS_ACCT_STATUS_DISPOSAL = 50361,
    IDS_ACCT_STATUS_OTHER = 50362,
    // The text of a missing value.
    IDS_ACCT_MISSING = 39118,
};

// Commands of the column menu: 498 fits the columns, 499 shows or hides every
// listed column, 500 + i toggles column i.
enum : UINT {
    ID_ACCT_COLUMN_FIT = 498,
    ID_ACCT_COLUMN_ALL = 499,
    ID_ACCT_COLUMN_FIRST = 500,
};

class CReportBandPainter {
public:
    CReportBandPainter() = default;

    // The line height of a font pair (0: slots 0 and 1, 1: slots 2 and 3):
    // the larger of "國" in the text font and "W" in the digit font, measured
    // in the window's client DC.
    static int GetLineHeight(CWnd* window, const CReportFontSet& fonts, int pair);
    // Width of "國" in slot 0 and of "8" in slot 1.
    static int GetWideCharWidth(CWnd* window, const CReportFontSet& fonts);
    static int GetDigitWidth(CWnd* window, const CReportFontSet& fonts);
    // Width of a text in a font; 0 for an empty text.
    static int GetTextWidth(CWnd* window, const CString& text, CFontRef* font);

    // The page indicator "current/count" of the control's vertical scroll
    // bar; "1/1" without a bar or a page size.
    static CString GetPageText(CAuthMatchReportCtrl& control);
    // Whether the account summary is shown: the window's main frame's
    // future-financing flag; true without a main frame.
    static bool IsSummaryShown(CWnd* window);

    // The account's maintenance ratio of its margin-purchase (kind 5) and
    // short-sale (kind 6) positions at their live prices. Without positions,
    // or when the positions value to 0, there is no ratio and the result is
    // 0; a failure inside a position also gives 0.
    double ComputeMaintenanceRatio(CReportRecordModel& model, CStockkeyPoolMgr& pool);
    double GetMaintenanceRatio() const { return MaintenanceRatio; }
    bool HasMaintenanceRatio() const { return m_bHasRatio; }

    // The account band of the margin and inventory windows: the eight texts
    // of the account summary in one colour, in the summary block (three
    // column groups); the status value is red while the account is called or
    // in disposal.
    void DrawAccountSummary(CDC* dc, CQuerySummaryBlock& block, const CReportRecordModel& model, const CRect& rect,
                            const TORParamQueryTDF& query, COLORREF color, const CReportFontSet& fonts) const;
    // The totals band: the day's buy and sell statistics by fills and by
    // orders, coloured by the arranger's caption colours. Nothing is drawn
    // when the statistics cannot be computed.
    void DrawStatistics(CDC* dc, CReportArranger& arranger, CSummaryGrid& grid, const CReportRecordModel& model,
                        const CRect& rect, const CMatchColorSetPtr& colors, const CReportFontSet& fonts) const;

    // Gives every row and text item of the control the colour-set index.
    void ApplyColorSetIndex(CXTPReportControl& control, const CMatchColorSetPtr& colors);

    // The header's column menu: lists the columns not in `excluded` (column
    // positions) with check marks, "show all" and "fit". `result` is 1 when
    // a command was chosen (the columns are then fitted), else 0.
    static void ShowColumnMenu(const XTP_NM_REPORTRECORDITEM* notify, LRESULT* result, CAuthMatchReportCtrl* control,
                               const std::vector<int>& excluded);

    // The login service's "NetRule" user value: the number between its tags
    // ("<NetRule>1</NetRule>" gives 1), 0 when there is none.
    static int ReadNetRule();
    static int ParseNetRule(const char* text);
    // Net rule 1 turns the signs of the difference and net amounts.
    static void ApplyNetRule(BSStatisticsData& stats, int netRule);
    // The eight account-band texts (exposed for the tests).
    std::vector<CString> MakeAccountTexts(const CReportRecordModel& model, const TORParamQueryTDF& query) const;

private:
    double MaintenanceRatio = 0;
    bool m_bHasRatio = false;
};
