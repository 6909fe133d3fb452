#pragma once
// The default button and Cancel of a dialog built in code: 50 x 14 dialog
// units each, side by side from (x, y) with a 4-unit gap, shown with it.
#include "edition.h"
#include "win32/dlgtemplate.h"

#include <utility>

namespace dizi {

inline std::pair<DlgItemTemplateEx, DlgItemTemplateEx> DefaultAndCancelButtons(const char* defaultText, int x, int y) {
    DlgItemTemplateEx ok;
    ok.className = "Button";
    ok.id = IDOK;
    ok.text = defaultText;
    ok.style = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.x = x;
    ok.y = y;
    ok.cx = 50;
    ok.cy = 14;
    DlgItemTemplateEx cancel = ok;
    cancel.id = IDCANCEL;
    cancel.text = "取消";
    cancel.style = WS_VISIBLE | WS_TABSTOP;
    cancel.x = x + 54;
    return {ok, cancel};
}

}  // namespace dizi
