#pragma once
// The option and futures chains of the trade library: the contracts the quote
// layer lists for an underlying, grouped by product (a target) and by month.
//
// An option chain (CStrikeMonth of an option product) holds one
// COptSymbolList per contract month, first expiry first; a list holds the
// month's calls and puts ordered by ascending strike, the call before the put
// of the same strike. A futures chain holds the product's month contracts,
// first month first. A target is found by its product code ("TXO", "TXF"),
// its continuous-month symbol ("TX00.TF") or, for options, "<product>00.TF".
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <vector>

// One contract.
class CSymbolInfoFutOpt {
public:
    CString id;            // quote id ("TXO17500F6.TF")
    CString name;
    short symbolType = 0;  // 9 option, 6 futures
    int year = 0;          // contract year and month
    int month = 0;
    int call = 0;          // options: non-zero call, 0 put
    CString strike;        // options: the strike text ("17500", "17512.5")
};

// The contracts of one month, a doubly linked list by ascending strike.
class COptSymbolList {
public:
    struct Node {
        CSymbolInfoFutOpt* info = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
    };
    COptSymbolList(int year, int month) : year_(year), month_(month) {}
    ~COptSymbolList();
    COptSymbolList(const COptSymbolList&) = delete;
    COptSymbolList& operator=(const COptSymbolList&) = delete;

    int GetYear() const { return year_; }
    int GetMonth() const { return month_; }
    int GetCount() const { return count_; }
    Node* GetHead() const { return head_; }
    Node* GetTail() const { return tail_; }

    // The contract of a strike and kind (of this list's year and month in
    // the forms that name them); null when there is none.
    CSymbolInfoFutOpt* GetOptSymbolInfo(double strike, int year, int month, BOOL call) const;
    CSymbolInfoFutOpt* GetOptSymbolInfo(const char* strike, int year, int month, BOOL call) const;
    CSymbolInfoFutOpt* GetOptSymbolInfo(double strike, BOOL call) const;
    CSymbolInfoFutOpt* GetOptSymbolInfo(const char* strike, BOOL call) const;

    // Takes the contract into its place (the list owns it).
    void Insert(std::unique_ptr<CSymbolInfoFutOpt> info);

private:
    int year_, month_;
    int count_ = 0;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
};

// The chain of one target.
class CStrikeMonth {
public:
    CString product;        // "TXO", "TXF"
    CString underlying;     // quote id of the underlying ("TSE.TW")
    int value = 0;          // the first contract month, yyyymm
    std::vector<CString> aliases;   // further target ids

    bool IsOption() const { return !months_.empty(); }
    // Options: the month lists, first expiry first.
    int GetMonthCount() const { return static_cast<int>(months_.size()); }
    COptSymbolList* GetMonthList(int index) const;
    COptSymbolList* GetStrikeListOnMonth(int year, int month) const;
    // Futures: the month contracts, first month first.
    int GetFuturesCount() const { return static_cast<int>(futures_.size()); }
    CSymbolInfoFutOpt* GetFutures(int index) const;
    // Whether a contract of this chain has the id.
    CSymbolInfoFutOpt* Find(const char* id) const;
    // Appends a month list (after the later ones) or a futures month; the
    // chain owns it. For chains the quote layer does not list.
    void AddMonthList(std::unique_ptr<COptSymbolList> list);
    void AddFutures(std::unique_ptr<CSymbolInfoFutOpt> contract);

private:
    friend class CFutOptSymbolArray;
    std::vector<std::unique_ptr<COptSymbolList>> months_;
    std::vector<std::unique_ptr<CSymbolInfoFutOpt>> futures_;
};

// The chains of one kind (options or futures).
class CFutOptSymbolArray {
public:
    // Rebuilds the option chains of the options on `underlying`; FALSE when
    // the quote layer lists none.
    BOOL LoadOptions(const char* underlying);
    // Rebuilds the futures chains of the futures on `underlying`.
    BOOL LoadFutures(const char* underlying);
    void RemoveAll() { chains_.clear(); }
    // Takes a chain in (the array owns it); returns it.
    CStrikeMonth* Add(std::unique_ptr<CStrikeMonth> chain);

    int GetCount() const { return static_cast<int>(chains_.size()); }
    CStrikeMonth* GetAt(int index) const;
    // The chain of a target id (product code, alias), without regard to case; null when none.
    CStrikeMonth* LookupFromTargetID(const char* target) const;
    // The chain holding a contract, and the contract record; null when none.
    CStrikeMonth* GetStrikeMonth(const char* contractId, CSymbolInfoFutOpt** info = nullptr) const;

private:
    std::vector<std::unique_ptr<CStrikeMonth>> chains_;
};
