#pragma once
// Copies one area of a page to the clipboard and back, in the program's own
// clipboard format "SORVIK 1.0 Clip board Data": the area written under a
// root "Page" as XML text, stored as one archive string (a length prefix and
// the text). Failures leave error 20001 (clipboard refused) or 20003 (the
// data failed to build or to read).
#include "win32/afxwin.h"

class CPaneAreaRecord;

class CPageClipboard {
public:
    static UINT GetFormat();
    BOOL IsAvailable() const;
    BOOL CopyArea(CPaneAreaRecord* pArea, CWnd* pOwner);
    // Bad data of the format is removed from the clipboard.
    BOOL PasteArea(CPaneAreaRecord* pArea, CWnd* pOwner);
};
