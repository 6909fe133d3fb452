#pragma once
// The report settings of a main frame, as the account-query report windows,
// their views, the fill-report bar and the fill-report pane read and write
// them: the view of the stock fill window ("MatchPage"), the view of the
// open-interest window ("FXOIPage"), the report colour-set choice
// ("MatchColorSet": 0 dark, other values light) and the symbol last clicked
// in a report (kept in memory only).
//
// The values live in the main frame, which loads the three registry values
// when it is created (an unreadable value gives 0) and saves them when it
// closes. The application owns the one CReportFrameSettings
// (CSorvikApp::GetReportFrameSettings). Every operation takes the main frame
// of the caller's window as GetMainFrameOfWnd gives it; a null window, or one
// that is not a main frame (the frame manager), counts as none: the getters
// then answer 0 or an empty text and the setters do nothing. User-interface
// thread only.
#include "win32/afxwin.h"


class CReportFrameSettings {
public:
    CReportFrameSettings() = default;
    CReportFrameSettings(const CReportFrameSettings&) = delete;
    CReportFrameSettings& operator=(const CReportFrameSettings&) = delete;

    int GetMatchColorSet(CWnd* frame) const;

    int GetMatchPage(CWnd* frame) const;
    void SetMatchPage(CWnd* frame, int page);

    int GetFXOIPage(CWnd* frame) const;
    void SetFXOIPage(CWnd* frame, int page);

    CString GetReportSymbol(CWnd* frame) const;
    void SetReportSymbol(CWnd* frame, const CString& symbol);
};
