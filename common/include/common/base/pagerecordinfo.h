#pragma once
// IPageRecordInfo: what the lower parts of the program read of a page record
// they hold only by pointer (the symbol box asks about the page of its main
// frame's active document). The page records are the pages'
// (pages/records/pagerecord.h): they implement this and set it through
// RegisterPageRecordInfo, which every new page record calls, so the answer is
// there whenever a page record is.
#include "win32/types.h"

class CPageRecord;

class IPageRecordInfo {
public:
    virtual ~IPageRecordInfo() = default;
    // The mode of the active pane of the page's active area; -1 when that
    // area has no pane.
    virtual int GetActivePaneMode(const CPageRecord* page) const = 0;
};

// What answers for the program's page records; null until one is made.
IPageRecordInfo* GetPageRecordInfo();
void SetPageRecordInfo(IPageRecordInfo* info);
