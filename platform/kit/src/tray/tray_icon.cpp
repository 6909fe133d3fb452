// The tray icon on Qt's system tray icon, or a no-op where there is no tray.
#include "controls/xt_theme.h"
#include "kit/xtptrayicon.h"
#include "win32/gdi.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CXTPTrayIcon, CWnd)

BEGIN_MESSAGE_MAP(CXTPTrayIcon, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kTimerAnimate = 1;
constexpr int kIconSize = 32;
constexpr COLORREF kKey = RGB(255, 0, 255);  // background that becomes transparent

CXTPTrayIcon::IconLoader g_loader = nullptr;

// The pixels of an icon, drawn through the window layer; null when it cannot
// be drawn.
QImage IconImage(HICON icon) {
    if (!icon) return QImage();
    CDC mem;
    if (!mem.CreateCompatibleDC(nullptr)) return QImage();
    CBitmap bmp;
    if (!bmp.CreateBitmap(kIconSize, kIconSize, 1, 32, nullptr)) return QImage();
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, kIconSize, kIconSize, kKey);
    BOOL drawn = ::DrawIconEx(mem.GetSafeHdc(), 0, 0, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    mem.SelectObject(old);
    if (!drawn) return QImage();
    std::vector<uint32_t> bits(static_cast<size_t>(kIconSize * kIconSize));
    if (bmp.GetBitmapBits(static_cast<DWORD>(bits.size() * 4), bits.data()) == 0) return QImage();
    QImage img(kIconSize, kIconSize, QImage::Format_ARGB32);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            uint32_t p = bits[static_cast<size_t>(y * kIconSize + x)] & 0x00FFFFFFu;
            img.setPixel(x, y, p == 0x00FF00FFu ? 0u : (0xFF000000u | p));
        }
    return img;
}

// The kit's own tray mark: a rounded accent square with a dot whose place
// follows the id, so consecutive frames differ.
QImage TrayMark(UINT id) {
    QImage img(kIconSize, kIconSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    COLORREF a = xtkit::kAccent;
    p.setBrush(QColor(GetRValue(a), GetGValue(a), GetBValue(a)));
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    p.setBrush(Qt::white);
    static const QPointF spots[] = {{11, 11}, {21, 11}, {21, 21}, {11, 21}};
    p.drawEllipse(spots[id % 4], 5, 5);
    return img;
}

} // namespace

struct CXTPTrayIcon::Impl {
    std::unique_ptr<QSystemTrayIcon> tray;
};

CXTPTrayIcon::CXTPTrayIcon() : m_impl(std::make_unique<Impl>()) {}

CXTPTrayIcon::~CXTPTrayIcon() {
    m_impl->tray.reset();
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CXTPTrayIcon::IsTrayAvailable() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QSystemTrayIcon::isSystemTrayAvailable();
}

void CXTPTrayIcon::SetIconLoader(IconLoader loader) { g_loader = loader; }

BOOL CXTPTrayIcon::GetIconRect(RECT* pRect) const {
    if (!pRect || !m_bVisible || !m_impl->tray || !m_impl->tray->isVisible()) return FALSE;
    const QRect area = m_impl->tray->geometry();
    if (area.isEmpty()) return FALSE;
    pRect->left = area.left();
    pRect->top = area.top();
    pRect->right = area.left() + area.width();
    pRect->bottom = area.top() + area.height();
    return TRUE;
}

BOOL CXTPTrayIcon::CreateCommon(LPCTSTR lpszCaption, CWnd* pParentWnd) {
    if (!pParentWnd || !pParentWnd->GetSafeHwnd() || m_hWnd) return FALSE;
    // A hidden window of its own carries the animation timer.
    LPCSTR cls = AfxRegisterWndClass(0);
    if (!CreateEx(0, cls, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return FALSE;
    m_hOwner = pParentWnd->GetSafeHwnd();
    m_strTooltip = lpszCaption ? lpszCaption : "";
    if (IsTrayAvailable()) {
        m_impl->tray = std::make_unique<QSystemTrayIcon>();
        m_impl->tray->setToolTip(QString::fromUtf8(m_strTooltip.GetString()));
        QObject::connect(m_impl->tray.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            case QSystemTrayIcon::Trigger:
                OnTrayNotification(WM_LBUTTONUP);
                break;
            case QSystemTrayIcon::Context:
                OnTrayNotification(WM_RBUTTONUP);
                break;
            case QSystemTrayIcon::DoubleClick:
                OnTrayNotification(WM_LBUTTONDBLCLK);
                break;
            case QSystemTrayIcon::MiddleClick:
                OnTrayNotification(WM_MBUTTONUP);
                break;
            default:
                break;
            }
        });
        QObject::connect(m_impl->tray.get(), &QSystemTrayIcon::messageClicked,
                         [this] { OnTrayNotification(NIN_BALLOONUSERCLICK); });
    }
    return TRUE;
}

BOOL CXTPTrayIcon::Create(LPCTSTR lpszCaption, DWORD dwStyle, CWnd* pParentWnd, UINT uIcon, UINT uMenuID,
                          UINT uDefMenuItemID, bool bDefMenuItemByPos) {
    if (!CreateCommon(lpszCaption, pParentWnd)) return FALSE;
    m_uMenuID = uMenuID;
    m_uDefItem = uDefMenuItemID;
    SetIcon(uIcon);
    ShowIcon();
    return TRUE;
}

