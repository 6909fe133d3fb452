#pragma once
// The saved settings of one pane of a page: its rectangle, its current mode,
// its symbol-synchronisation group, its drawn-tool text, its own caption and
// the settings of its current mode.
//
// Element form (the "Modes" element of an area, or an older "Pane" element):
//   <Param Rect="l,t,r,b" Mode="4" SyncID="-1" [ToolDataCommand=".."] [PaneName=".."]/>
//   <Mode Index="4" Init="1" .../>          the current mode's settings
// The settings of the current mode are kept as the stored "Mode" element and
// written back as they were read, so a page keeps every setting of its panes
// across a read and a save.
#include "pages/modeclasstable.h"
#include "win32/afxwin.h"

class IAttrSet;

class CPaneRecord {
public:
    CPaneRecord();
    CPaneRecord(const CPaneRecord& other);
    CPaneRecord& operator=(const CPaneRecord& other);
    virtual ~CPaneRecord();

    // Reads "Param" (Rect, Mode and SyncID required) and the current mode's
    // "Mode" element; a mode outside 0..17 reads as 0. FALSE on failure, with
    // what was read so far kept.
    BOOL Load(IAttrSet* element, int version);
    // Writes "Param" and, when the record holds them, the current mode's settings.
    BOOL Save(IAttrSet* element, int version) const;
    BOOL LoadCurrentMode(IAttrSet* element, int version) { return Load(element, version); }
    BOOL SaveCurrentMode(IAttrSet* element, int version) const { return Save(element, version); }

    int GetModeNo() const { return m_nMode; }
    // Setting another mode drops the stored settings of the former one.
    void SetModeNo(int mode);
    BOOL IsModeNoValid() const { return m_nMode >= 0 && m_nMode <= kMaxPaneMode; }
    // The stored "Mode" element of the current mode as XML text ("" when none).
    const CString& GetModeXml() const { return m_strModeXml; }

    CRect GetRect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    int GetSyncID() const { return m_nSyncID; }
    void SetSyncID(int id) { m_nSyncID = id; }
    const CString& GetPaneName() const { return m_strPaneName; }
    void SetPaneName(LPCSTR name) { m_strPaneName = name ? name : ""; }
    const CString& GetToolDataCommand() const { return m_strToolData; }
    void SetToolDataCommand(LPCSTR text) { m_strToolData = text ? text : ""; }
    const CString& GetLoadedToolDataCommand() const { return m_strLoadedToolData; }

private:
    CRect m_rect;
    int m_nMode = 0;
    int m_nSyncID = -1;
    CString m_strToolData;
    CString m_strLoadedToolData;
    CString m_strPaneName;
    CString m_strModeXml;
};
