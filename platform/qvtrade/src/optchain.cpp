// Option and futures chains from the quote layer's symbols.
#include "qvtrade/optchain.h"

#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "win32/timeutil.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Strikes as integers of tenths of a point, so that "17512.5" and 17512.5
// compare exactly; -1 for a text that is not a strike.
long long StrikeTenths(const char* text) {
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || v < 0)
        return -1;
    return std::llround(v * 10.0);
}
long long StrikeTenths(double v) { return v < 0 ? -1 : std::llround(v * 10.0); }

std::string Code(const char* id) {
    std::string s(id ? id : "");
    size_t dot = s.find('.');
    return dot == std::string::npos ? s : s.substr(0, dot);
}

// A month contract's code: product letters, a month letter A-L, a year digit
// ("TXFF6"). False for other codes (continuous months "TX00").
bool SplitFuturesCode(const std::string& code, std::string* product, int* month, int* yearDigit) {
    if (code.size() < 3 || !std::isdigit(static_cast<unsigned char>(code.back())))
        return false;
    char m = code[code.size() - 2];
    if (m < 'A' || m > 'L')
        return false;
    std::string p = code.substr(0, code.size() - 2);
    for (char c : p)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    if (p.empty())
        return false;
    *product = p;
    *month = m - 'A' + 1;
    *yearDigit = code.back() - '0';
    return true;
}

// The year of a one-digit year: the one of this decade or the next that is
// not more than a year in the past.
int YearOfDigit(int digit) {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    int year = st.wYear / 10 * 10 + digit;
    if (year < st.wYear - 1)
        year += 10;
    return year;
}

std::string ProductOfOption(const std::string& code) {
    size_t i = 0;
    while (i < code.size() && std::isalpha(static_cast<unsigned char>(code[i])))
        ++i;
    return code.substr(0, i);
}

template <class T>
struct VdRecords {
    void* p = nullptr;
    int count = 0;
    ~VdRecords() { VDFree(p); }
    const T* at(int i) const { return static_cast<const T*>(p) + i; }
};

} // namespace

// ---- COptSymbolList ----------------------------------------------------------------

COptSymbolList::~COptSymbolList() {
    for (Node* n = head_; n;) {
        Node* next = n->next;
        delete n->info;
        delete n;
        n = next;
    }
}

void COptSymbolList::Insert(std::unique_ptr<CSymbolInfoFutOpt> info) {
    if (!info)
        return;
    long long key = StrikeTenths(info->strike);
    const bool call = info->call != 0;
    auto before = [&](const CSymbolInfoFutOpt* a) {   // whether the new contract goes before a
        long long k = StrikeTenths(a->strike);
        return key < k || (key == k && call && !a->call);
    };
    Node* node = new Node;
    node->info = info.release();
    Node* at = head_;
    while (at && !before(at->info))
        at = at->next;
    if (!at) {   // at the tail
        node->prev = tail_;
        if (tail_)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
    } else {
        node->next = at;
        node->prev = at->prev;
        if (at->prev)
            at->prev->next = node;
        else
            head_ = node;
        at->prev = node;
    }
    ++count_;
}

CSymbolInfoFutOpt* COptSymbolList::GetOptSymbolInfo(double strike, BOOL call) const {
    long long key = StrikeTenths(strike);
    for (Node* n = head_; n; n = n->next)
        if (StrikeTenths(n->info->strike) == key && (n->info->call != 0) == (call != FALSE))
            return n->info;
    return nullptr;
}

CSymbolInfoFutOpt* COptSymbolList::GetOptSymbolInfo(const char* strike, BOOL call) const {
    long long key = StrikeTenths(strike);
    if (key < 0)
        return nullptr;
    return GetOptSymbolInfo(static_cast<double>(key) / 10.0, call);
}

CSymbolInfoFutOpt* COptSymbolList::GetOptSymbolInfo(double strike, int year, int month, BOOL call) const {
    return year == year_ && month == month_ ? GetOptSymbolInfo(strike, call) : nullptr;
}

