#pragma once
// The default pane record (the settings every new pane starts from) as the
// folder layout reads it from and writes it to the user's def.xml
// (CQvcPathMgr::LoadDefaultPaneRecord, SaveDefaultPaneRecord). The record is
// the pages' (pages/records/defaultpanerecord.h): they implement this and
// set it through RegisterDefaultPaneRecordStore, which the frame manager
// calls before it reads def.xml at start-up and the record calls when it is
// first made.
#include "win32/cstring.h"
#include "win32/types.h"

class IDefaultPaneRecordStore {
public:
    virtual ~IDefaultPaneRecordStore() = default;
    // Reads the text of a def.xml Page element into the record; null (no
    // file, or one that does not read) gives the built-in defaults. TRUE.
    virtual BOOL ReadRecord(const CString* pageXml) = 0;
    // The record as the text of a Page element; FALSE when a settings record
    // cannot be written.
    virtual BOOL WriteRecord(CString& pageXml) = 0;
};

// The store of the program's default pane record; null until it is set.
IDefaultPaneRecordStore* GetDefaultPaneRecordStore();
void SetDefaultPaneRecordStore(IDefaultPaneRecordStore* store);
