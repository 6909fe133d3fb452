// "eHKBankBalance.aspx": the start of the bank-balance conversation (type 5,
// sub-command 19, read by its own parser) and the balance query of the
// overseas account (sub-command 28, XML rows and typed balance records).
#include "hkbankbalance.h"
#include "hkrecords.h"
#include "tshld/razfactory.h"
#include "tshld/razparam.h"
#include "tshld/razxml.h"

#include <cstdio>
#include <cstring>
#include <exception>

// ---------------------------------------------------------------------------
// The conversation

eHKBankBalanceStart::~eHKBankBalanceStart() = default;

CString eHKBankBalanceStart::GetPageName() const { return "eHKBankBalance.aspx"; }

void eHKBankBalanceStart::AddCredentials(RAZParamBuilder& builder, int pwdLevel, const RAZAccountList* accounts) {
    builder.SetClientTag(clientTag_);
    builder.MergeClientLists(&list1_, &list2_, clientText_);
    // The whole credential block, not the login id alone: the balances of an
    // account are only given to its authenticated owner.
    if (accounts && !accounts->empty() && (*accounts)[0])
        builder.AddAccountBlock(accounts, SendsPasswordHash(pwdLevel) != 0);
}

int eHKBankBalanceStart::Build(int pwdLevel, const char* server, const RAZAccountList* accounts,
                               const RAZTextList*, const RAZRowList*, RAZResult*) {
    url_ = CString(server ? server : "") + "eHKBankBalance.aspx";
    RAZParamBuilder b;
    AddCredentials(b, pwdLevel, accounts);
    params_ = b.GetTextCopy();
    // A value the wire's code page lacks is refused before sending, never
    // sent as "?".
    unencodable_ = b.GetUnencodable();
    return 1;
}

void eHKBankBalanceStart::Reset() {
    RAZRequest::Reset();
    records_.clear();
    for (CString& t : bank_)
        t.Empty();
}

namespace hkbank_detail {

// Reads an attribute into `out`; false when it is absent.
bool ReadAttr(const RAZRowView& row, const char* name, CString& out) { return row.Get(name, out); }

// The values of one balance row; false when a required value is missing.
bool ReadRow(const RAZRowView& row, eHKBankBalanceStart::BalanceRecord& r) {
    using B = eHKBankBalanceStart;
    if (!ReadAttr(row, "AID", r[B::kAID]) || !ReadAttr(row, "Currency", r[B::kCurrency]) ||
        !ReadAttr(row, "Balance", r[B::kBalance]) || !ReadAttr(row, "BuyingPower", r[B::kBuyingPower]))
        return false;
    ReadAttr(row, "TDate", r[B::kTDate]);
    ReadAttr(row, "Type", r[B::kType]);
    ReadAttr(row, "Market", r[B::kMarket]);
    ReadAttr(row, "BankAccount", r[B::kBankAccount]);
    ReadAttr(row, "T-2", r[B::kTMinus2]);
    ReadAttr(row, "T-1", r[B::kTMinus1]);
    char name[8];
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(name, sizeof name, "T%d", i);
        ReadAttr(row, name, r[static_cast<size_t>(B::kT1 + i - 1)]);
    }
    ReadAttr(row, "Amount2", r[B::kAmount2]);
    ReadAttr(row, "Amount3", r[B::kAmount3]);
    if (!ReadAttr(row, "ConfirmDate", r[B::kConfirmDate]) || !ReadAttr(row, "ConfirmTime", r[B::kConfirmTime]))
        return false;
    r[B::kCookie].Empty();
    return true;
}

} // namespace hkbank_detail

