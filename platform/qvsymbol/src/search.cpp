// Symbol search while typing.
#include "qvsymbol/search.h"

#include "qvsymbol/qvsymbol.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

namespace {

// The Zhuyin symbols that can start a syllable, with their keys on the
// standard (Dachen) Zhuyin keyboard.
struct Symbol {
    const char* zhuyin;
    char key;
};
constexpr Symbol kSymbols[] = {
    {"ㄅ", '1'}, {"ㄆ", 'q'}, {"ㄇ", 'a'}, {"ㄈ", 'z'}, {"ㄉ", '2'}, {"ㄊ", 'w'}, {"ㄋ", 's'}, {"ㄌ", 'x'},
    {"ㄍ", 'e'}, {"ㄎ", 'd'}, {"ㄏ", 'c'}, {"ㄐ", 'r'}, {"ㄑ", 'f'}, {"ㄒ", 'v'}, {"ㄓ", '5'}, {"ㄔ", 't'},
    {"ㄕ", 'g'}, {"ㄖ", 'b'}, {"ㄗ", 'y'}, {"ㄘ", 'h'}, {"ㄙ", 'n'}, {"ㄧ", 'u'}, {"ㄨ", 'j'}, {"ㄩ", 'm'},
    {"ㄚ", '8'}, {"ㄛ", 'i'}, {"ㄜ", 'k'}, {"ㄞ", '9'}, {"ㄟ", 'o'}, {"ㄠ", 'l'}, {"ㄡ", '.'}, {"ㄢ", '0'},
    {"ㄣ", 'p'}, {"ㄤ", ';'}, {"ㄥ", '/'}, {"ㄦ", '-'},
};

// Returns nullptr when z is not exactly one symbol of the table. The pointer is into the static
// table, so it stays valid for the life of the program. ZhuyinOnly uses this as a membership test
// and PhoneticOf uses it to find the key.
const Symbol* SymbolNamed(std::string_view z) {
    for (const Symbol& s : kSymbols)
        if (z == s.zhuyin) return &s;
    return nullptr;
}

// The size test comes first, so a prefix longer than s simply fails. An empty p matches
// everything, which is why Search leaves before matching when nothing was typed.
bool StartsWith(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.compare(0, p.size(), p) == 0; }

// The first Zhuyin symbol of a toneless pinyin syllable.
const char* InitialOfPinyin(std::string_view py) {
    if (py.empty()) return nullptr;
    // The two-letter initials must be tested before the switch, which looks at one letter only:
    // "zhong" would otherwise come out as ㄗ instead of ㄓ. Every symbol returned by this function
    // has to be in kSymbols, because PhoneticOf dereferences the lookup result unchecked.
    if (StartsWith(py, "zh")) return "ㄓ";
    if (StartsWith(py, "ch")) return "ㄔ";
    if (StartsWith(py, "sh")) return "ㄕ";
    switch (py[0]) {
    case 'b': return "ㄅ"; case 'p': return "ㄆ"; case 'm': return "ㄇ"; case 'f': return "ㄈ";
    case 'd': return "ㄉ"; case 't': return "ㄊ"; case 'n': return "ㄋ"; case 'l': return "ㄌ";
    case 'g': return "ㄍ"; case 'k': return "ㄎ"; case 'h': return "ㄏ"; case 'j': return "ㄐ";
    case 'q': return "ㄑ"; case 'x': return "ㄒ"; case 'r': return "ㄖ"; case 'z': return "ㄗ";
    case 'c': return "ㄘ"; case 's': return "ㄙ"; case 'w': return "ㄨ";
    // Pinyin spells syllables without an initial consonant with y, so the letters after it decide:
    // "yuan" and "yong" give ㄩ, while "you" and "yi" give ㄧ.
    case 'y': return StartsWith(py, "yu") || StartsWith(py, "yong") ? "ㄩ" : "ㄧ";
    case 'a':
        if (StartsWith(py, "ai")) return "ㄞ";
        if (StartsWith(py, "ao")) return "ㄠ";
        // "ang" has to be tested before "an", which is a prefix of it. The same holds for "eng"
        // and "en" below.
        if (StartsWith(py, "ang")) return "ㄤ";
        if (StartsWith(py, "an")) return "ㄢ";
        return "ㄚ";
    case 'o': return StartsWith(py, "ou") ? "ㄡ" : "ㄛ";
    case 'e':
        if (StartsWith(py, "ei")) return "ㄟ";
        if (StartsWith(py, "er")) return "ㄦ";
        if (StartsWith(py, "eng")) return "ㄥ";
        if (StartsWith(py, "en")) return "ㄣ";
        return "ㄜ";
    // Also reached when the transliterator left the character as it was, since its first UTF-8
    // byte is no Latin letter. The caller then skips that character.
    default: return nullptr;
    }
}

bool IsHan(UChar32 c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
    // negative values other than EOF, and UTF-8 bytes above 0x7F are negative where char is
    // signed.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(const char* text) {
    std::string_view s(text ? text : "");
    // If a is found, b is found too, so only a needs the npos test. For "  23 " a is 2 and b is 3,
    // which gives substr(2, 2), "23". Null and all-blank text both give an empty string.
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

// The typed text as Zhuyin initials when it is made of Zhuyin symbols only.
bool ZhuyinOnly(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        // Each symbol of the table takes three bytes in UTF-8, so the text is checked in steps of
        // three. "ㄊㄐ" is six bytes and passes in two rounds; "ㄊ1" fails in the second round
        // because only one byte is left.
        if (i + 3 > text.size() || !SymbolNamed(std::string_view(text).substr(i, 3))) return false;
        i += 3;
    }
    return !text.empty();
}

// A word of the English name (after a blank or at the start) starts with p.
bool WordPrefix(const std::string& upperName, const std::string& p) {
    for (size_t at = 0; at < upperName.size();) {
        // p may run over a blank, so "TAIWAN SEMI" matches at position 0 of "TAIWAN
        // SEMICONDUCTOR". For "SEMI" the first try fails, the blank is found at 6 and the second
        // try at 7 matches.
        if (upperName.compare(at, p.size(), p) == 0) return true;
        at = upperName.find(' ', at);
        if (at == std::string::npos) break;
        ++at;
    }
    return false;
}

} // namespace

