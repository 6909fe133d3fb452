#pragma once
// Settings of the index ticker bar pane (mode 2): the title switch, the ids
// of the index items the bar offers and of those it shows.
//
// Attributes, in write order: "ShowTitle", the font attributes, "BarID",
// "Select", the user switches. "ShowTitle", "BarID" and "Select" are required
// on reading.
#include "pages/modes/modedata.h"
#include "win32/afxcoll.h"

class CBarModeData : public CModeData {
    DECLARE_DYNCREATE(CBarModeData)
public:
    CBarModeData();

    void CopyFrom(const CModeData& other) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int on) { m_showTitle = on; }
    const CUIntArray& GetBarIDs() const { return m_barIDs; }
    const CUIntArray& GetSelectList() const { return m_select; }
    void SetBarIDs(const CUIntArray& ids) { m_barIDs.Copy(ids); }
    void SetSelectList(const CUIntArray& ids) { m_select.Copy(ids); }

private:
    int m_showTitle = 1;
    CUIntArray m_barIDs;
    CUIntArray m_select;
};
