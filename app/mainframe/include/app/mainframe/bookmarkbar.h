#pragma once
// The main frame's bookmark bar: the categories of BookMark.xml in a list
// box and the entries of the chosen category as buttons. An item button runs
// its address; a folder button drops down a pop-up built from the file when
// it opens, nested to any depth.
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "msxml/msxml.h"
#include "win32/afxcoll.h"

#include <vector>

class CMainFrame;

// One generated control of the bar or of a folder pop-up.
struct BookmarkCommandInfo {
    int id = 0;
    int folder = 0;   // 1 a folder, 0 an item
    msxml::IXMLDOMElementPtr element;   // keeps its document alive
};

// Ids of the bar and its pop-ups.
constexpr UINT kBookmarkEntryFirst = 25311;
constexpr UINT kBookmarkEntryLast = 25340;
constexpr UINT kBookmarkCategoryList = 25348;
constexpr UINT kBookmarkBarId = 25347;
constexpr UINT kBookmarkMenuFirst = 25360;
constexpr UINT kBookmarkMenuLast = 25510;
constexpr UINT kBookmarkItemIcon = 25357;
constexpr UINT kBookmarkFolderIcon = 25358;
constexpr UINT kMsgRebuildBookmarkBars = 1478;
constexpr UINT kCmdToggleBookmarkBar = 6217;
// The bar's menu button (caption 25342, menu 25351) and its commands.
constexpr UINT kBookmarkMenuButton = 25342;
constexpr UINT kBookmarkMenuResource = 25351;
constexpr UINT kCmdBookmarkAddPage = 25343;
constexpr UINT kCmdBookmarkOrganise = 25350;
constexpr UINT kCmdBookmarkAddCategory = 25352;
constexpr UINT kCmdBookmarkRenameCategory = 25353;
constexpr UINT kCmdBookmarkDeleteCategory = 25354;
constexpr UINT kCmdBookmarkOrderCategories = 25355;
constexpr UINT kCmdBookmarkOrganiseBar = 25356;

// The id the next generated pop-up control takes (all frames share it).
extern int g_nextBookmarkMenuId;

// The bar: a tool bar with the category list box in front of the entries.
class CBookmarkToolBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CBookmarkToolBar)
public:
    // Sets the category list box, a separator and the entry buttons.
    BOOL SetBarButtons(const std::vector<UINT>& entryIds);
    CXTPControlComboBox* GetCategoryList() const;
    void FillCategoryList(const CStringArray& names);
    CString GetCategoryText(int index) const;
    int GetCategorySel() const;
    void SetCategorySel(int index);
    // The position of the first entry button, -1 without one.
    int FindFirstEntryControl() const;
};

class CBMCtrlPopupBase : public CXTPControlPopup {
    DECLARE_DYNCREATE(CBMCtrlPopupBase)
public:
    CMainFrame* FindMainFrame() const;
    BOOL AddBookmarkMenuControl(CXTPControls* controls, CXTPCommandBars* bars, const msxml::IXMLDOMNodePtr& node);
};

// The bar button of a folder.
class CBMCtrlPopup : public CBMCtrlPopupBase {
    DECLARE_DYNCREATE(CBMCtrlPopup)
public:
    ~CBMCtrlPopup() override;
    BOOL OnSetPopup(BOOL bPopup) override;
};

// A folder inside a pop-up.
class CBMSubFolderPopup : public CBMCtrlPopupBase {
    DECLARE_DYNCREATE(CBMSubFolderPopup)
public:
    ~CBMSubFolderPopup() override;
    BOOL OnSetPopup(BOOL bPopup) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    int m_firstCommandId = 0;
};
