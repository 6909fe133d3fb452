#pragma once
// The user's saved chart styles: whole K-line chart set-ups
// (CKChartModeData) under names of the user's choosing, in the user's order,
// each with a check flag (checked styles are offered directly in a K-line
// pane's menu). Kept in "ChartStyle.xml" of the user's data folder; the
// system folder holds the default copy.
//
// File format: the region's XML declaration, then
//   <Mode ModeNo="n">
//     <Modes Index="0" StrKey="name" BCheck="1" Freq="8"><Main .../>...</Modes>
//     ...
//   </Mode>
// one "Modes" element per style, in the order of its Index (0 to ModeNo - 1
// as written; reading takes every "Modes" element, whatever the count and
// gaps), each holding the record in its style form (version 109:
// CKChartModeData::SaveStyle / LoadStyle). The text is in the edition's code
// page.
//
// Names are looked up without regard to case (the first in byte order wins)
// and filed under the exact name given. Every K-line pane holds a list of its
// own, reloads it before it offers styles and saves it after each change.
#include "chart/kchartmodedata.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <map>
#include <string>
#include <vector>

class ChartStyleList {
public:
    static constexpr int kStyleVersion = 109;

    ChartStyleList() = default;

    // Files a copy under the exact name (replacing one filed under it) and
    // appends the name to the order.
    void AddStyle(const CString& name, const CKChartModeData& record);
    void SetChecked(const CString& name, int flag);
    // The flag of the first style whose name matches without regard to case;
    // 0 when there is none.
    int IsChecked(const CString& name) const;
    // The first style whose name matches without regard to case, or null;
    // valid until the styles change.
    CKChartModeData* GetStyle(const CString& name);
    BOOL Contains(const CString& name) const;
    int GetCount() const { return static_cast<int>(m_names.size()); }
    // The name at a position of the order; empty outside.
    CString GetName(int i) const;
    int GetCheckedCount() const;
    // Replaces the styles (not the order, not the flags).
    void ReplaceStyles(const std::map<CString, CKChartModeData>& styles);
    void ClearNames() { m_names.clear(); }
    void AppendName(const CString& name) { m_names.push_back(name); }

    // The user's file and the system folder's default copy.
    static CString GetUserFile();
    static CString GetSystemFile();
    // Writes the list to the user's file (to `path`) by write-then-rename:
    // the old file stays whole when it fails. FALSE when a name of the order
    // has no style, the file cannot be written or it is the file the last
    // Load could neither read nor set aside (IsFileHeld).
    BOOL Save() const;
    BOOL Save(const CString& path) const;
    // Replaces the list by the user's file (by `path`, with the default copy
    // `defaultPath` put in its place when it is missing; a file that is there
    // but cannot be opened is held, not copied over). Every style is read
    // over `scratch` (a copy of the asking pane's record: what a style does
    // not hold keeps the pane's values); without a scratch record the list
    // stays empty. FALSE (and an empty list) when neither file can be read or
    // the file does not parse or has no "Mode" root (error code 35052). Such
    // a file is set aside ("ChartStyle.xml.bad-<time>", win32::
    // KeepDamagedFile) and the user is told once; when it cannot be set
    // aside it stays held: not saved over until a Load reads it.
    BOOL Load(CKChartModeData* scratch);
    BOOL Load(CKChartModeData* scratch, const CString& path, const CString& defaultPath);
    // The last Load could not open the file that is there, or found it
    // damaged and could not set it aside.
    BOOL IsFileHeld() const { return !m_held.empty(); }
    // Copies the default file over the user's; false when the default cannot
    // be read.
    static bool CopyDefaultFile(const CString& source, const CString& target);

private:
    std::map<CString, CKChartModeData> m_styles;
    std::map<CString, int> m_checks;
    std::vector<CString> m_names;
    std::string m_held;  // the file left unread in place (native path)

    const CKChartModeData* Find(const CString& name) const;
    void SetDamagedFileAside(const CString& path, const char* why);
};
