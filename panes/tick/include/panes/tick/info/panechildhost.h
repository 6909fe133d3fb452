#pragma once
// Hosts of pane children other than a tick pane (the mini trade's quote
// window): what a pane child asks of the window it sits in. A pane child
// walks up from its parent and takes the first tick pane or the first
// window that implements IPaneChildHost.
//
// A window above pane children that opens orders at a price (the mini
// trade's quote tab) implements IPaneChildOrderTarget.
#include "win32/afxwin.h"

class CColorSet;
class CStockKey;
class CTickModeData;

class IPaneChildHost {
public:
    virtual ~IPaneChildHost() = default;
    // The symbol the host shows, or null.
    virtual CStockKey* GetPaneChildStockKey() = 0;
    // The host's own memory DC of at least cx by cy, or null.
    virtual CDC* GetPaneChildMemDC(int cx, int cy, BOOL flag) = 0;
    // The host's settings record, or null.
    virtual CTickModeData* GetPaneChildModeData() = 0;
    // The host's colour scheme, or null.
    virtual CColorSet* GetPaneChildColorSet() = 0;
};

class IPaneChildOrderTarget {
public:
    virtual ~IPaneChildOrderTarget() = default;
    // Opens (or with probeOnly only tests) order entry for the symbol at the
    // price; TRUE when accepted.
    virtual BOOL OpenPaneChildOrder(CStockKey* key, double price, BOOL probeOnly) = 0;
};
