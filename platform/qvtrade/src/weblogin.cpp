// The trade library's web-login texts: the secret of a customer sealed for
// the broker's web pages, and the values of the web trade pages.
#include "qvtrade/orderutil.h"

#include "crypt/crypto.h"
#include "crypt/userkey.h"
#include "crypt/websession.h"

#include <algorithm>
#include <ctime>
#include <strings.h>
#include <string>

namespace {

// Prepares the texts that go with a customer's login to the broker's web pages: a local time
// stamp, Base64 and signature values, and a sealed form body. EncryptData takes its key and user
// id from the caller's header block through HeaderValue and may extend that block. EncryptMessage
// and EncryptWebMessage share LocalStamp and return their parts in the caller's strings.
CString LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = "";
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

// The value of one "Name: value" line of a header block; empty when absent.
std::string HeaderValue(const CString& headers, const char* name) {
    const std::string block = headers.GetString();
    const std::string wanted = std::string(name) + ":";
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        std::string line = block.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Matches at the line start without regard to case; the colon in wanted keeps a longer
        // header name from matching. The first match wins.
        if (line.size() >= wanted.size() && strncasecmp(line.c_str(), wanted.c_str(), wanted.size()) == 0) {
            std::string value = line.substr(wanted.size());
            const std::size_t first = value.find_first_not_of(" \t");
            // A header with a blank value gives the same empty text as a missing one.
            return first == std::string::npos ? std::string() : value.substr(first);
        }
        start = end + 1;
    }
    return std::string();
}

} // namespace

BOOL CTradeUtility::EncryptMessage(LPCSTR source, CString& timePart, CString& secretPart, LPCSTR) {
    timePart.Empty();
    secretPart.Empty();
    if (!source)
        return FALSE;
    timePart = LocalStamp();
    secretPart = crypto::Base64Encode(source).c_str();
    return TRUE;
}

BYTE* CTradeUtility::EncryptData(LPCSTR text, CString& headers, DWORD& length) {
    length = 0;
    const std::string uid = HeaderValue(headers, "X-Vexo-UID");
    const std::string key = HeaderValue(headers, "X-Vexo-AUTHKEY");
    std::string sealed;
    // Sealing comes before headers is touched, so a failure returns null with length 0 and headers
    // unchanged.
    if (!text || uid.empty() || key.empty() || !crypto::SealWebSession(key, uid, text, sealed))
        return nullptr;
    const std::string body = "data=" + sealed;
    if (HeaderValue(headers, "Content-Type").empty()) {
        // Ends an unfinished last line first, or the new header would run into it.
        if (!headers.IsEmpty() && headers.Right(2) != "\r\n")
            headers += "\r\n";
        headers += "Content-Type: application/x-www-form-urlencoded\r\n";
    }
    // The caller owns this array and frees it with delete[]. It has no terminating NUL, so length
    // alone tells where it ends.
    auto* buffer = new BYTE[body.size()];
    std::copy(body.begin(), body.end(), buffer);
    length = static_cast<DWORD>(body.size());
    return buffer;
}

void CTradeUtility::EncryptWebMessage(LPCSTR loginId, LPCSTR paramB, LPCSTR token, CString& first, CString& second,
                                      CString& third) {
    const std::string id = loginId ? loginId : "";
    const std::string b = paramB ? paramB : "";
    const std::string secret = token ? token : "";
    first = LocalStamp();
    // Signs the same stamp that is returned in first, so first has to be set before this.
    second = crypto::WebTradeSignature(secret, id, b, first.GetString()).c_str();
    third = crypto::Base64Encode(id).c_str();
}
