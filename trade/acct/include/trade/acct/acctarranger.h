#pragma once
// CReportArranger: one view of a report window's record model in its report
// control. An arranger sets up the control's header, paint manager and
// columns for its view, turns the model's lists into the control's rows,
// keeps the live prices of those rows and saves the column layout. A report
// window holds one arranger at a time behind a shared pointer and replaces it
// when the user switches views. The arranger keeps references to the
// window's control and font set and owns neither; the rows it makes belong to
// the control. Everything runs on the user-interface thread.
#include "trade/acct/acctcolors.h"

#include "win32/cstring.h"

#include <memory>
#include <vector>

class CAuthMatchReportCtrl;
class CReportFontSet;
class CReportRecordModel;
class CStockkeyPoolMgr;

class CReportArranger {
public:
    CReportArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    virtual ~CReportArranger() = 0;
    CReportArranger(const CReportArranger&) = delete;
    CReportArranger& operator=(const CReportArranger&) = delete;

    // Writes the columns' visibility and the sort column into the view's
    // field-layout text.
    virtual void SaveColumnLayout() = 0;
    // False when the control has no window; otherwise InitHeader,
    // InitPaintManager and InitColumns in that order, stopping at the first
    // that fails; true when all three succeed.
    virtual bool Init();
    // Fills the control from the model (called after each answer): false
    // without a window or when FillRows fails (rows removed by `clear` stay
    // removed, nothing scrolls). Otherwise the rows are populated, expanded
    // and the columns fitted with the redrawing off, the control redrawn, and
    // it gets WM_VSCROLL: codes 4 (SB_THUMBPOSITION) and 5 (SB_THUMBTRACK)
    // with `topRow` as position, any other code alone (7 goes to the last row).
    virtual bool Load(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors,
                      int scrollCode, int topRow, bool clear);
    // Puts the symbol's current quote into its rows; true when a row changed.
    // The base changes nothing and answers true.
    virtual bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                             const CMatchColorSetPtr& colors);
    // The same for every row. The base changes nothing and answers true.
    virtual bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors);
    // Whether a row shows the symbol. The base answers false.
    virtual bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId);
    // The view's title text.
    virtual CString GetTitle() = 0;
    // The colours of the paint manager.
    virtual void ApplyColors(const CMatchColorSetPtr& colors) = 0;
    // The colour of a totals caption (caption string id); `positive` is false
    // when the band asks again for a negative difference or net amount.
    virtual COLORREF GetCaptionColor(UINT captionId, const CMatchColorSetPtr& colors, bool positive) = 0;
    // The schema's column keys in column order.
    virtual std::vector<CString> GetColumnKeys() = 0;
    // The base installs nothing and answers true.
    virtual bool InitPaintManager();
    // False when the control has no window; otherwise installs the library's
    // custom header over the control's columns, sorting descending on the
    // first click; true.
    virtual bool InitHeader();
    // The columns of the view with their saved visibility.
    virtual bool InitColumns() = 0;
    // Adds the rows of the view.
    virtual bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) = 0;

    CAuthMatchReportCtrl& GetControl() const { return m_control; }
    CReportFontSet& GetFontSet() const { return m_fonts; }

protected:
    // Whether the control has a live window.
    bool HasWindow() const;

    CAuthMatchReportCtrl& m_control;
    CReportFontSet& m_fonts;
};

using CReportArrangerPtr = std::shared_ptr<CReportArranger>;
