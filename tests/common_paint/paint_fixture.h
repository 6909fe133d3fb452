#pragma once
// Shared pieces of the painting-helper tests: a quote key over a store the
// test fills, and a preset document whose every entry has its own colour.
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "common/base/sysparam.h"
#include "qvstock/stockkey.h"

#include <memory>
#include <string>

namespace painttest {

// A key bound to a store of its own (no quote service involved).
class TestKey : public CStockKey {
public:
    explicit TestKey(int symbolType, int subType = 0, int exchId = 1) {
        qv::SymbolStatic st;
        st.id = "TEST.TW";
        st.code = "TEST";
        st.symbolType = symbolType;
        st.subType = subType;
        st.exchId = exchId;
        m_data = std::make_shared<qv::SymbolData>(st);
    }
    TestKey& Set(int field, int value) {
        m_data->SetField(field, value);
        return *this;
    }
    TestKey& SetText(int field, const char* text) {
        m_data->SetText(field, text);
        return *this;
    }
};

// The colour the test document gives entry `e` of style `s`.
inline COLORREF Entry(int e, int s) { return RGB(e % 256, e / 256, s + 1); }

// A preset document with Entry(e, s) for every entry of styles 0-2.
inline std::string DistinctPresetDocument() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Result>";
    for (int s = 0; s < 3; ++s) {
        xml += "<Colorset style=\"" + std::to_string(s) + "\">";
        for (int e = 0; e < kColorEntryCount; ++e) {
            if (e == 370 || e == 382) {
                xml += "<color ID=\"" + std::to_string(e) + "\"><BlockData>style " + std::to_string(s) + " text " +
                       std::to_string(e) + "</BlockData></color>";
                continue;
            }
            xml += "<color ID=\"" + std::to_string(e) + "\" R=\"" + std::to_string(e % 256) + "\" G=\"" +
                   std::to_string(e / 256) + "\" B=\"" + std::to_string(s + 1) + "\"/>";
        }
        xml += "</Colorset>";
    }
    return xml + "</Result>";
}

// A stock manager with its title manager (for the field rules) as the
// program's one, while the object lives.
class ScopedStockMgr {
public:
    ScopedStockMgr() {
        m_mgr.Init();
        g_pStockMgr = &m_mgr;
    }
    ~ScopedStockMgr() {
        g_pStockMgr = nullptr;
        m_mgr.Fini();
    }

private:
    CStockMgr m_mgr;
};

// Field rules "FieldColor" of the system parameters while the object lives.
class ScopedFieldRules {
public:
    explicit ScopedFieldRules(const char* rules) : m_previous(g_pSysParam->GetFieldColor()) {
        g_pSysParam->SetFieldColor(rules);
    }
    ~ScopedFieldRules() { g_pSysParam->SetFieldColor(m_previous); }

private:
    CString m_previous;
};

} // namespace painttest
