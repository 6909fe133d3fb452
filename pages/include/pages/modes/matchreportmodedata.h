#pragma once
// Settings of the fill-report pane (mode 14): the view it shows (0 the list
// of fill reports, 1 the scrolling strip), the list's title row, the strip's
// speed (1 to 3), the account kinds shown (the account-query login's kind
// numbers, 1 and 2 when none are stored) and the account filter.
//
// The filter holds 7-character account numbers in memory. On disk each of
// them is completed with the branch code of the account-query login it was
// saved under, and that branch is written beside them ("BID"); loading keeps
// only the accounts of the saved branch, and GetAccounts answers them only
// while the current login's branch is that one.
//
// Attributes, in write order: the font attributes (while initialised),
// "ShowType", "ShowTitle", "BID", "Accounts", "Speed", "DisType". Every
// attribute is optional on reading.
#include "common/stock/reportaccounts.h"
#include "pages/modes/modedata.h"
#include "win32/afxcoll.h"

class CStockMgr;

class CMatchReportModeData : public CModeData {
    DECLARE_DYNCREATE(CMatchReportModeData)
public:
    static constexpr int kMaxAccounts = 1000;

    CMatchReportModeData();

    void CopyFrom(const CModeData& other) override;
    // Keeps the first 1000 accounts, then the base's font rules.
    void Normalize() override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    // The fill-report settings and the font set.
    void Assign(const CMatchReportModeData& other);

    int GetShowType() const { return m_showType; }
    void SetShowType(int type) { m_showType = type; }
    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int on) { m_showTitle = on; }
    int GetSpeed() const { return m_speed; }
    void SetSpeed(int speed) { m_speed = speed; }
    CString GetOwnerBranch() const { return m_bid; }
    void SetOwnerBranch(const CString& bid) { m_bid = bid; }
    // The kinds shown; an empty list becomes 1 and 2 first. FALSE for null.
    BOOL GetDisType(CUIntArray* out);
    BOOL SetDisType(const CUIntArray* kinds);
    // The filter, unless the current account-query login is of another
    // branch than the one it was saved under (then FALSE and empty).
    BOOL GetAccounts(CStringArray* out) const;
    BOOL SetAccounts(const CStringArray* accounts);

private:
    int m_showType = 0;
    int m_showTitle = 1;
    CStringArray m_accounts;
    int m_speed = 2;
    CUIntArray m_disType;
    CString m_bid;
};
