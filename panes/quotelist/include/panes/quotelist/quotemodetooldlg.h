#pragma once
// The quote list's tool strip (mode 4, template 25204): its controls are
// shown only, and their messages change nothing; it stretches them to the
// strip's height in its order, stopping at the first that is missing. It
// keeps a copy of a quote-list record (a record of another class is
// ignored).
#include "pages/modes/modetoolstrips.h"
#include "panes/quotelist/quotelistmodedata.h"

class CQuoteModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CQuoteModeToolDlg)
public:
    CQuoteModeToolDlg() : CShownModeToolDlg(25204) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void InitControls() override;
    const std::vector<int>& GetStretchedControls() const override;
    const CStripControls::List& GetPlainControls() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CQuoteModeData m_record;
    CQVIconButton m_left;
    CQVIconButton m_right;
};
