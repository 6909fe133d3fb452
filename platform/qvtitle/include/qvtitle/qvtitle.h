#pragma once
// The title library (qvTitle): the names and groups of
// the quote fields, and the column sets of quote tables (CQVTitle) kept by the
// title manager (RODIvuviRer). Built-in column sets are system titles; the
// user's own sets are kept in "TitleList.xml" in the user data folder. The
// editing dialogs (qvtitle/titledlg.h names their templates) need the window
// layer only when they are called.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <string>
#include <vector>

class RODIvuviRer;

// One column of a column set: up to three stacked field ids (0: none).
struct QVTitleField {
    int fid[3] = {0, 0, 0};
};

// A column set. The field list text joins the columns with ',' and the stacked
// ids of a column with '/': "1,2,48/78,52".
class CQVTitle {
public:
    CQVTitle() = default;
    CQVTitle(const char* id, const char* name, int cycleTime, const char* fieldList, bool system = false);

    const CString& GetID() const { return m_id; }
    const CString& GetName() const { return m_name; }
    // The name shown in choosers (system sets carry a mark).
    CString GetDispName() const;
    int GetCount() const { return static_cast<int>(m_fields.size()); }
    int GetCycleTime() const { return m_cycleTime; }
    BOOL GetTitleField(int index, QVTitleField* out) const;
    CString GetFieldList() const;
    // Replaces the columns by a field list text; FALSE (and no change) for a
    // text without a valid field id.
    BOOL ChangeTitleField(const char* fieldList);
    void SetName(const char* name) { m_name = name ? name : ""; }
    void SetCycleTime(int seconds) { m_cycleTime = seconds > 0 ? seconds : 10; }
    BOOL IsSystemTitle() const { return m_system; }
    CString GetFieldName(int fid) const;

    void Copy(const CQVTitle& other) { *this = other; }
    bool operator==(const CQVTitle& o) const;
    bool operator!=(const CQVTitle& o) const { return !(*this == o); }

private:
    CString m_id;
    CString m_name;
    int m_cycleTime = 10;
    std::vector<QVTitleField> m_fields;
    bool m_system = false;
};

// A group of fields (the title editor's field chooser).
struct QVFieldGroup {
    int id;
    CString name;
};

// The title manager.
class RODIvuviRer {
public:
    RODIvuviRer();
    ~RODIvuviRer();

    // Reads the user's column sets from the user data folder.
    BOOL Init(const char* userFolder);
    BOOL InitVersion(int version);
    // Reads the column sets again (after an import).
    BOOL Update();
    // The system store's column sets (each a "TitleList" element: ID, Name,
    // CycleTime, Value), kept after the built-in sets and before the user's;
    // read again at once. Texts that do not parse or lack an id are left out.
    BOOL SetSystemSets(const std::vector<std::string>& texts);

    // ---- fields ----
    // The highest field id that has a name; names exist for the ids of the
    // quote catalogue (GetFieldName gives FALSE for the others).
    int GetFieldCount() const;
    BOOL GetFieldName(int fid, char* buffer, int size = 260) const;
    CString GetFieldName(int fid) const;
    BOOL GetFieldGroupNames(std::vector<QVFieldGroup>& groups) const;
    BOOL GetFieldGroupContent(int groupId, CUIntArray& fids) const;

    // ---- column sets ----
    int GetCount() const;
    CQVTitle* GetTitle(int index) const;                         // the manager's set, null when none
    BOOL GetTitle(int index, CQVTitle** copy) const;             // a copy the caller deletes
    CQVTitle* GetTitle(const char* idOrName, BOOL byName) const; // by id (or by name)
    CQVTitle* GetDefault() const;
    BOOL AddNewTitle(const char* id, const char* name, int cycleTime, const char* fieldList);
    BOOL RemoveTitle(const char* id);
    // Replaces a user set by an edited copy (system sets are not changed).
    BOOL ReplaceTitle(const CQVTitle& title);
    // Writes the user's sets (TitleList.xml, replaced whole on success).
    BOOL SaveTitleList();
    // Writes a set of titles as the user's (those that are not system titles).
    BOOL SaveSysTitleList(const std::vector<CQVTitle>& titles);
    const CString& GetLastError() const { return m_lastError; }

    // ---- dialogs ----
    // The column editor for a set: name, refresh seconds and columns (fields
    // chosen by group; up to three fields stacked in a column). OK saves the
    // user's sets. TRUE when the set was changed and saved; FALSE when
    // cancelled, unchanged, for an unknown id, or when the save failed (the set
    // is then as before). System sets are shown without editing. `mode` is
    // accepted for callers that pass it.
    BOOL DoTitleEditUI(const char* titleId, int mode = 0, HWND owner = nullptr);
    // The same editor for a new set (code and name as first columns); the new
    // set goes last. TRUE when a set was added and saved.
    BOOL DoTitleNewUI(HWND owner = nullptr);
    // The list of column sets with new, edit and delete. TRUE when any set
    // was added, changed or deleted.
    BOOL DoTitleListUI(HWND owner = nullptr);

private:
    std::string FilePath() const;
    BOOL Load();

    std::string m_folder;
    std::vector<std::string> m_systemSets;
    std::vector<std::unique_ptr<CQVTitle>> m_titles;
    int m_version = 1;
    mutable CString m_lastError;
};
