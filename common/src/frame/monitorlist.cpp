// CMonitorList: monitors from the window layer (Qt's screens), main frames
// from the top-level windows and their frame numbers.
#include "common/frame/monitorlist.h"

#include "common/menu/tradeconfigkeys.h"

#include <strings.h>

#include <algorithm>
#include <vector>

// Keeps a snapshot of the monitors and of the main frames on them, and answers from it which
// monitor holds a rectangle, which one is free and how a rectangle fits a work area. EnumMonitors
// has to run before EnumFrameWindows, because a frame record stores the monitor index worked out
// from the monitors held at that moment. Main frames are known by their window class, and their
// number is read from the window's own data. An index of -1 means no monitor.
int GetFrameNumberOfWnd(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) return 0;
    char name[64] = {};
    if (::GetClassName(hWnd, name, static_cast<int>(sizeof(name))) <= 0) return 0;
    if (strcasecmp(name, szMainWndClass.GetString()) != 0) return 0;
    return static_cast<int>(::GetWindowLong(hWnd, 0));
}

namespace {

long long OverlapArea(const RECT& a, const RECT& b) {
    RECT x{};
    if (!::IntersectRect(&x, &a, &b)) return 0;
    // The cast stands before the multiplication, so the product is taken in 64 bits.
    return static_cast<long long>(x.right - x.left) * (x.bottom - x.top);
}

BOOL CALLBACK CollectMonitor(HMONITOR hMonitor, HDC, LPRECT, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<MONITORINFO>*>(data);
    if (list->size() >= static_cast<size_t>(CMonitorList::kMaxMonitors)) return TRUE;  // passed over
    MONITORINFO info{};
    // GetMonitorInfo fails unless cbSize names the structure's size.
    info.cbSize = sizeof(MONITORINFO);
    if (::GetMonitorInfo(hMonitor, &info)) list->push_back(info);
    return TRUE;
}

struct FrameCollect {
    const CMonitorList* list;
    std::vector<CMonitorList::FrameRecord> frames;
};

BOOL CALLBACK CollectFrame(HWND hWnd, LPARAM data) {
    auto* c = reinterpret_cast<FrameCollect*>(data);
    int number = GetFrameNumberOfWnd(hWnd);
    // Windows that are no main frame give 0 and drop out here too; TRUE keeps the enumeration
    // going.
    if (number < 1 || number > 15) return TRUE;
    if (c->frames.size() < static_cast<size_t>(CMonitorList::kMaxFrames))
        c->frames.push_back({number, hWnd, c->list->MonitorOfWindow(hWnd)});
    return TRUE;
}

} // namespace

CMonitorList& CMonitorList::Instance() {
    static CMonitorList list;
    return list;
}

bool CMonitorList::EnumMonitors() {
    std::vector<MONITORINFO> found;
    m_monitorCount = 0;
    BOOL ok = ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&found));
    SetMonitors(found.data(), static_cast<int>(found.size()));
    return ok && m_monitorCount > 0;
}

void CMonitorList::SetMonitors(const MONITORINFO* monitors, int count) {
    // An excess count is cut to kMaxMonitors and a negative one to 0.
    m_monitorCount = std::clamp(count, 0, kMaxMonitors);
    for (int i = 0; i < m_monitorCount; ++i) m_monitors[i] = monitors[i];
}

void CMonitorList::SetFrames(const FrameRecord* frames, int count) {
    m_frameCount = std::clamp(count, 0, kMaxFrames);
    for (int i = 0; i < m_frameCount; ++i) m_frames[i] = frames[i];
}

bool CMonitorList::GetMonitorRect(int i, RECT& rc) const {
    if (i < 0 || i >= m_monitorCount) return false;
    rc = m_monitors[i].rcMonitor;
    return true;
}

bool CMonitorList::GetMonitorWorkRect(int i, RECT& rc) const {
    if (i < 0 || i >= m_monitorCount) return false;
    rc = m_monitors[i].rcWork;
    return true;
}

