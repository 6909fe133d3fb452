#pragma once
// The column set a quote grid shows, held with the title manager it came
// from. A column carries up to three stacked field ids (rows of a grid cell).
// Made by the stock manager for a grid and deleted by the grid; the set it
// holds is its own copy. UI thread only.
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>

class CQVTitle;
class RODIvuviRer;

class CQuoteTitleRef {
public:
    CQuoteTitleRef(void* pOwner, RODIvuviRer* pTitleMgr);
    virtual ~CQuoteTitleRef();
    CQuoteTitleRef(const CQuoteTitleRef&) = delete;
    CQuoteTitleRef& operator=(const CQuoteTitleRef&) = delete;

    // Forgets the selected set.
    void Release();
    // The manager's set at an index; the default set when there is none.
    // TRUE when a set is held afterwards.
    BOOL SelectByIndex(int index);
    // The manager's set of that id (bByName: of that name); the default set
    // when there is none. TRUE when a set is held afterwards.
    BOOL SelectByName(const char* name, BOOL bByName = FALSE);

    CString GetID() const;
    int GetFieldCount() const;
    int GetCycleTime() const;
    RODIvuviRer* GetTitleMgr() const { return m_pTitleMgr; }
    void* GetOwner() const { return m_pOwner; }
    const CQVTitle* GetTitle() const { return m_title.get(); }

    // The most stacked rows of any column (0 to 3).
    int GetRowCount() const;
    // The field of a row of a column: the first id above 0 from that row
    // upwards; 0 when none.
    int GetFieldID(int row, int column) const;
    // The field's name into `buffer` (`size` bytes); its length, 0 without a field.
    int GetFieldName(int row, int column, char* buffer, int size = 260) const;
    // Whether the id in decimal occurs in the set's field list text.
    BOOL HasField(int fieldId) const;
    // Compares the held set with the manager's set of the same id: the cycle
    // time differs (*pCycleChanged), the columns differ (*pFieldsChanged).
    // TRUE when the manager has the set and it is unchanged.
    BOOL CheckChanged(BOOL* pCycleChanged, BOOL* pFieldsChanged) const;

private:
    std::unique_ptr<CQVTitle> m_title;
    void* m_pOwner = nullptr;
    RODIvuviRer* m_pTitleMgr = nullptr;
};
