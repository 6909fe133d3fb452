#pragma once
// The tool strips of the modes whose records live in pages, and the bases of
// the strips of the other modes (which live with their records and register
// themselves with their pane modes: modetooldlg.h).
//
// CLabelModeToolDlg: a strip that shows only its label 650 (the mode's name)
// and the corner button; the index board (mode 2, template 25202) is one.
// Each such strip keeps a copy of a record of its mode's class; a record of
// any other class is ignored. None of them changes its copy or tells its
// parent. The fill-report strip (mode 14, 25214) shows only its label.
//
// CShownModeToolDlg: a strip whose controls are shown only: their messages
// change nothing. Each stretches its controls to the strip's height in its
// order, stopping at the first control that is missing. The multi-chart
// strip (mode 12, 25212) is one; its drop-down 742 shows its menu and drops
// the choice. So is the user pane strip (mode 13, 25213).
//
// The advance/decline strip (mode 3, 25203) edits two settings of its copy:
// the view of list 1275 and the display type of drop-down 741, each change
// told to the parent.
//
// CMenuShownModeToolDlg: a shown-only strip whose drop-downs show their
// menus and drop the choice.
#include "dizi/qviconbutton.h"
#include "pages/modes/advmodedata.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/matchreportmodedata.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/modes/userpanemodedata.h"

#include <memory>
#include <utility>
#include <vector>

// The strips' icon buttons take their pictures from bitmap 55, light grey
// (192, 192, 192) clear.
inline constexpr UINT kModeToolButtonBitmap = 55;
inline constexpr COLORREF kModeToolButtonMask = RGB(192, 192, 192);

// The controls of a strip's template that none of its handlers reads (a
// second label, edits, push buttons, combo boxes): each is attached to an
// object of its class by the strip's data exchange, so that it is drawn and
// behaves as that class, and lives as long as the strip.
class CStripControls {
public:
    enum class Kind { Label, Edit, Button, Combo };
    using List = std::vector<std::pair<int, Kind>>;

    void Attach(CDataExchange* pDX, const List& controls);
    // The object attached to control `id`, or null.
    CWnd* Get(int id) const;

private:
    std::vector<std::pair<int, std::unique_ptr<CWnd>>> m_controls;
};

class CLabelModeToolDlg : public CBaseModeToolDlg {
    DECLARE_DYNAMIC(CLabelModeToolDlg)
public:
    static constexpr int kLabel = 650;
    BOOL CreateDlg(CWnd* parent) override { return CreateFrom(m_templateId, parent); }
    void PrintToDC(CDC* dc, int) override { PrintStrip(dc); }
    CModeToolLabel& GetLabel() { return m_label; }
    // The strip's controls besides label 650 that its handlers never read.
    virtual const CStripControls::List& GetPlainControls() const;
    CWnd* GetPlainControl(int id) const { return m_plain.Get(id); }

protected:
    explicit CLabelModeToolDlg(UINT templateId) : CBaseModeToolDlg(templateId, nullptr), m_templateId(templateId) {}
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UINT m_templateId;
    CModeToolLabel m_label;
    CStripControls m_plain;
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

class CMultiChartModeToolDlg : public CShownModeToolDlg {
    DECLARE_DYNCREATE(CMultiChartModeToolDlg)
public:
    CMultiChartModeToolDlg() : CShownModeToolDlg(25212) {}
    void SetModeData(CObject* data) override;
    CModeData* GetModeData() override { return &m_record; }
    void InitControls() override;
    const std::vector<int>& GetStretchedControls() const override;
    const CStripControls::List& GetPlainControls() const override;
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
    const CStripControls::List& GetPlainControls() const override;

private:
    CUserPaneModeData m_record;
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
    CComboBox& GetViewList() { return m_views; }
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
    CComboBox m_views;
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
    // The strip's controls besides its drop-downs that its handlers never read.
    virtual const CStripControls::List& GetPlainControls() const;
    CWnd* GetPlainControl(int id) const { return m_plain.Get(id); }

protected:
    explicit CMenuShownModeToolDlg(UINT templateId) : CBaseModeToolDlg(templateId, nullptr), m_templateId(templateId) {}
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT type, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    UINT m_templateId;
    std::vector<std::pair<int, std::unique_ptr<CDropMenuButton>>> m_buttons;
    CStripControls m_plain;
};

