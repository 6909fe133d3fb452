#pragma once
// Settings of the fill-report bar at the bottom of a main frame: the chosen
// accounts (7-digit account numbers, in the customer's order), the report
// kinds shown (the account-query login's kind numbers 1 and 2; none stored
// means both), the number of lines (3 to 10) and the fonts.
//
// On disk every account is completed with the branch code of the
// account-query login it was saved under (4 characters in front), and that
// branch is kept beside them ("BID"), so that a list saved under one branch
// is never offered under another: GetAccounts answers nothing while the
// login's branch differs from the record's.
//
// Three stores: the frame's accounts file (MatchReport\Accounts<n>.xml, an
// empty "Info" element whose "Accounts" attribute holds the list), the
// frame's registry section "Setting", and an attribute set. Names in all:
// "MatchFontSize", "MatchTextFontFace", "MatchDigitFontFace", "BID",
// "Accounts", "DisType", "MatchRows".
#include "pages/modes/modedata.h"
#include "win32/afxcoll.h"

class CRegConfig;
class CXmlDoc;
class IAttrSet;

class CMatchReportBarData : public CModeData {
    DECLARE_DYNCREATE(CMatchReportBarData)
public:
    static constexpr int kMinRows = 3;
    static constexpr int kMaxRows = 10;
    static constexpr int kAccountLength = 7;
    static constexpr int kBranchLength = 4;

    CMatchReportBarData();

    // The base's font rules, then lines outside 3-10 become 3.
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    // Accounts, font set, kinds, branch and lines of `other`.
    void Assign(const CMatchReportBarData& other);

    // A section of the frame's registry store ("Setting", or the user's
    // own "<user>-Setting"); 0 for a null store.
    BOOL SaveToConfig(CRegConfig* config, LPCSTR section = "Setting");
    BOOL LoadFromConfig(CRegConfig* config, LPCSTR section = "Setting");
    // The accounts file: written whole or not at all (FALSE when the path is
    // empty or the file cannot be written).
    BOOL WriteAccountsXml(const CString& path);
    // Reads the "Accounts" attribute of "/Info"; every entry longer than 7
    // characters gives its text after the branch code. Returns 1.
    int ReadAccountsXml(const CXmlDoc& doc);

    // The chosen accounts, unless the account-query login is of another
    // branch than the one they were saved under (then FALSE and empty).
    BOOL GetAccounts(CStringArray* out) const;
    void SetAccounts(const CStringArray& accounts) { m_accounts.Copy(accounts); }
    // The kinds shown; an empty list becomes 1 and 2 first. FALSE for null.
    BOOL GetDisType(CUIntArray* out);
    void SetDisType(const CUIntArray& kinds) { m_disType.Copy(kinds); }
    const CUIntArray& GetStoredDisType() const { return m_disType; }

    CString GetBranch() const { return m_bid; }
    void SetBranch(const CString& bid) { m_bid = bid; }
    int GetMatchRows() const { return m_matchRows; }
    void SetMatchRows(int rows) { m_matchRows = rows; }
    const CStringArray& GetStoredAccounts() const { return m_accounts; }

private:
    CStringArray m_accounts;
    CUIntArray m_disType;
    CString m_bid;
    int m_matchRows = kMinRows;
};

// The branch code of the account-query login (only while logged in) into
// `bid`, and every 7-character account completed with it; FALSE, nothing
// changed, without a login or with an empty branch.
BOOL PrefixBranchToAccounts(CString& bid, CStringArray& accounts);
// With a branch: 7-character entries stay; entries that begin with the
// branch stay without it; the others are dropped. FALSE for an empty branch.
BOOL StripBranchFromAccounts(const CString& bid, CStringArray& accounts);
// The text up to the first `separator` into `field`, the rest stays in
// `text`; without one the whole text. FALSE when `text` was empty.
BOOL SplitNextField(CString& text, char separator, CString& field);
// "BID" and "Accounts" of an attribute set.
void SaveBarAccountsAttr(const CStringArray& accounts, IAttrSet* set);
void LoadBarAccountsAttr(CString& bid, CStringArray& accounts, IAttrSet* set);
// The leading integer of a text: blanks, a sign, the digits up to the first
// other character; 0 when there are none.
int LeadingNumber(const char* text);