CSymbolInfoFutOpt* COptSymbolList::GetOptSymbolInfo(const char* strike, int year, int month, BOOL call) const {
    return year == year_ && month == month_ ? GetOptSymbolInfo(strike, call) : nullptr;
}

// ---- CStrikeMonth --------------------------------------------------------------------

COptSymbolList* CStrikeMonth::GetMonthList(int index) const {
    return index >= 0 && index < GetMonthCount() ? months_[static_cast<size_t>(index)].get() : nullptr;
}

COptSymbolList* CStrikeMonth::GetStrikeListOnMonth(int year, int month) const {
    for (const auto& m : months_)
        if (m->GetYear() == year && m->GetMonth() == month)
            return m.get();
    return nullptr;
}

CSymbolInfoFutOpt* CStrikeMonth::GetFutures(int index) const {
    return index >= 0 && index < GetFuturesCount() ? futures_[static_cast<size_t>(index)].get() : nullptr;
}

CSymbolInfoFutOpt* CStrikeMonth::Find(const char* id) const {
    if (!id)
        return nullptr;
    for (const auto& f : futures_)
        if (f->id.CompareNoCase(id) == 0)
            return f.get();
    for (const auto& m : months_)
        for (COptSymbolList::Node* n = m->GetHead(); n; n = n->next)
            if (n->info->id.CompareNoCase(id) == 0)
                return n->info;
    return nullptr;
}

void CStrikeMonth::AddMonthList(std::unique_ptr<COptSymbolList> list) {
    if (list)
        months_.push_back(std::move(list));
}

void CStrikeMonth::AddFutures(std::unique_ptr<CSymbolInfoFutOpt> contract) {
    if (contract)
        futures_.push_back(std::move(contract));
}

// ---- CFutOptSymbolArray ----------------------------------------------------------------

CStrikeMonth* CFutOptSymbolArray::Add(std::unique_ptr<CStrikeMonth> chain) {
    if (!chain)
        return nullptr;
    chains_.push_back(std::move(chain));
    return chains_.back().get();
}

CStrikeMonth* CFutOptSymbolArray::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? chains_[static_cast<size_t>(index)].get() : nullptr;
}

CStrikeMonth* CFutOptSymbolArray::LookupFromTargetID(const char* target) const {
    if (!target || !*target)
        return nullptr;
    for (const auto& c : chains_) {
        if (c->product.CompareNoCase(target) == 0)
            return c.get();
        for (const CString& a : c->aliases)
            if (a.CompareNoCase(target) == 0)
                return c.get();
    }
    return nullptr;
}

CStrikeMonth* CFutOptSymbolArray::GetStrikeMonth(const char* contractId, CSymbolInfoFutOpt** info) const {
    for (const auto& c : chains_)
        if (CSymbolInfoFutOpt* f = c->Find(contractId)) {
            if (info)
                *info = f;
            return c.get();
        }
    if (info)
        *info = nullptr;
    return nullptr;
}

