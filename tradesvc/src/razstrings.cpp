#include "tshld/razstrings.h"

namespace razstrings_detail {

struct Entry {
    UINT id;
    const char* text;
};

// The library's string table (its own, whatever edition the host runs).
constexpr Entry kStrings[] = {
    {IDS_TS_BROKER_NAME, "恆利達證券"},
    {IDS_TS_BROKER_ID, "HLD"},
    {IDS_TS_BROKER_OPTION, "4"},
    {IDS_TS_CRED_SCHEME, "100"},
    {IDS_TS_E002_HTTP_STATUS, "(E002)伺服器回傳錯誤: HTTP狀態碼=[%d]。"},
    {IDS_TS_E001_NETWORK, "(E001)網路錯誤：代碼=[%d]。"},
    {IDS_TS_E003_BAD_FORMAT, "(E003)處理錯誤：不正確的資料格式。"},
    {IDS_TS_E004_UNEXPECTED, "(E004)處理錯誤：非預期的資料格式。"},
    {IDS_TS_E005_UNDEFINED, "(E005)處理錯誤：未定義的錯誤。"},
    {IDS_TS_E006_ENCRYPT, "(E006)讀取資料錯誤：加密模組。"},
    {IDS_TS_E007_GZIP, "(E007)讀取資料錯誤：壓縮模組。 "},
    {IDS_TS_E008_DECRYPT, "(E008)讀取資料錯誤：解密模組。 "},
    {IDS_TS_E009_UNDEFINED, "(E009)讀取資料錯誤：未定義的錯誤。"},
    {IDS_TS_E001_DEADLINE, "(E001)網路錯誤：%d 秒內未收到完整回應。"},
    {IDS_TS_E001_TOO_LARGE, "(E001)網路錯誤：回應資料超過上限 %d 位元組。"},
    {IDS_TS_E005_UNENCODABLE, "(E005)處理錯誤：資料含有無法傳送的字元「%s」，請修改後再送出。"},
};

} // namespace razstrings_detail

CString RAZLoadString(UINT id) {
    for (const auto& e : razstrings_detail::kStrings)
        if (e.id == id)
            return CString(e.text);
    return CString();
}