int eHKBankBalanceStart::ParseLegacyAnswer(const char* answer) {
    RAZAnswerText doc;
    if (!doc.Load(answer))
        return 0;
    RAZRowView root = doc.Root();
    if (ReadCommonFields(root))
        return 1;
    // A document that is not a result is not the server's answer.
    if (std::strcmp(root.Name(), "Result") != 0)
        return 0;
    ReadServerTime(root);
    for (RAZRowView data = root.Child("Data"); data; data = data.Next("Data")) {
        for (RAZRowView row = data.Child("Row"); row; row = row.Next("Row")) {
            BalanceRecord r;
            CString code, message;
            if (ReadErrFields(row, code, message)) {
                r[kError] = "1";
                r[kErrCode] = code;
                r[kErrMsg] = message;
                // A row the server could not answer fails the call with its
                // code and message instead of passing as an empty balance.
                if (errCode_.IsEmpty() && errMsg_.IsEmpty()) {
                    errCode_ = code;
                    errMsg_ = message;
                }
                records_.push_back(r);
                continue;
            }
            if (!hkbank_detail::ReadRow(row, r))
                hkbank_detail::ReadAttr(row, "Cookie", r[kCookie]);
            records_.push_back(r);
        }
    }
    RAZRowView account;
    for (RAZRowView block = root.Child("Account"); block && !account; block = block.Next("Account"))
        account = block.Child("Row");
    if (account) {
        static const char* names[7] = {"BrokerBankID", "BrokerBankName", "BrokerBankAcc", "InvestBankID",
                                       "InvestBankName", "InvestBankAcc", "BankUrl"};
        for (size_t i = 0; i < 7; ++i)
            bank_[i] = account.Attr(names[i]);
    }
    return 1;
}

int eHKBankBalanceStart::WriteRecords(RAZResult* result, bool keepMarketType) {
    for (const BalanceRecord& r : records_) {
        if (!r[kCookie].IsEmpty()) {
            result->SetFollowUp(RAZ_CODE_FOLLOWUP, {"5", "20", "0", r[kCookie]});
            return 1;
        }
        RAZTextList fields;
        fields.reserve(24);
        fields.push_back(r[kAID]);
        fields.push_back(keepMarketType ? r[kMarket] : CString());
        fields.push_back(r[kCurrency]);
        fields.push_back(r[kT1 + 1]);  // T2
        fields.push_back(r[kT1]);      // T1
        fields.push_back(r[kBalance]);
        fields.push_back(r[kBuyingPower]);
        fields.push_back(r[kConfirmDate]);
        fields.push_back(r[kConfirmTime]);
        fields.push_back(keepMarketType ? r[kType] : CString());
        fields.push_back(r[kTDate]);
        for (int i = 2; i <= 9; ++i)  // T3 to T10
            fields.push_back(r[static_cast<size_t>(kT1 + i)]);
        fields.push_back(r[kAmount2]);
        fields.push_back(r[kAmount3]);
        fields.push_back(r[kTMinus1]);
        fields.push_back(r[kTMinus2]);
        fields.push_back(r[kBankAccount]);
        result->AddRecord(fields);
    }
    return 0;
}

int eHKBankBalanceStart::FillLegacyResult(RAZResult* result) {
    if (!result)
        return 0;
    result->SetServerTime(serverTime_);
    WriteRecords(result, true);
    result->SetSummary(RAZTextList(bank_.begin(), bank_.end()));
    return 1;
}

RAZ_REGISTER_REQUEST(eHKBankBalanceStart, "eHKBankBalance.aspx", 2)

// ---------------------------------------------------------------------------
// The balance query (sub-command 28)

namespace {

const ColumnDesc kHKBankBalanceTable[] = {
    {"AID", 1, 0, -1},  {"Currency", 1, 1, -1}, {"Balance", 1, 2, -1}, {"BuyingPower", 1, 3, -1},
    {"TWD1", 1, 4, -1}, {"TWD2", 1, 5, -1},     {"TWD3", 1, 6, -1},    {"BalanceTWD", 1, 7, -1},
    {"", 0, -1, -1},
};

} // namespace

class eHKBankBalance : public RAZRequest {
public:
    CString GetPageName() const override { return "eHKBankBalance.aspx"; }
    int HasXmlAnswer() const override { return 1; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKBankBalanceTable);
    }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        auto r = std::make_unique<CTSHKBalanceRecord>();
        for (int c = 0; c <= 7; ++c)
            r->Member(5 + c) = p->GetColumn(c);
        hk::AddTypedRecord(p->GetResult(), std::move(r));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKBankBalance, "eHKBankBalance.aspx", 1)
