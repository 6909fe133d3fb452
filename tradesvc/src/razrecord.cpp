#include "tshld/tsobject.h"

#include <cstdlib>

RAZRecord::RAZRecord() : texts_(4) {}
RAZRecord::RAZRecord(int memberCount) : texts_(static_cast<size_t>(memberCount < 4 ? 4 : memberCount)) {}
RAZRecord::~RAZRecord() = default;
long RAZRecord::GetDate() const { return 0; }
long RAZRecord::GetTime() const { return 0; }

long RAZRecord::MemberAsNumber(int n) const {
    if (n < 1 || n > MemberCount())
        return 0;
    return std::strtol(M(n).GetString(), nullptr, 10);
}

RAZStockOrderRecord::RAZStockOrderRecord() : RAZRecord(39) {}
RAZStockOrderRecord::~RAZStockOrderRecord() = default;
long RAZStockOrderRecord::GetDate() const { return MemberAsNumber(18); }
long RAZStockOrderRecord::GetTime() const { return MemberAsNumber(19); }

RAZFutureOrderRecord::RAZFutureOrderRecord() : RAZRecord(39) {}
RAZFutureOrderRecord::~RAZFutureOrderRecord() = default;
long RAZFutureOrderRecord::GetDate() const { return MemberAsNumber(23); }
long RAZFutureOrderRecord::GetTime() const { return MemberAsNumber(24); }
