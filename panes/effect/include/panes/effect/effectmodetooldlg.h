#pragma once
// The performance pane's tool strip (mode 16, template 25216): its controls
// are shown only; the frequency drop-down 741 shows its menu and drops the
// choice. It keeps a copy of a performance record (a record of another
// class is ignored).
#include "pages/modes/modetoolstrips.h"
#include "panes/effect/effectmodedata.h"

class CPerformanceModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CPerformanceModeToolDlg)
public:
    static constexpr int kFreqButton = 741;
    CPerformanceModeToolDlg() : CShownModeToolDlg(25216) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void InitControls() override;
    const std::vector<int>& GetStretchedControls() const override;
    const CStripControls::List& GetPlainControls() const override;
    CDropMenuButton& GetFreqButton() { return m_freq; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CEffectModeData m_record;
    CQVIconButton m_icons[6];
    CDropMenuButton m_freq;
};
