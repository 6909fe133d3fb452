#pragma once
// The default settings of new panes: one pane record holding a settings
// record for every mode, read from and written to the user's "def.xml" (a
// "Page" element in the pane-record form, format version 100). A pane that
// switches to a mode it has not used copies that mode's default settings.
#include "win32/cstring.h"
#include "win32/types.h"

class CPaneRecord;

// The program's default pane record (never null).
CPaneRecord* GetDefaultPaneRecord();

// Reads the text of a "def.xml" Page element into the default record (every
// stored mode; the current mode's element is required), then adds a fresh
// default record of each mode still missing. Null, a text that does not parse
// or a record that does not read gives the built-in defaults. TRUE.
BOOL ReadDefaultPaneRecord(const CString* pageXml);
// The default record as the text of a Page element (every initialised mode);
// FALSE when a settings record cannot be written.
BOOL WriteDefaultPaneRecord(CString& pageXml);

// Lets the folder layout read and write def.xml into this record
// (IDefaultPaneRecordStore, common/menu/defaultpanestore.h). Called by the
// frame manager before it reads def.xml at start-up, and by the record when it
// is first made; calling it again changes nothing.
void RegisterDefaultPaneRecordStore();
