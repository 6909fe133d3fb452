#pragma once
// The recently used symbols: the last 50 resolved symbol ids, most recent
// first, kept in the application's profile (section "SorvikSymbolEntry",
// values "SorvikSymbol #1" to "SorvikSymbol #50"), and the height of the
// symbol drop-downs ("SymbolWindowHeight" in the application's own key).
//
// One process-wide CSymbolHistory exists (GetSymbolHistory). The frame
// manager loads it when it starts and saves and closes it when it goes; the
// symbol boxes read its entries.
#include "win32/afxadv.h"
#include "win32/cstring.h"

#include <memory>

// The recent list: MFC's list with start index 1, 50 entries and display
// length 30. Adding puts an id first (an id already there in any letter case
// moves up); reading keeps only ids with an exchange part that the symbol
// table knows.
class CSymbolHistoryList : public CRecentFileList {
public:
    static constexpr int kSize = 50;
    CSymbolHistoryList();
    void Add(LPCSTR lpszSymbol) override;
    void ReadList() override;
};

class CSymbolHistory {
public:
    CSymbolHistory() = default;
    ~CSymbolHistory();
    CSymbolHistory(const CSymbolHistory&) = delete;
    CSymbolHistory& operator=(const CSymbolHistory&) = delete;

    // Rebuilds the list and reads it from the profile.
    BOOL Load();
    // Rebuilds the list and writes it to the profile; FALSE without a list.
    BOOL Save();
    // Saves the list and lets it go (the next Load or Add makes a new one).
    // The frame manager closes the history while the application's profile
    // is open, so that destroying it at exit has nothing left to write.
    BOOL Close();
    // Writes the list and reads it again, dropping the ids that no longer name
    // a symbol: read before the symbol table was there (the frame manager
    // loads the history before the login), nothing could be checked. Called
    // when the symbol table has been read at a login; FALSE without a list.
    BOOL Recheck();
    // Puts an id first; FALSE for an empty id.
    BOOL Add(LPCSTR lpszSymbol);
    // Removes every entry.
    void Clear();
    // The list (null until the first Load or Add).
    CSymbolHistoryList* GetList() const { return m_list.get(); }
    // The ids in order, empty entries left out.
    int GetCount() const;
    CString GetAt(int index) const;

    // "SymbolWindowHeight" of the profile; -1 when missing or without an
    // application object.
    int GetWindowHeight() const;
    void SaveWindowHeight(int pixels);

private:
    // A fresh list holding the entries of the old one in the same order.
    BOOL Rebuild();
    std::unique_ptr<CSymbolHistoryList> m_list;
};

// The program's symbol history.
CSymbolHistory& GetSymbolHistory();
