#pragma once
// Shared definitions of the report control: notification codes and records,
// the drawing and click arguments handed to records and items, grid styles
// and hit-test results.
#include "win32/gdi.h"
#include "win32/wnd.h"

class CXTPReportControl;
class CXTPReportRow;
class CXTPReportRecord;
class CXTPReportRecordItem;
class CXTPReportColumn;
class CXTPReportHyperlink;

// WM_NOTIFY codes sent by the report control to its owner. The row, item and
// column notifications carry an XTP_NM_REPORTRECORDITEM.
#define XTP_NM_REPORT_CHECKED (NM_FIRST - 49)             // a check box was toggled by the user
#define XTP_NM_REPORT_COLUMNORDERCHANGED (NM_FIRST - 50)  // XTP_NM_REPORTCOLUMNORDERCHANGED
#define XTP_NM_REPORT_HEADER_RCLICK (NM_FIRST - 51)       // right click on a header column
#define XTP_NM_REPORT_ROWEXPANDED (NM_FIRST - 52)         // a group or tree row was expanded or collapsed
#define XTP_NM_REPORT_SELCHANGED (NM_FIRST - 53)          // the set of selected rows changed
#define XTP_NM_REPORT_HYPERLINK (NM_FIRST - 54)           // a hyperlink of an item was clicked (nHyperlink)
#define XTP_NM_REPORT_VALUECHANGED (NM_FIRST - 55)        // an edited value was committed
#define XTP_NM_REPORT_SORTORDERCHANGED (NM_FIRST - 56)    // a header click changed the sort order
#define XTP_NM_REPORT_FOCUS_CHANGING (NM_FIRST - 57)      // XTP_NM_REPORTFOCUSCHANGING; bCancel keeps the old focus
#define XTP_NM_REPORT_GROUPORDERCHANGED (NM_FIRST - 58)   // a column was grouped or ungrouped
#define XTP_NM_REPORT_COLUMNWIDTHCHANGED (NM_FIRST - 59)  // XTP_NM_REPORTCOLUMNORDERCHANGED (the resized column)
#define XTP_NM_REPORT_FOCUSCHANGED (NM_FIRST - 60)        // the focused row or column changed
// XTP_NM_REPORTITEMMETRICS, while a cell is drawn, after the record and the
// item have given its look; sent only by a control that asks for it
// (CXTPReportControl::SetItemMetricsNotify). The owner may change the metrics.
#define XTP_NM_REPORT_GETITEMMETRICS (NM_FIRST - 61)

// Reasons of a column order notification.
#define xtpReportColumnChangeOrder 0x01
#define xtpReportColumnAddedToGroupby 0x02
#define xtpReportColumnRemovedFromGroupby 0x04
#define xtpReportColumnShown 0x08
#define xtpReportColumnHidden 0x10
#define xtpReportColumnWidthChanged 0x20

struct XTP_NM_REPORTRECORDITEM {
    NMHDR hdr;
    CXTPReportRow* pRow;
    CXTPReportRecordItem* pItem;
    CXTPReportColumn* pColumn;
    int nHyperlink;  // index of the clicked hyperlink, -1 for none
    POINT pt;        // client point of the mouse event (screen point for NM_RCLICK sent by SendMessageToParent callers)
};
using LPXTP_NM_REPORTRECORDITEM = XTP_NM_REPORTRECORDITEM*;

struct XTP_NM_REPORTCOLUMNORDERCHANGED {
    NMHDR hdr;
    CXTPReportColumn* pColumn;
    int nReason;
};

struct XTP_NM_REPORTFOCUSCHANGING {
    NMHDR hdr;
    CXTPReportRow* pNewRow;
    CXTPReportColumn* pNewColumn;
    BOOL bCancel;
};

// Colour value meaning "use the paint manager's colour".
constexpr COLORREF XTP_REPORT_COLOR_DEFAULT = static_cast<COLORREF>(-1);
// Icon index meaning "no icon".
constexpr int XTP_REPORT_NOICON = -1;

