#include "qvnotice/msgwire.h"

namespace qvmsg {

bool ParseRows(const Frame& f, RowsFrame& out) {
    if (f.op != 'R' || f.fields.size() < 5 || !ParseInt(f.Field(2), out.generation) ||
        !ParseInt(f.Field(3), out.tradeDate) || !ParseInt(f.Field(4), out.first) || out.first < 1)
        return false;
    out.id = f.Field(0);
    out.key = f.Field(1);
    out.rows.assign(f.fields.begin() + 5, f.fields.end());
    return true;
}

bool ParseAnswer(const Frame& f, AnswerFrame& out) {
    if (f.op != 'D' || f.fields.size() != 8 || !ParseInt(f.Field(0), out.handle) || !ParseInt(f.Field(1), out.status) ||
        !ParseInt(f.Field(3), out.tradeDate) || !ParseInt(f.Field(4), out.lastSeq) ||
        !ParseInt(f.Field(5), out.generation) || !ParseInt(f.Field(6), out.length) || out.length < 0 ||
        f.Field(2).size() != 1)
        return false;
    const std::string& recs = f.Field(7);
    if ((out.length == 0 && !recs.empty()) ||
        (out.length > 0 && recs.size() % static_cast<std::size_t>(out.length) != 0))
        return false;
    out.kind = f.Field(2)[0];
    out.records = recs;
    return true;
}

bool ParseQuery(const Frame& f, QueryFrame& out) {
    int n = 0;
    if (f.op != 't' || f.fields.size() < 3 || !ParseInt(f.Field(0), out.handle) || !ParseInt(f.Field(1), out.status) ||
        !ParseInt(f.Field(2), n) || n < 0 || f.fields.size() != 3 + static_cast<std::size_t>(n) * 6)
        return false;
    out.items.clear();
    for (int i = 0; i < n; ++i) {
        std::size_t b = 3 + static_cast<std::size_t>(i) * 6;
        QueryItemFrame item;
        item.code = f.Field(b);
        if (item.code.size() != 4 || !ParseInt(f.Field(b + 1), item.headerLength) ||
            !ParseInt(f.Field(b + 2), item.recordLength) || !ParseInt(f.Field(b + 3), item.count) ||
            !ParseInt(f.Field(b + 4), item.balanceDate) || item.headerLength < 0 || item.headerLength > 65535 ||
            item.recordLength < 0 || item.recordLength > 65535 || item.count < 0)
            return false;
        const std::string& body = f.Field(b + 5);
        std::size_t want = static_cast<std::size_t>(item.headerLength) +
                           static_cast<std::size_t>(item.recordLength) * static_cast<std::size_t>(item.count);
        if (body.size() != want)
            return false;
        item.header = body.substr(0, static_cast<std::size_t>(item.headerLength));
        item.records = body.substr(static_cast<std::size_t>(item.headerLength));
        out.items.push_back(std::move(item));
    }
    return true;
}

} // namespace qvmsg