BOOL CFutOptSymbolArray::LoadOptions(const char* underlying) {
    chains_.clear();
    VdRecords<SymbolInfo> symbols;
    if (!VDGetSymbolRelation(underlying, 2, &symbols.p, &symbols.count))
        return FALSE;
    // product -> (yyyymm -> contracts)
    std::map<std::string, std::map<int, std::vector<std::unique_ptr<CSymbolInfoFutOpt>>>> found;
    for (int i = 0; i < symbols.count; ++i) {
        const SymbolInfo& s = *symbols.at(i);
        if (s.value != 9)
            continue;
        VdRecords<char> attr;
        if (!VDGetExtendAttr(s.id, EXTATTR_OPTION, &attr.p, &attr.count) || attr.count < 1)
            continue;
        CString text(static_cast<const char*>(attr.p) + 2, 128);
        text = CString(text.GetString());   // up to the first NUL
        CString y, m, strike, right;
        if (!CStockKey::ParseExtAttr(text, "V1", y) || !CStockKey::ParseExtAttr(text, "V2", m) ||
            !CStockKey::ParseExtAttr(text, "V3", strike) || !CStockKey::ParseExtAttr(text, "V4", right))
            continue;
        CString week;
        if (CStockKey::ParseExtAttr(text, "V5", week) && !week.IsEmpty())
            continue;   // weekly series are not part of the monthly chain
        auto info = std::make_unique<CSymbolInfoFutOpt>();
        info->id = s.id;
        info->name = s.name;
        info->symbolType = s.value;
        info->year = std::atoi(y);
        info->month = std::atoi(m);
        info->call = right == "C" ? 1 : 0;
        info->strike = strike;
        if (info->year < 1900 || info->month < 1 || info->month > 12 || StrikeTenths(strike) < 0)
            continue;
        std::string product = ProductOfOption(Code(s.id));
        found[product][info->year * 100 + info->month].push_back(std::move(info));
    }
    for (auto& [product, months] : found) {
        auto chain = std::make_unique<CStrikeMonth>();
        chain->product = product.c_str();
        chain->underlying = underlying;
        chain->aliases.push_back(CString((product + "00.TF").c_str()));
        for (auto& [ym, contracts] : months) {   // the map keeps months in order
            if (chain->value == 0)
                chain->value = ym;
            auto list = std::make_unique<COptSymbolList>(ym / 100, ym % 100);
            for (auto& c : contracts)
                list->Insert(std::move(c));
            chain->months_.push_back(std::move(list));
        }
        chains_.push_back(std::move(chain));
    }
    return chains_.empty() ? FALSE : TRUE;
}

BOOL CFutOptSymbolArray::LoadFutures(const char* underlying) {
    chains_.clear();
    VdRecords<SymbolInfo> symbols;
    if (!VDGetSymbolRelation(underlying, 5, &symbols.p, &symbols.count))
        return FALSE;
    std::map<std::string, std::map<int, std::unique_ptr<CSymbolInfoFutOpt>>> found;
    std::vector<std::string> continuous;
    for (int i = 0; i < symbols.count; ++i) {
        const SymbolInfo& s = *symbols.at(i);
        std::string product;
        int month = 0, digit = 0;
        if (!SplitFuturesCode(Code(s.id), &product, &month, &digit)) {
            continuous.push_back(s.id);
            continue;
        }
        auto info = std::make_unique<CSymbolInfoFutOpt>();
        info->id = s.id;
        info->name = s.name;
        info->symbolType = s.value;
        // The contract month is that of its last trading day; the code's
        // one-digit year only when the quote layer does not give that day.
        CStockKey key;
        double last = key.Setup(s.id) ? key.GetFieldValue(211) : QV_MISSING_DBL;
        if (last > 19000101.0 && last < 30000000.0) {
            int day = static_cast<int>(last);
            info->year = day / 10000;
            info->month = day / 100 % 100;
        } else {
            info->year = YearOfDigit(digit);
            info->month = month;
        }
        found[product][info->year * 100 + month] = std::move(info);
    }
    for (auto& [product, months] : found) {
        auto chain = std::make_unique<CStrikeMonth>();
        chain->product = product.c_str();
        chain->underlying = underlying;
        for (auto& [ym, contract] : months) {
            if (chain->value == 0)
                chain->value = ym;
            chain->futures_.push_back(std::move(contract));
        }
        chains_.push_back(std::move(chain));
    }
    // A continuous month belongs to the chain of the months of its product.
    for (const std::string& id : continuous) {
        VdRecords<SymbolInfo> same;
        if (!VDGetSymbolRelation(id.c_str(), 7, &same.p, &same.count))
            continue;
        for (int i = 0; i < same.count; ++i) {
            CStrikeMonth* chain = GetStrikeMonth(same.at(i)->id);
            if (chain) {
                chain->aliases.push_back(CString(id.c_str()));
                break;
            }
        }
    }
    return chains_.empty() ? FALSE : TRUE;
}