enum XTPReportGridStyle {
    xtpReportGridNoLines = 0,
    xtpReportGridSmallDots = 1,
    xtpReportGridLargeDots = 2,
    xtpReportGridDashes = 3,
    xtpReportGridSolid = 4,
};

// Text alignment of columns and items (DT_ values; the icon follows the text).
enum XTPReportColumnAlignment {
    xtpColumnTextLeft = DT_LEFT,
    xtpColumnTextCenter = DT_CENTER,
    xtpColumnTextRight = DT_RIGHT,
    xtpColumnTextVCenter = DT_VCENTER,
    xtpColumnTextWordBreak = DT_WORDBREAK,
    xtpColumnTextEndEllipsis = DT_END_ELLIPSIS,
    xtpColumnTextMask = 0xFF,
};

// What lies under a point of the control.
enum XTPReportHitTestInfoCode {
    xtpReportHitTestUnknown = 0,
    xtpReportHitTestHeader = 1,       // a column of the header (pColumn)
    xtpReportHitTestHeaderEmpty = 2,  // the header right of the last column
    xtpReportHitTestBodyRows = 3,     // a row (pRow, and pItem/pColumn when on a cell)
    xtpReportHitTestFooter = 4,
    xtpReportHitTestEmptyBody = 5,    // the rows area below the last row
};

struct CXTPReportHitTestInfo {
    XTPReportHitTestInfoCode htCode = xtpReportHitTestUnknown;
    CXTPReportColumn* pColumn = nullptr;
    CXTPReportRow* pRow = nullptr;
    CXTPReportRecordItem* pItem = nullptr;
    int iHyperlink = -1;
    BOOL bExpandButton = FALSE;  // on the expand button of a group or tree row
    BOOL bCheckbox = FALSE;      // on the check box of an item
};

// What a row hands a record and its items while one cell is drawn.
struct XTP_REPORTRECORDITEM_DRAWARGS {
    CDC* pDC = nullptr;
    CXTPReportControl* pControl = nullptr;
    CXTPReportRow* pRow = nullptr;
    CXTPReportColumn* pColumn = nullptr;
    CXTPReportRecordItem* pItem = nullptr;
    CRect rcItem;        // the cell (text area after check box and icon while the caption is drawn)
    int nTextAlign = DT_LEFT;
};

// How one cell looks: filled by the row with the paint manager's values and the
// item's own, then changed by the record's and the item's GetItemMetrics.
struct XTP_REPORTRECORDITEM_METRICS {
    CFont* pFont = nullptr;
    COLORREF clrForeground = XTP_REPORT_COLOR_DEFAULT;
    COLORREF clrBackground = XTP_REPORT_COLOR_DEFAULT;
    CString strText;
    int nColumnAlignment = DT_LEFT;
    int nItemIcon = XTP_REPORT_NOICON;
    BOOL bBold = FALSE;

    void Reset() {
        pFont = nullptr;
        clrForeground = XTP_REPORT_COLOR_DEFAULT;
        clrBackground = XTP_REPORT_COLOR_DEFAULT;
        strText.Empty();
        nColumnAlignment = DT_LEFT;
        nItemIcon = XTP_REPORT_NOICON;
        bBold = FALSE;
    }
};

// The cell being drawn and its look (XTP_NM_REPORT_GETITEMMETRICS).
struct XTP_NM_REPORTITEMMETRICS {
    NMHDR hdr;
    XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs;
    XTP_REPORTRECORDITEM_METRICS* pItemMetrics;
};

// What an item's OnClick and OnDblClick get.
struct XTP_REPORTRECORDITEM_CLICKARGS {
    CXTPReportControl* pControl = nullptr;
    CXTPReportRow* pRow = nullptr;
    CXTPReportColumn* pColumn = nullptr;
    CXTPReportRecordItem* pItem = nullptr;
    CRect rcItem;
    CPoint ptClient;
};
