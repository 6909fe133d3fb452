// The resource check over both editions and the code's uses.
#include "resources/check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

// Collects the ids each edition holds and the ids the source code names, and reports what does not
// match. ScanTree feeds files to ScanSource, which appends the uses it finds; CheckReferences
// holds them against the two sets from BuiltInIds, CompareEditions holds the sets against each
// other, and Describe turns either result into text. The scan works on plain text, so it sees
// literal numbers but not named constants. The functions declared here fill an id array and return
// a count.
extern "C" std::size_t sorvik_dialog_ids(int edition, unsigned* ids, std::size_t room);
extern "C" std::size_t sorvik_menu_ids(int edition, int kind, unsigned* ids, std::size_t room);
extern "C" std::size_t sorvik_bitmap_ids(unsigned* ids, std::size_t room);
extern "C" std::size_t sorvik_icon_ids(int cursor, unsigned* ids, std::size_t room);
extern "C" std::size_t sorvik_sound_ids(unsigned* ids, std::size_t room);

namespace sorvik::res {

namespace {

template <class F>
std::set<UINT> Collect(F list) {
    // The first call, with no room, only asks for the count; the second fills the array. The
    // parentheses matter, since braces would make a vector holding the count as its one element.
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
    case Kind::Bitmap: return "bitmap";
    case Kind::Sound: return "sound";
    }
    return "?";
}

IdSet BuiltInIds(Edition edition) {
    int e = edition == Edition::Simplified ? 1 : 0;
    IdSet out;
    // Every possible string id is tried through FindString, so the check sees what a lookup in the
    // running program would see.
    for (UINT id = 1; id <= 65535; ++id) {
        std::string text;
        if (FindString(edition, id, text)) out[Kind::String].insert(id);
    }
    out[Kind::Dialog] = Collect([&](unsigned* p, std::size_t n) { return sorvik_dialog_ids(e, p, n); });
    out[Kind::Menu] = Collect([&](unsigned* p, std::size_t n) { return sorvik_menu_ids(e, 0, p, n); });
    out[Kind::Accelerators] = Collect([&](unsigned* p, std::size_t n) { return sorvik_menu_ids(e, 1, p, n); });
    // Icons, cursors, bitmaps and sounds are asked for without `e`, so both editions get the same
    // ids for them.
    out[Kind::Icon] = Collect([](unsigned* p, std::size_t n) { return sorvik_icon_ids(0, p, n); });
    out[Kind::Cursor] = Collect([](unsigned* p, std::size_t n) { return sorvik_icon_ids(1, p, n); });
    out[Kind::Bitmap] = Collect([](unsigned* p, std::size_t n) { return sorvik_bitmap_ids(p, n); });
    out[Kind::Sound] = Collect([](unsigned* p, std::size_t n) { return sorvik_sound_ids(p, n); });
    // the standard icons and cursors are always there
    for (UINT id = 32512; id <= 32518; ++id) out[Kind::Icon].insert(id);
    for (UINT id : {32512u, 32513u, 32514u, 32515u, 32516u, 32642u, 32643u, 32644u, 32645u, 32646u, 32648u, 32649u, 32650u, 32651u})
        out[Kind::Cursor].insert(id);
    return out;
}

std::vector<Missing> CompareEditions(const IdSet& traditional, const IdSet& simplified) {
    std::vector<Missing> out;
    // One pass finds only ids that `other` lacks, so it runs in both directions. With traditional
    // ids 1, 2 and simplified ids 2, 3 of one kind, the first pass reports 1 for zh_CN and the
    // second 3 for zh_TW.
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
        // Only the first use of an id is reported. The kind is part of the key, so string 100 and
        // dialog 100 are checked separately.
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
        const char* word;  // where a match starts
        std::regex re;     // matched from that word on
    };
    // Compiling the expressions is slow, so it happens once, on the first call. In each of them
    // the id must stay capture group 1, because the loop below reads m[1]; other groups have to be
    // non-capturing.
    static const std::vector<Pattern> patterns = [] {
        const char* n = "(?:MAKEINTRESOURCE\\s*\\(\\s*)?(\\d+)u?\\s*\\)?";
        // a first argument, with at most one level of parentheses
        const std::string a = "(?:(?:[^,;()]|\\([^()]*\\))*,\\s*)";
        std::vector<Pattern> p;
        p.push_back({Kind::String, "LoadString", std::regex("LoadString\\s*\\(\\s*(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::String, "LoadResourceString", std::regex("LoadResourceString\\s*\\(\\s*(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::String, "qvShowMessage", std::regex("qvShowMessage\\s*\\(" + a + "(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::String, "_qvSetErrCode", std::regex("_qvSetErrCode\\s*\\(\\s*(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::Dialog, "IDD", std::regex("IDD\\s*=\\s*(\\d+)\\b")});
        // The optional word also accepts a declared object, as in CDialog dlg(129), besides the
        // base call CDialog(129, parent).
        p.push_back({Kind::Dialog, "CDialog", std::regex("CDialog\\s*(?:\\w+\\s*)?\\(\\s*(\\d+)u?\\s*[,)]")});
        p.push_back({Kind::Menu, "LoadMenu", std::regex("LoadMenu\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Accelerators, "LoadAccelerators", std::regex("LoadAccelerators\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Icon, "LoadIcon", std::regex("LoadIcon\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Cursor, "LoadCursor", std::regex("LoadCursor\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Bitmap, "LoadBitmap", std::regex("LoadBitmap\\s*\\(" + a + "?" + n)});
        p.push_back({Kind::Sound, "PlaySound", std::regex("PlaySound\\s*\\(\\s*MAKEINTRESOURCE\\s*\\(\\s*(\\d+)u?\\s*\\)")});
        return p;
    }();
    auto isWord = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
    for (const Pattern& p : patterns) {
        std::string_view word = p.word;
        for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
            // Skips the word as the tail of a longer name, such as MyLoadIcon. Words that begin
            // with an underscore are exempt.
            if (at > 0 && isWord(text[at - 1]) && word[0] != '_') continue;
            // Skips longer names such as LoadMenuOf or IDD_ABOUT. CDialog is exempt, so that
            // CDialogEx(129) still reaches its expression.
            if (at + word.size() < text.size() && isWord(text[at + word.size()]) && word != "CDialog") continue;
            // The limit keeps each match cheap; an id further than 240 characters from the word is
            // not found. The copy needs a name because `m` points into it.
            std::string window(text.substr(at, 240));
            std::smatch m;
            // match_continuous ties the match to the start of the window. Without it, a later call
            // in the window would be counted here and once more at its own place.
            if (!std::regex_search(window, m, p.re, std::regex_constants::match_continuous)) continue;
            unsigned long id = std::stoul(m[1].str());
            if (id == 0 || id > 65535) continue;
            size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
            out.push_back({p.kind, static_cast<UINT>(id), file + ":" + std::to_string(line)});
        }
    }
}

void ScanTree(const std::string& folder, std::vector<ResourceRef>& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields the end iterator instead of an
    // exception, and nothing is scanned.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        std::string name = p.filename().string();
        if (it->is_directory(ec)) {
            // Keeps the walk from entering this folder. The test is on the start of the name, so
            // "builder" is skipped too, while `folder` itself is never tested.
            if (name == "tests" || name.rfind("build", 0) == 0 || (!name.empty() && name[0] == '.')) it.disable_recursion_pending();
            continue;
        }
        std::string ext = p.extension().string();
        // The comparison is exact, so files ending in .CPP or .hpp are not read.
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream f(p, std::ios::binary);
        std::stringstream buf;
        buf << f.rdbuf();
        ScanSource(buf.str(), fs::relative(p, folder, ec).string(), out);
    }
}

// An empty list gives an empty text.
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