// The work area with the largest overlap wins, and on a tie the later monitor. A rectangle that
// meets no work area gives -1.
int CMonitorList::MonitorOfRect(const RECT& rc) const {
    int best = -1;
    long long bestArea = 0;
    for (int i = 0; i < m_monitorCount; ++i) {
        long long area = OverlapArea(rc, m_monitors[i].rcWork);
        if (area > 0 && area >= bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

int CMonitorList::MonitorOfWindow(HWND hWnd) const {
    // A minimized window's rectangle does not show where it will be restored, so it counts as on
    // no monitor.
    if (!hWnd || ::IsIconic(hWnd)) return -1;
    RECT rc{};
    if (!::GetWindowRect(hWnd, &rc)) return -1;
    return MonitorOfRect(rc);
}

// A rectangle of the reference's size is moved inside, one of another size is cut. With work 0 to
// 1000 across, a rectangle from 900 to 1200 moves to 700 to 1000 if the reference has its size,
// else it becomes 900 to 1000.
void CMonitorList::FitRectToWorkArea(const RECT& work, const RECT& reference, RECT& rc) {
    RECT r = rc;
    const long mw = work.right - work.left, mh = work.bottom - work.top;
    // Oversize is cut first, so that the moves below can bring the whole rectangle inside.
    if (r.right - r.left > mw) r.right = r.left + mw;
    if (r.bottom - r.top > mh) r.bottom = r.top + mh;
    RECT x{};
    ::IntersectRect(&x, &r, &work);
    const bool inside = x.right - x.left == r.right - r.left && x.bottom - x.top == r.bottom - r.top;
    if (!inside) {
        const bool unchanged = r.right - r.left == reference.right - reference.left &&
                               r.bottom - r.top == reference.bottom - reference.top;
        if (unchanged) {
            if (r.left < work.left) ::OffsetRect(&r, work.left - r.left, 0);
            if (r.top < work.top) ::OffsetRect(&r, 0, work.top - r.top);
            if (r.right > work.right) ::OffsetRect(&r, -(r.right - work.right), 0);
            if (r.bottom > work.bottom) ::OffsetRect(&r, 0, -(r.bottom - work.bottom));
        } else if (r.right - r.left == mw && r.bottom - r.top == mh) {
            // At full work size the only place that fits is the work area itself.
            r = work;
        } else {
            r = x;
        }
    }
    // A resized rectangle wholly outside has an empty intersection and gets the whole work area.
    if (::IsRectEmpty(&r)) r = work;
    rc = r;
}

void CMonitorList::FitRectToMonitor(int i, const RECT& reference, RECT& rc) const {
    if (i < 0 || i >= m_monitorCount) return;
    FitRectToWorkArea(m_monitors[i].rcWork, reference, rc);
}

int CMonitorList::EnumFrameWindows() {
    FrameCollect c{this, {}};
    ::EnumWindows(CollectFrame, reinterpret_cast<LPARAM>(&c));
    SetFrames(c.frames.data(), static_cast<int>(c.frames.size()));
    return m_frameCount;
}

int CMonitorList::PickFreeMonitor(int preferred) const {
    // Frames recorded with monitor -1, such as minimized ones, occupy none.
    auto taken = [this](int monitor) {
        for (int f = 0; f < m_frameCount; ++f)
            if (m_frames[f].monitor == monitor) return true;
        return false;
    };
    if (preferred >= 0 && !taken(preferred)) return preferred;
    for (int i = 0; i < m_monitorCount; ++i)
        if (!taken(i)) return i;
    return -1;
}

// The ignored frame does not block its own monitor, so it can stay there. Without any overlap the
// first free monitor is taken, and -1 means all are occupied.
int CMonitorList::PickMonitorForRect(int ignoreFrame, const RECT& rc) const {
    int first = -1, best = -1;
    long long bestArea = 0;
    for (int i = 0; i < m_monitorCount; ++i) {
        bool taken = false;
        for (int f = 0; f < m_frameCount; ++f)
            if (m_frames[f].monitor == i && m_frames[f].frameNumber != ignoreFrame) taken = true;
        if (taken) continue;
        if (first < 0) first = i;
        long long area = OverlapArea(rc, m_monitors[i].rcWork);
        if (area > 0 && area >= bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best >= 0 ? best : first;
}
