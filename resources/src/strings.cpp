// String tables of both editions and the CString loader.
#include "resources/strings.h"

#include "win32/encoding.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

// Looks up texts by numeric id in one of two built-in tables, Traditional or Simplified Chinese. A
// table is parsed at first use into entries sorted by id, which StringTable::Find searches by
// bisection. SelectEdition sets the edition; until it is called, the locale variables decide.
// CStrUtil::LoadResourceString and the registered loader both end in FindString. A second parser
// reads the same format, lines of id, TAB and escaped text, into a plain map.
extern "C" const unsigned char sorvik_strings_zh_TW[];
extern "C" const std::size_t sorvik_strings_zh_TW_size;
extern "C" const unsigned char sorvik_strings_zh_CN[];
extern "C" const std::size_t sorvik_strings_zh_CN_size;

namespace sorvik::res {

namespace {

// -1: not chosen yet (the system edition applies)
std::atomic<int> g_edition{-1};

// A table that fails to parse comes back empty, so lookups in it find nothing and the only sign is
// the line on stderr.
StringTable* Load(std::string_view text, const char* name) {
    auto* table = new StringTable;
    std::string error;
    if (!ParseStringTable(text, *table, &error))
        std::fprintf(stderr, "string table %s: %s\n", name, error.c_str());
    return table;
}

// Each edition's table is parsed at its first lookup and kept to the end of
// the program; its texts are views into the built-in text.
const StringTable& GetTable(Edition edition) {
    if (edition == Edition::Simplified) {
        // C++ initialises a local static once even when threads arrive together; after that the
        // table is only read, so lookups need no lock.
        static const StringTable* simplified = Load(BuiltInStringTable(Edition::Simplified), "zh_CN");
        return *simplified;
    }
    static const StringTable* traditional = Load(BuiltInStringTable(Edition::Traditional), "zh_TW");
    return *traditional;
}

// Sorts the entries by id, each id's in text order, and gives the line where
// an id first appears a second time (0 when none does). Ids have 16 bits: two
// stable passes of a byte each, low byte first.
UINT SortAndFindRepeat(std::vector<StringTable::Entry>& entries, UINT& id) {
    std::vector<StringTable::Entry> sorted(entries.size());
    for (unsigned shift : {0u, 8u}) {
        // The count for byte b goes into slot b + 1, so after summing, start[b] is the first place
        // for byte b. With bytes 2, 5, 2 the sums give start[2] = 0 and start[5] = 2.
        std::size_t start[257] = {};
        for (const StringTable::Entry& e : entries)
            ++start[((e.id >> shift) & 0xFFu) + 1];
        for (std::size_t b = 1; b < 257; ++b)
            start[b] += start[b - 1];
        // Taking entries in order and advancing the slot keeps equal bytes in their order. The
        // high-byte pass relies on this to preserve the low-byte order.
        for (const StringTable::Entry& e : entries)
            sorted[start[(e.id >> shift) & 0xFFu]++] = e;
        entries.swap(sorted);
    }
    UINT line = 0;
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].id == entries[i - 1].id && (line == 0 || entries[i].line < line)) {
            line = entries[i].line;
            id = entries[i].id;
        }
    return line;
}

bool Loader(UINT id, std::string& out) { return FindString(id, out); }

bool TraditionalNow() { return CurrentEdition() == Edition::Traditional; }

// Changes ASCII letters only, whatever the C locale; null gives an empty string.
std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return out;
}

// Installed whenever this unit is linked in.
[[maybe_unused]] const bool g_installed = (InstallStringLoader(), true);

} // namespace

// Ids already in `out` count as repeats, and entries read before a faulty line stay there when the
// call fails.
bool ParseStringTable(std::string_view text, std::map<UINT, std::string>& out, std::string* error) {
    auto fail = [&](int line, const std::string& why) {
        if (error)
            *error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    // Drops the UTF-8 byte order mark, whose bytes would otherwise be taken as the start of the
    // first line.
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
        // Five digits keep the sum at 99999 or less, so it cannot overflow before the range test;
        // 65536 passes here and fails there.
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
            // Steps onto the character after the backslash, so the pair is consumed together and
            // an escaped backslash cannot start another escape.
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
        // FindString reports an empty text as not found, so the format does not allow one.
        if (value.empty())
            return fail(lineNo, "empty text");
        if (!out.emplace(static_cast<UINT>(id), std::move(value)).second)
            return fail(lineNo, "id " + std::to_string(id) + " appears twice");
    }
    return true;
}

