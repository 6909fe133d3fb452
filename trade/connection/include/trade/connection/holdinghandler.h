#pragma once
// The holdings handlers of a trading service's worker: one per account whose
// held symbols the session is told of (QVSSetAccountHolding). A handler asks
// the broker for its account's holdings with the query of its account type,
// on the previous trade date of its trade-date type (today when none is
// known), and publishes the held symbols joined with ",":
//
//   account type 1  CHoldingHanlderStock  trade-date type 0    QueryMyHolding
//   account type 3  CHoldingHanlderHK     trade-date type 100  QueryHKMyHolding
//   account type 2  CHoldingHanlderTFX    trade-date type 3    TFXQueryMyOI (both legs of a position)
//
// Handlers live with the worker (from the start of the trade-data processing
// to its stop) and run on the worker's thread.
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/tradesvcqvc2.h"

#include <memory>

class CHoldingHanlder {
public:
    CHoldingHanlder(CTradeSvcQvc2::Worker* owner, const VTP_ACCOUNT_INFO& account);
    // Wipes the account block (it carries the account's key).
    virtual ~CHoldingHanlder();
    CHoldingHanlder(const CHoldingHanlder&) = delete;
    CHoldingHanlder& operator=(const CHoldingHanlder&) = delete;

    // Queries the holdings and publishes the held symbols: 1 when published,
    // 0 on a failure (logged), -1 when the worker's stop ended the wait (the
    // rest of the pass is then not run).
    virtual int Update() = 0;

    // The handler of an account's type; null for a type without holdings.
    static std::unique_ptr<CHoldingHanlder> Create(CTradeSvcQvc2::Worker* owner, const VTP_ACCOUNT_INFO& account);

    int GetAccountType() const { return m_account.type; }
    const char* GetTradeID() const { return m_account.tradeId; }
    // Set when the account's kind was marked for refresh; cleared after the run.
    BOOL IsRefreshPending() const { return m_bRefresh; }
    void SetRefreshPending(BOOL on) { m_bRefresh = on; }

    // The held symbols of a holdings answer joined with ",": each trimmed on
    // the right, empty ones left out, a symbol already taken not taken again;
    // `legs` symbols per item.
    static CString JoinSymbols(ITSResultHolding* holding, int legs);

protected:
    // The shared road of the three kinds.
    int Run(int dateType, int legs, const char* prefix);
    // The query of the kind on `date` (yyyymmdd).
    virtual BOOL MakeRequest(ITSObject* object, int date, ITSRequest** request) = 0;
    // The typed answer of the kind.
    virtual BOOL ReadResult(ITSResult* result, ITSResultHolding** holding) = 0;
    // Logs a missing SetAccountInfo (only the overseas kind does).
    virtual void OnSetAccountFailed(const char*) {}
    virtual const char* ResultFailText() const { return "%s VTPResult_QueryHolding fail."; }

    CTradeSvcQvc2::Worker* m_pOwner;
    VTP_ACCOUNT_INFO m_account{};
    BOOL m_bRefresh = FALSE;
};

class CHoldingHanlderStock : public CHoldingHanlder {
public:
    using CHoldingHanlder::CHoldingHanlder;
    int Update() override;

protected:
    BOOL MakeRequest(ITSObject* object, int date, ITSRequest** request) override;
    BOOL ReadResult(ITSResult* result, ITSResultHolding** holding) override;
};

class CHoldingHanlderHK : public CHoldingHanlder {
public:
    using CHoldingHanlder::CHoldingHanlder;
    int Update() override;

protected:
    BOOL MakeRequest(ITSObject* object, int date, ITSRequest** request) override;
    BOOL ReadResult(ITSResult* result, ITSResultHolding** holding) override;
    void OnSetAccountFailed(const char* prefix) override;
    const char* ResultFailText() const override { return "%s VTPResult_HKQueryHolding fail."; }
};

class CHoldingHanlderTFX : public CHoldingHanlder {
public:
    using CHoldingHanlder::CHoldingHanlder;
    int Update() override;

protected:
    BOOL MakeRequest(ITSObject* object, int date, ITSRequest** request) override;
    BOOL ReadResult(ITSResult* result, ITSResultHolding** holding) override;
};
