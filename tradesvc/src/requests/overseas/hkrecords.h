#pragma once
// Typed records of the overseas queries, handed to the host in the caller
// block's record list (members numbered from 1; members 1 to 4 are the
// account and, in batch answers, the server's error code and message).
#include "tsapi/tsobject.h"

// One overseas order (eHKQueryAll, and the overseas orders of a cross-market
// batch): 38 texts; the date is member 17, the time member 18.
class CTSHKOrderRecord : public RAZRecord {
public:
    CTSHKOrderRecord();
    ~CTSHKOrderRecord() override;
    long GetDate() const override;
    long GetTime() const override;
};

// One overseas position (eHKRtPosition): 21 texts; members 6 to 11 are the
// six quantity texts; no date or time.
class CTSHKPositionRecord : public RAZRecord {
public:
    CTSHKPositionRecord();
    ~CTSHKPositionRecord() override;
};

// One overseas fill of the day (eHKMatch): 34 texts; the date is member 5 (the
// trade date), the time member 15 (the match time).
class CTSHKMatchRecord : public RAZRecord {
public:
    CTSHKMatchRecord();
    ~CTSHKMatchRecord() override;
    long GetDate() const override;
    long GetTime() const override;
};

// One balance row of the overseas account (eHKBankBalance): 12 texts,
// members 5 to 12 the row's eight values; no date or time.
class CTSHKBalanceRecord : public RAZRecord {
public:
    CTSHKBalanceRecord();
    ~CTSHKBalanceRecord() override;
};
