// Holds the frame manager's busy marker in its modal slot while a command
// runs a dialog or a long call: the close handler and the tray take any
// non-empty slot for an open modal loop.
#pragma once

#include "app/framemgr/framemgr.h"

class CBusySlot {
public:
    explicit CBusySlot(CDialog*& slot) : m_slot(slot), m_previous(slot) { m_slot = CFrameMgr::kModalBusy; }
    ~CBusySlot() { m_slot = m_previous; }
    CBusySlot(const CBusySlot&) = delete;
    CBusySlot& operator=(const CBusySlot&) = delete;

private:
    CDialog*& m_slot;
    CDialog* m_previous;
};