// Needs the entries in id order, as the parser leaves them. An empty view means the id is absent.
std::string_view StringTable::Find(UINT id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, UINT wanted) { return e.id < wanted; });
    return it != entries_.end() && it->id == id ? it->text : std::string_view();
}

// Both go together, since entries may hold views into the unescaped buffer.
void StringTable::clear() {
    entries_.clear();
    unescaped_.clear();
}

// The same reading and the same faults as the map form, without a string per
// entry: a text with no escapes stays in `text`, the others are unescaped one
// after another into the table's own buffer; the entries are sorted once at
// the end (the tables are mostly, not wholly, in id order).
bool ParseStringTable(std::string_view text, StringTable& out, std::string* error) {
    // The caller must keep `text` alive as long as `out` is used, because unescaped entries point
    // into it.
    out.clear();
    std::vector<StringTable::Entry>& entries = out.entries_;
    std::vector<char>& own = out.unescaped_;
    bool ascending = true;
    auto fail = [&](UINT line, const std::string& why) {
        // A repeated id before this line is the text's first fault.
        UINT repeated = 0;
        UINT line2 = ascending ? 0 : SortAndFindRepeat(entries, repeated);
        if (error) {
            if (line2)
                *error = "line " + std::to_string(line2) + ": id " + std::to_string(repeated) + " appears twice";
            else
                *error = "line " + std::to_string(line) + ": " + why;
        }
        out.clear();
        return false;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // A line of the built-in tables has about 26 bytes; more lines than this
    // only grow the vector.
    entries.reserve(text.size() / 20 + 1);
    // Entries whose text is in `own`: (index, offset); made views once `own` is complete.
    struct Pending {
        std::size_t index;
        std::size_t offset;
    };
    // Growing `own` can move its bytes, so views made during the loop could be left dangling.
    std::vector<Pending> pending;
    UINT last = 0;
    UINT lineNo = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    // The next backslash at or after the text being read (`end` when none);
    // searched again only when the reading has passed it.
    const char* backslash = p;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = nl ? nl : end;
        const char* const next = nl ? nl + 1 : end;
        ++lineNo;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        if (lineEnd == p || *p == '#') {
            p = next;
            continue;
        }
        UINT id = 0;
        const char* c = p;
        // A sixth digit is left unread and fails the TAB test below, so "123456" before a TAB is a
        // bad id.
        while (c < lineEnd && c - p < 5 && *c >= '0' && *c <= '9') {
            id = id * 10 + static_cast<UINT>(*c - '0');
            ++c;
        }
        // The test for lineEnd must come before reading *c, which could lie past the end of the
        // text.
        if (c == p || c == lineEnd || *c != '\t') {
            // Not one to five digits and a TAB.
            if (!std::memchr(p, '\t', static_cast<std::size_t>(lineEnd - p)))
                return fail(lineNo, "no TAB between id and text");
            return fail(lineNo, "bad id");
        }
        if (id == 0 || id > 65535)
            return fail(lineNo, "id out of range");
        const char* raw = c + 1;
        const std::size_t rawSize = static_cast<std::size_t>(lineEnd - raw);
        // The map form tests after unescaping; the outcome is the same, because an escape yields
        // one character.
        if (rawSize == 0)
            return fail(lineNo, "empty text");
        StringTable::Entry entry{id, lineNo, std::string_view(raw, rawSize)};
        // The search runs to the end of the whole text, not of the line, so stretches without
        // backslashes are not scanned again for each entry. The pointer starts before the first
        // text, which forces the first search.
        if (backslash < raw) {
            backslash = static_cast<const char*>(std::memchr(raw, '\\', static_cast<std::size_t>(end - raw)));
            if (!backslash)
                backslash = end;
        }
        if (backslash < lineEnd) {
            const std::size_t offset = own.size();
            // Copies the run up to a backslash, then the character it stands for. For a\tb this
            // appends a, a tab character and b. When an escape ends the text, the last round
            // appends nothing.
            for (c = raw;;) {
                const char* slash = static_cast<const char*>(std::memchr(c, '\\', static_cast<std::size_t>(lineEnd - c)));
                own.insert(own.end(), c, slash ? slash : lineEnd);
                if (!slash)
                    break;
                // Must precede the read of slash[1], which would otherwise be outside the line.
                if (slash + 1 == lineEnd)
                    return fail(lineNo, "backslash at the end of the text");
                switch (slash[1]) {
                case 'n': own.push_back('\n'); break;
                case 'r': own.push_back('\r'); break;
                case 't': own.push_back('\t'); break;
                case '\\': own.push_back('\\'); break;
                default: return fail(lineNo, std::string("unknown escape \\") + slash[1]);
                }
                c = slash + 2;
            }
            entry.text = std::string_view();
            // The index is the place this entry takes at the push_back below.
            pending.push_back({entries.size(), offset});
        }
        // Ids are at least 1 and `last` starts at 0, so the first entry keeps `ascending` true. An
        // equal id clears it, so repeats always reach the sort.
        if (id <= last)
            ascending = false;
        last = id;
        entries.push_back(entry);
        p = next;
    }
    // Must run before sorting, since the indexes refer to text order. A text stops where the next
    // one starts: offsets 0 and 4 in a buffer of 9 bytes give lengths 4 and 5.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const std::size_t stop = i + 1 < pending.size() ? pending[i + 1].offset : own.size();
        entries[pending[i].index].text = std::string_view(own.data() + pending[i].offset, stop - pending[i].offset);
    }
    // Strictly rising ids are already sorted and free of repeats.
    if (!ascending) {
        UINT repeated = 0;
        if (UINT line = SortAndFindRepeat(entries, repeated)) {
            if (error)
                *error = "line " + std::to_string(line) + ": id " + std::to_string(repeated) + " appears twice";
            out.clear();
            return false;
        }
    }
    return true;
}

