// The base of the quote-service page views.
#include "info/textviewwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"

IMPLEMENT_DYNAMIC(CTextViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CTextViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(kMsgColorsChanged, OnColorsChanged)
    ON_MESSAGE(kMsgReload, OnReload)
    ON_UPDATE_COMMAND_UI(kCmdRefresh, OnUpdateRefresh)
END_MESSAGE_MAP()

CTextViewWnd::CTextViewWnd() = default;

CTextViewWnd::~CTextViewWnd()
{
    delete m_pPageKey;
}

void CTextViewWnd::SetPageKey(CStockKey* key)
{
    if (key == m_pPageKey)
        return;
    delete m_pPageKey;
    m_pPageKey = key;
}

BOOL CTextViewWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CChildViewWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~WS_BORDER;
    return TRUE;
}

BOOL CTextViewWnd::CreateControls() { return TRUE; }
void CTextViewWnd::DestroyControls() {}
BOOL CTextViewWnd::ApplyColorScheme() { return TRUE; }
BOOL CTextViewWnd::OpenPage() { return TRUE; }
void CTextViewWnd::ClosePage() {}
void CTextViewWnd::RequestData() {}
BOOL CTextViewWnd::Refresh() { return TRUE; }
void CTextViewWnd::Draw(CDC*) {}

int CTextViewWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    const BOOL registered = g_pStockMgr ? g_pStockMgr->AddNotifyWnd(m_hWnd) : FALSE;
    if (registered && CreateControls()) {
        OpenPage();
        return 0;
    }
    return -1;
}

void CTextViewWnd::OnDestroy()
{
    ClosePage();
    DestroyControls();
    if (g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    Default();
}

void CTextViewWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    static CMemDC s_buffer;
    CDC* mem = s_buffer.GetDC(client.Size());
    CDC* target = mem ? mem : &paint;
    CColorSet* scheme = GetColorSetOfWnd(this);
    target->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    Draw(target);
    if (mem)
        paint.BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

LRESULT CTextViewWnd::OnColorsChanged(WPARAM, LPARAM)
{
    ApplyColorScheme();
    return 0;
}

LRESULT CTextViewWnd::OnReload(WPARAM, LPARAM)
{
    RequestData();
    Refresh();
    return 0;
}

void CTextViewWnd::OnUpdateRefresh(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
