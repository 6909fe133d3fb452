#pragma once
// Settings of the market advance/decline pane (mode 3): which view it shows
// (AdvID 1..12: 11 the Shanghai composite, 12 the Shenzhen component index,
// the others views of the Taiwan market), its display type (1 or 2), whether
// the curves overlap and their width.
//
// Attributes, in write order: "ShowTitle" (required on reading), the font
// attributes, "AdvID" (when not 0), "Type" (when not 2), "Overlap" (when not
// 0), "LineWidth" (when not 2), the user switches.
#include "pages/modes/modedata.h"

class CAdvModeData : public CModeData {
    DECLARE_DYNCREATE(CAdvModeData)
public:
    CAdvModeData();

    // Base, then an AdvID of 0 or above 12 becomes 1 with Type 2.
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int on) { m_showTitle = on; }
    int GetOverlap() const { return m_overlap; }
    void SetOverlap(int on) { m_overlap = on; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int GetAdvID() const { return m_advID; }
    void SetAdvID(int id) { m_advID = id; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int width) { m_lineWidth = width; }

private:
    int m_showTitle = 1;
    int m_overlap = 0;
    int m_advID = 1;
    int m_type = 2;
    int m_lineWidth = 2;
};
