// String tables of both editions and the CString loader.
#include "resources/strings.h"

#include "win32/encoding.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

extern "C" const unsigned char sorvik_strings_zh_TW[];
extern "C" const std::size_t sorvik_strings_zh_TW_size;
extern "C" const unsigned char sorvik_strings_zh_CN[];
extern "C" const std::size_t sorvik_strings_zh_CN_size;

namespace sorvik::res {

namespace {

// -1: not chosen yet (the system edition applies)
std::atomic<int> g_edition{-1};

struct Tables {
    std::map<UINT, std::string> traditional;
    std::map<UINT, std::string> simplified;
};

std::map<UINT, std::string> Load(const unsigned char* data, std::size_t size, const char* name) {
    std::map<UINT, std::string> table;
    std::string error;
    if (!ParseStringTable(std::string_view(reinterpret_cast<const char*>(data), size), table, &error)) {
        std::fprintf(stderr, "string table %s: %s\n", name, error.c_str());
        table.clear();
    }
    return table;
}

const Tables& GetTables() {
    static const Tables* tables = [] {
        auto* t = new Tables;
        t->traditional = Load(sorvik_strings_zh_TW, sorvik_strings_zh_TW_size, "zh_TW");
        t->simplified = Load(sorvik_strings_zh_CN, sorvik_strings_zh_CN_size, "zh_CN");
        return t;
    }();
    return *tables;
}

bool Loader(UINT id, std::string& out) { return FindString(id, out); }

std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

// Installed whenever this unit is linked in.
[[maybe_unused]] const bool g_installed = (InstallStringLoader(), true);

} // namespace

bool ParseStringTable(std::string_view text, std::map<UINT, std::string>& out, std::string* error) {
    auto fail = [&](int line, const std::string& why) {
        if (error)
            *error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return fail(lineNo, "no TAB between id and text");
        std::string_view idText = line.substr(0, tab);
        if (idText.empty() || idText.size() > 5)
            return fail(lineNo, "bad id");
        unsigned long id = 0;
        for (char c : idText) {
            if (c < '0' || c > '9')
                return fail(lineNo, "bad id");
            id = id * 10 + static_cast<unsigned long>(c - '0');
        }
        if (id == 0 || id > 65535)
            return fail(lineNo, "id out of range");
        std::string value;
        std::string_view raw = line.substr(tab + 1);
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (c != '\\') {
                value += c;
                continue;
            }
            if (++i >= raw.size())
                return fail(lineNo, "backslash at the end of the text");
            switch (raw[i]) {
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            case '\\': value += '\\'; break;
            default: return fail(lineNo, std::string("unknown escape \\") + raw[i]);
            }
        }
        if (value.empty())
            return fail(lineNo, "empty text");
        if (!out.emplace(static_cast<UINT>(id), std::move(value)).second)
            return fail(lineNo, "id " + std::to_string(id) + " appears twice");
    }
    return true;
}

Edition SystemEdition() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        if (!value || !*value)
            continue;
        std::string l = Lower(value);
        for (const char* p : {"zh_cn", "zh-cn", "zh_sg", "zh-sg", "zh_hans", "zh-hans"})
            if (l.rfind(p, 0) == 0)
                return Edition::Simplified;
        return Edition::Traditional;
    }
    return Edition::Traditional;
}

void SelectEdition(Edition edition) {
    g_edition = static_cast<int>(edition);
    win32::SetACP(edition == Edition::Simplified ? CP_GB2312 : CP_BIG5);
    InstallStringLoader();
}

Edition CurrentEdition() {
    int e = g_edition.load();
    return e < 0 ? SystemEdition() : static_cast<Edition>(e);
}

const char* EditionRegion(Edition edition) { return edition == Edition::Simplified ? "CN" : "TW"; }

bool FindString(UINT id, std::string& out) { return FindString(CurrentEdition(), id, out); }

bool FindString(Edition edition, UINT id, std::string& out) {
    const Tables& t = GetTables();
    const auto& table = edition == Edition::Simplified ? t.simplified : t.traditional;
    auto it = table.find(id);
    if (it == table.end()) {
        out.clear();
        return false;
    }
    out = it->second;
    return true;
}

void InstallStringLoader() { SetStringResourceLoader(&Loader); }

} // namespace sorvik::res

// The edition of the generated resource tables: 0 traditional, 1 simplified.
extern "C" int sorvik_resources_edition() {
    return sorvik::res::CurrentEdition() == sorvik::res::Edition::Simplified ? 1 : 0;
}

CString CStrUtil::LoadResourceString(UINT nID) {
    std::string text;
    sorvik::res::FindString(nID, text);
    return CString(std::move(text));
}

BOOL CStrUtil::LoadResourceString(UINT nID, CString& text) {
    std::string s;
    bool ok = sorvik::res::FindString(nID, s);
    text = CString(std::move(s));
    return ok ? TRUE : FALSE;
}
