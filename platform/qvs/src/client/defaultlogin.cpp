// The default-login document (QVSDefaultLogin): what the program kept from
// the last login, served by the information calls until a login answers.
//
//   <Result><Data Code="0"><VDKey/>...<ExchAuth><Exch ID=".." .../></ExchAuth>...</Data></Result>
#include "session.h"

#include <pugixml.hpp>

#include <cstring>

namespace qvs {

namespace {

// Reads a saved login document into a SessionData, going once over the direct children of its Data
// element. Tables sort each element by name into numbered login items, lists of rights or quote
// server fields, and unknown names are kept as extras. The result is built in a local object and
// replaces the caller's data only at the end, so a failed read changes nothing.
struct ItemName {
    const char* element;
    const char* item;
};
constexpr ItemName kItems[] = {
    {"Exch", "0"},         {"News", "1"},        {"App", "2"},        {"LastAuthTime", "3"},
    {"VDKey", "4"},        {"DefExch", "6"},     {"DefExchPush", "7"}, {"SysMsgSeq", "8"},
    {"UserIDFull", "9"},   {"ServerTime", "13"}, {"AutoLogoutTime", "14"},
};

struct AuthName {
    const char* element;
    const char* child;
    int kind;
};
// Each row gives the list element, the record element inside it and the kind number stored with
// each right.
constexpr AuthName kAuth[] = {{"ExchAuth", "Exch", 0}, {"NewsAuth", "News", 1}, {"AppAuth", "App", 2}};

// Names that must not end up among the extras, including those that fill no field below.
constexpr const char* kVds[] = {"HTMLServer", "DBServer", "RTServer", "RTServerPull", "RTPort", "SessionKey", "HelpSite"};

} // namespace

bool ReadDefaultLogin(const std::string& xml, SessionData& d) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return false;
    pugi::xml_node dataNode = doc.child("Result").child("Data");
    if (!dataNode)
        return false;
    SessionData out;
    for (pugi::xml_node e : dataNode.children()) {
        // Comments and bare text between elements have no name and would otherwise land in the
        // extras under an empty key.
        if (e.type() != pugi::node_element)
            continue;
        std::string name = e.name();
        bool done = false;
        for (const auto& it : kItems)
            if (name == it.element) {
                // A repeated element overwrites the earlier value, whereas rights from repeated
                // lists add up.
                out.loginItems[it.item] = e.text().get();
                done = true;
            }
        for (const auto& a : kAuth)
            if (name == a.element) {
                for (pugi::xml_node r : e.children(a.child)) {
                    // Zeroed first; a missing attribute reads as an empty text, so its field stays
                    // empty.
                    QVS_AUTHINFO rec{};
                    CopyText(rec.ID, sizeof rec.ID, r.attribute("ID").value());
                    CopyText(rec.StartDate, sizeof rec.StartDate, r.attribute("StartDate").value());
                    CopyText(rec.EndDate, sizeof rec.EndDate, r.attribute("EndDate").value());
                    // Only an exact capital "Y" makes the right valid; a missing attribute gives
                    // 0.
                    rec.Valid = std::strcmp(r.attribute("Valid").value(), "Y") == 0 ? 1 : 0;
                    CopyText(rec.Substitute, sizeof rec.Substitute, r.attribute("Substitute").value());
                    CopyText(rec.ExchTitle, sizeof rec.ExchTitle, r.attribute("ExchTitle").value());
                    CopyText(rec.RealExch, sizeof rec.RealExch, r.attribute("RealExch").value());
                    out.rights.emplace_back(a.kind, rec);
                }
                done = true;
            }
        if (name == "HTMLServer" || name == "DBServer" || name == "RTServer" || name == "RTServerPull" ||
            name == "RTPort") {
            // One server element is enough to set this, so the other fields may still be empty.
            out.hasVds = true;
            std::string v = e.text().get();
            if (name == "HTMLServer")
                CopyText(out.vds.HTMLServer, sizeof out.vds.HTMLServer, v);
            else if (name == "DBServer")
                CopyText(out.vds.DBServer, sizeof out.vds.DBServer, v);
            else if (name == "RTServer")
                CopyText(out.vds.RTServer, sizeof out.vds.RTServer, v);
            else if (name == "RTServerPull")
                CopyText(out.vds.RTServerPull, sizeof out.vds.RTServerPull, v);
            else
                out.vds.RTPort = static_cast<WORD>(std::atoi(v.c_str()));
            done = true;
        }
        for (const char* v : kVds)
            done = done || name == v;
        if (!done)
            out.extras[name] = e.text().get();
    }
    // Replaces the old data as a whole; nothing from it is merged in.
    d = std::move(out);
    return true;
}

} // namespace qvs
