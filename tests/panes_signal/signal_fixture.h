#pragma once
// A signal pane in a pane frame over the stock manager on the simulated
// market, on the alert symbols a test names, with a tab strip; the clock
// runs five seconds a step.
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"

#include "pane_fixtures.h"
#include "resources/strings.h"

#include <vector>

namespace signaltest {

class SignalPaneFixture : public sorvik::test::PaneFrameFixture {
protected:
    CSignalPaneWnd* MakePane(std::vector<const char*> alerts, int width = 760, int height = 420) {
        auto* data = new CSignalModeData;
        data->SetInit(1);
        data->SetFontSize(14);
        data->SetTextFontFace(CStrUtil::LoadResourceString(36021));
        data->SetDigitFontFace(CStrUtil::LoadResourceString(36022));
        CStringArray ids;
        for (const char* a : alerts)
            ids.Add(a);
        data->SetAlertID(ids);
        data->SetShowTab(1);
        data->Normalize();
        return PaneFrameFixture::MakePane<CSignalPaneWnd>(8, data, width, height, "signal pane");
    }
    void Run(int seconds) { PaneFrameFixture::Run(seconds, 5); }
    static void SavePicture(CSignalPaneWnd* pane, const char* name) { PaneFrameFixture::SavePicture(pane->m_hWnd, name); }
};

} // namespace signaltest
