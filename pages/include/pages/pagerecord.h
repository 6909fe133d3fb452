#pragma once
// One page tab (CPageRecord): its design size and up to 32 areas, each area
// (CPaneAreaRecord) the pane records shown as the tabs of one pane frame.
//
// Element form of a page tab (a "Pages" element, or an older root):
//   <Param Size="w,h" Active="0" PaneNo="2" Zoom="0" Inherit="0" [Name=".."] ShowCrossLine="1"/>
//   <PageRule [Content=".."] [SplitData=".."] [WLinkAddrs=".."]/>
//   <Pane Index="0" ModeNo="1" Active="0" ... RotateTime="3"> <Modes Index="0">pane</Modes> </Pane>
#include "win32/afxwin.h"

#include <vector>

class IAttrSet;
class CArea;
class CPaneRecord;
class CQVSymbolListMgr;
class RODIvuviRer;

constexpr int kMaxPageAreas = 32;

class CPaneAreaRecord {
public:
    CPaneAreaRecord();
    CPaneAreaRecord(const CPaneAreaRecord&) = delete;
    CPaneAreaRecord& operator=(const CPaneAreaRecord&) = delete;
    virtual ~CPaneAreaRecord();

    // Replaces the pane records by copies of `other`'s and takes its options.
    void Assign(const CPaneAreaRecord& other);
    void ClearPanes();
    CPaneRecord* GetActivePane() const;

    std::vector<CPaneRecord*> m_panes;  // owned, one per tab
    int m_nActive = 0;
    BOOL m_bMultiSync = FALSE;
    BOOL m_bAssignTab = FALSE;
    BOOL m_bShowTab = FALSE;
    BOOL m_bRotate = FALSE;
    int m_nRotateTime = 3;
    BOOL m_bShowModeTB = FALSE;
    CString m_strCaption;
    void* m_pFrame = nullptr;  // the pane frame showing the area (set by the page view)
};

// Reads an area element ("ModeNo", "Active", the flags and its "Modes"
// children); FALSE when "ModeNo" or "Active" is missing or no pane record reads.
BOOL LoadAreaRecord(IAttrSet* element, int version, BOOL systemPage, CPaneAreaRecord* area);
// Writes an area; FALSE for a missing area or one without pane records.
BOOL SaveAreaRecord(IAttrSet* element, int version, CPaneAreaRecord* area);
// A new pane record read from the element, or null.
CPaneRecord* LoadPaneRecord(IAttrSet* element, int version, BOOL systemPage);

class CPageRecord {
public:
    CPageRecord();
    CPageRecord(const CPageRecord& other);
    CPageRecord& operator=(const CPageRecord&) = delete;
    virtual ~CPageRecord();

    BOOL Load(IAttrSet* page, BOOL systemPage, int version);
    BOOL Save(IAttrSet* page, BOOL saveAsSystem) const;

    // Deletes every area (area count 0).
    void ClearAreas();
    // Clears the record and makes one area with one new pane record per
    // rectangle of the layout, with the layout's size.
    void InitFromLayout(const CArea& layout);
    // TRUE for a page of at most one area none of whose panes has a mode.
    BOOL IsEmpty() const;

    CSize GetSize() const { return m_size; }
    void SetSize(const CSize& size) { m_size = size; }
    int GetAreaCount() const { return m_nAreaCount; }
    int GetActiveArea() const { return m_nActive; }
    void SetActiveArea(int area) { m_nActive = area; }
    CPaneAreaRecord* GetArea(int i) const;
    // The pane record at the active tab of area i, or null.
    CPaneRecord* GetActivePaneRecord(int i) const;
    // Creates area i (-1: the slot at the area count) holding the pane record.
    void SetPaneRecord(int i, CPaneRecord* pane);
    // Appends an area holding the pane record; FALSE when the page has 32 areas.
    BOOL InsertArea(int i, CPaneRecord* pane);

    const CString& GetName() const { return m_strName; }
    void SetName(LPCSTR name) { m_strName = name ? name : ""; }
    const CString& GetContent() const { return m_strContent; }
    void SetContent(LPCSTR text) { m_strContent = text ? text : ""; }
    const CString& GetSplitData() const { return m_strSplitData; }
    void SetSplitData(LPCSTR text) { m_strSplitData = text ? text : ""; }
    const CString& GetWLinkAddrs() const { return m_strWLinkAddrs; }
    BOOL GetShowCrossLine() const { return m_bShowCrossLine; }
    void SetShowCrossLine(BOOL show) { m_bShowCrossLine = show; }
    int GetVersion() const { return m_nVersion; }
    void SetVersion(int version) { m_nVersion = version; }
    BOOL GetZoom() const { return m_bZoom; }
    void SetZoom(BOOL zoom) { m_bZoom = zoom; }
    BOOL GetInherit() const { return m_bInherit; }

    static CString DefaultWLinkAddrs();
    // The user symbol lists ("SymbolList"/"ListID") and column sets
    // ("TitleList") a page carries: each one the managers lack is added once.
    // Either manager may be null (its lists are then skipped).
    static void ReadEmbeddedLists(IAttrSet* page, CQVSymbolListMgr* lists, RODIvuviRer* titles);

private:
    CSize m_size;
    int m_nAreaCount = 0;
    int m_nActive = 0;
    CPaneAreaRecord* m_areas[kMaxPageAreas] = {};
    BOOL m_bZoom = FALSE;
    BOOL m_bInherit = FALSE;
    CString m_strName;
    CString m_strContent;
    CString m_strSplitData;
    CString m_strWLinkAddrs;
    int m_nVersion = 116;
    BOOL m_bShowCrossLine = TRUE;
};
