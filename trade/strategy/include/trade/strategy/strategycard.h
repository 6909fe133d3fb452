#pragma once
// The strategy cards and the card view of the trade page.
//
// CViewStrategy shows one card (CStrategyPane) per "Strategy" entry of its
// layout settings in a scrolling grid, 232 x 243 pixels a card. A card owns
// the rule its settings name ("ClassRule", a rule class created by name) and
// paints its name, description and payoff picture into the view; a card of
// kind 0 has two buttons, children of the view: the first (740 + 2k) sends
// the rule's recommended legs of the first month to the strategy order-entry
// view, the second (741 + 2k) opens the lookup dialog of the rule's
// candidates, whose chosen packs go there too. A card of kind 1 runs its
// rule's setting wizard first (a click on the card itself does the same).
// The legs travel as a CStrategyPackVector posted to the page (0x560).
#include "kit/xtbutton.h"
#include "trade/views/viewfooter.h"
#include "win32/tooltip.h"

#include <memory>
#include <vector>

class CRuleBase;
class CXTPImageManager;
class CXTPImageManagerIcon;
class CStrategyPackVector;

inline constexpr UINT kStrategyCardViewTemplate = 400;
inline constexpr UINT kStrategyCardFirstId = 740;
inline constexpr UINT kStrategyCardLastId = 869;   // 65 cards
inline constexpr int kStrategyCardWidth = 232;
inline constexpr int kStrategyCardHeight = 243;
inline constexpr int kStrategyCardPictureWidth = 204;
inline constexpr int kStrategyCardPictureHeight = 153;
// The card buttons' captions and tips.
inline constexpr UINT IDS_STRATEGYCARD_ORDER = 38977;
inline constexpr UINT IDS_STRATEGYCARD_LOOKUP = 38978;
inline constexpr UINT IDS_STRATEGYCARD_ORDER_TIP = 38979;
inline constexpr UINT IDS_STRATEGYCARD_LOOKUP_TIP = 38980;

// A card button: painted over the button face colour it was made with.
class CStrategyCardButton : public CXTButton {
public:
    CStrategyCardButton();
    COLORREF GetFaceColor() const { return m_clrFace; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF m_clrFace;
};

// One card: the model and painter of a strategy template. It never has a
// window of its own.
class CStrategyPane : public CWnd {
    DECLARE_DYNCREATE(CStrategyPane)
public:
    CStrategyPane() = default;
    ~CStrategyPane() override;

    // Creates the rule of a class and hands it the three symbols; FALSE for
    // a null class or one that does not make a rule.
    BOOL CreateRule(CRuntimeClass* pRuleClass, const CString& target, const CString& month0, const CString& month1);
    void DeleteRule();
    CRuleBase* GetRule() const { return m_pRule; }

    // The two buttons as children of the view; TRUE when both have windows.
    BOOL CreateButtons(CWnd* pParent, UINT nFirstId, UINT nSecondId);
    void DestroyButtons();
    CStrategyCardButton& GetButton(int n) { return n == 0 ? m_btnFirst : m_btnSecond; }

    // Stores the card's rectangle (view document coordinates) and puts the
    // buttons at its bottom-right corner; TRUE when a button moved.
    BOOL Layout(int left, int top, int right, int bottom);
    CRect GetRect() const { return m_rect; }

    // Paints the card moved by (dx, dy); the picture may be null.
    void Draw(CDC* pDC, CXTPImageManagerIcon* pPicture, int dx, int dy);

    CString m_strName;
    CString m_strDescription;
    int m_nIconIndex = -1;
    int m_nType = 0;   // 0 two buttons; 1 the rule's wizard first

protected:
    DECLARE_MESSAGE_MAP()

private:
    CRuleBase* m_pRule = nullptr;
    CStrategyCardButton m_btnFirst;
    CStrategyCardButton m_btnSecond;
    CRect m_rect;
};

class CViewStrategy : public CViewStrategyBaseFooter {
    DECLARE_DYNCREATE(CViewStrategy)
public:
    CViewStrategy();
    ~CViewStrategy() override;

    // The symbols every card's rule watches.
    static constexpr const char* kTarget = "TXO00.TF";
    static constexpr const char* kMonth0 = "FITX*1.TF";
    static constexpr const char* kMonth1 = "FITX*2.TF";

    void DoPropExchange(CXTPPropExchange* pPX) override;
    void OnInitialUpdate() override;
    LRESULT OnPaintView() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    CStrategyPane* GetCard(int n) const;
    CXTPImageManager* GetImageManager() const { return m_pImages.get(); }
    // The card at a client point; -1 for none.
    int HitTestCard(CPoint point) const;
    // Card command: index (id - 740) / 2, the lowest bit the button. TRUE
    // when legs went to the order-entry view.
    BOOL RunCardCommand(UINT nId);
    // The legs of a card (its first button, or with bLookup the lookup
    // dialog's choice) in a new list; null when there are none. The caller
    // owns the list.
    std::unique_ptr<CStrategyPackVector> PickCardLegs(int nCard, BOOL bLookup);
    // Posts a list to the order-entry view of the page; FALSE (the list
    // freed) when there is none.
    BOOL PostToOrderEntry(std::unique_ptr<CStrategyPackVector> packs);
    // Places the cards for a client width; TRUE when a card moved.
    BOOL LayoutCards(int cx);
    int GetRowCount() const { return m_nRows; }
    // The tips of the card buttons.
    CToolTipCtrl& GetTips() { return m_tips; }

protected:
    void OnDraw(CDC*) override {}
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void DeleteCards();
    int OrderEntryIndex() const;

    std::vector<std::unique_ptr<CStrategyPane>> m_cards;
    std::unique_ptr<CXTPImageManager> m_pImages;
    void AddButtonTips(CStrategyPane* card);

    int m_nRows = 0;
    CToolTipCtrl m_tips;
};
