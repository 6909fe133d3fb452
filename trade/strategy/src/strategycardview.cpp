// The strategy card view: cards from the layout settings, their grid, their
// painting and their commands.
#include "trade/strategy/strategycard.h"

#include "kit/xtpbufferdc.h"
#include "kit/xtpimagemanager.h"
#include "kit/xtppropexchange.h"
#include "kit/xtptheme.h"
#include "qvtrade/strategypack.h"
#include "trade/views/tradeviewmsgs.h"
#include "trade/strategy/strategylookup.h"
#include "trade/strategy/strategyrule.h"
#include "trade/strategy/strategyrules.h"
#include "trade/strategy/strategywizard.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <vector>

// Shows strategy cards in a scrolling grid and turns a click on one into a list of legs for the
// order-entry view. Loading the settings creates the cards with their rules and buttons; the
// layout places them in document coordinates, and painting and hit testing apply the scroll
// position to the same grid. Button commands and clicks on type 1 cards meet in RunCardCommand,
// which gets the legs and posts them to the owner window. A card's position in m_cards ties this
// together: it gives the two command ids and is the result of a hit test.
IMPLEMENT_DYNCREATE(CViewStrategy, CViewStrategyBaseFooter)

BEGIN_MESSAGE_MAP(CViewStrategy, CViewStrategyBaseFooter)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CViewStrategy::CViewStrategy() : CViewStrategyBaseFooter(kStrategyCardViewTemplate) {}

CViewStrategy::~CViewStrategy() { DeleteCards(); }

CStrategyPane* CViewStrategy::GetCard(int n) const {
    return n >= 0 && n < GetCardCount() ? m_cards[static_cast<size_t>(n)].get() : nullptr;
}

// Dropping m_pImages also marks the view as not loaded, so a later DoPropExchange can build the
// cards again.
void CViewStrategy::DeleteCards() {
    m_cards.clear();   // each card destroys its buttons and deletes its rule
    m_pImages.reset();
    m_nRows = 0;
}

// ---- settings -------------------------------------------------------------------

void CViewStrategy::DoPropExchange(CXTPPropExchange* pPX) {
    CViewStrategyBaseFooter::DoPropExchange(pPX);
    // Cards are built by the first load only; m_pImages, set just below, is the mark that it has
    // happened.
    if (!pPX || !pPX->IsLoading() || m_pImages)
        return;
    // The rules are created by name; naming the catalogue keeps it linked.
    ReadyStrategyRuleClasses(nullptr);
    WizardStrategyRuleClasses(nullptr);
    try {
        m_pImages = std::make_unique<CXTPImageManager>();
        if (m_dwViewData) {
            CBitmap strip;
            BITMAP info{};
            if (strip.LoadBitmap(static_cast<UINT>(m_dwViewData)) && strip.GetBitmap(&info) && info.bmWidth > 0) {
                std::vector<UINT> ids(static_cast<size_t>(std::max(1, info.bmWidth / kStrategyCardPictureWidth)));
                // Picture n is kept as image n + 1 (image 0 would be skipped).
                for (size_t i = 0; i < ids.size(); ++i)
                    ids[i] = static_cast<UINT>(i + 1);
                m_pImages->SetIcons(strip, ids.data(), static_cast<int>(ids.size()),
                                    CSize(kStrategyCardPictureWidth, kStrategyCardPictureHeight), xtpImageNormal,
                                    RGB(0xC0, 0xC0, 0xC0));
            }
        }
        CXTPPropExchangeEnumeratorPtr entries(pPX->GetEnumerator("Strategy"));
        POSITION pos = entries->GetPosition(0, TRUE);
        while (pos) {
            CXTPPropExchangeSection entry(entries->GetNext(pos));
            auto card = std::make_unique<CStrategyPane>();
            CString ruleClass;
            PX_String(&entry, "Name", card->m_strName, "");
            PX_String(&entry, "Description", card->m_strDescription, "");
            PX_Int(&entry, "IconIndex", card->m_nIconIndex, -1);
            PX_Int(&entry, "Type", card->m_nType, 0);
            PX_String(&entry, "ClassRule", ruleClass, "CRuleBase");
            // A class that is not a rule leaves the card without one.
            CRuntimeClass* cls = CRuntimeClass::FromName(ruleClass);
            if (cls && cls->IsDerivedFrom(RUNTIME_CLASS(CRuleBase)))
                card->CreateRule(cls, kTarget, kMonth0, kMonth1);
            // Only type 0 cards get buttons, and those need the view's window as their parent.
            // Card k owns the ids first + 2k and first + 2k + 1, so card 3 has the offsets 6 and
            // 7. A card whose pair would pass kStrategyCardLastId is still shown, without buttons.
            if (card->m_nType == 0 && m_hWnd) {
                const UINT k = static_cast<UINT>(m_cards.size());
                if (kStrategyCardFirstId + 2 * k + 1 <= kStrategyCardLastId)
                    if (card->CreateButtons(this, kStrategyCardFirstId + 2 * k, kStrategyCardFirstId + 2 * k + 1))
                        AddButtonTips(card.get());
            }
            m_cards.push_back(std::move(card));
        }
    } catch (...) {
        // An exception part way through leaves no cards at all rather than a half-filled grid.
        DeleteCards();
    }
}

