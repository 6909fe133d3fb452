// The drawn-figure records: defaults and equality.
#include "pages/records/tooldraw.h"

bool AnchorsEqual(const ToolAnchor& a, const ToolAnchor& b) { return a == b; }

void SetAnchorBarIndex(ToolAnchor& anchor, int index, int limit) {
    anchor.barIndex = limit != -1 && index >= limit ? limit : index;
}

bool ToolTextStyle::operator==(const ToolTextStyle& o) const {
    return styleFlags == o.styleFlags && alignment == o.alignment && colour == o.colour && size == o.size &&
           text.Compare(o.text) == 0;
}

ToolDrawObject::ToolDrawObject() : anchors(3, ToolAnchor{0, 0, 0.0, 0}) {}

bool ToolDrawObject::operator==(const ToolDrawObject& o) const {
    if (kind != o.kind || key.Compare(o.key) != 0 || frequency != o.frequency || allSymbols != o.allSymbols ||
        area != o.area || !(text == o.text) || !(pen == o.pen) || anchors.size() != o.anchors.size())
        return false;
    return anchors == o.anchors;
}
