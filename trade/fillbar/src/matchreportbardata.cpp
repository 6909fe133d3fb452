// Settings of the fill-report bar and its account list.
#include "trade/fillbar/matchreportbardata.h"

#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "common/base/sysparam.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "zirevu/attrset.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <cctype>
#include <cstdlib>
#include <vector>

// Holds the bar's accounts, report kinds, row count and fonts, and moves them between memory, an
// attribute set, a configuration section and an XML file. Writers put the login's branch code in
// front of the accounts on a copy, so the array in memory keeps its short entries, and readers
// take a branch code off again. m_bid remembers which branch the accounts belong to, and
// GetAccounts compares it with the current login. The login comes from the shared g_pStockMgr, so
// saving and loading depend on its state.
IMPLEMENT_DYNCREATE(CMatchReportBarData, CModeData)

namespace {

// The branch code of the account-query login (entry 0 of its record).
BOOL LoginBranch(BOOL loggedInOnly, CString& branch) {
    // Emptied first, so callers get an empty code when there is no stock manager.
    branch.Empty();
    if (!g_pStockMgr) return FALSE;
    CString user;
    return g_pStockMgr->GetQueryAccount(branch, user, 0, loggedInOnly);
}

CString Join(const CStringArray& items, char separator) {
    CString text;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (i) text += separator;
        text += items[i];
    }
    return text;
}

void DefaultFaces(CString& text, CString& digit) {
    text.Empty();
    digit.Empty();
    if (g_pSysParam) g_pSysParam->GetDefaultFontFaces(text, digit);
}

// The registry list text: entries of the record's branch give their text
// after it; 7-character and foreign entries are skipped.
void AppendBranchEntries(CString list, const CString& bid, CStringArray& accounts) {
    // The list is a by-value parameter because SplitNextField uses it up.
    CString field;
    while (SplitNextField(list, ',', field)) {
        if (field.IsEmpty() || field.GetLength() == CMatchReportBarData::kAccountLength) continue;
        if (field.GetLength() >= CMatchReportBarData::kBranchLength &&
            field.Left(CMatchReportBarData::kBranchLength) == bid)
            accounts.Add(field.Mid(CMatchReportBarData::kBranchLength));
    }
}

} // namespace

// Null or text without a leading number gives 0, and anything after the digits is ignored: "12x"
// gives 12.
int LeadingNumber(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// Only entries of account length get the branch; others are taken to carry one already. With
// branch B, 0012345 becomes B0012345. Without a logged-in branch it returns FALSE and changes
// neither argument.
BOOL PrefixBranchToAccounts(CString& bid, CStringArray& accounts) {
    CString branch;
    if (!LoginBranch(TRUE, branch) || branch.IsEmpty()) return FALSE;
    bid = branch;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
        if (accounts[i].GetLength() == CMatchReportBarData::kAccountLength) accounts[i] = branch + accounts[i];
    return TRUE;
}

// Entries of account length stay, entries starting with bid lose it, and the rest are dropped. An
// empty bid returns FALSE and leaves the array as it was.
BOOL StripBranchFromAccounts(const CString& bid, CStringArray& accounts) {
    if (bid.IsEmpty()) return FALSE;
    CStringArray kept;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        const CString& a = accounts[i];
        if (a.GetLength() == CMatchReportBarData::kAccountLength)
            kept.Add(a);
        else if (a.GetLength() >= CMatchReportBarData::kBranchLength &&
                 a.Left(CMatchReportBarData::kBranchLength) == bid)
            kept.Add(a.Mid(CMatchReportBarData::kBranchLength));
    }
    accounts.Copy(kept);
    return TRUE;
}

// Takes the first field off text, which is used up in the process. "a,,b" gives a, an empty field
// and b, so callers skip empty fields; "a," gives only a, because nothing is left after the
// separator.
BOOL SplitNextField(CString& text, char separator, CString& field) {
    if (text.IsEmpty()) return FALSE;
    const int at = text.Find(separator);
    if (at < 0) {
        field = text;
        text.Empty();
    } else {
        field = text.Left(at);
        text = text.Mid(at + 1);
    }
    return TRUE;
}

void SaveBarAccountsAttr(const CStringArray& accounts, IAttrSet* set) {
    CStringArray copy;
    copy.Copy(accounts);
    CString bid;
    PrefixBranchToAccounts(bid, copy);
    CAttrSetHelper h(set);
    h.SetAttr("BID", bid);
    h.SetAttr("Accounts", copy);
}

