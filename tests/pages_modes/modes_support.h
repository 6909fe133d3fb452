#pragma once
// Small helpers of the mode tests: XML elements as attribute sets, and the
// system parameters and screen the font rules depend on.
#include "common/base/sysparam.h"
#include "resources/strings.h"
#include "win32/wndtest.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace modes_test {

// A parsed element held with its document.
struct Element {
    CXmlDoc doc;
    IAttrSetPtr set;
};

inline std::unique_ptr<Element> Read(const std::string& xml)
{
    auto e = std::make_unique<Element>();
    if (!e->doc.LoadString(xml.c_str()))
        return nullptr;
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), FALSE), false);
    return e;
}

inline std::unique_ptr<Element> NewForWriting(const char* root = "<Mode/>")
{
    auto e = std::make_unique<Element>();
    e->doc.LoadString(root);
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), TRUE), false);
    return e;
}

// A 1024-pixel screen (screen default size 15), system default size 12 and
// the traditional edition's default faces.
class ModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        win32ui::SetTestMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 740}}});
        savedFont_ = g_pSysParam->m_defaultFont;
        g_pSysParam->GetDefaultFontFaces(savedText_, savedDigit_);
        g_pSysParam->m_defaultFont = 12;
        g_pSysParam->SetDefaultFontFaces("SysText", "SysDigit");
    }
    void TearDown() override
    {
        g_pSysParam->m_defaultFont = savedFont_;
        g_pSysParam->SetDefaultFontFaces(savedText_, savedDigit_);
        win32ui::SetTestMonitors({});
    }

private:
    int savedFont_ = 0;
    CString savedText_, savedDigit_;
};

} // namespace modes_test
