// "eChangePwd.aspx": changes the trade password of the logged-in customer.
// The credential block proves the present password; p0 names the login
// whose password changes (only the proven one may), n0 carries the new
// password enciphered under the time stamp n1 and the shared key suffix.
// A new password has 6 to 16 letters and digits and differs from the present
// one. A change also ends a change the broker demanded at login (the
// session item "ChangePwd"). The answer's Data element carries the outcome.
#include "login_session.h"
#include "simbroker/page.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

bool IsAcceptablePassword(const std::string& text) {
    if (text.size() < 6 || text.size() > 16)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
}

std::string DataAnswer(const char* code, const char* message) {
    return BrokerResult("<Data Code='" + std::string(code) + "' Msg='" + BrokerXmlEscape(message) + "' />");
}

} // namespace

BrokerAnswer PageChangePwd(BrokerCall& call) {
    BrokerAnswer answer;
    std::string target = call.Param("p0");
    if (!target.empty() && target != call.loginId) {
        answer.xml = DataAnswer("E74", "僅能變更本人登入帳號之密碼");
        return answer;
    }
    std::string fresh;
    if (!call.DecipherField("n0", "n1", fresh)) {
        answer.xml = DataAnswer("E70", "新密碼資料無法辨識，請重新操作");
        return answer;
    }
    if (!IsAcceptablePassword(fresh))
        answer.xml = DataAnswer("E71", "新密碼須為6至16位英文字母或數字");
    else if (call.store->CheckPassword(call.loginId, fresh))
        answer.xml = DataAnswer("E72", "新密碼不可與原密碼相同");
    else if (!call.store->SetPassword(call.loginId, fresh))
        answer.xml = DataAnswer("E73", "密碼變更失敗，請稍後再試");
    else {
        SetLoginSessionValue(*call.store, call.loginId, "ChangePwd", "", true);
        answer.xml = DataAnswer("0", "密碼變更成功");
    }
    std::fill(fresh.begin(), fresh.end(), '\0');
    return answer;
}

} // namespace sim
