// Fuzzes what the trading-service library does with a server's answer: the
// "M1" and gzip decoding of the socket path, the XML answer path of the
// request base with a column table (hidden and visible columns, details,
// sorting) and the result XML it leads to.
#include "tshld/razcrypto.h"
#include "tshld/razhttp.h"
#include "tshld/razrequest.h"
#include "tshld/razresult.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const ColumnDesc kRows[] = {
    {"OrderNo", 1, 0, -1}, {"TDate", 1, 1, -1}, {"Qty", 0, 3, -1}, {"Mode", 1, -1, 0},
    {"Drop", 1, -1, -1},   {"", 0, 0, 0},
};
const ColumnDesc kDetails[] = {{"Q", 1, 0, -1}, {"P", 0, -1, 0}, {"", 0, 0, 0}};

class FuzzRequest : public RAZRequest {
public:
    int mode = RAZ_PARSE_RECORDS;
    int HasXmlAnswer() const override { return 1; }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(5, p->GetHidden(0));
        return p->GetColumn(0) != "drop";
    }
    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return ComparePairs(LeadingInt(a.Attr("TDate")), 0, LeadingInt(b.Attr("TDate")), 0);
    }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        RAZRowParser parser;
        parser.SetResult(result);
        parser.SetSort(this, 1, -1);
        if (!parser.ParseRows(root, kRows, this, mode, kDetails))
            return 0;
        result->SetRecordsText(parser.GetText());
        return 1;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RAZAppCrypto().Open();
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>(RAZGenerateSecrets()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the headers the answer came with.
    uint8_t pick = data[0];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    RAZTextList headers;
    if (pick & 1) {
        headers.push_back("Content-Encoding");
        headers.push_back("gzip");
    }
    if (pick & 2) {
        headers.push_back("X-Vexo-EncMethod");
        headers.push_back("M1");
        headers.push_back("X-Vexo-EncKey");
        headers.push_back((pick & 4) ? "20260305-35" : "20260305");
    }
    RAZHttpSender sender(1, 1, "M1");
    RAZJob job;
    job.received = body;
    if (!sender.DecodeAnswer(job, headers))
        return 0;
    FuzzRequest request;
    request.mode = (pick & 8) ? RAZ_PARSE_SUMMARY : RAZ_PARSE_RECORDS;
    RAZResult result;
    RAZCallerBlock block;
    result.SetCallerBlock(&block);
    request.ParseAnswer(&job, &result);
    CString xml = result.ToXml();
    (void)xml;
    return 0;
}
