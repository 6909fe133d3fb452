#pragma once
// Texts shared by the alert windows: conditions, names and prices.
#include "qvalert/alertmgr.h"
#include "qvsymbol/qvsymbol.h"

#include <map>
#include <string>

namespace qvalert::ui {

bool Simplified();
inline const char* T(const char* tw, const char* cn) { return Simplified() ? cn : tw; }

// "成交價 ≧ 600.5", "總量達 12000", "漲停".
std::string ConditionText(int kind, int code, const std::string& value);
// The label of a condition in the set-up combo (without a value).
std::string ConditionLabel(int kind, int code);

// Names and display codes of symbols, read from the symbol table once.
class SymbolNames {
public:
    SymbolNames();
    std::string Name(const std::string& id) const;
    // The code without the market of the default exchanges ("2330"), else the id.
    std::string Code(const std::string& id) const;
    // A typed code or id as a full id ("2330" -> "2330.TW"); empty when unknown.
    std::string Resolve(const std::string& typed) const;
    // A price in the symbol's units as text with its decimals.
    std::string Price(const std::string& id, int units) const;

private:
    CSymbolTableMgr m_table;
    mutable std::map<std::string, int> m_decimals;
};

} // namespace qvalert::ui
