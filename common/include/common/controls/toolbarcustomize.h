#pragma once
// The customisation of the two user tool bars (6997 and 6998): a property
// sheet with one page per bar. A page lists the commands still available on
// the left (1225) and the bar's buttons on the right (1226), each entry drawn
// as the tool bar control it becomes; the buttons add (1101), remove (1102)
// and move (1103 up, 1104 down) entries, a separator may be added any number
// of times, and three radio buttons (from 1178) choose the bar's text style.
// The main frame copies each bar's ids (0 for a separator) and text style
// into the pages before the sheet runs and reads them back after an OK.
#include "win32/afxcoll.h"
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"

#include <memory>

class CQVIconButton;
class CXTPCommandBars;

// The commands a tool bar may hold, in catalogue order.
// Kinds: 1 a plain button, 2 the head of a group of controls, 3 a member of
// a group (never placed on its own); 0 for an id not in the catalogue.
int GetCommandCatalogKind(UINT id);
// 0 (the separator) and then every catalogue id that is not a group member,
// in catalogue order; built on the first call.
const CUIntArray& GetCommandCatalogIds();
// The caption of a command in the lists: string 36072 for the separator
// entry (335); else the second line of the command's string; empty when the
// command has no string.
CString GetCommandCaption(UINT id);

// A list box that draws each entry (item data: a command id) as the tool
// bar control of that command, in the command bars' style.
class CCommandListBox : public CListBox {
    DECLARE_DYNAMIC(CCommandListBox)
public:
    static constexpr UINT kSeparatorId = 335;

    // The bars whose controls the entries show (may be null: plain buttons).
    void SetCommandBars(CXTPCommandBars* bars) { m_pBars = bars; }
    // The text of an entry: the tool tip (else the caption) of the command's
    // control on the bars, else GetCommandCaption.
    CString GetEntryCaption(UINT id) const;
    // The height of one entry: that of a tool bar control.
    int GetEntryHeight();
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void PreSubclassWindow() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void FillBackground(CDC* dc, const CRect& rect);
    CXTPCommandBars* m_pBars = nullptr;
};

class CToolbarCustomizePage : public CPropertyPage {
    DECLARE_DYNAMIC(CToolbarCustomizePage)
public:
    static constexpr UINT kTemplate = 334;
    enum : UINT { kAvailableList = 1225, kBarList = 1226, kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104,
                  kFirstStyle = 1178 };

    CToolbarCustomizePage();
    ~CToolbarCustomizePage() override;

    // The catalogue the available list follows, and the bars the entries
    // are drawn from.
    void SetCatalog(const CUIntArray* ids, CXTPCommandBars* bars);
    // The bar's button ids (0 a separator) and text style (0 to 2).
    CUIntArray m_ids;
    int m_nTextStyle = 0;

    CCommandListBox& GetAvailableList() { return m_available; }
    CCommandListBox& GetBarList() { return m_bar; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    void OnSelChange();
    void UpdateButtons();
    DECLARE_MESSAGE_MAP()

private:
    int AddEntry(CCommandListBox& list, int at, UINT id);
    // Where a command goes back in the available list: before the first
    // entry that comes later in the catalogue (-1: at the end, -2: never).
    int CatalogPlace(UINT id) const;

    const CUIntArray* m_pCatalog = nullptr;
    CXTPCommandBars* m_pBars = nullptr;
    std::unique_ptr<CQVIconButton> m_buttons[4];
    CCommandListBox m_available;
    CCommandListBox m_bar;
};

class CToolbarCustomizeSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CToolbarCustomizeSheet)
public:
    static constexpr UINT kFirstPageKey = 1105;
    static constexpr UINT kSecondPageKey = 1106;

    // The catalogue ids are not owned; `bars` gives the entries their look.
    CToolbarCustomizeSheet(CWnd* parent, const CUIntArray* catalog, CXTPCommandBars* bars);
    ~CToolbarCustomizeSheet() override;

    // Page 0 or 1; null for any other index.
    CToolbarCustomizePage* GetCustomizePage(int index);
    BOOL OnInitDialog() override;

protected:
    void OnPageKey(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CToolbarCustomizePage m_pages[2];
    CButton m_keys[2];
};
