// The frame manager's clock listeners: windows that want a call on every
// fifth timer event of the quote service (the quote grids drop their change
// highlights from it).
#include "app/framemgr.h"

#include <algorithm>

void CFrameMgr::AddClockListener(IFrameClockListener* listener) {
    if (!listener || HasClockListener(listener)) return;
    m_clockListeners.push_back(listener);
}

void CFrameMgr::RemoveClockListener(IFrameClockListener* listener) {
    if (!listener) return;
    m_clockListeners.erase(std::remove(m_clockListeners.begin(), m_clockListeners.end(), listener),
                           m_clockListeners.end());
}

BOOL CFrameMgr::HasClockListener(IFrameClockListener* listener) const {
    return std::find(m_clockListeners.begin(), m_clockListeners.end(), listener) != m_clockListeners.end();
}

void CFrameMgr::NotifyClockListeners() {
    const std::vector<IFrameClockListener*> listeners = m_clockListeners;
    for (IFrameClockListener* listener : listeners) {
        if (!HasClockListener(listener)) continue;   // removed by an earlier one
        try {
            listener->OnClockTick();
        } catch (...) {
        }
    }
}
