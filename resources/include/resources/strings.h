#pragma once
// String resources: texts by id, in the traditional-Chinese (zh_TW) and the
// simplified-Chinese (zh_CN) edition, built into the program from the tables
// in resources/strings/.
//
// Table format (UTF-8): one string per line, "id<TAB>text"; in the text \n,
// \r, \t and \\ stand for a line feed, a carriage return, a tab and a
// backslash. Lines that start with '#' and blank lines are skipped. Ids are
// 1..65535, each at most once, and a text is never empty.
#include "win32/cstring.h"
#include "win32/types.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::res {

enum class Edition { Traditional, Simplified };

// The edition of the program's own strings before one is chosen: simplified
// when the locale ($LC_ALL, else $LC_MESSAGES, else $LANG) names zh_CN, zh_SG
// or zh_Hans, else traditional.
Edition SystemEdition();

// Chooses the edition of every later lookup, and the edition's code page
// (Big5 or GB2312, win32::SetACP). Installs the CString loader.
void SelectEdition(Edition edition);
Edition CurrentEdition();

// "TW" or "CN".
const char* EditionRegion(Edition edition);

// The text of `id` in the current edition / in the given one; false when the
// table has no such id (out is then left empty).
bool FindString(UINT id, std::string& out);
bool FindString(Edition edition, UINT id, std::string& out);

// Makes CString::LoadString read these tables (SetStringResourceLoader) and
// the window layer's edition query answer CurrentEdition
// (SetStringResourceEditionQuery).
void InstallStringLoader();

// A parsed table, sorted by id. A text without escapes is a view into the
// parsed text, which must outlive the table; unescaped texts are held by the
// table itself (moving the table keeps every view valid).
class StringTable {
public:
    struct Entry {
        UINT id = 0;
        UINT line = 0;          // where the text was read
        std::string_view text;  // never empty
    };

    StringTable() = default;
    StringTable(StringTable&&) noexcept = default;
    StringTable& operator=(StringTable&&) noexcept = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // The text of `id`; empty when the table has none.
    std::string_view Find(UINT id) const;
    // Every entry, in ascending id order.
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear();

private:
    friend bool ParseStringTable(std::string_view text, StringTable& out, std::string* error);
    std::vector<Entry> entries_;
    std::vector<char> unescaped_;
};

// Parses a table; false with the line number and reason in `error` (the first
// bad line of the text, as read from the top). The map form adds to `out`;
// the table form replaces its contents and is left empty on failure.
bool ParseStringTable(std::string_view text, std::map<UINT, std::string>& out, std::string* error);
bool ParseStringTable(std::string_view text, StringTable& out, std::string* error);

// The built-in table text of an edition, as FindString reads it.
std::string_view BuiltInStringTable(Edition edition);

} // namespace sorvik::res

// The utility library's string helpers. Texts are UTF-8 in memory; lengths
// are in bytes of that text unless a code page is named.
class CStrUtil {
public:
    // The text of string `nID` in the current edition; empty when there is none.
    static CString LoadResourceString(UINT nID);
    static BOOL LoadResourceString(UINT nID, CString& text);

    // Takes the first field (up to the first `separator`, or the whole text)
    // off the front of `text` into `field`; `text` keeps what follows the
    // separator. FALSE (field empty) when `text` was already empty.
    static BOOL GetNextField(CString& text, CString& field, char separator = ',');
    // The text before the first `separator` (the whole text without one) and
    // the text after it (empty without one).
    static CString GetSubstringBefore(const CString& text, char separator);
    static CString GetSubstringAfter(const CString& text, char separator);
    // `text` cut to at most `nMaxLen` bytes, never inside a character; with a
    // code page, to at most `nMaxLen` bytes once encoded in it (CP_ACP: the
    // edition's Big5 or GB2312). A negative length gives an empty text.
    static CString GetShortText(const CString& text, int nMaxLen);
    static CString GetShortText(const CString& text, int nMaxLen, UINT codePage);
    // A number's text without surrounding blanks, trailing zeros of its
    // fraction and a bare decimal point ("12.500" -> "12.5", "3.00" -> "3",
    // "-0.0" -> "0"). A text that is not a plain decimal number is only trimmed.
    static CString TrimNumberString(const CString& text);
};
