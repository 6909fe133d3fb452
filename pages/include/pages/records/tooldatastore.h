#pragma once
// The text form of drawn figures kept in a pane record's tool-data text:
// sections "[key]" followed by the key's records joined by "|"; a record's
// fields are joined by ":" (kind, key, frequency, all-symbols flag, anchors,
// area, pen or text style), anchors by ";" and their values by "#".
#include "pages/records/tooldraw.h"

class CToolDataStore {
public:
    static CString FormatToolRecord(const ToolDrawObject& obj);
    // The records of a list joined by "|".
    static CString FormatTools(const ToolDrawObjectList& list);
    // The whole text with the key's section replaced by `section` (removed
    // when the section is empty, appended when the key has none).
    static CString MergeToolSection(const char* key, const CString& whole, const CString& section);
    // Appends one figure per record of the key's section; FALSE when the
    // text has no section of that key.
    static BOOL ParseToolSection(const char* key, const CString& whole, ToolDrawObjectList* out);
    // Fills the fields present in the record; an empty record changes nothing.
    static void ParseToolRecord(const CString& record, ToolDrawObject* obj);
};
