#pragma once
// The tool strips of the modes whose strip shows only its label 650 (the
// mode's name) and the corner button: the index board (mode 2, template
// 25202), the signal pane (mode 8, 25208) and the sector pane (mode 9,
// 25209). Each keeps a copy of a record of its mode's class; a record of any
// other class is ignored. None of them changes its copy or tells its parent.
#include "pages/barmodedata.h"
#include "pages/modetooldlg.h"
#include "panes/sector/sectormodedata.h"
#include "panes/signal/signalmodedata.h"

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
