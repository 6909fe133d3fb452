// Animated pictures: frames read with Qt's image readers, played on a timer.
#include "dizi/gifanimation.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>

IMPLEMENT_DYNAMIC(CGifAnimation, CWnd)

BEGIN_MESSAGE_MAP(CGifAnimation, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr int kMinDelay = 20;

template <typename Frame>
std::vector<Frame> ReadFrames(QImageReader& reader) {
    std::vector<Frame> frames;
    for (;;) {
        QImage image = reader.read();
        if (image.isNull()) break;
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        Frame f;
        f.width = image.width();
        f.height = image.height();
        f.delay = std::max(kMinDelay, reader.nextImageDelay() > 0 ? reader.nextImageDelay() : 100);
        f.argb.resize(static_cast<size_t>(f.width) * f.height);
        for (int y = 0; y < f.height; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            std::copy(line, line + f.width, f.argb.begin() + static_cast<size_t>(y) * f.width);
        }
        frames.push_back(std::move(f));
        if (!reader.supportsAnimation() || frames.size() >= 1000) break;
    }
    return frames;
}

} // namespace

CGifAnimation::CGifAnimation() : m_crBack(::GetSysColor(COLOR_BTNFACE)) {}

CGifAnimation::~CGifAnimation() = default;

BOOL CGifAnimation::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

BOOL CGifAnimation::Load(LPCSTR path) {
    if (!path) return FALSE;
    QImageReader reader(QString::fromUtf8(path));
    return Take(ReadFrames<Frame>(reader));
}

BOOL CGifAnimation::LoadFromMemory(const void* data, size_t size) {
    if (!data || size == 0) return FALSE;
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Take(ReadFrames<Frame>(reader));
}

BOOL CGifAnimation::Take(std::vector<Frame> frames) {
    if (frames.empty()) return FALSE;
    m_frames = std::move(frames);
    m_nFrame = 0;
    if (m_bPlaying) Arm();
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

void CGifAnimation::SetBkColor(COLORREF colour) {
    m_crBack = colour;
    if (m_hWnd) Invalidate(FALSE);
}

int CGifAnimation::GetFrameDelay(int frame) const {
    return frame >= 0 && frame < GetFrameCount() ? m_frames[frame].delay : 0;
}

void CGifAnimation::Arm() {
    if (m_hWnd && m_bPlaying && GetFrameCount() > 1) SetTimer(kFrameTimer, static_cast<UINT>(GetFrameDelay(m_nFrame)), nullptr);
}

void CGifAnimation::Play() {
    m_bPlaying = true;
    Arm();
}

void CGifAnimation::Stop() {
    m_bPlaying = false;
    if (m_hWnd) KillTimer(kFrameTimer);
    m_nFrame = 0;
    if (m_hWnd) Invalidate(FALSE);
}

void CGifAnimation::NextFrame() {
    if (GetFrameCount() == 0) return;
    m_nFrame = (m_nFrame + 1) % GetFrameCount();
    if (m_hWnd) Invalidate(FALSE);
    Arm();
}

void CGifAnimation::OnTimer(UINT_PTR id) {
    if (id != kFrameTimer) {
        CWnd::OnTimer(id);
        return;
    }
    KillTimer(kFrameTimer);
    if (m_bPlaying) NextFrame();
}

COLORREF CGifAnimation::GetFramePixel(int x, int y) const {
    if (GetFrameCount() == 0) return m_crBack;
    const Frame& f = m_frames[m_nFrame];
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) return m_crBack;
    const uint32_t p = f.argb[static_cast<size_t>(y) * f.width + x];
    const uint32_t a = p >> 24;
    auto over = [&](uint32_t premultiplied, uint32_t back) { return premultiplied + back * (255 - a) / 255; };
    return RGB(over((p >> 16) & 0xFF, GetRValue(m_crBack)), over((p >> 8) & 0xFF, GetGValue(m_crBack)),
               over(p & 0xFF, GetBValue(m_crBack)));
}

void CGifAnimation::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBack);
    if (GetFrameCount() == 0) return;
    const Frame& f = m_frames[m_nFrame];
    // The frame over the background, centred, as a top-down 32-bit picture.
    std::vector<uint32_t> bits(f.argb.size());
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const COLORREF c = GetFramePixel(x, y);
            bits[static_cast<size_t>(y) * f.width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = f.width;
    info.bmiHeader.biHeight = -f.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int x = client.left + (client.Width() - f.width) / 2;
    const int y = client.top + (client.Height() - f.height) / 2;
    ::StretchDIBits(dc.GetSafeHdc(), x, y, f.width, f.height, 0, 0, f.width, f.height, bits.data(), &info,
                    DIB_RGB_COLORS, SRCCOPY);
}

BOOL CGifAnimation::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CGifAnimation::OnDestroy() {
    KillTimer(kFrameTimer);
    CWnd::OnDestroy();
}
