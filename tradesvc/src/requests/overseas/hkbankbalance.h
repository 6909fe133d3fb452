#pragma once
// The bank-balance conversation of the overseas account (type 5, sub-commands
// 19 to 22). The start asks the broker for the balances; an answer either
// carries them or, through a row with a cookie, tells the host to poll
// "eHKBankBalance2.aspx" (sub-command 20) with that cookie until they come.
// Sub-commands 21 and 22 send the same poll to close the conversation. The
// answers are read by the class's own parser (not the row parser).
#include "hkcommon.h"
#include "tshld/razparam.h"

#include <array>
#include <vector>

class eHKBankBalanceStart : public RAZRequest {
public:
    // One answer row: see the index names below.
    using BalanceRecord = std::array<CString, 31>;
    enum : int {
        kError = 0, kErrCode = 1, kErrMsg = 2, kAID = 3, kCurrency = 4, kBalance = 5, kBuyingPower = 6,
        kTDate = 7, kT1 = 8, kAmount2 = 18, kAmount3 = 19, kConfirmDate = 20, kConfirmTime = 21, kType = 22,
        kMarket = 23, kTMinus1 = 24, kTMinus2 = 25, kBankAccount = 26, kCookie = 30,
    };

    ~eHKBankBalanceStart() override;
    CString GetPageName() const override;
    int Build(int pwdLevel, const char* server, const RAZAccountList* accounts, const RAZTextList* ca,
              const RAZRowList* rows, RAZResult* result) override;
    int ParseLegacyAnswer(const char* answer) override;
    int FillLegacyResult(RAZResult* result) override;
    void Reset() override;

    const std::vector<BalanceRecord>& Records() const { return records_; }
    const CString& BankText(int i) const { return bank_[static_cast<size_t>(i)]; }

protected:
    // Writes the records (with `market` and `type` in place of the row's when
    // `keepMarketType` is 0); a cookie row ends them with the follow-up
    // request. 1 when a follow-up request was set.
    int WriteRecords(RAZResult* result, bool keepMarketType);
    // The credential block of the first account (when one is given).
    void AddCredentials(RAZParamBuilder& builder, int pwdLevel, const RAZAccountList* accounts);

    std::array<CString, 7> bank_;
    std::vector<BalanceRecord> records_;
};

// The polls: "eHKBankBalance2.aspx" with p0 and p1 from the host's one row
// (in practice "0" and the cookie of the previous answer).
class eHKBankBalancePoll : public eHKBankBalanceStart {
public:
    ~eHKBankBalancePoll() override;
    CString GetPageName() const override;
    int Build(int pwdLevel, const char* server, const RAZAccountList* accounts, const RAZTextList* ca,
              const RAZRowList* rows, RAZResult* result) override;
    int FillLegacyResult(RAZResult* result) override;
};
