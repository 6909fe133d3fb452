#pragma once
// One settings dialog at a time. A command makes a CSingleDBChecker, calls
// Check before it shows its dialog and keeps the object until the dialog has
// ended. While one checker holds the gate, every other checker's Check
// refuses (and brings the open dialog's window to the front). The gate
// belongs to the user-interface thread.
#include "win32/afx.h"

class CWnd;

class CSingleDBChecker {
public:
    CSingleDBChecker();
    ~CSingleDBChecker();   // releases the gate when this checker holds it
    CSingleDBChecker(const CSingleDBChecker&) = delete;
    CSingleDBChecker& operator=(const CSingleDBChecker&) = delete;

    // TRUE when this checker holds the gate (taken now or before).
    BOOL Check(CWnd* pOwner = nullptr);
    BOOL Check(HWND hOwner);
    // Takes the gate without asking (a dialog that must open); released like Check's.
    void AddRef();
    void Release();
    // How many checkers hold the gate (0 or 1 unless AddRef forced more).
    static int GetRefCount();

private:
    bool m_bHeld = false;
};
