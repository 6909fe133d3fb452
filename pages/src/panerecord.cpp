// Pane record: "Param" and the current mode's "Mode" element.
#include "pages/panerecord.h"

#include "msxml/com.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

CPaneRecord::CPaneRecord() = default;
CPaneRecord::CPaneRecord(const CPaneRecord& other) = default;
CPaneRecord& CPaneRecord::operator=(const CPaneRecord& other) = default;
CPaneRecord::~CPaneRecord() = default;

void CPaneRecord::SetModeNo(int mode)
{
    if (mode != m_nMode)
        m_strModeXml.Empty();
    m_nMode = mode;
}

BOOL CPaneRecord::Load(IAttrSet* element, int /*version*/)
{
    if (!element)
        return FALSE;
    try {
        IAttrSetPtr param(element->GetChild("Param"), false);
        if (!param)
            return FALSE;
        CAttrSetHelper h(param);
        CRect rect;
        int mode = 0, sync = -1;
        h.GetAttr("Rect", rect);
        h.GetAttr("Mode", mode);
        h.GetAttr("SyncID", sync);
        m_rect = rect;
        m_nSyncID = sync;
        h.GetOptionalAttr("ToolDataCommand", m_strToolData, "");
        m_strLoadedToolData = m_strToolData;
        h.GetOptionalAttr("PaneName", m_strPaneName, "");
        m_nMode = (mode < 0 || mode > kMaxPaneMode) ? 0 : mode;
        m_strModeXml.Empty();
        if (m_nMode == 0)
            return TRUE;
        CString index;
        index.Format("%d", m_nMode);
        IAttrSetPtr modeSet(element->GetChild("Mode", "Index", index), false);
        if (modeSet)
            m_strModeXml = modeSet->GetXml();
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CPaneRecord::Save(IAttrSet* element, int /*version*/) const
{
    if (!element)
        return FALSE;
    try {
        IAttrSetPtr param(element->GetChild("Param"), false);
        if (!param)
            return FALSE;
        CAttrSetHelper h(param);
        h.SetAttr("Rect", m_rect);
        h.SetAttr("Mode", m_nMode);
        h.SetAttr("SyncID", m_nSyncID);
        if (!m_strToolData.IsEmpty())
            h.SetAttr("ToolDataCommand", m_strToolData);
        if (!m_strPaneName.IsEmpty())
            h.SetAttr("PaneName", m_strPaneName);
        if (m_strModeXml.IsEmpty())
            return TRUE;
        // The stored settings go back as they were read: the element is
        // copied into the target document.
        CXmlDoc stored;
        if (!stored.LoadString(m_strModeXml))
            return FALSE;
        msxml::IXMLDOMElementPtr target = element->GetElement();
        target->appendChild(stored.GetRoot());
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}
