#pragma once
// Shared definitions of the report grid: the messages the grid sends its
// parent, the column tables the headers are built from, and the action lists
// of button cells.
#include "kit/xtpreportdefs.h"
#include "win32/cstring.h"

#include <vector>

struct CRuntimeClass;

// ---- Messages and notifications to the grid's parent
// WM_NOTIFY code of a click on an action button of a cell; lParam points at a
// DAT_NM_REPORTACTION (its first member is the kit's row notification).
constexpr UINT DAT_NM_ACTIONCLICK = 0x560;
// WM_NOTIFY code (plain NMHDR) by which the grid asks its parent to refresh
// its column widths: after the user has resized a column and after the grid
// itself has been resized. The grid does not ask again while the parent
// answers.
constexpr UINT DAT_NM_REFRESHWIDTHS = 0x562;
// Sent to the parent. wParam: a hit code (DAT_HIT_*), lParam: POINT* in the
// grid's client coordinates. The parent answers 1 when the row under the
// point takes the hit (a link of a virtual row: hand cursor, click handled).
constexpr UINT WM_DATREPORT_ROWHIT = 0x564;
// Sent to the parent when the mouse rests where no cell has a tip of its own.
// wParam: DAT_TOOLHIT* (its first member points at the client point),
// lParam: TOOLINFO* to fill (lpszText points at a buffer of
// DAT_TOOLTIP_MAX bytes to copy the text into, or may be pointed at a text
// the parent keeps alive). Answer: the tool's identity, or -1 for no tip.
constexpr UINT WM_DATREPORT_TOOLTIP = 0x565;
// Sent to the parent to ask for the record index of a shown row of a virtual
// grid. wParam: the row index. Answer: the parent's value (0 when it has none).
constexpr UINT WM_DATREPORT_COMMAND = 0x566;
constexpr int DAT_TOOLTIP_MAX = 512;

enum DatReportHitCode {
    DAT_HIT_CURSOR = 0,  // is a link under the point (the cursor becomes a hand)
    DAT_HIT_CLICK = 1,   // the left button was released over the point
};

struct DAT_TOOLHIT {
    POINT* pPoint;
};

// Action ids the trade views give their row buttons.
constexpr int DAT_ACTION_DELETE = 6905;
constexpr int DAT_ACTION_SEND = 6907;
// The picture of a delete button in the grids' image set (bitmap 74): a
// waste bin, apart from the cancel cross (4) and the change pencil (5).
constexpr int DAT_IMAGE_DELETE = 13;

// ---- Column tables
// One column of a table handed to CCustomReportHeader::InitHeader: the column
// class to create (a CDatReportCol or a subclass), the item index, the caption
// string id, the width, the icon (-1 none), the sortable flag, the alignment
// (a DrawText value: 0/4 left, 1/5 centred, 2/6 right), the editable flag,
// the visible flag, and the auto-size flag (the column takes a share of the
// width the fixed columns leave).
struct SorvikFieldReport {
    CRuntimeClass* pClass;
    int nItemIndex;
    UINT nCaptionID;
    int nWidth;
    int nIconID;
    BYTE bSortable;
    int nAlignment;
    BYTE bEditable;
    BYTE bVisible;
    BYTE bAutoSize;
};

// One entry of a two-level (or deeper) header: a column definition and its
// parent entry in the same table (null for the root).
struct TreeReportHeaderField {
    SorvikFieldReport field;
    const TreeReportHeaderField* pParent;
};

// ---- Action lists of button cells
// One action: id (the command sent back), value (the image index of an image
// button), enabled flag, shown flag; state is the cell's own (pressed and hot
// marks of the ladder's buttons).
struct CActionArg {
    int nActionID = 0;
    int nValue = 0;
    BOOL bEnabled = TRUE;
    int nShown = 0;
    int nState = 0;
    CActionArg() = default;
    CActionArg(int id, int value, BOOL enabled = TRUE, int shown = 0) : nActionID(id), nValue(value), bEnabled(enabled), nShown(shown) {}
};

// An owning list of actions.
class CActionArgs {
public:
    CActionArgs() = default;
    virtual ~CActionArgs();
    CActionArgs(const CActionArgs&) = delete;
    CActionArgs& operator=(const CActionArgs&) = delete;

    int Add(CActionArg* pArg);  // the list owns it; returns its index
    int Add(int id, int value, BOOL enabled = TRUE, int shown = 0) { return Add(new CActionArg(id, value, enabled, shown)); }
    int GetSize() const { return static_cast<int>(m_arr.size()); }
    CActionArg* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_arr[static_cast<size_t>(i)] : nullptr; }
    CActionArg* Find(int nActionID) const;
    void RemoveAll();

private:
    std::vector<CActionArg*> m_arr;
};

// The action list of the price ladder's button cells.
class CQTActionArgs : public CActionArgs {};

// A text button: command id, caption, value.
struct CTextArgs {
    int nActionID = 0;
    CString strText;
    int nValue = 0;
    BOOL bEnabled = TRUE;
    CTextArgs() = default;
    CTextArgs(int id, LPCTSTR text, int value = 0) : nActionID(id), strText(text ? text : ""), nValue(value) {}
    // The caption from a string resource.
    CTextArgs(int id, UINT nCaptionID, int value = 0);
};

class CActionTextArgs {
public:
    CActionTextArgs() = default;
    ~CActionTextArgs();
    CActionTextArgs(const CActionTextArgs&) = delete;
    CActionTextArgs& operator=(const CActionTextArgs&) = delete;
    int Add(CTextArgs* pArg);
    int GetSize() const { return static_cast<int>(m_arr.size()); }
    CTextArgs* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_arr[static_cast<size_t>(i)] : nullptr; }

private:
    std::vector<CTextArgs*> m_arr;
};

// What DAT_NM_ACTIONCLICK carries: the row, cell and column of the kit's
// notification, then which action was clicked.
struct DAT_NM_REPORTACTION {
    XTP_NM_REPORTRECORDITEM item;
    int nActionIndex;  // position in the cell's list
    int nActionID;     // its id (CActionArg::nActionID or CTextArgs::nActionID)
};
