// The resource check over both editions and the code's uses.
#include "resources/check.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

extern "C" std::size_t sorvik_dialog_ids(int edition, unsigned* ids, std::size_t room);
extern "C" std::size_t sorvik_menu_ids(int edition, int kind, unsigned* ids, std::size_t room);
extern "C" std::size_t sorvik_icon_ids(int cursor, unsigned* ids, std::size_t room);

namespace sorvik::res {

namespace {

template <class F>
std::set<UINT> Collect(F list) {
    std::vector<unsigned> ids(list(nullptr, 0));
    list(ids.data(), ids.size());
    return std::set<UINT>(ids.begin(), ids.end());
}

const char* EditionName(Edition e) { return e == Edition::Simplified ? "zh_CN" : "zh_TW"; }

} // namespace

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::String: return "string";
    case Kind::Dialog: return "dialog";
    case Kind::Menu: return "menu";
    case Kind::Accelerators: return "accelerators";
    case Kind::Icon: return "icon";
    case Kind::Cursor: return "cursor";
    }
    return "?";
}

IdSet BuiltInIds(Edition edition) {
    int e = edition == Edition::Simplified ? 1 : 0;
    IdSet out;
    for (UINT id = 1; id <= 65535; ++id) {
        std::string text;
        if (FindString(edition, id, text)) out[Kind::String].insert(id);
    }
    out[Kind::Dialog] = Collect([&](unsigned* p, std::size_t n) { return sorvik_dialog_ids(e, p, n); });
    out[Kind::Menu] = Collect([&](unsigned* p, std::size_t n) { return sorvik_menu_ids(e, 0, p, n); });
    out[Kind::Accelerators] = Collect([&](unsigned* p, std::size_t n) { return sorvik_menu_ids(e, 1, p, n); });
    out[Kind::Icon] = Collect([](unsigned* p, std::size_t n) { return sorvik_icon_ids(0, p, n); });
    out[Kind::Cursor] = Collect([](unsigned* p, std::size_t n) { return sorvik_icon_ids(1, p, n); });
    // the standard icons and cursors are always there
    for (UINT id = 32512; id <= 32518; ++id) out[Kind::Icon].insert(id);
    for (UINT id : {32512u, 32513u, 32514u, 32515u, 32516u, 32642u, 32643u, 32644u, 32645u, 32646u, 32648u, 32649u, 32650u, 32651u})
        out[Kind::Cursor].insert(id);
    return out;
}

std::vector<Missing> CompareEditions(const IdSet& traditional, const IdSet& simplified) {
    std::vector<Missing> out;
    auto one = [&](const IdSet& have, const IdSet& other, Edition lacking) {
        for (const auto& [kind, ids] : have) {
            auto it = other.find(kind);
            for (UINT id : ids)
                if (it == other.end() || !it->second.count(id)) out.push_back({kind, id, EditionName(lacking), ""});
        }
    };
    one(traditional, simplified, Edition::Simplified);
    one(simplified, traditional, Edition::Traditional);
    return out;
}

std::vector<Missing> CheckReferences(const std::vector<ResourceRef>& refs, const IdSet& traditional, const IdSet& simplified) {
    std::vector<Missing> out;
    std::set<std::pair<Kind, UINT>> seen;
    auto has = [](const IdSet& s, Kind k, UINT id) {
        auto it = s.find(k);
        return it != s.end() && it->second.count(id) > 0;
    };
    for (const ResourceRef& r : refs) {
        if (!seen.insert({r.kind, r.id}).second) continue;
        bool tw = has(traditional, r.kind, r.id), cn = has(simplified, r.kind, r.id);
        if (tw && cn) continue;
        out.push_back({r.kind, r.id, !tw && !cn ? "both" : (!tw ? "zh_TW" : "zh_CN"), r.where});
    }
    return out;
}

void ScanSource(std::string_view text, const std::string& file, std::vector<ResourceRef>& out) {
    struct Pattern {
        Kind kind;
        std::regex re;
    };
    static const std::vector<Pattern> patterns = [] {
        const char* n = "(?:MAKEINTRESOURCE\\s*\\(\\s*)?(\\d+)u?\\s*\\)?";
        // a first argument, with at most one level of parentheses
        const std::string a = "(?:(?:[^,;()]|\\([^()]*\\))*,\\s*)";
        std::vector<Pattern> p;
        p.push_back({Kind::String, std::regex("\\bLoad(?:Resource)?String\\s*\\(\\s*(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::String, std::regex("\\bqvShowMessage\\s*\\(" + a + "(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::String, std::regex("\\b_qvSetErrCode\\s*\\(\\s*(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::Dialog, std::regex("\\bIDD\\s*=\\s*(\\d+)\\b")});
        p.push_back({Kind::Dialog, std::regex("\\bCDialog\\s*(?:\\w+\\s*)?\\(\\s*(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::Menu, std::regex("\\bLoadMenu\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Accelerators, std::regex("\\bLoadAccelerators\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Icon, std::regex("\\bLoadIcon\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Cursor, std::regex("\\bLoadCursor\\s*\\(" + a + "?" + n)});
        return p;
    }();
    std::string s(text);
    // line starts, for file:line
    std::vector<size_t> lines{0};
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\n') lines.push_back(i + 1);
    for (const Pattern& p : patterns) {
        for (std::sregex_iterator it(s.begin(), s.end(), p.re), end; it != end; ++it) {
            unsigned long id = std::stoul((*it)[1].str());
            if (id == 0 || id > 65535) continue;
            size_t at = static_cast<size_t>(it->position(0));
            size_t line = static_cast<size_t>(std::upper_bound(lines.begin(), lines.end(), at) - lines.begin());
            out.push_back({p.kind, static_cast<UINT>(id), file + ":" + std::to_string(line)});
        }
    }
}

void ScanTree(const std::string& folder, std::vector<ResourceRef>& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        std::string name = p.filename().string();
        if (it->is_directory(ec)) {
            if (name == "tests" || name.rfind("build", 0) == 0 || (!name.empty() && name[0] == '.')) it.disable_recursion_pending();
            continue;
        }
        std::string ext = p.extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream f(p, std::ios::binary);
        std::stringstream buf;
        buf << f.rdbuf();
        ScanSource(buf.str(), fs::relative(p, folder, ec).string(), out);
    }
}

std::string Describe(const std::vector<Missing>& missing) {
    std::string out;
    for (const Missing& m : missing) {
        out += std::string(KindName(m.kind)) + " " + std::to_string(m.id) + " missing from " + m.edition;
        if (!m.where.empty()) out += " (used at " + m.where + ")";
        out += "\n";
    }
    return out;
}

} // namespace sorvik::res