void LoadBarAccountsAttr(CString& bid, CStringArray& accounts, IAttrSet* set) {
    CString current;
    LoginBranch(FALSE, current);
    CAttrSetHelper h(set);
    // The login's branch is the default when the set has no BID.
    h.GetOptionalAttr("BID", bid, current);
    CStringArray read;
    h.GetOptionalAttr("Accounts", read);
    StripBranchFromAccounts(current, read);
    accounts.Copy(read);
}

CMatchReportBarData::CMatchReportBarData() = default;

// A row count above kMaxRows also becomes kMinRows, not the maximum.
void CMatchReportBarData::Normalize() {
    CModeData::Normalize();
    if (m_matchRows < kMinRows || m_matchRows > kMaxRows) m_matchRows = kMinRows;
}

// Copies the settings of this class; CopyFrom calls CModeData::Assign first for the base part.
void CMatchReportBarData::Assign(const CMatchReportBarData& other) {
    if (&other == this) return;
    m_accounts.Copy(other.m_accounts);
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_disType.Copy(other.m_disType);
    m_bid = other.m_bid;
    m_matchRows = other.m_matchRows;
}

// A record of another type is ignored and leaves this one unchanged.
void CMatchReportBarData::CopyFrom(const CModeData& other) {
    const auto* src = dynamic_cast<const CMatchReportBarData*>(&other);
    if (!src) return;
    CModeData::Assign(other);
    Assign(*src);
}

BOOL CMatchReportBarData::Save(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        // Fonts are written only for an initialised record. Where they are missing, Load falls
        // back to size 0 and the default faces.
        if (IsInit()) {
            h.SetAttr("MatchFontSize", GetFontSize());
            h.SetAttr("MatchTextFontFace", GetTextFontFace());
            h.SetAttr("MatchDigitFontFace", GetDigitFontFace());
        }
        SaveBarAccountsAttr(m_accounts, set);
        h.SetAttr("DisType", m_disType);
        h.SetAttr("MatchRows", m_matchRows);
        return TRUE;
    } catch (const _com_error&) {
        // An error ends the save part-way; attributes set before it are not taken back.
        return FALSE;
    }
}