Edition SystemEdition() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        if (!value || !*value)
            continue;
        // Lower case and a prefix match let "zh_CN.UTF-8" count as zh_cn.
        std::string l = Lower(value);
        for (const char* p : {"zh_cn", "zh-cn", "zh_sg", "zh-sg", "zh_hans", "zh-hans"})
            if (l.rfind(p, 0) == 0)
                return Edition::Simplified;
        // The first variable that is not empty decides alone: LC_ALL=en_US gives Traditional even
        // when LANG is zh_CN.
        return Edition::Traditional;
    }
    return Edition::Traditional;
}

// The code page is switched along with the edition, so that code using the active code page agrees
// with the texts.
void SelectEdition(Edition edition) {
    g_edition = static_cast<int>(edition);
    win32::SetACP(edition == Edition::Simplified ? CP_GB2312 : CP_BIG5);
    InstallStringLoader();
}

// The system's edition is not stored: until one is selected, the environment is read again at each
// call.
Edition CurrentEdition() {
    int e = g_edition.load();
    return e < 0 ? SystemEdition() : static_cast<Edition>(e);
}

const char* EditionRegion(Edition edition) { return edition == Edition::Simplified ? "CN" : "TW"; }

bool FindString(UINT id, std::string& out) { return FindString(CurrentEdition(), id, out); }

bool FindString(Edition edition, UINT id, std::string& out) {
    const std::string_view text = GetTable(edition).Find(id);
    // Overwrites `out` in both cases, so a missing id leaves it empty rather than unchanged.
    out.assign(text);
    return !text.empty();
}

std::string_view BuiltInStringTable(Edition edition) {
    return edition == Edition::Simplified
               ? std::string_view(reinterpret_cast<const char*>(sorvik_strings_zh_CN), sorvik_strings_zh_CN_size)
               : std::string_view(reinterpret_cast<const char*>(sorvik_strings_zh_TW), sorvik_strings_zh_TW_size);
}

// Registers two callbacks: one fetches a text, the other tells whether the current edition is
// Traditional.
void InstallStringLoader() {
    SetStringResourceLoader(&Loader);
    SetStringResourceEditionQuery(&TraditionalNow);
}

} // namespace sorvik::res

// The edition of the generated resource tables: 0 traditional, 1 simplified.
extern "C" int sorvik_resources_edition() {
    return sorvik::res::CurrentEdition() == sorvik::res::Edition::Simplified ? 1 : 0;
}

// An unknown id gives an empty string; the overload below also reports it as FALSE.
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
