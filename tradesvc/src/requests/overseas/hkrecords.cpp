#include "hkrecords.h"

CTSHKOrderRecord::CTSHKOrderRecord() : RAZRecord(38) {}
CTSHKOrderRecord::~CTSHKOrderRecord() = default;
long CTSHKOrderRecord::GetDate() const { return MemberAsNumber(17); }
long CTSHKOrderRecord::GetTime() const { return MemberAsNumber(18); }

CTSHKPositionRecord::CTSHKPositionRecord() : RAZRecord(21) {}
CTSHKPositionRecord::~CTSHKPositionRecord() = default;

CTSHKMatchRecord::CTSHKMatchRecord() : RAZRecord(34) {}
CTSHKMatchRecord::~CTSHKMatchRecord() = default;
long CTSHKMatchRecord::GetDate() const { return MemberAsNumber(5); }
long CTSHKMatchRecord::GetTime() const { return MemberAsNumber(15); }

CTSHKBalanceRecord::CTSHKBalanceRecord() : RAZRecord(12) {}
CTSHKBalanceRecord::~CTSHKBalanceRecord() = default;
