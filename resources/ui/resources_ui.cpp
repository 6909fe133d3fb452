// The window layer's resource loaders over the built-in resources.
#include "resources/ui.h"

#include "resources/datares.h"
#include "resources/sysfiles.h"
#include "resources/xmlres.h"
#include "zirevu/xmldoc.h"

#include "win32/afxext.h"
#include "win32/dlgtemplate.h"
#include "win32/gdi_defs.h"
#include "win32/icon.h"
#include "win32/winerror.h"
#include "win32/winuser.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

// Turns built-in menu, accelerator, toolbar, icon and bitmap data into what the window layer asks
// for. InstallResourceLoaders registers the callbacks; each one resolves a name or number through
// the extern lookups. Menus and accelerator tables are stored as XML, so their loaders pass the
// text to ParseMenu or ParseAccelerators and return a handle, while the other loaders hand back
// the raw bytes. Menus, accelerators and bitmaps are also chosen by edition, read at each load.
extern "C" bool sorvik_menu_resource(int edition, int kind, unsigned id, const char* name, const char** xml, std::size_t* size);
extern "C" bool sorvik_bitmap_resource(int edition, unsigned id, const char* name, const unsigned char** data,
                                       std::size_t* size);
extern "C" bool sorvik_toolbar_resource(unsigned id, const char* name, const char** xml, std::size_t* size);
extern "C" bool sorvik_icon_resource(unsigned id, const char* name, int cursor, const unsigned char** data, std::size_t* size);

