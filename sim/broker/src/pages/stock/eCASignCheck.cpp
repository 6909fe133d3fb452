// "eCASignCheck.aspx": checks a signature (p0 the signed text, p1 the
// certificate's serial, p2 the signature, p3 the certificate, Base64);
// needs no log-in. With a trusted authority set, the certificate must be one
// it issued, valid today, and the signature that of the text. The answer's
// Data element carries the outcome.
#include "stock/stock_page.h"

#include "qvcert/certstore.h"

namespace sim::stock {

BrokerAnswer PageStockCASignCheck(BrokerCall& call) {
    bool complete = !P(call, 0).empty() && !P(call, 1).empty() && !P(call, 2).empty() && !P(call, 3).empty();
    XmlElement data("Data");
    if (!complete) {
        data.A("Code", "E61").A("Msg", "簽章資料不完整");
    } else if (!call.trustedCaPem.empty()) {
        qvcert::SignedText signedText;
        signedText.signature = P(call, 2);
        signedText.certificate = P(call, 3);
        qvcert::CertInfo signer;
        int rc = qvcert::VerifySigned(call.trustedCaPem, P(call, 0), signedText, std::time(nullptr), &signer);
        if (rc == qvcert::CERT_OK && signer.serial != P(call, 1))
            rc = qvcert::CERT_BAD_SIGNATURE;
        switch (rc) {
        case qvcert::CERT_OK: data.A("Code", "0").A("Msg", "簽章正確").A("Serial", signer.serial); break;
        case qvcert::CERT_EXPIRED: data.A("Code", "E63").A("Msg", "憑證已過期"); break;
        case qvcert::CERT_UNTRUSTED: data.A("Code", "E64").A("Msg", "憑證非本公司認可之憑證機構簽發"); break;
        default: data.A("Code", "E62").A("Msg", "簽章驗證失敗"); break;
        }
    } else {
        data.A("Code", "0").A("Msg", "簽章正確").A("Serial", P(call, 1));
    }
    return XmlAnswer(BrokerResult(data.Close()));
}

} // namespace sim::stock
