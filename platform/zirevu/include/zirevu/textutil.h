#pragma once
// Small text and number helpers of the utility library: file-name checks,
// URL encoding, number lists, number texts, digests, dates.
#include "win32/afx.h"
#include "win32/afxcoll.h"

#include <string>
#include <tuple>

class CWnd;

class CCheckFileName {
public:
    // Whether `pszName` can be the name of a file in a folder: not empty or
    // only blanks, at most 200 bytes, none of \ / : * ? " < > | or control
    // characters, not ending in '.' or a blank, not a reserved device name
    // (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension), and
    // not "." or "..". When refused and `pOwner` is given, a message box
    // (owned by it) says what is wrong. `nFlags` is kept for the callers
    // (0 for a new file's name, 1 for a renamed item): the rules are the same.
    static BOOL IsValidName(CWnd* pOwner, LPCSTR pszName, int nFlags = 0);
    static BOOL IsValidName(HWND hOwner, LPCSTR pszName, int nFlags = 0);
    // The rule alone: 0 when valid, else the reason (1 empty, 2 too long,
    // 3 bad character, 4 bad ending, 5 reserved name).
    static int CheckName(LPCSTR pszName);
};

class CUrlEncoder {
public:
    // Percent-encodes every byte of the text in `codePage` except A-Z a-z
    // 0-9 - _ . ~ (blanks become %20). FALSE in pbOk (and an empty result)
    // when a character has no form in the code page.
    static CString Encode(const CString& text, UINT codePage = CP_UTF8, BOOL* pbOk = nullptr);
    // Decodes %XX and '+' (a blank); a '%' not followed by two hexadecimal
    // digits stays as it is. The bytes are read in `codePage` (invalid
    // sequences become U+FFFD).
    static CString Decode(const CString& text, UINT codePage = CP_UTF8);
};

// A number list that reads back what it writes: decimal numbers separated
// by ',' ("1,22,333"; empty for an empty list).
class CUIntArray2 : public CUIntArray {
public:
    CString ToString() const;
    // Replaces the contents. Blanks around numbers are skipped and an empty
    // text gives an empty list; FALSE (the list emptied) for any piece that
    // is not a number from 0 to 4294967295.
    BOOL FromString(const CString& text);
};

class CNumberUtil {
public:
    // A number's text for showing: nMode -1 groups the digits of the whole
    // part by thousands and keeps the fraction as it is ("1234567.5" ->
    // "1,234,567.5"); nMode 0 or more also rounds to that many decimals (half
    // away from zero). Blanks around the number are dropped. A text that is
    // not a plain decimal number comes back unchanged.
    static CString ConvertNumber(const CString& text, int nMode = -1);
};

// A printable digest of a text (40 lower-case hexadecimal digits of its
// SHA-1), and MD5 into a 16-byte buffer.
class CEncryptEngine {
public:
    BOOL Init() { return TRUE; }
    BOOL HashMessage(const CString& text, CString& digest) const;
    static BOOL EncryptMD5(LPCSTR pszText, BYTE* digest, int nSize);
};

// A calendar date from the integer form YYYYMMDD (the quote dates).
class CTarvelDateTime {
public:
    CTarvelDateTime() = default;
    explicit CTarvelDateTime(int nDate) { SetDate(nDate); }
    // FALSE (and not valid) for a date that does not exist.
    BOOL SetDate(int nDate);
    BOOL IsValid() const { return m_nYear != 0; }
    int GetYear() const { return m_nYear; }
    int GetMonth() const { return m_nMonth; }
    int GetDay() const { return m_nDay; }
    // 0 Sunday ... 6 Saturday; -1 when not valid.
    int GetDayOfWeek() const;
    int GetDate() const { return m_nYear * 10000 + m_nMonth * 100 + m_nDay; }
    // "YYYY/MM/DD"; empty when not valid.
    CString Format() const;

private:
    int m_nYear = 0, m_nMonth = 0, m_nDay = 0;
};

// One item of the trade-data cache that a host window lends to its views,
// keyed by a text and two numbers. Items of each kind derive from it and
// clear their data in ResetElement.
class CDatCacheItem {
public:
    using Key = std::tuple<CString, int, int>;
    explicit CDatCacheItem(const Key& key) : m_key(key) {}
    CDatCacheItem(const CString& text, int a, int b) : m_key(text, a, b) {}
    virtual ~CDatCacheItem() = default;
    const Key& GetKey() const { return m_key; }
    BOOL IsKey(const Key& key) const { return key == m_key; }
    // Forgets the fetched data (the views call it once they have taken them).
    virtual void ResetElement() {}

private:
    Key m_key;
};
