#pragma once
// Dialog templates: what a dialog looks like, read from XML (one file per
// dialog in resources/dialogs/, built into the program).
//
//   <dialog id="371" name="IDD_LOGIN" caption="登入" font="新細明體" size="9"
//           x="0" y="0" width="240" height="120"
//           style="WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME|DS_CENTER">
//     <control id="6510" class="Edit" x="60" y="10" width="120" height="14"
//              style="ES_AUTOHSCROLL|WS_BORDER|WS_TABSTOP" text=""/>
//     <control id="IDOK" class="Button" x="130" y="98" width="50" height="14"
//              style="BS_DEFPUSHBUTTON|WS_TABSTOP" text="確定"/>
//   </dialog>
//
// Positions and sizes are dialog units (a quarter of the dialog font's average
// character width, an eighth of its height). Styles are names of the Windows
// constants or numbers joined by "|"; "NOT NAME" removes a style. Controls get
// WS_CHILD | WS_VISIBLE unless "NOT WS_VISIBLE". Ids are numbers or IDOK,
// IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDHELP, IDC_STATIC (-1).
// Attribute "exstyle" gives extended styles. Controls are created in file
// order, which is also the tab order.
#include "win32/winuser.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DlgItemTemplateEx {
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int id = -1;
};

// One control of a template built in code: WS_CHILD | WS_VISIBLE are added to
// its style, as the XML form adds them.
inline DlgItemTemplateEx DlgItem(const char* className, int id, int x, int y, int cx, int cy, DWORD style,
                                 std::string text = {}) {
    DlgItemTemplateEx i;
    i.className = className;
    i.id = id;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.style = style | WS_CHILD | WS_VISIBLE;
    i.text = std::move(text);
    return i;
}

struct DlgTemplateEx {
    UINT id = 0;
    std::string name;
    std::string caption;
    std::string font;      // face name; empty: the default dialog font
    int pointSize = 9;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::vector<DlgItemTemplateEx> items;
};

// Parses one template; false with a reason in `error` (unknown style name,
// missing attribute, malformed XML).
bool AfxParseDialogTemplate(std::string_view xml, DlgTemplateEx& out, std::string* error = nullptr);
// Value of a style expression ("WS_CHILD|ES_NUMBER|0x10"); false for an
// unknown name.
bool AfxParseStyle(std::string_view text, DWORD& out);

// Templates by id or name: those registered here first, then the loader's.
// Registering replaces a template with the same id or name; false when the
// text does not parse.
bool AfxRegisterDialogTemplate(std::string_view xml, std::string* error = nullptr);
bool AfxFindDialogTemplate(UINT id, DlgTemplateEx& out);
bool AfxFindDialogTemplate(LPCSTR name, DlgTemplateEx& out);

// Where built-in templates come from: by id (name null) or by name; gives the
// XML text (not necessarily terminated) and its size.
using DialogTemplateLoader = bool (*)(UINT id, const char* name, const char** xml, size_t* size);
void AfxSetDialogTemplateLoader(DialogTemplateLoader loader);

// The loader over the templates built into the program from resources/dialogs
// (defined by the resources library, sorvik_resources).
extern "C" bool sorvik_dialog_template(unsigned id, const char* name, const char** xml, size_t* size);
