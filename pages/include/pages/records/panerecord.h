#pragma once
// The saved settings of one pane of a page: its rectangle, its current mode,
// its symbol-synchronisation group, its drawn-tool text, its own caption and
// one settings record (CModeData) per mode it has used.
//
// Element form (the "Modes" element of an area, an older "Pane" element, or
// the root of "def.xml"):
//   <Param Rect="l,t,r,b" Mode="4" SyncID="-1" [ToolDataCommand=".."] [PaneName=".."]/>
//   <Mode Index="4" Init="1" .../>          one per stored mode
// A page stores the current mode of each pane; "def.xml" every initialised
// mode.
//
// Persistence (LoadCurrentMode, LoadAllModes, SaveCurrentMode, SaveAllModes)
// raises _com_error(E_FAIL) for a missing "Param", a missing "Rect", "Mode" or
// "SyncID", and a settings record that refuses its attributes (message 35090
// is shown on reading); the record keeps what it read until then. Load and
// Save are the same without the exception (FALSE instead).
//
// Modes that cannot be shown here:
//   - a mode outside 0..17 reads as 0 and is forgotten;
//   - a mode that may not be shown to this user (IsModeHidden) shows as 0,
//     but the record keeps the mode and its "Mode" element as read and writes
//     them back, so that saving the page loses nothing;
//   - a mode whose settings class is not in this program keeps its number
//     and its "Mode" element as read (GetModeXml), written back unchanged.
#include "pages/modes/modeclasstable.h"
#include "win32/afxwin.h"

#include <array>
#include <map>
#include <vector>

class IAttrSet;
class CModeData;
class CMapStringToPtr;
class ToolDrawObjectList;
struct ToolDrawObject;

// 0 when the two figures are equal in kind, area, anchors, text style and pen.
int ToolsDiffer(const ToolDrawObject& a, const ToolDrawObject& b);

class CPaneRecord {
public:
    // Empty rectangle, mode 0, no settings records, SyncID -1.
    CPaneRecord();
    // Rectangle, mode, a copy of every settings record, the tool texts,
    // SyncID and caption; the current tool id starts at 0.
    CPaneRecord(const CPaneRecord& other);
    CPaneRecord& operator=(const CPaneRecord& other);
    virtual ~CPaneRecord();

    // On a fresh record: rectangle, mode, a copy of every settings record,
    // SyncID and caption (not the tool texts).
    void CloneFrom(const CPaneRecord& other);
    // On a fresh record: mode 0, SyncID -1, and a new default settings record
    // of every mode whose class is in this program.
    void Reset();

    // ---- persistence (raise _com_error(E_FAIL), see above) ----
    // "Param" and the current mode's "Mode" element.
    BOOL LoadCurrentMode(IAttrSet* element, int version);
    // "Param" and the "Mode" elements of modes 1..17; the current mode's is
    // required, the others optional.
    BOOL LoadAllModes(IAttrSet* element, int version);
    BOOL SaveCurrentMode(IAttrSet* element, int version) const;
    // "Param" and a "Mode" element per initialised mode, in mode order.
    BOOL SaveAllModes(IAttrSet* element, int version) const;
    // The same as LoadCurrentMode / SaveCurrentMode, FALSE instead of raising.
    BOOL Load(IAttrSet* element, int version);
    BOOL Save(IAttrSet* element, int version) const;

    // "SymbolList": "ListID" of the current mode's list, once per page (the
    // keys written so far are in `written`). FALSE without a table, without
    // a list or on any failure.
    BOOL WriteListRef(IAttrSet* element, CMapStringToPtr* written) const;
    // "TitleList": "ID", "Name", "CycleTime", "Value" of the current mode's
    // user title, once per page; system titles are never written.
    BOOL WriteTitleRef(IAttrSet* element, CMapStringToPtr* written) const;

