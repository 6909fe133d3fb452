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
//
// The fill-report strip (mode 14, 25214) shows only its label. The user pane
// strip (mode 13, 25213) and the performance strip (mode 16, 25216) show
// their controls only; the performance strip's frequency drop-down 741 shows
// its menu and drops the choice. The bid/ask strip (mode 7, 25207) shows its
// drop-down's menu and drops the choice.
//
// The advance/decline strip (mode 3, 25203) edits two settings of its copy:
// the view of list 1275 and the display type of drop-down 741, each change
// told to the parent. The time-and-sales (mode 5, 25205), option (mode 6,
// 25206) and news (mode 11, 25211) strips show their controls; their
// drop-downs show their menus and drop the choice.
#include "dizi/qviconbutton.h"
#include "info/newsmodedata.h"
#include "pages/modes/advmodedata.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/matchreportmodedata.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/modes/userpanemodedata.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/effect/effectmodedata.h"
#include "panes/option/optionmodedata.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/sector/sectormodedata.h"
#include "panes/signal/signalmodedata.h"
#include "panes/timesales/timesalesmodedata.h"

#include <memory>
#include <utility>
#include <vector>

class CLabelModeToolDlg : public CBaseModeToolDlg {
    DECLARE_DYNAMIC(CLabelModeToolDlg)
public:
    static constexpr int kLabel = 650;
    BOOL CreateDlg(CWnd* parent) override { return CreateFrom(m_templateId, parent); }
    void PrintToDC(CDC* dc, int) override { PrintStrip(dc); }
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

class CMatchReportModeToolDlg : public CLabelModeToolDlg {
    DECLARE_DYNCREATE(CMatchReportModeToolDlg)
public:
    CMatchReportModeToolDlg() : CLabelModeToolDlg(25214) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CMatchReportModeData m_record;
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

class CUserModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CUserModeToolDlg)
public:
    CUserModeToolDlg() : CShownModeToolDlg(25213) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;

private:
    CUserPaneModeData m_record;
};

class CPerformanceModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CPerformanceModeToolDlg)
public:
    static constexpr int kFreqButton = 741;
    CPerformanceModeToolDlg() : CShownModeToolDlg(25216) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void InitControls() override;
    const std::vector<int>& GetStretchedControls() const override;
    CDropMenuButton& GetFreqButton() { return m_freq; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CEffectModeData m_record;
    CQVIconButton m_icons[6];
    CDropMenuButton m_freq;
};

class CAdvModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CAdvModeToolDlg)
public:
    static constexpr int kViewList = 1275;
    static constexpr int kTypeButton = 741;
    static constexpr int kViewCount = 10;
    static constexpr UINT kViewTextFirst = 44005;
    CAdvModeToolDlg() : CShownModeToolDlg(25203) {}
    // Copies an advance/decline record and shows its view in the list.
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void InitControls() override;
    const std::vector<int>& GetStretchedControls() const override;
    CDropMenuButton& GetTypeButton() { return m_type; }
    // The list's ten views, the one of the record's AdvID selected (the
    // first when the record's view is not among them).
    void RefreshViews();
    // The view picked in the list becomes the record's AdvID.
    void OnViewChosen();
    // The type menu with the record's type checked; another type chosen is stored.
    void OnTypeButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CAdvModeData m_record;
    CDropMenuButton m_type;
};

// A shown-only strip whose drop-downs show their menus and drop the choice.
class CMenuShownModeToolDlg : public CBaseModeToolDlg {
    DECLARE_DYNAMIC(CMenuShownModeToolDlg)
public:
    BOOL CreateDlg(CWnd* parent) override { return CreateFrom(m_templateId, parent); }
    void PrintToDC(CDC* dc, int) override { PrintStrip(dc); }
    // The controls stretched to the strip's height, in order.
    virtual const std::vector<int>& GetStretchedControls() const = 0;
    // The drop-downs with their menus: (button id, [(item id, string id)]).
    using MenuItems = std::vector<std::pair<UINT, UINT>>;
    virtual const std::vector<std::pair<int, MenuItems>>& GetMenus() const = 0;
    void InitControls() override;
    CDropMenuButton* GetDropButton(int id);

protected:
    explicit CMenuShownModeToolDlg(UINT templateId) : CBaseModeToolDlg(templateId, nullptr), m_templateId(templateId) {}
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT type, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    UINT m_templateId;
    std::vector<std::pair<int, std::unique_ptr<CDropMenuButton>>> m_buttons;
};

class RAZModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(RAZModeToolDlg)
public:
    RAZModeToolDlg() : CMenuShownModeToolDlg(25205) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    RAZModeData m_record;
    CModeToolLabel m_label;
};

class COptionModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(COptionModeToolDlg)
public:
    COptionModeToolDlg() : CMenuShownModeToolDlg(25206) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;

private:
    COptionModeData m_record;
};

class CNewsModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(CNewsModeToolDlg)
public:
    CNewsModeToolDlg() : CMenuShownModeToolDlg(25211) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;

private:
    CNewsModeData m_record;
};

class CBidAskModeToolDlg : public CMenuShownModeToolDlg {
    DECLARE_DYNCREATE(CBidAskModeToolDlg)
public:
    CBidAskModeToolDlg() : CMenuShownModeToolDlg(25207) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    const std::vector<int>& GetStretchedControls() const override;
    const std::vector<std::pair<int, MenuItems>>& GetMenus() const override;

private:
    CBidAskModeData m_record;
};