// ---- layout and painting --------------------------------------------------------

void CViewStrategy::OnInitialUpdate() {
    CViewStrategyBaseFooter::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    if (LayoutCards(client.Width()))
        Invalidate();
    SetScrollSizes(MM_TEXT, CSize(0, m_nRows * kStrategyCardHeight));
}

// Fills rows from the left and wraps when a card's right edge would reach cx; the first card never
// wraps, however narrow the view. If a card were 100 wide, cx 250 would hold two to a row but cx
// 200 only one, because 200 >= 200 wraps. Returns TRUE when a button moved, and leaves the row
// count in m_nRows for the scroll size.
BOOL CViewStrategy::LayoutCards(int cx) {
    BOOL moved = FALSE;
    int x = 0, y = 0, rows = m_cards.empty() ? 0 : 1;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        if (i > 0 && x + kStrategyCardWidth >= cx) {
            x = 0;
            y += kStrategyCardHeight;
            ++rows;
        }
        if (m_cards[i]->Layout(x, y, x + kStrategyCardWidth, y + kStrategyCardHeight))
            moved = TRUE;
        x += kStrategyCardWidth;
    }
    m_nRows = rows;
    return moved;
}

int CViewStrategy::OnCreate(LPCREATESTRUCT lpcs) {
    ModifyStyle(0, WS_CLIPCHILDREN | WS_VSCROLL);
    if (CViewStrategyBaseFooter::OnCreate(lpcs) == -1)
        return -1;
    if (m_tips.Create(this, TTS_ALWAYSTIP)) {
        m_tips.SetMaxTipWidth(320);
        m_tips.SetDelayTime(TTDT_INITIAL, 0);
        m_tips.SetDelayTime(TTDT_AUTOPOP, 0);   // stays while the mouse is on the button
        m_tips.Activate(TRUE);
    }
    return 0;
}

void CViewStrategy::OnDestroy() {
    // The cards go while the view's window still exists, since their buttons are its children.
    DeleteCards();
    CViewStrategyBaseFooter::OnDestroy();
}

void CViewStrategy::OnSize(UINT nType, int cx, int cy) {
    if (LayoutCards(cx))
        Invalidate();
    CViewStrategyBaseFooter::OnSize(nType, cx, cy);
    // The grid's height sets the scrolling; a taller view pulls the grid and
    // its buttons back towards the top.
    SetScrollSizes(MM_TEXT, CSize(0, m_nRows * kStrategyCardHeight));
}

LRESULT CViewStrategy::OnPaintView() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CXTPBufferDC buffer(dc.GetSafeHdc(), client);
    buffer.FillSolidRect(&client, XTPColorManager()->GetColor(5));
    const int scroll = GetScrollPosition().y;
    for (const auto& card : m_cards) {
        CXTPImageManagerIcon* picture = nullptr;
        // The + 1 matches the image ids given to SetIcons; a negative index means that the card
        // has no picture.
        if (m_pImages && card->m_nIconIndex >= 0)
            picture = m_pImages->GetImage(static_cast<UINT>(card->m_nIconIndex + 1), kStrategyCardPictureWidth);
        card->Draw(&buffer, picture, 0, -scroll);
    }
    return 0;
}

// Turns a client point into a card index, or -1 outside the cards. With three cards to a row, a
// point in row 1 and column 2 gives 1 * 3 + 2 = 5. The width - 1 keeps this in step with
// LayoutCards: at a width of exactly two cards both put one card in a row.
int CViewStrategy::HitTestCard(CPoint point) const {
    CRect client;
    GetClientRect(&client);
    // As many to a row as the layout puts there: a card whose right edge
    // would reach the client's width starts the next row.
    const int perRow = std::max(1, (client.Width() - 1) / kStrategyCardWidth);
    if (point.x < 0 || point.x >= perRow * kStrategyCardWidth || point.y < 0 || point.y >= client.Height())
        return -1;
    const int row = (point.y + GetScrollPosition().y) / kStrategyCardHeight;
    const int column = point.x / kStrategyCardWidth;
    const int index = row * perRow + column;
    return index < GetCardCount() ? index : -1;
}

// ---- keys, mouse and tips -------------------------------------------------------