BOOL CMatchReportBarData::Load(IAttrSet* set, int /*version*/) {
    try {
        CAttrSetHelper h(set);
        CString text, digit;
        DefaultFaces(text, digit);
        int size = 0;
        h.GetOptionalAttr("MatchFontSize", size, 0);
        SetFontSize(size);
        CString face;
        h.GetOptionalAttr("MatchTextFontFace", face, text);
        SetTextFontFace(face);
        h.GetOptionalAttr("MatchDigitFontFace", face, digit);
        SetDigitFontFace(face);
        LoadBarAccountsAttr(m_bid, m_accounts, set);
        // Cleared so that a set without DisType leaves no old kinds; GetDisType reads an empty
        // list as both kinds.
        m_disType.RemoveAll();
        h.GetOptionalAttr("DisType", m_disType);
        h.GetOptionalAttr("MatchRows", m_matchRows, kMinRows);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CMatchReportBarData::SaveToConfig(CRegConfig* config, LPCSTR section) {
    if (!config) return FALSE;
    CStringArray copy;
    copy.Copy(m_accounts);
    CString bid;
    // Without a logged-in branch, BID and Accounts are not written and the section keeps its
    // stored values. The settings below are saved either way.
    if (PrefixBranchToAccounts(bid, copy)) {
        m_bid = bid;
        config->Save(section, "BID", m_bid);
        const CString list = Join(copy, ',');
        // The length leaves out the terminating zero, so LoadFromConfig builds the text from the
        // byte count.
        config->Save(section, "Accounts", reinterpret_cast<const BYTE*>(list.GetString()),
                     static_cast<UINT>(list.GetLength()));
    }
    CString kinds;
    for (INT_PTR i = 0; i < m_disType.GetSize(); ++i) {
        CString one;
        one.Format("%d", static_cast<int>(m_disType[i]));
        if (i) kinds += ',';
        kinds += one;
    }
    config->Save(section, "DisType", kinds);
    config->Save(section, "MatchRows", m_matchRows);
    config->Save(section, "MatchFontSize", GetFontSize());
    config->Save(section, "MatchTextFontFace", GetTextFontFace());
    config->Save(section, "MatchDigitFontFace", GetDigitFontFace());
    return TRUE;
}

BOOL CMatchReportBarData::LoadFromConfig(CRegConfig* config, LPCSTR section) {
    if (!config) return FALSE;
    CString current;
    LoginBranch(FALSE, current);
    m_disType.RemoveAll();
    m_bid = config->LoadString(section, "BID", "");
    if (m_bid.IsEmpty()) m_bid = current;
    // Accounts already in memory take precedence; the stored list is read only into an empty
    // array.
    if (m_accounts.GetSize() == 0) {
        CString list;
        std::vector<BYTE> bytes;
        // The byte form that SaveToConfig writes is tried first, then a plain string.
        if (config->Load(section, "Accounts", bytes) && !bytes.empty())
            list = CString(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        else
            list = config->LoadString(section, "Accounts", "");
        AppendBranchEntries(list, m_bid, m_accounts);
    }
    CString kinds = config->LoadString(section, "DisType", ""), piece;
    while (SplitNextField(kinds, ',', piece)) {
        if (piece.IsEmpty()) continue;
        const int kind = LeadingNumber(piece.GetString());
        // "1,5,x,2" gives 1 and 2: 5 is no known kind and x reads as 0.
        if (kind == 1 || kind == 2) m_disType.Add(static_cast<UINT>(kind));
    }
    m_matchRows = config->LoadInt(section, "MatchRows", kMinRows);
    SetFontSize(config->LoadInt(section, "MatchFontSize", 0));
    CString text, digit;
    DefaultFaces(text, digit);
    SetTextFontFace(config->LoadString(section, "MatchTextFontFace", text));
    SetDigitFontFace(config->LoadString(section, "MatchDigitFontFace", digit));
    // Comes last because it brings the row count just read into range.
    Normalize();
    return TRUE;
}

// Writes the region text followed by one Info element, such as Accounts='B0012345,B0012346' for
// branch B. The conversion to the ANSI code page comes before the save, so a failed conversion
// leaves an existing file alone.
BOOL CMatchReportBarData::WriteAccountsXml(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    CStringArray copy;
    copy.Copy(m_accounts);
    CString bid, list;
    if (PrefixBranchToAccounts(bid, copy)) {
        m_bid = bid;
        list = Join(copy, ',');
    }
    CString text;
    if (IAppServices* app = GetAppServices()) text = app->GetRegionText();
    CString element;
    element.Format("%s='%s'/>", "Accounts", list.GetString());
    text += "<Info ";
    text += element;
    std::string bytes;
    if (!win32::FromUtf8(std::string(text), CP_ACP, bytes)) return FALSE;
    return win32::AtomicSave(win32::ResolvePath(std::string(path)), bytes) ? TRUE : FALSE;
}

// The old accounts go before the attribute is looked up, so a missing one leaves the list empty.
// The branch is cut off by length without being compared. The result is 1 in both cases and does
// not tell whether anything was read.
int CMatchReportBarData::ReadAccountsXml(const CXmlDoc& doc) {
    m_accounts.RemoveAll();
    CString list;
    if (!CXmlUtil::GetAttr(doc.SelectSingleNode("/Info"), "Accounts", list)) return 1;
    CString field;
    while (SplitNextField(list, ',', field)) {
        if (field.IsEmpty() || field.GetLength() == kAccountLength) continue;
        m_accounts.Add(field.Mid(kBranchLength));
    }
    return 1;
}

// The output is emptied before the branch check, so a refusal also hands back an empty array.
// Accounts of another branch than the login's are withheld; if no login branch can be read, they
// are given without the check.
BOOL CMatchReportBarData::GetAccounts(CStringArray* out) const {
    if (!out) return FALSE;
    out->RemoveAll();
    CString branch;
    if (LoginBranch(FALSE, branch) && branch != m_bid) return FALSE;
    out->Append(m_accounts);
    return TRUE;
}

BOOL CMatchReportBarData::GetDisType(CUIntArray* out) {
    if (!out) return FALSE;
    out->RemoveAll();
    // An empty list stands for both kinds. The defaults are stored in the record as well, which is
    // why this getter is not const.
    if (m_disType.GetSize() == 0) {
        m_disType.Add(1);
        m_disType.Add(2);
    }
    out->Copy(m_disType);
    return TRUE;
}
