/*
 * Turns one table entry into something a test can compare. The requests for the type and
 * sub-command are created, each builds its parameters, each then parses the fixed answer, and the
 * result's XML is read back into a view. The requests of a call share one result and one record
 * list. Parameters are built before any answer is parsed, because building makes the order records
 * that the parse completes.
 */
#include "stock_units_env.h"

#include "tshld/raztext.h"

namespace twtest {

std::map<std::string, std::string> Unit::Params() const {
    std::map<std::string, std::string> out;
    std::string text = params.str();
    size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        size_t amp = text.find('&', pos);
        std::string pair = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = pair.find('=');
        // A pair without '=' is dropped, while "p3=" gives an entry with an empty value, so
        // count() tells an empty parameter from an absent one.
        if (eq != std::string::npos)
            out[pair.substr(0, eq)] = UrlDecode(pair.substr(eq + 1).c_str()).str();
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return out;
}

std::unique_ptr<Unit> RunUnit(const UnitCall& call) {
    auto u = std::make_unique<Unit>();
    if (call.recordList)
        u->result.SetCallerBlock(&u->block);
    if (!CreateTSRequests(1 | 2 | 4 | 8, call.type, call.sub, u->requests))
        return u;
    static const RAZTextList first = {"9800001", "S120000001", "pw", "", "", "", ""};
    static const RAZTextList second = {"9800003", "S220000002", "pw", "", "", "", ""};
    RAZAccountList accounts;
    if (call.accounts >= 1)
        accounts.push_back(&first);
    if (call.accounts >= 2)
        accounts.push_back(&second);
    for (size_t i = 0; i < u->requests.size(); ++i) {
        CString p = u->requests[i]->BuildParams(call.pwdLevel, &accounts, &call.ca, &call.rows, &u->result, 0);
        if (i == 0)
            u->params = p;
    }
    if (!call.answer.empty()) {
        u->parsed = 1;
        for (auto& r : u->requests)
            if (!(call.withLength ? r->ParseXmlAnswer(std::string_view(call.answer), &u->result)
                                  : r->ParseXmlAnswer(call.answer.c_str(), &u->result)))
                u->parsed = 0;
    }
    u->view = Read(u->result.ToXml());
    return u;
}

std::string Rows(const std::string& rows) { return "<Result><Data>" + rows + "</Data></Result>"; }

} // namespace twtest
