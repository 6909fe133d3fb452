#pragma once
// One page tab (CPageRecord): its design size and up to 32 areas, each area
// (CPaneAreaRecord) the pane records shown as the tabs of one pane frame.
//
// Element form of a page tab (a "Pages" element, or an older root):
//   <Param Size="w,h" Active="0" PaneNo="2" Zoom="0" Inherit="0" [Name=".."] ShowCrossLine="1"/>
//   <PageRule [Content=".."] [SplitData=".."] [WLinkAddrs=".."]/>
//   <Pane Index="0" ModeNo="1" Active="0" ... RotateTime="3"> <Modes Index="0">pane</Modes> </Pane>
//   <SymbolList Index="0" ListID=".."/>   <TitleList Index="0" ID=".." Name=".." CycleTime="10" Value=".."/>
//
// Areas are addressed by slot (0..31, the split layout's area index); an empty
// slot inside the area count is an area that could not be read and counts as
// no area everywhere.
#include "win32/afxwin.h"

#include <vector>

class IAttrSet;
class CArea;
class CPaneFrame;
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

    // Replaces the pane records by copies of `other`'s and takes its options
    // (not its symbol text or frame); nothing for itself or a source without panes.
    void Assign(const CPaneAreaRecord& other);
    void ClearPanes();
    CPaneRecord* GetActivePane() const;
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CString GetCaption() const { return m_strCaption; }
    // TRUE when the pane record is one of this area's.
    BOOL HasPane(const CPaneRecord* pane) const;

    std::vector<CPaneRecord*> m_panes;  // owned, one per tab
    int m_nActive = 0;                  // "Active"
    BOOL m_bMultiSync = FALSE;          // "MultiSync"
    BOOL m_bAssignTab = FALSE;          // "AssignTab"
    BOOL m_bShowTab = FALSE;            // "ShowTab"
    BOOL m_bRotate = FALSE;             // "Rotate"
    int m_nRotateTime = 3;              // "RotateTime"
    BOOL m_bShowModeTB = FALSE;         // "ShowModeTB"
    CString m_strCaption;               // kept for the pane frame
    CString m_strSymbolText;            // the symbol last sent to a multi-sync area
    CPaneFrame* m_pFrame = nullptr;     // the pane frame showing the area (set by the page view)
};

// Reads an area element ("ModeNo", "Active", the flags and its "Modes"
// children). FALSE when "ModeNo" or "Active" is missing, when "ModeNo" is
// more than a page's panes (kMaxPagePanes), when a pane record fails, or when
// no pane record is there; `failedPane` (may be null) is
// set TRUE when a pane record failed (the whole page is then refused).
BOOL LoadAreaRecord(IAttrSet* element, int version, BOOL systemPage, CPaneAreaRecord* area,
                    BOOL* failedPane = nullptr);
// Writes an area; FALSE for a missing area or one without pane records.
BOOL SaveAreaRecord(IAttrSet* element, int version, CPaneAreaRecord* area);
// A new pane record read from the element, or null.
CPaneRecord* LoadPaneRecord(IAttrSet* element, int version, BOOL systemPage);

class CPageRecord {
public:
    CPageRecord();
    // Copies every field and every area with copies of its pane records; the
    // copies show no per-mode tool strip and have no caption or frame.
    CPageRecord(const CPageRecord& other);
    CPageRecord& operator=(const CPageRecord&) = delete;
    virtual ~CPageRecord();

    // FALSE on failure, with what was read before it kept; GetLoadFailArea
    // then names the area that failed (-1: the tab's own settings).
    BOOL Load(IAttrSet* page, BOOL systemPage, int version);
    BOOL Save(IAttrSet* page, BOOL saveAsSystem) const;
    int GetLoadFailArea() const { return m_nFailArea; }
    // The user symbol lists and column sets of the panes, one element per pane
    // record (area by area, tab by tab), each id written once per page.
    BOOL SaveSymbolLists(IAttrSet* page) const;
    BOOL SaveTitleLists(IAttrSet* page) const;

