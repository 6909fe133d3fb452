// What a login answer holds, read into the session's data. Kept apart from
// the connection so that the parser can be fuzzed on its own.
#include "session.h"
#include "win32/encoding.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace qvs {

void CopyText(char* dest, std::size_t size, const std::string& text) {
    if (!dest || size == 0)
        return;
    win32::CopyUtf8Field(dest, size, text);
}

namespace {

// u must hold at least 7 units. ReadSessionData checks for 8 first, where 0 and 1 are the group's
// id and name and 7 is its default mark.
void FillVds(QVS_VDSINFO& v, const std::vector<std::string>& u) {
    v = QVS_VDSINFO{};
    CopyText(v.HTMLServer, sizeof v.HTMLServer, u[2]);
    CopyText(v.DBServer, sizeof v.DBServer, u[3]);
    CopyText(v.RTServer, sizeof v.RTServer, u[4]);
    CopyText(v.RTServerPull, sizeof v.RTServerPull, u[5]);
    v.RTPort = static_cast<WORD>(std::atoi(u[6].c_str()));
}

} // namespace

// An index out of range changes nothing, so an answer with no groups keeps currentGroup at -1 and
// hasVds false. Otherwise items 29 and 30 follow the group, replacing what the server sent for
// them.
void ApplyGroup(SessionData& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.groups.size()))
        return;
    d.currentGroup = index;
    d.vds = d.groups[index].vds;
    d.hasVds = true;
    d.loginItems["29"] = d.groups[index].id;
    d.loginItems["30"] = d.groups[index].name;
}

// Starts from empty data, so a resume on another server keeps nothing of the earlier answer. A
// record with the wrong number of units is skipped alone, and unknown names are ignored. Session
// calls this with mu held, as d is its shared data.
void ReadSessionData(const wire::Message& m, SessionData& d) {
    d = SessionData();
    for (const auto& [name, value] : m.fields) {
        if (name.rfind("li.", 0) == 0) {
            d.loginItems[name.substr(3)] = value;
        } else if (name.rfind("ui.", 0) == 0) {
            d.userInfo[name.substr(3)] = value;
        } else if (name.rfind("ux.", 0) == 0) {
            d.extras[name.substr(3)] = value;
        } else if (name == "tor.ch") {
            // This name and tor.br are tested before the prefix "tor.", which would otherwise take
            // them as plain values.
            auto u = wire::SplitUnits(value);
            if (u.size() != 3)
                continue;
            QVS_TORCHANNEL c{};
            CopyText(c.Key, sizeof c.Key, u[0]);
            CopyText(c.Address, sizeof c.Address, u[1]);
            c.Port = static_cast<WORD>(std::atoi(u[2].c_str()));
            d.torChannels.push_back(c);
        } else if (name == "tor.br") {
            auto u = wire::SplitUnits(value);
            if (u.size() != 2)
                continue;
            QVS_TORBRANCH b{};
            CopyText(b.Account, sizeof b.Account, u[0]);
            b.Branch = static_cast<WORD>(std::atoi(u[1].c_str()));
            d.torBranches.push_back(b);
        } else if (name.rfind("tor.", 0) == 0) {
            d.tor[name.substr(4)] = value;
        } else if (name == "auth") {
            auto u = wire::SplitUnits(value);
            if (u.size() != 8)
                continue;
            QVS_AUTHINFO a{};
            CopyText(a.ID, sizeof a.ID, u[1]);
            CopyText(a.StartDate, sizeof a.StartDate, u[2]);
            CopyText(a.EndDate, sizeof a.EndDate, u[3]);
            a.Valid = std::atoi(u[4].c_str()) ? 1 : 0;
            CopyText(a.Substitute, sizeof a.Substitute, u[5]);
            CopyText(a.ExchTitle, sizeof a.ExchTitle, u[6]);
            CopyText(a.RealExch, sizeof a.RealExch, u[7]);
            d.rights.emplace_back(std::atoi(u[0].c_str()), a);
        } else if (name == "grp") {
            auto u = wire::SplitUnits(value);
            if (u.size() != 8 || u[0].empty())
                continue;
            Group g;
            g.id = u[0];
            g.name = u[1];
            FillVds(g.vds, u);
            g.isDefault = u[7] == "1";
            d.groups.push_back(g);
        } else if (name == "html") {
            d.htmlHost = value;
        } else if (name == "tdate") {
            d.tradingDate = value;
        } else if (name == "tdate.last") {
            d.lastTradingDate = value;
        } else if (name == "fullname") {
            // emplace does not overwrite while a ui.fullname field assigns, so the latter wins in
            // either order.
            d.userInfo.emplace("fullname", value);
        } else if (name == "servertime") {
            std::time_t t = static_cast<std::time_t>(m.Int("servertime", 0));
            std::tm tm{};
            localtime_r(&t, &tm);
            char buf[32];
            std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
            // Local time: a servertime of 0 in a UTC zone gives 19700101-000000. An item sent as
            // li.13 wins in either order.
            d.loginItems.emplace("13", buf);
        }
    }
    // Only after the loop is it known whether the server sent item 9 itself; the user field just
    // fills the gap.
    if (auto user = m.Find("user"); user && !d.userInfo.count("9"))
        d.userInfo["9"] = std::string(*user);
    // The first group marked as default wins, and with none marked index 0 stays. Marks of 0, 1, 1
    // give index 1.
    int def = 0;
    for (std::size_t i = 0; i < d.groups.size(); ++i)
        if (d.groups[i].isDefault) {
            def = static_cast<int>(i);
            break;
        }
    ApplyGroup(d, def);
}

} // namespace qvs
