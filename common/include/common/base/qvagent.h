#pragma once
// Agents: the small objects through which the quick-trade grids reach their
// owning window, and the two containers that hold them. The quick-trade
// windows make their agents when they are created and detach or delete them
// when they go, so that a grid holding an agent finds the window gone (no
// owner) instead of reaching a window that no longer exists.
#include "win32/afx.h"

#include <map>
#include <vector>

class CWnd;

class CQvAgent : public CObject {
    DECLARE_DYNCREATE(CQvAgent)
public:
    CQvAgent() = default;
    ~CQvAgent() override = default;

    // 0 here; CTradeAgent 1, COrderAgent 2, CSymbolAgent 3.
    virtual int GetKind() const { return 0; }
    virtual int Refresh() { return 0; }
    // The owner is going: from now on the agent is detached.
    virtual BOOL Detach(CWnd* pOwner);
    BOOL IsDetached() const { return m_bDetached; }

protected:
    int m_bDetached = 0;
};

// An agent that holds its owning quick-trade window until it is detached.
class CQvWndAgent : public CQvAgent {
public:
    explicit CQvWndAgent(CWnd* pOwner = nullptr) : m_pOwner(pOwner) {}
    // The owning window; null once detached.
    CWnd* GetOwner() const { return m_bDetached ? nullptr : m_pOwner; }
    // Detached, the agent lets go of its owner.
    BOOL Detach(CWnd* pOwner) override;

private:
    CWnd* m_pOwner = nullptr;
};

// The quick-trade window's agents, one of each kind: its trade (accounts and
// orders sent), its order book and its symbol.
class CTradeAgent : public CQvWndAgent {
    DECLARE_DYNCREATE(CTradeAgent)
public:
    static constexpr int kKind = 1;
    explicit CTradeAgent(CWnd* pOwner = nullptr) : CQvWndAgent(pOwner) {}
    int GetKind() const override { return kKind; }
};

class COrderAgent : public CQvWndAgent {
    DECLARE_DYNCREATE(COrderAgent)
public:
    static constexpr int kKind = 2;
    explicit COrderAgent(CWnd* pOwner = nullptr) : CQvWndAgent(pOwner) {}
    int GetKind() const override { return kKind; }
};

class CSymbolAgent : public CQvWndAgent {
    DECLARE_DYNCREATE(CSymbolAgent)
public:
    static constexpr int kKind = 3;
    explicit CSymbolAgent(CWnd* pOwner = nullptr) : CQvWndAgent(pOwner) {}
    int GetKind() const override { return kKind; }
};

// An ordered list of agents that it does not own.
class CQvAgentList {
public:
    BOOL Add(CQvAgent* pAgent);
    BOOL Remove(CQvAgent* pAgent);
    void DetachAll(CWnd* pOwner);
    void Clear() { m_agents.clear(); }
    int GetCount() const { return static_cast<int>(m_agents.size()); }
    CQvAgent* GetAt(int i) const { return m_agents[static_cast<size_t>(i)]; }

private:
    std::vector<CQvAgent*> m_agents;
};

// Agents by kind, owned by the map.
class CQvAgentMap {
public:
    CQvAgentMap() = default;
    ~CQvAgentMap() { DeleteAll(); }
    CQvAgentMap(const CQvAgentMap&) = delete;
    CQvAgentMap& operator=(const CQvAgentMap&) = delete;

    // FALSE for null, or when a live agent of that kind is held.
    BOOL Add(CQvAgent* pAgent);
    // The agent of that kind; a detached one is deleted and null returned.
    CQvAgent* Find(int nKind);
    BOOL Remove(int nKind);
    void RefreshAll();
    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_agents.size()); }

private:
    std::map<int, CQvAgent*> m_agents;
};
