#pragma once
// The contract pickers of the trade library: modal dialogs in which the
// customer finds a futures or options contract of the quote layer by typing
// the start of its code or a part of its name, and picks it from the list.
//
//   CallSymbolDlgSearch   one contract: futures (deal kind 1) or options (2).
//   CallSymbolDlgSearchM  the two legs of an option combination (deal kind
//                         3, options) or of a futures spread (6, month
//                         contracts of futures), each with its side; the
//                         combination's own side for kind 3.
//   StrategyGetSymbol     one contract of a strategy leg, with the leg's side
//                         (buy or sell) when a side is asked for.
//
// Both return 1 when the customer chose and pressed OK, 0 for Cancel or a
// deal kind they do not serve. The account list names the account the
// contract is for (its first entry is shown).
#include "qvtrade/dealmgr.h"
#include "qvtrade/optchain.h"
#include "win32/dlg.h"

#include <vector>

enum : int {
    IDC_VTSYM_ACCOUNT = 2450,
    IDC_VTSYM_EDIT1 = 2451,
    IDC_VTSYM_LIST1 = 2452,
    IDC_VTSYM_SIDE1 = 2453,
    IDC_VTSYM_EDIT2 = 2454,
    IDC_VTSYM_LIST2 = 2455,
    IDC_VTSYM_SIDE2 = 2456,
    IDC_VTSYM_SIDE = 2457,
};

// The contracts of a deal kind whose code starts with `text` or whose name
// holds it, ordered by id (at most `limit`): futures for kinds 1 and 6 (kind
// 6 only month contracts, which spreads are made of), options for 2 and 3.
std::vector<CSymbolInfoFutOpt> FindTradeContracts(int deal, const CString& text, int limit = 300);

int CallSymbolDlgSearch(CWnd* owner, int deal, const std::vector<AccInfo>& accounts, CString& id, CString& name,
                        LPCTSTR lpszInitial = nullptr);

// A strategy leg's contract: futures (deal kind 1) or options (2). With
// bWithSide the customer also chooses the leg's side, which starts as `side`
// ('S' sell, anything else buy) and comes back as 'B' or 'S'; without it no
// side is offered and `side` is left as it is (another contract for a leg
// that keeps its side). 1 when chosen, 0 for Cancel or another deal kind.
int StrategyGetSymbol(int deal, BOOL bWithSide, CWnd* owner, CString& id, CString& name, char& side,
                      LPCTSTR lpszInitial = nullptr, const std::vector<AccInfo>& accounts = {});

// leg1Flag / leg2Flag: non-zero buy, 0 sell (-1 on entry: not yet chosen, the
// dialog starts with a buy first leg and a sell second leg). side: the
// combination's side for kind 3 ('B' or 'S'; 'N' on entry starts with buy),
// left as it is for kind 6.
int CallSymbolDlgSearchM(CWnd* owner, int deal, const std::vector<AccInfo>& accounts, int& leg1Flag, int& leg2Flag,
                         char& side, CSymbolInfoFutOpt& leg1, CSymbolInfoFutOpt& leg2, LPCTSTR lpszInitial1 = nullptr,
                         LPCTSTR lpszInitial2 = nullptr);

class CSymbolSearchDlg : public CDialog {
public:
    // nLegs 1 or 2.
    CSymbolSearchDlg(CWnd* parent, int deal, int nLegs, const CString& account);

    CString m_strInitial[2];
    int m_nFlag[2] = {-1, -1};
    char m_side = 'N';
    // One leg: its side is chosen too (m_side, 'B' or 'S' after OK).
    BOOL m_bLegSide = FALSE;
    CSymbolInfoFutOpt m_chosen[2];

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& out) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Refill(int leg);
    // The contract chosen in a leg's list; FALSE when none is.
    BOOL Chosen(int leg, CSymbolInfoFutOpt& out) const;

    int m_deal;
    int m_nLegs;
    CString m_strAccount;
    std::vector<CSymbolInfoFutOpt> m_found[2];
};
