// Scoped selection of a GDI object into a device context.
#include "common/paint/dcselector.h"

CDCObjectSelector::CDCObjectSelector(CDC* dc, CGdiObject* object)
    : CDCScopeBase(dc), m_bHasObject(object != nullptr)
{
    if (dc && object)
        m_pPrevious = CDC::SelectGdiObject(dc->GetSafeHdc(), object->GetSafeHandle());
}

CDCObjectSelector::~CDCObjectSelector()
{
    if (m_bHasDC && m_bHasObject && m_pDC->GetSafeHdc())
        CDC::SelectGdiObject(m_pDC->GetSafeHdc(), m_pPrevious ? m_pPrevious->GetSafeHandle() : nullptr);
}