void CXTPTrayIcon::ShowFrame(HICON hIcon, UINT nID) {
    if (!m_impl->tray) return;
    QImage img = IconImage(hIcon);
    if (img.isNull() && !hIcon && g_loader && nID) img = IconImage(g_loader(nID));
    if (img.isNull()) img = TrayMark(nID);
    m_impl->tray->setIcon(QIcon(QPixmap::fromImage(img)));
}

BOOL CXTPTrayIcon::SetIcon(HICON hIcon) {
    m_hIcon = hIcon;
    m_nIconID = 0;
    if (!m_bAnimating) ShowFrame(hIcon, 0);
    return TRUE;
}

BOOL CXTPTrayIcon::SetIcon(UINT nIDResource) {
    m_nIconID = nIDResource;
    m_hIcon = g_loader && nIDResource ? g_loader(nIDResource) : nullptr;
    if (!m_bAnimating) ShowFrame(m_hIcon, nIDResource);
    return TRUE;
}

BOOL CXTPTrayIcon::SetTooltipText(LPCTSTR lpszTipText) {
    m_strTooltip = lpszTipText ? lpszTipText : "";
    if (m_impl->tray) m_impl->tray->setToolTip(QString::fromUtf8(m_strTooltip.GetString()));
    return TRUE;
}

BOOL CXTPTrayIcon::ShowIcon() {
    m_bVisible = TRUE;
    if (!m_impl->tray) return FALSE;
    m_impl->tray->show();
    return TRUE;
}

BOOL CXTPTrayIcon::HideIcon() {
    m_bVisible = FALSE;
    if (!m_impl->tray) return FALSE;
    m_impl->tray->hide();
    return TRUE;
}

BOOL CXTPTrayIcon::ShowBalloonTip(LPCTSTR lpszInfo, LPCTSTR lpszInfoTitle, DWORD dwInfoFlags, UINT uTimeout) {
    if (!m_impl->tray || !m_bVisible) return FALSE;
    if (!lpszInfo || !*lpszInfo) return TRUE;  // nothing to show: any balloon goes with its time
    if (!QSystemTrayIcon::supportsMessages()) return FALSE;
    QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
    switch (dwInfoFlags & 0x0F) {
    case NIIF_INFO:
        icon = QSystemTrayIcon::Information;
        break;
    case NIIF_WARNING:
        icon = QSystemTrayIcon::Warning;
        break;
    case NIIF_ERROR:
        icon = QSystemTrayIcon::Critical;
        break;
    default:
        break;
    }
    int ms = static_cast<int>(std::min<UINT>(uTimeout, 600) * 1000);
    m_impl->tray->showMessage(QString::fromUtf8(lpszInfoTitle ? lpszInfoTitle : ""), QString::fromUtf8(lpszInfo), icon, ms);
    return TRUE;
}

BOOL CXTPTrayIcon::SetAnimationIcons(const UINT* lpIDArray, int nIDCount) {
    if (!lpIDArray || nIDCount <= 0) return FALSE;
    m_frameIDs.assign(lpIDArray, lpIDArray + nIDCount);
    m_frameIcons.clear();
    return TRUE;
}

BOOL CXTPTrayIcon::SetAnimationIcons(const HICON* lpIconArray, int nCount) {
    if (!lpIconArray || nCount <= 0) return FALSE;
    m_frameIcons.assign(lpIconArray, lpIconArray + nCount);
    m_frameIDs.clear();
    return TRUE;
}

BOOL CXTPTrayIcon::StartAnimation(UINT uElapse) {
    if (!m_hWnd || (m_frameIDs.empty() && m_frameIcons.empty())) return FALSE;
    m_bAnimating = TRUE;
    m_nFrame = 0;
    if (!m_frameIcons.empty())
        ShowFrame(m_frameIcons[0], 0);
    else
        ShowFrame(g_loader ? g_loader(m_frameIDs[0]) : nullptr, m_frameIDs[0]);
    SetTimer(kTimerAnimate, std::max<UINT>(uElapse, 10));
    return TRUE;
}

void CXTPTrayIcon::StopAnimation() {
    if (!m_bAnimating) return;
    m_bAnimating = FALSE;
    if (m_hWnd) KillTimer(kTimerAnimate);
    ShowFrame(m_hIcon, m_nIconID);
}

void CXTPTrayIcon::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimerAnimate || !m_bAnimating) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    int n = static_cast<int>(m_frameIcons.empty() ? m_frameIDs.size() : m_frameIcons.size());
    if (n == 0) return;
    m_nFrame = (m_nFrame + 1) % n;
    if (!m_frameIcons.empty())
        ShowFrame(m_frameIcons[static_cast<size_t>(m_nFrame)], 0);
    else
        ShowFrame(g_loader ? g_loader(m_frameIDs[static_cast<size_t>(m_nFrame)]) : nullptr,
                  m_frameIDs[static_cast<size_t>(m_nFrame)]);
}

LRESULT CXTPTrayIcon::OnTrayNotification(UINT uMouseMessage) {
    if (!m_hOwner || !::IsWindow(m_hOwner)) return 0;
    HWND owner = m_hOwner;
    UINT defItem = m_uDefItem;
    LRESULT r = ::SendMessage(owner, m_uCallback, m_uID, static_cast<LPARAM>(uMouseMessage));
    if (r == 0 && uMouseMessage == WM_LBUTTONDBLCLK && defItem && ::IsWindow(owner))
        ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(defItem, 0), 0);
    return r;
}