namespace sorvik::res {

namespace {

// The edition number the lookups take: 1 for Simplified, 0 for every other value.
int EditionIndex(Edition e) { return e == Edition::Simplified ? 1 : 0; }

// Appends the children of one XML element to the menu, calling itself for each pop-up. On false
// the menu may be partly filled; the caller still owns it and destroys it.
bool Build(HMENU menu, const pugi::xml_node& parent, std::string* error) {
    for (pugi::xml_node n : parent.children()) {
        std::string_view tag = n.name();
        // Text between elements also arrives as a node; it is skipped here so that it does not
        // reach the unknown-element error below.
        if (n.type() != pugi::node_element) continue;
        if (tag == "separator") {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else if (tag == "item") {
            // A missing attribute reads as empty text, which converts to 0, so the check below
            // catches both an absent and a non-numeric id.
            unsigned long id = std::strtoul(n.attribute("id").value(), nullptr, 10);
            const char* text = n.attribute("text").value();
            if (id == 0 || id > 0xFFFF || !*text) {
                if (error) *error = std::string("item without an id or a text at offset ") + std::to_string(n.offset_debug());
                return false;
            }
            UINT flags = MF_STRING;
            if (n.attribute("grayed").as_bool()) flags |= MF_GRAYED;
            if (n.attribute("checked").as_bool()) flags |= MF_CHECKED;
            AppendMenu(menu, flags, id, text);
        } else if (tag == "popup") {
            HMENU sub = CreatePopupMenu();
            // Until it is appended, the sub-menu belongs to nobody else, so a failure inside it
            // must destroy it here.
            if (!Build(sub, n, error)) {
                DestroyMenu(sub);
                return false;
            }
            // From here the parent owns the sub-menu and destroys it with itself, so the later
            // error return must not destroy it again.
            AppendMenu(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), n.attribute("text").value());
            // A pop-up with an id: the command bars name the control that
            // opens it by that id when the pop-up is about to show.
            if (pugi::xml_attribute id = n.attribute("id")) {
                unsigned long value = std::strtoul(id.value(), nullptr, 10);
                if (value == 0 || value > 0xFFFF) {
                    if (error) *error = std::string("pop-up with a bad id at offset ") + std::to_string(n.offset_debug());
                    return false;
                }
                // AppendMenu uses its id argument for the sub-menu handle, so the id has to be set
                // in a second step. The pop-up was just appended, so its position is the last one:
                // with three entries in the menu, position 2.
                MENUITEMINFO info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_ID;
                info.wID = static_cast<UINT>(value);
                SetMenuItemInfo(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), TRUE, &info);
            }
        } else {
            if (error) *error = "unknown element <" + std::string(tag) + ">";
            return false;
        }
    }
    return true;
}

// Gives the virtual key code of a key's text, or -1 when it names none. Matching is
// case-sensitive: "A" is accepted, "a" is not.
int KeyCode(std::string_view k) {
    struct Named { const char* name; int code; };
    static const Named names[] = {
        {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
        {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24}, {"VK_LEFT", 0x25},
        {"VK_UP", 0x26}, {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
        {"VK_ADD", 0x6B}, {"VK_SUBTRACT", 0x6D}, {"VK_MULTIPLY", 0x6A}, {"VK_DIVIDE", 0x6F}};
    for (const Named& n : names)
        if (k == n.name) return n.code;
    if (k.size() >= 4 && k.substr(0, 4) == "VK_F") {
        int f = std::atoi(std::string(k.substr(4)).c_str());
        // F1 is 0x70, so "VK_F5" gives 0x6F + 5 = 0x74. Numbers outside 1 to 24 are refused.
        if (f >= 1 && f <= 24) return 0x6F + f;
        return -1;
    }
    // Letters and digits have their character as key code. This comes before the decimal case, so
    // "5" is the 5 key (0x35), while "13" is code 13.
    if (k.size() == 1 && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9'))) return k[0];
    if (!k.empty() && k.find_first_not_of("0123456789") == std::string_view::npos) {
        int v = std::atoi(std::string(k).c_str());
        return v > 0 && v < 256 ? v : -1;
    }
    return -1;
}

// Looks up menu text (kind 0) or accelerator text (kind 1) by any of the three Windows name forms:
// a number packed in the pointer, "#" and a decimal number, or a plain name. "#120" is looked up
// as number 120.
bool Find(int edition, int kind, LPCSTR name, const char** xml, std::size_t* size) {
    if (IS_INTRESOURCE(name))
        return sorvik_menu_resource(edition, kind, static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)), nullptr, xml, size);
    if (!name) return false;
    if (name[0] == '#') return sorvik_menu_resource(edition, kind, static_cast<unsigned>(std::atoi(name + 1)), nullptr, xml, size);
    return sorvik_menu_resource(edition, kind, 0, name, xml, size);
}

HMENU MenuLoader(HINSTANCE, LPCSTR name) {
    const char* xml = nullptr;
    std::size_t size = 0;
    if (!Find(EditionIndex(CurrentEdition()), 0, name, &xml, &size)) {
        SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
        return nullptr;
    }
    // The XML error text is not requested here; a menu that does not parse simply gives null.
    return ParseMenu(std::string_view(xml, size));
}

HACCEL AccelLoader(HINSTANCE, LPCSTR name) {
    const char* xml = nullptr;
    std::size_t size = 0;
    std::vector<ACCEL> keys;
    // The lookup runs first, so the parser sees only text that was found. A missing table and one
    // that does not parse set the same last error.
    if (!Find(EditionIndex(CurrentEdition()), 1, name, &xml, &size) || !ParseAccelerators(std::string_view(xml, size), keys)) {
        SetLastError(1814);
        return nullptr;
    }
    return CreateAcceleratorTable(keys.data(), static_cast<int>(keys.size()));
}

bool IconLoader(UINT id, const char* name, bool cursor, const unsigned char** data, size_t* size) {
    return sorvik_icon_resource(id, name, cursor ? 1 : 0, data, size);
}

bool ToolBarLoader(UINT id, const char* name, const char** xml, size_t* size) {
    // A "#" name replaces the id argument; otherwise both id and name go to the lookup unchanged.
    if (name && name[0] == '#') return sorvik_toolbar_resource(static_cast<unsigned>(std::atoi(name + 1)), nullptr, xml, size);
    return sorvik_toolbar_resource(id, name, xml, size);
}

bool BitmapLoader(UINT id, const char* name, const unsigned char** data, size_t* size) {
    // A picture with words is drawn in the user's edition.
    const int edition = EditionIndex(CurrentEdition());
    if (name && name[0] == '#')
        return sorvik_bitmap_resource(edition, static_cast<unsigned>(std::atoi(name + 1)), nullptr, data, size);
    return sorvik_bitmap_resource(edition, id, name, data, size);
}

} // namespace

// Builds a menu from XML whose root is "menu"; the caller owns the handle. An empty root gives an
// empty menu, not null. The error text is written only on failure and may be null.
HMENU ParseMenu(std::string_view xml, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        if (error) *error = std::string("menu does not parse: ") + r.description();
        return nullptr;
    }
    pugi::xml_node root = doc.child("menu");
    if (!root) {
        if (error) *error = "no <menu> element";
        return nullptr;
    }
    HMENU menu = CreateMenu();
    if (!Build(menu, root, error)) {
        // Also releases the pop-ups already attached, so a failure halfway leaves nothing behind.
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

// Replaces the list with the table's keys, in document order. It stops at the first bad key and
// leaves the earlier ones in the list, so use the list only after true. Elements other than "key"
// are ignored.
bool ParseAccelerators(std::string_view xml, std::vector<ACCEL>& out, std::string* error) {
    out.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node root = r ? doc.child("accelerators") : pugi::xml_node();
    if (!root) {
        if (error) *error = r ? "no <accelerators> element" : std::string("accelerators do not parse: ") + r.description();
        return false;
    }
    for (pugi::xml_node k : root.children("key")) {
        unsigned long id = std::strtoul(k.attribute("id").value(), nullptr, 10);
        int code = KeyCode(k.attribute("key").value());
        if (id == 0 || id > 0xFFFF || code < 0) {
            if (error) *error = std::string("bad key \"") + k.attribute("key").value() + "\" or id for command " + std::to_string(id);
            return false;
        }
        ACCEL a{};
        a.fVirt = FVIRTKEY;
        std::string mods = k.attribute("mods").value();
        // Modifiers are found as substrings, so any separator works: "CTRL+SHIFT" sets FCONTROL
        // and FSHIFT beside FVIRTKEY.
        if (mods.find("CTRL") != std::string::npos) a.fVirt |= FCONTROL;
        if (mods.find("SHIFT") != std::string::npos) a.fVirt |= FSHIFT;
        if (mods.find("ALT") != std::string::npos) a.fVirt |= FALT;
        // Both values were range-checked above, so narrowing to 16 bits loses nothing.
        a.key = static_cast<WORD>(code);
        a.cmd = static_cast<WORD>(id);
        out.push_back(a);
    }
    return true;
}

// Loads from the edition given, whatever the current one is. Null means not found or not parsed,
// and no last error is set here.
HMENU LoadMenuOf(Edition edition, UINT id) {
    const char* xml = nullptr;
    std::size_t size = 0;
    if (!sorvik_menu_resource(EditionIndex(edition), 0, id, nullptr, &xml, &size)) return nullptr;
    return ParseMenu(std::string_view(xml, size));
}

// The accelerator counterpart of LoadMenuOf: kind 1 in the lookup, and the same null result for a
// missing or unparsable table.
HACCEL LoadAcceleratorsOf(Edition edition, UINT id) {
    const char* xml = nullptr;
    std::size_t size = 0;
    std::vector<ACCEL> keys;
    if (!sorvik_menu_resource(EditionIndex(edition), 1, id, nullptr, &xml, &size) || !ParseAccelerators(std::string_view(xml, size), keys))
        return nullptr;
    return CreateAcceleratorTable(keys.data(), static_cast<int>(keys.size()));
}

void InstallResourceLoaders() {
    InstallStringLoader();
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    AfxSetMenuLoader(&MenuLoader);
    AfxSetAcceleratorLoader(&AccelLoader);
    win32::SetIconResourceLoader(&IconLoader);
    win32::SetBitmapResourceLoader(&BitmapLoader);
    AfxSetToolBarResourceLoader(&ToolBarLoader);
    CXmlDoc::SetResourceLoader(&XmlResource);
    InstallDataResources();
    InstallSystemFiles();
}

} // namespace sorvik::res
