#pragma once
// What the browser views ask of the frame manager's page map: the real
// address of a maker's page address, or its JSON form.
//
// CFrameMgr (app/framemgr) implements it; it is found with the frame manager
// (GetFrameMgrServices) and is null whenever that is.
#include "common/frame/framemgrservices.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"

class IPageMapServices {
public:
    // The page map's answer for an address ([address, A, B, C] in `args`):
    // the real address, or its JSON form; the text unchanged without the
    // page map's window or an answer.
    virtual CString ResolvePageUrl(const CStringArray& args, const CString& text) = 0;
    virtual CString ResolvePageJson(const CStringArray& args, const CString& text) = 0;

protected:
    ~IPageMapServices() = default;
};

inline IPageMapServices* GetPageMapServices() { return dynamic_cast<IPageMapServices*>(GetFrameMgrServices()); }
