// Agents and their containers (see common/base/qvagent.h).
#include "common/base/qvagent.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CQvAgent, CObject)
IMPLEMENT_DYNCREATE(CTradeAgent, CQvAgent)
IMPLEMENT_DYNCREATE(COrderAgent, CQvAgent)
IMPLEMENT_DYNCREATE(CSymbolAgent, CQvAgent)

BOOL CQvAgent::Detach(CWnd*) {
    m_bDetached = 1;
    return TRUE;
}

BOOL CQvWndAgent::Detach(CWnd* pOwner) {
    m_pOwner = nullptr;
    return CQvAgent::Detach(pOwner);
}

BOOL CQvAgentList::Add(CQvAgent* pAgent) {
    if (!pAgent) return FALSE;
    m_agents.push_back(pAgent);
    return TRUE;
}

BOOL CQvAgentList::Remove(CQvAgent* pAgent) {
    if (!pAgent) return FALSE;
    auto it = std::find(m_agents.begin(), m_agents.end(), pAgent);
    if (it != m_agents.end()) m_agents.erase(it);
    return TRUE;
}

void CQvAgentList::DetachAll(CWnd* pOwner) {
    for (CQvAgent* a : m_agents) a->Detach(pOwner);
    m_agents.clear();
}

BOOL CQvAgentMap::Add(CQvAgent* pAgent) {
    if (!pAgent) return FALSE;
    auto it = m_agents.find(pAgent->GetKind());
    if (it != m_agents.end()) {
        if (!it->second->IsDetached()) return FALSE;
        delete it->second;   // a detached agent left in the map gives way
        m_agents.erase(it);
    }
    m_agents[pAgent->GetKind()] = pAgent;
    return TRUE;
}

CQvAgent* CQvAgentMap::Find(int nKind) {
    auto it = m_agents.find(nKind);
    if (it == m_agents.end()) return nullptr;
    if (it->second->IsDetached()) {
        delete it->second;
        m_agents.erase(it);
        return nullptr;
    }
    return it->second;
}

BOOL CQvAgentMap::Remove(int nKind) {
    auto it = m_agents.find(nKind);
    if (it != m_agents.end()) {
        delete it->second;
        m_agents.erase(it);
    }
    return TRUE;
}

void CQvAgentMap::RefreshAll() {
    for (auto& [kind, agent] : m_agents) agent->Refresh();
}

void CQvAgentMap::DeleteAll() {
    for (auto& [kind, agent] : m_agents) delete agent;
    m_agents.clear();
}
