// "eChangePwd.aspx" (type 1, sub-command 12): changes the trade password of
// a login. The item is [0] the login whose password changes, [1] the new
// password. The credential block proves the present password as every
// request does; the new one goes enciphered under a time stamp of its own
// and the shared key suffix (n0, with the stamp in n1), never as plain text,
// and is masked in the logs. The answer's Data element goes to the host
// whole as the result's info.
#include "tsstock.h"

#include "tshld/razcrypto.h"
#include "tshld/razparam.h"
#include "tshld/razsecrets.h"
#include "tshld/raztext.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstdio>

class CPageReq_eChangePwd : public TSStockRequest {
public:
    CString GetPageName() const override { return "eChangePwd.aspx"; }

    CString BuildParams(int pwdLevel, const RAZAccountList* accounts, const RAZTextList* ca, const RAZRowList* rows,
                        RAZResult* result, int socketFlag) override {
        // The credential block alone from the base: the item is written here.
        CString text = RAZRequest::BuildParams(pwdLevel, accounts, ca, nullptr, result, socketFlag);
        static const RAZTextList none;
        const RAZTextList& row = rows && !rows->empty() ? rows->front() : none;

        std::tm now = AdjustedNow();
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1,
                      now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
        std::string cipher;
        std::string key;
        std::string wire;
        std::shared_ptr<const RAZSecrets> secrets = RAZCurrentSecrets();
        win32::FromUtf8(tsstock::Field(row, 1).str(), CP_ACP, wire);
        RAZCrypto& crypto = RAZAppCrypto();
        // Without the shared key the new password is not sent at all: the
        // broker refuses the empty field.
        if (!wire.empty() && secrets->HasKeySuffix() &&
            crypto.DeriveKeyText(std::string(stamp) + secrets->keySuffix, key) == 0)
            crypto.EncryptText(key, wire, cipher);
        std::fill(wire.begin(), wire.end(), '\0');
        std::fill(key.begin(), key.end(), '\0');

        RAZParamBuilder b;
        b.AddField("p0", tsstock::Field(row, 0));
        b.AddField("n0", cipher.c_str());
        b.AddField("n1", stamp);
        if (unencodable_.IsEmpty())
            unencodable_ = b.GetUnencodable();
        CString item = b.GetTextCopy();
        return text.IsEmpty() ? item : text + "&" + item;
    }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override { return ReadInfoData(root, result); }
};

RAZ_REGISTER_REQUEST(CPageReq_eChangePwd, "eChangePwd.aspx", 1)