    // Deletes every area (area count 0).
    void ClearAreas();
    // Clears the record and makes one area with one new pane record per
    // rectangle of the layout, with the layout's size.
    void InitFromLayout(const CArea& layout);
    // FALSE for more than one area; TRUE for none; else TRUE unless a pane of
    // the single area has a mode.
    BOOL IsEmpty() const;
    // Pane records in all areas.
    int GetPaneCount() const;
    // TRUE when the page rule's content mentions "Warrant".
    BOOL IsWarrantPage() const;

    CSize GetSize() const { return m_size; }
    void SetSize(const CSize& size) { m_size = size; }
    int GetAreaCount() const { return m_nAreaCount; }
    int GetActiveArea() const { return m_nActive; }
    void SetActiveArea(int area) { m_nActive = area; }

    // ---- areas (null, FALSE or nothing for an empty slot or an index outside 0..31)
    CPaneAreaRecord* GetArea(int i) const;
    void SetArea(int i, CPaneAreaRecord* area);
    std::vector<CPaneRecord*>* GetAreaPaneList(int i) const;
    // The pane record at the active tab of area i, or null.
    CPaneRecord* GetActivePaneRecord(int i) const;
    // Creates area i (-1: the slot at the area count, which is not changed)
    // holding the pane record, its tab strip shown as "SingleTab" says.
    void SetPaneRecord(int i, CPaneRecord* pane);
    // Appends an area holding the pane record; FALSE when the page has 32 areas.
    BOOL InsertArea(int i, CPaneRecord* pane);
    // Deletes area i and moves the later areas down one slot.
    void RemoveArea(int i);
    // Inserts a pane record at a position of the active area's pane list.
    BOOL InsertPaneRecord(int pos, CPaneRecord* pane);
    // Deletes the pane record at a position of the active area's pane list.
    BOOL DeletePaneRecord(int pos);
    BOOL GetAreaMultiSync(int i) const;
    void SetAreaMultiSync(int i, BOOL on);
    BOOL GetAreaShowTab(int i) const;
    void SetAreaShowTab(int i, BOOL on);
    void SetAreaActiveTab(int i, int tab);
    BOOL GetAreaRotate(int i) const;
    void SetAreaRotate(int i, BOOL on);
    int GetAreaRotateTime(int i) const;
    void SetAreaRotateTime(int i, int seconds);
    BOOL GetAreaShowModeTB(int i) const;
    void SetAreaShowModeTB(int i, BOOL on);
    void GetAreaCaption(int i, CString* caption) const;
    void SetAreaCaption(int i, const CString& caption);
    // Searched from slot 0 up to the first empty slot.
    CPaneAreaRecord* FindAreaByFrame(const CPaneFrame* frame) const;
    CPaneAreaRecord* FindAreaOfPaneRecord(const CPaneRecord* pane) const;
    // Moves the area holding the pane record (searched from `start`) to slot n.
    BOOL MoveAreaOfPaneRecord(int n, int start, const CPaneRecord* pane);
    // The lowest link group 0..8 no area's active pane uses; -1 when all are.
    int GetFreeSyncID() const;
    // A link group only one area's active pane has becomes -1.
    void ClearLonelySyncIDs();
    // With flag 1: every pane drops the user's own font and symbol unless its
    // settings ask to keep them (a system page opens with its reader's).
    void PrepareSystemSave(BOOL flag);
    // The active pane record of every area stops storing its fonts.
    void StopFontStorage();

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
    void SetInherit(BOOL inherit) { m_bInherit = inherit; }

    static CString DefaultWLinkAddrs();
    // The user symbol lists ("SymbolList"/"ListID") and column sets
    // ("TitleList") a page carries: each one the managers lack is added once.
    // Either manager may be null (its lists are then skipped).
    static void ReadEmbeddedLists(IAttrSet* page, CQVSymbolListMgr* lists, RODIvuviRer* titles);

private:
    void StripPanesForSystem() const;
    BOOL SaveEmbeddedLists(IAttrSet* page, const char* element, BOOL titles) const;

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
    int m_nFailArea = -1;
};

// Lets the lower parts read the page records (IPageRecordInfo,
// common/base/pagerecordinfo.h); every new page record calls it, and calling
// it again changes nothing.
void RegisterPageRecordInfo();