CSymbolSearchEngine::CSymbolSearchEngine() = default;
CSymbolSearchEngine::~CSymbolSearchEngine() = default;

// Both results grow together, one symbol and one key for each Han character with a known initial.
// 台積電 is read tai, ji, dian, which gives ㄊㄐㄉ and the keys "wr2". Letters, digits and punctuation
// in the name are left out.
void CSymbolSearchEngine::PhoneticOf(const std::string& utf8, std::string& initials, std::string& keys) {
    initials.clear();
    keys.clear();
    // pinyin of each Han character, one at a time (a transliterator is not
    // safe to share between threads)
    static std::mutex mu;
    // Created once and shared by all engines. The lock is held from the creation to the end of the
    // loop, since transliterate must not run on two threads at once.
    static std::unique_ptr<icu::Transliterator> toLatin;
    std::lock_guard<std::mutex> lock(mu);
    if (!toLatin) {
        UErrorCode e = U_ZERO_ERROR;
        toLatin.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, e));
        if (U_FAILURE(e)) toLatin.reset();
        // Without the transliterator both strings stay empty, so items can still be found by code
        // and name but not by sound. The next call tries the creation again.
        if (!toLatin) return;
    }
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    for (int32_t i = 0; i < text.length();) {
        // Steps by code point, not by UTF-16 unit, because the Han characters from U+20000 on take
        // two units.
        UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (!IsHan(c)) continue;
        icu::UnicodeString one(c);
        toLatin->transliterate(one);
        std::string py;
        one.toUTF8String(py);
        py.erase(std::remove(py.begin(), py.end(), ' '), py.end());
        const char* z = InitialOfPinyin(py);
        if (!z) continue;
        initials += z;
        keys += SymbolNamed(z)->key;
    }
}

void CSymbolSearchEngine::Build(std::vector<Item> items) {
    m_items = std::move(items);
    // m_keys runs parallel to m_items: entry i of one belongs to entry i of the other. It must
    // have its full size before SetExchangeOrder writes the ranks.
    m_keys.assign(m_items.size(), Keys{});
    for (size_t i = 0; i < m_items.size(); ++i) {
        Keys& k = m_keys[i];
        const Item& it = m_items[i];
        k.codeUpper = Upper(it.code);
        k.idUpper = Upper(it.id);
        k.nameEnUpper = Upper(it.nameEn);
        PhoneticOf(it.name, k.phonetic, k.keys);
    }
    // Ranks the new items by the order already set, so SetExchangeOrder may be called before or
    // after Build. The member is passed to itself here, which vector assignment allows.
    SetExchangeOrder(m_exchOrder);
}

