#pragma once
// The overseas order-entry requests: trade requests to the overseas trade
// server with the certificate block and, for password levels 0 and 1, the
// password hash. The host's numeric buy/sell code is turned into the server's
// letters before sending; the answer rows carry the order references.
#include "hkcommon.h"

class RAZHKEntryRequest : public RAZRequest {
public:
    int IsTradeRequest() const override { return 1; }
    int NeedsCertificate() const override { return 1; }
    int HasXmlAnswer() const override { return 1; }
    int SendsPasswordHash(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1 ? 1 : 0; }
};

// The row-list form: p0 the number of rows, p1 to pn each one row's texts
// joined with "|". A text holding "|" itself would shift every later value of
// its row on the server, so in that form such a row goes out empty and the
// server refuses it as that row's error. The several-accounts (batch) form
// carries every value as an XML attribute, where "|" is safe: rows go out
// whole there.
class RAZHKMultiEntryRequest : public RAZHKEntryRequest {
public:
    int HasRowListParams() const override { return 1; }

protected:
    static void GuardSeparators(RAZTextList& row, const RAZRowContext& context);
};

// Order change (type 5, sub-command 2): one row, buy/sell code in text [7].
class eHKModifyOrder : public RAZHKEntryRequest {
public:
    CString GetPageName() const override;
    void PrepareRow(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override;
    int ParseRows(const RAZRowView& root, RAZResult* result) override;
    int OnRowEnd(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) override;
};
