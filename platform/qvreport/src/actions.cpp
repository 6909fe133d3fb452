// Action lists of the button cells.
#include "qvreport/reportdefs.h"

// Keeps button actions in lists that own them: what Add accepts is deleted with the list, or
// earlier by CActionArgs::RemoveAll, and a null entry is refused with -1, so Find and the
// destructors never meet a null pointer.
CActionArgs::~CActionArgs() { RemoveAll(); }

int CActionArgs::Add(CActionArg* pArg) {
    if (!pArg) return -1;
    m_arr.push_back(pArg);
    return GetSize() - 1;
}

CActionArg* CActionArgs::Find(int nActionID) const {
    for (CActionArg* a : m_arr)
        if (a->nActionID == nActionID) return a;
    return nullptr;
}

void CActionArgs::RemoveAll() {
    for (CActionArg* a : m_arr) delete a;
    m_arr.clear();
}

CTextArgs::CTextArgs(int id, UINT nCaptionID, int value) : nActionID(id), nValue(value) { strText.LoadString(nCaptionID); }

CActionTextArgs::~CActionTextArgs() {
    for (CTextArgs* a : m_arr) delete a;
}

int CActionTextArgs::Add(CTextArgs* pArg) {
    if (!pArg) return -1;
    m_arr.push_back(pArg);
    return GetSize() - 1;
}