BOOL CSymbolSearchEngine::BuildFromSymbolTable(const CQVSymbolListMgr& mgr) {
    SymbolInfo* recs = nullptr;
    int n = 0;
    // A failure here leaves the items of an earlier build in place.
    if (!mgr.GetSymbolInfos(-1, -1, &recs, &n)) return FALSE;
    std::vector<Item> items;
    std::set<std::string> seen;
    const CSymbolTableMgr* table = mgr.GetSymbolTableMgr();
    for (int i = 0; i < n; ++i) {
        const SymbolInfo& si = recs[i];
        Item it;
        // strnlen bounds the read to the field, so an id that fills its array without a
        // terminating zero is still read correctly.
        it.id.assign(si.id, strnlen(si.id, sizeof si.id));
        // Ids that differ only in case count as one symbol, and the first record wins.
        if (it.id.empty() || !seen.insert(Upper(it.id)).second) continue;
        // "2330.TW" gives "2330". Without a dot find returns npos and the whole id becomes the
        // code.
        it.code = it.id.substr(0, it.id.find('.'));
        it.name.assign(si.name, strnlen(si.name, sizeof si.name));
        CString en;
        if (table && table->LookUpSymbolGetString(155, it.id.c_str(), "", en)) it.nameEn = en.GetString();
        it.exchId = si.exchId;
        it.symbolType = si.value;
        items.push_back(std::move(it));
    }
    // The record array belongs to this function after the call. It can go now because the items
    // hold their own copies.
    delete[] recs;
    Build(std::move(items));
    return TRUE;
}

void CSymbolSearchEngine::SetExchangeOrder(const std::vector<int>& exchIds) {
    m_exchOrder = exchIds;
    for (size_t i = 0; i < m_items.size(); ++i) {
        auto at = std::find(m_exchOrder.begin(), m_exchOrder.end(), m_items[i].exchId);
        // The rank is the position in the order, and an exchange that is not listed ranks after
        // all listed ones. With the order {5, 2}, exchange 2 gets 1 and exchange 9 gets 2. With an
        // empty order all items share rank 0.
        m_keys[i].exchRank = at == m_exchOrder.end() ? static_cast<int>(m_exchOrder.size()) : static_cast<int>(at - m_exchOrder.begin());
    }
}

// The kind of text typed selects one of three ways to match, and each item gets only the first
// match that applies. A Hit holds an index into m_items, so hits are no longer meaningful after
// another Build.
int CSymbolSearchEngine::Search(const char* text, std::vector<Hit>& out, int maxCount) const {
    out.clear();
    const std::string typed = Trim(text);
    if (typed.empty()) return 0;
    const bool zhuyin = ZhuyinOnly(typed);
    const std::string upper = Upper(typed);
    // The keys in kSymbols are lower case, while codes and English names are compared in upper
    // case, so both forms of the text are needed.
    const std::string lower = [&] {
        std::string s(typed);
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }();
    bool ascii = std::all_of(typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Keys& k = m_keys[i];
        const Item& it = m_items[i];
        Match m = MATCH_NONE;
        if (zhuyin) {
            if (StartsWith(k.phonetic, typed)) m = MATCH_PHONETIC;
        } else if (ascii) {
            if (k.codeUpper == upper || k.idUpper == upper) m = MATCH_EXACT;
            else if (StartsWith(k.codeUpper, upper) || StartsWith(k.idUpper, upper)) m = MATCH_CODE_PREFIX;
            else if (!k.keys.empty() && StartsWith(k.keys, lower)) m = MATCH_PHONETIC;
            else if (WordPrefix(k.nameEnUpper, upper)) m = MATCH_ENGLISH;
        } else {
            // Names are compared as raw UTF-8 without case folding, so Latin letters in mixed text
            // must match exactly.
            if (StartsWith(it.name, typed)) m = MATCH_NAME_PREFIX;
            else if (it.name.find(typed) != std::string::npos) m = MATCH_NAME_CONTAINS;
        }
        if (m != MATCH_NONE) out.push_back(Hit{static_cast<int>(i), m});
    }
    auto better = [&](const Hit& a, const Hit& b) {
        // Smaller Match values come first. Ties go to the better exchange rank, then to the
        // shorter code, then to the alphabetical order of the codes, so 2330 precedes 23301.
        if (a.match != b.match) return a.match < b.match;
        const Keys& ka = m_keys[static_cast<size_t>(a.index)];
        const Keys& kb = m_keys[static_cast<size_t>(b.index)];
        if (ka.exchRank != kb.exchRank) return ka.exchRank < kb.exchRank;
        if (ka.codeUpper.size() != kb.codeUpper.size()) return ka.codeUpper.size() < kb.codeUpper.size();
        return ka.codeUpper < kb.codeUpper;
    };
    // Only the best maxCount hits need to be in order, so the rest is cut off unsorted. A maxCount
    // of zero or less means no limit.
    if (maxCount > 0 && static_cast<int>(out.size()) > maxCount) {
        std::partial_sort(out.begin(), out.begin() + maxCount, out.end(), better);
        out.resize(static_cast<size_t>(maxCount));
    } else {
        std::sort(out.begin(), out.end(), better);
    }
    return static_cast<int>(out.size());
}
