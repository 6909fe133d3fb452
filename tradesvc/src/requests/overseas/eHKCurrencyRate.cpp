// "eHKCurrencyRate.aspx" (type 5, sub-command 26): the currency exchange rates.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKCurrencyRateTable[] = {
    {"Currency", 1, 0, -1}, {"CurrencyName", 1, 1, -1}, {"TEXRATE", 1, 2, -1}, {"CEXRATE", 1, 3, -1},
    {"FIXPART", 1, 4, -1},  {"RATE", 1, 5, -1},         {"MDATE", 1, 6, -1},   {"MTIME", 1, 7, -1},
    {"", 0, -1, -1},
};

} // namespace

class eHKCurrencyRate : public RAZHKTableRequest {
public:
    eHKCurrencyRate() : RAZHKTableRequest("eHKCurrencyRate.aspx", kHKCurrencyRateTable) {}
};

RAZ_REGISTER_REQUEST(eHKCurrencyRate, "eHKCurrencyRate.aspx", 1)