    // ---- mode and settings records ----
    // The mode shown (0 when the stored mode may not be shown).
    int GetModeNo() const { return m_nMode; }
    // Shows another mode; a mode kept from loading is dropped.
    void SetModeNo(int mode);
    BOOL IsModeNoValid() const { return m_nMode >= 0 && m_nMode <= kMaxPaneMode; }
    // The mode read from the page while it may not be shown (-1 when none).
    int GetKeptModeNo() const { return m_nKeptMode; }
    CModeData* GetModeData(int mode) const;
    CModeData* GetCurrentModeData() const { return GetModeData(m_nMode); }
    // Takes ownership; a second record of the same mode takes over.
    void AddModeData(CModeData* data, int mode);
    // A new record of the mode's settings class, added; null when the mode
    // has no class here.
    CModeData* CreateModeData(int mode);
    void ClearInitFlags();
    // The records after the first stop writing their fonts (their
    // initialised flag is cleared).
    void StopFontStorage();
    void StripUserSettings();
    // Hands a page address's parameter text to the current mode's record.
    void ApplyCommandText(const CString& text, int flag);
    // The current record's answer whether it takes the symbol (0 without).
    BOOL AcceptsSymbol(const CString& symbol) const;
    BOOL QueryCommandText(const CString& text, int& value) const;
    // The stored "Mode" element of the current mode as read, for a mode whose
    // settings class is not in this program ("" otherwise).
    CString GetModeXml() const;

    CRect GetRect() const { return m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    int GetSyncID() const { return m_nSyncID; }
    void SetSyncID(int id) { m_nSyncID = id; }
    const CString& GetPaneName() const { return m_strPaneName; }
    void SetPaneName(LPCSTR name) { m_strPaneName = name ? name : ""; }
    int GetCurrentToolId() const { return m_nCurrentToolId; }
    void SetCurrentToolId(int id) { m_nCurrentToolId = id; }
    const CString& GetToolKey() const { return m_strToolKey; }
    const CString& GetToolDataCommand() const { return m_strToolData; }
    void SetToolDataCommand(LPCSTR text) { m_strToolData = text ? text : ""; }
    const CString& GetLoadedToolDataCommand() const { return m_strLoadedToolData; }

    // ---- drawn figures (panerecord_tools.cpp) ----
    // The figures of the current tool-data key, in drawing order (never null).
    ToolDrawObjectList* GetToolList();
    int GetToolCount() const;
    void GetToolDataKey(CString& key) const { key = m_strToolKey; }
    // Empties the list, sets the key (empty for null) and reads the key's
    // figures from the tool-data text; with the current key it drops changes
    // not stored.
    void SetToolKey(const char* key);
    // List position of the first figure equal to obj (ToolsDiffer), -1 when
    // there is none.
    int FindTool(const ToolDrawObject& obj) const;
    // Appends a copy and stores the list; TRUE without change when an equal
    // figure is already there.
    BOOL AddTool(const ToolDrawObject& obj);
    // Removes the figures at the ascending list positions (all of them for a
    // null array) and stores the list; answers how many went.
    int RemoveTools(const int* positions, int count);
    // Writes the list into the tool-data text under the current key.
    void StoreTools();

private:
    CRect m_rect;
    int m_nMode = 0;
    int m_nKeptMode = -1;
    int m_nSyncID = -1;
    int m_nCurrentToolId = 0;
    CString m_strToolKey;
    CString m_strToolData;
    CString m_strLoadedToolData;
    CString m_strPaneName;
    // The figure list of the current tool-data key. A copy of the record
    // starts without a key and so without figures.
    struct ToolList {
        ToolList();
        ToolList(const ToolList&);
        ToolList& operator=(const ToolList&);
        ~ToolList();
        ToolDrawObjectList* list;
    };
    ToolList m_toolObjects;
    // Settings records; element 0 is a null placeholder for mode 0.
    std::vector<CModeData*> m_modeData{nullptr};
    std::map<int, int> m_modeIndex{{0, 0}};
    // The same records by mode number for the modes a pane can be in, read
    // on every quote notification without the map.
    std::array<CModeData*, kMaxPaneMode + 1> m_modeOf{};
    // "Mode" elements kept as read (modes without a class, the kept mode).
    std::map<int, CString> m_rawModes;

    void CopyModes(const CPaneRecord& other);
    void FreeModes();
    void ReadParam(IAttrSet* element);
    void WriteParam(IAttrSet* element) const;
    void LoadMode(IAttrSet* element, int mode, BOOL current, int version);
    void SaveMode(IAttrSet* element, int mode, int version) const;
};
