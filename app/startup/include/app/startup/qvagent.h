#pragma once
// Agents: the small objects through which the quick-trade grids reach their
// owning window, and the two containers that hold them.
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