void CViewStrategy::AddButtonTips(CStrategyPane* card) {
    if (!m_tips.m_hWnd)
        return;
    const UINT texts[2][2] = {{IDS_STRATEGYCARD_ORDER, IDS_STRATEGYCARD_ORDER_TIP},
                              {IDS_STRATEGYCARD_LOOKUP, IDS_STRATEGYCARD_LOOKUP_TIP}};
    for (int n = 0; n < 2; ++n) {
        CString title, text;
        title.LoadString(texts[n][0]);
        text.LoadString(texts[n][1]);
        m_tips.AddTool(&card->GetButton(n), title + "：" + text);
    }
}

// The tips are fed here because the buttons are child windows and receive their own mouse
// messages. Nothing is swallowed: each message still goes on to the base class.
BOOL CViewStrategy::PreTranslateMessage(MSG* pMsg) {
    if (m_tips.m_hWnd && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_tips.RelayEvent(pMsg);
    if (pMsg->message == WM_KEYDOWN) {
        int code = -1;
        switch (pMsg->wParam) {
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_UP: code = SB_LINEUP; break;
        case VK_DOWN: code = SB_LINEDOWN; break;
        default: break;
        }
        if (code >= 0)
            SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    } else if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_hWnd) {
        // The window test above leaves out clicks on a card button. A type 1 card has no buttons,
        // so the click on the card itself runs it.
        const int card = HitTestCard(CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)));
        if (CStrategyPane* hit = GetCard(card); hit && hit->m_nType == 1)
            RunCardCommand(kStrategyCardFirstId + 2 * static_cast<UINT>(card));
    }
    return CViewStrategyBaseFooter::PreTranslateMessage(pMsg);
}

// ---- commands ---------------------------------------------------------------------

BOOL CViewStrategy::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kStrategyCardFirstId && id <= kStrategyCardLastId) {
        RunCardCommand(id);
        return TRUE;
    }
    return CViewStrategyBaseFooter::OnCommand(wParam, lParam);
}

int CViewStrategy::OrderEntryIndex() const {
    std::pair<int, int> target(-1, -1);
    if (CDatViewInterface* face = GetDatViewFace())
        face->GetViewTarget(target, 3);
    return target.second;
}

// Gets the legs for one card, or null. Without bLookup the rule is built and its pack wrapped in a
// list of one; with it a dialog writes the chosen list through the result slot.
std::unique_ptr<CStrategyPackVector> CViewStrategy::PickCardLegs(int nCard, BOOL bLookup) {
    CStrategyPane* card = GetCard(nCard);
    CRuleBase* rule = card ? card->GetRule() : nullptr;
    if (!rule)
        return nullptr;
    if (!bLookup) {
        if (!rule->Build(0))
            return nullptr;
        auto packs = std::make_unique<CStrategyPackVector>();
        packs->Add(new CStrategyPack(rule->GetPack()));
        return packs;
    }
    CStrategyPackVector* chosen = nullptr;
    CStrategyLookupDlg dlg(card, this);
    dlg.SetResultSlot(&chosen);
    const INT_PTR result = dlg.DoModal();
    // Taken over before the result is checked, so a list left by a cancelled dialog is freed too.
    std::unique_ptr<CStrategyPackVector> packs(chosen);
    if (result != IDOK || !packs || packs->GetSize() == 0)
        return nullptr;
    return packs;
}

// Ownership crosses with the message: the pointer is released only after a successful post, so
// each failing path still frees the list here.
BOOL CViewStrategy::PostToOrderEntry(std::unique_ptr<CStrategyPackVector> packs) {
    if (!packs)
        return FALSE;
    const int index = OrderEntryIndex();
    CWnd* owner = GetOwner();
    if (index < 0 || !owner)
        return FALSE;
    // The page owns the list once it is posted.
    if (!owner->PostMessage(WM_DATVIEW_STRATEGYPACKS, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(packs.get())))
        return FALSE;
    packs.release();
    return TRUE;
}

// Decodes the id into card and button: offset 7 is card 3, second button. Type 1 runs the rule's
// wizard first and then builds the legs as the first button does; types other than 0 and 1 are
// refused.
BOOL CViewStrategy::RunCardCommand(UINT nId) {
    if (nId < kStrategyCardFirstId || nId > kStrategyCardLastId)
        return FALSE;
    const int index = static_cast<int>((nId - kStrategyCardFirstId) / 2);
    const BOOL second = ((nId - kStrategyCardFirstId) & 1) != 0;
    CStrategyPane* card = GetCard(index);
    if (!card || !card->GetRule())
        return FALSE;
    if (card->m_nType == 1) {
        // Looked up before the wizard opens, so it does not open when no order-entry view can
        // receive the legs.
        const int target = OrderEntryIndex();
        if (target < 0)
            return FALSE;
        card->GetRule()->RunWizard(this, GetOwner(), target);
    } else if (card->m_nType != 0) {
        return FALSE;
    }
    return PostToOrderEntry(PickCardLegs(index, second && card->m_nType == 0));
}
