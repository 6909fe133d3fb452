// "eHKBankBalance2.aspx": the polls of the bank-balance conversation (type 5,
// sub-command 20), its acknowledgement (21) and its time-out (22).
#include "hkbankbalance.h"
#include "tshld/razfactory.h"
#include "tshld/razparam.h"

eHKBankBalancePoll::~eHKBankBalancePoll() = default;

CString eHKBankBalancePoll::GetPageName() const { return "eHKBankBalance2.aspx"; }

int eHKBankBalancePoll::Build(int pwdLevel, const char* server, const RAZAccountList* accounts,
                              const RAZTextList*, const RAZRowList* rows, RAZResult*) {
    url_ = CString(server ? server : "") + "eHKBankBalance2.aspx";
    RAZParamBuilder b;
    AddCredentials(b, pwdLevel, accounts);
    if (rows && rows->size() == 1) {
        // Encoded like every parameter value: a cookie holding "&" or "="
        // cannot add fields of its own.
        b.AddField("p0", hk::TextAt((*rows)[0], 0));
        b.AddField("p1", hk::TextAt((*rows)[0], 1));
    }
    params_ = b.GetTextCopy();
    unencodable_ = b.GetUnencodable();
    return 1;
}

int eHKBankBalancePoll::FillLegacyResult(RAZResult* result) {
    if (!result)
        return 0;
    result->SetServerTime(serverTime_);
    WriteRecords(result, false);
    return 1;
}

RAZ_REGISTER_REQUEST(eHKBankBalancePoll, "eHKBankBalance2.aspx", 1)

// Closes the conversation: the answer is read but nothing is written.
class eHKBankBalanceAck : public eHKBankBalancePoll {
public:
    ~eHKBankBalanceAck() override = default;
    int FillLegacyResult(RAZResult*) override { return 1; }
};

RAZ_REGISTER_REQUEST(eHKBankBalanceAck, "eHKBankBalance2.aspx", 2)

// Closes the conversation after the host gave up waiting.
class eHKBankBalanceTimeOut : public eHKBankBalancePoll {
public:
    ~eHKBankBalanceTimeOut() override = default;
    int FillLegacyResult(RAZResult* result) override {
        if (!result)
            return 0;
        result->SetCode(RAZ_CODE_TRANSPORT, 0);
        result->SetErrCode(errCode_);
        result->SetMessage("Time Out");
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKBankBalanceTimeOut, "eHKBankBalance2.aspx", 3)
