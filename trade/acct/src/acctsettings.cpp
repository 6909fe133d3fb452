// The report settings accessor over the main frame's members.
#include "trade/acct/acctsettings.h"

#include "trade/connection/accountreportframe.h"

namespace {

// The run-time cast asks whether the window also implements the report frame interface. It gives
// null for a null window or one of another class, so each caller tests the result.
IAccountReportFrame* AsMainFrame(CWnd* frame) { return dynamic_cast<IAccountReportFrame*>(frame); }

} // namespace

// Without a report frame the getter answers 0, so a caller cannot tell a missing frame from a
// stored 0.
int CReportFrameSettings::GetMatchColorSet(CWnd* frame) const {
    const auto* main = dynamic_cast<IAccountReportFrame*>(AsMainFrame(frame));
    return main ? main->GetMatchColorSet() : 0;
}

int CReportFrameSettings::GetMatchPage(CWnd* frame) const {
    const auto* main = dynamic_cast<IAccountReportFrame*>(AsMainFrame(frame));
    return main ? main->GetMatchPage() : 0;
}

// Without a report frame the page is dropped silently; nothing is kept for a later frame.
void CReportFrameSettings::SetMatchPage(CWnd* frame, int page) {
    if (auto* main = dynamic_cast<IAccountReportFrame*>(AsMainFrame(frame))) main->SetMatchPage(page);
}

int CReportFrameSettings::GetFXOIPage(CWnd* frame) const {
    const auto* main = dynamic_cast<IAccountReportFrame*>(AsMainFrame(frame));
    return main ? main->GetFxoiPage() : 0;
}

void CReportFrameSettings::SetFXOIPage(CWnd* frame, int page) {
    if (auto* main = dynamic_cast<IAccountReportFrame*>(AsMainFrame(frame))) main->SetFxoiPage(page);
}

// A missing frame reads as an empty symbol.
CString CReportFrameSettings::GetReportSymbol(CWnd* frame) const {
    const auto* main = dynamic_cast<IAccountReportFrame*>(AsMainFrame(frame));
    return main ? main->GetReportSymbol() : CString();
}

void CReportFrameSettings::SetReportSymbol(CWnd* frame, const CString& symbol) {
    if (auto* main = dynamic_cast<IAccountReportFrame*>(AsMainFrame(frame))) main->SetReportSymbol(symbol);
}
