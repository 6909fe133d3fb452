// The report settings accessor over the main frame's members.
#include "trade/acctsettings.h"

#include "app/mainframe.h"

int CReportFrameSettings::GetMatchColorSet(const CMainFrame* frame) const {
    return frame ? frame->GetMatchColorSet() : 0;
}

int CReportFrameSettings::GetMatchPage(const CMainFrame* frame) const { return frame ? frame->GetMatchPage() : 0; }

void CReportFrameSettings::SetMatchPage(CMainFrame* frame, int page) {
    if (frame) frame->SetMatchPage(page);
}

int CReportFrameSettings::GetFXOIPage(const CMainFrame* frame) const { return frame ? frame->GetFxoiPage() : 0; }

void CReportFrameSettings::SetFXOIPage(CMainFrame* frame, int page) {
    if (frame) frame->SetFxoiPage(page);
}

CString CReportFrameSettings::GetReportSymbol(const CMainFrame* frame) const {
    return frame ? frame->GetReportSymbol() : CString();
}

void CReportFrameSettings::SetReportSymbol(CMainFrame* frame, const CString& symbol) {
    if (frame) frame->SetReportSymbol(symbol);
}
