#pragma once
// A page layout: the page's logical size and one rectangle per area, stored in
// layout documents:
//   <Layout Version="100"><Param Size="1000,1000" PaneNo="2"/>
//     <Pane Index="0" Rect="l,t,r,b"/> ... </Layout>
#include "dizi/area.h"

class IAttrSet;
class CPageRecord;

class CPageLayout : public CArea {
public:
    CPageLayout();

    // Size = the page's; one rectangle per area, from its active pane record.
    void FromPageRecord(const CPageRecord& page);
    BOOL Read(IAttrSet* set);
    BOOL Write(IAttrSet* set) const;
    // Draws the layout's outline scaled into the rectangle.
    void DrawPreview(CDC* pDC, int left, int top, int right, int bottom) const;

    // The layout waiting for the next new page (empty when none).
    static CPageLayout& Pending();
};
