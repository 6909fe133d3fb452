#pragma once
// The tool strips of the modes whose strip shows only its label 650 (the
// mode's name) and the corner button: the index board (mode 2, template
// 25202), the signal pane (mode 8, 25208) and the sector pane (mode 9,
// 25209). Each keeps a copy of a record of its mode's class; a record of any
// other class is ignored. None of them changes its copy or tells its parent.
//
// The quote list strip (mode 4, 25204) and the multi-chart strip (mode 12,
// 25212) show their controls only: their messages change nothing; the
// multi-chart's drop-down 742 shows its menu and drops the choice. Each
// stretches its controls to the strip's height in its order, stopping at the
// first control that is missing.
#include "dizi/qviconbutton.h"
#include "pages/barmodedata.h"
#include "pages/modetooldlg.h"
#include "pages/multichartmodedata.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/sector/sectormodedata.h"
#include "panes/signal/signalmodedata.h"

#include <vector>

class CLabelModeToolDlg : public CBaseModeToolDlg {
    DECLARE_DYNAMIC(CLabelModeToolDlg)
public:
    static constexpr int kLabel = 650;
    BOOL CreateDlg(CWnd* parent) override { return CreateFrom(m_templateId, parent); }
    CModeToolLabel& GetLabel() { return m_label; }

protected:
    explicit CLabelModeToolDlg(UINT templateId) : CBaseModeToolDlg(templateId, nullptr), m_templateId(templateId) {}
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UINT m_templateId;
    CModeToolLabel m_label;
};

class CBarModeToolDlg : public CLabelModeToolDlg {
    DECLARE_DYNCREATE(CBarModeToolDlg)
public:
    CBarModeToolDlg() : CLabelModeToolDlg(25202) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CBarModeData m_record;
};

class CSignalModeToolDlg : public CLabelModeToolDlg {
    DECLARE_DYNCREATE(CSignalModeToolDlg)
public:
    CSignalModeToolDlg() : CLabelModeToolDlg(25208) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CSignalModeData m_record;
};

class CSectorModeToolDlg : public CLabelModeToolDlg {
    DECLARE_DYNCREATE(CSectorModeToolDlg)
public:
    CSectorModeToolDlg() : CLabelModeToolDlg(25209) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CSectorModeData m_record;
};

// The strips whose controls are shown only.
class CShownModeToolDlg : public CLabelModeToolDlg {
    DECLARE_DYNAMIC(CShownModeToolDlg)
public:
    // The controls stretched to the strip's height, in order.
    virtual const std::vector<int>& GetStretchedControls() const = 0;

protected:
    using CLabelModeToolDlg::CLabelModeToolDlg;
    void OnSize(UINT type, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};

class CQuoteModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CQuoteModeToolDlg)
public:
    CQuoteModeToolDlg() : CShownModeToolDlg(25204) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void InitControls() override;
    const std::vector<int>& GetStretchedControls() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CQuoteModeData m_record;
    CQVIconButton m_left;
    CQVIconButton m_right;
};

class CMultiChartModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CMultiChartModeToolDlg)
public:
    CMultiChartModeToolDlg() : CShownModeToolDlg(25212) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void InitControls() override;
    const std::vector<int>& GetStretchedControls() const override;
    CDropMenuButton& GetShowButton() { return m_show; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CMultiChartModeData m_record;
    CQVIconButton m_icon;
    CDropMenuButton m_show;
};
