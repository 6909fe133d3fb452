// The program's services of the page records: the mode class table, the
// user's rights and the stock manager's list and title managers.
#include "pages/records/pagerecordservices.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/modedata.h"
#include "common/menu/modehidden.h"
#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"

namespace {

constexpr UINT kModeDataRefusedMsg = 35090;

class CProgramPageRecordServices : public IPageRecordServices {
public:
    BOOL HasModeClass(int mode) override { return CModeClassTable::GetClass(mode) != nullptr; }

    CModeData* CreateModeData(int mode) override { return CModeClassTable::CreateModeData(mode); }

    BOOL ReadModeData(CModeData& data, IAttrSet* mode, BOOL current, int version) override
    {
        if (current)
            data.SetInit(1);
        else
            data.LoadInit(mode, version);
        if (!data.IsInit())
            return TRUE;
        if (!data.Load(mode, version)) {
            ShowMessageId(nullptr, kModeDataRefusedMsg);
            return FALSE;
        }
        if (data.IsInit())
            data.Normalize();
        return TRUE;
    }

    BOOL WriteModeData(CModeData& data, IAttrSet* mode, int version) override
    {
        data.SaveInit(mode, version);
        return data.Save(mode, version);
    }

    BOOL IsModeHidden(int mode) override { return ::IsModeHidden(mode); }

    void ReadEmbeddedLists(IAttrSet* page) override
    {
        if (g_pStockMgr)
            CPageRecord::ReadEmbeddedLists(page, g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetTitleMgr());
    }

    BOOL WritePaneList(const CPaneRecord& pane, IAttrSet* element, CMapStringToPtr* written, BOOL titles) override
    {
        return titles ? pane.WriteTitleRef(element, written) : pane.WriteListRef(element, written);
    }
};

} // namespace

IPageRecordServices& ProgramPageRecordServices()
{
    static CProgramPageRecordServices services;
    return services;
}
