#pragma once
// The window side of the program's resources: dialogs, menus, accelerator
// tables, icons and cursors of the current edition, made available to the
// window layer's LoadMenu / LoadAccelerators / LoadIcon / LoadCursor /
// LoadImage and dialog creation by id or name.
//
// Menu file (resources/menus/<edition>/*.xml):
//   <menu id="2" name="IDR_TRAYMENU">
//     <popup text="連線">              (a top-level item with a pop-up)
//       <item id="1940" text="登入(&amp;L)" [grayed="1"] [checked="1"]/>
//       <separator/>
//       <popup text="...">...</popup> (nested)
//       <popup id="6269" text="...">     (a pop-up whose opening control has that id)
//     </popup>
//     <item id="..." text="..."/>     (a top-level command)
//   </menu>
// Accelerator file:
//   <accelerators id="2" name="..."><key id="1934" key="VK_F1" [mods="CTRL|SHIFT|ALT"]/>
//   </accelerators>   (key: VK_ name, a single letter or digit, or a number)
#include "resources/strings.h"
#include "win32/menu.h"

#include <string>
#include <string_view>
#include <vector>

namespace sorvik::res {

// Points the window layer's resource loaders, the utility library's XML
// documents by number, and FindResource / PlaySound(SND_RESOURCE)
// (resources/datares.h) at the built-in resources.
void InstallResourceLoaders();

// Builds a menu from a menu file; null with the reason in `error`.
HMENU ParseMenu(std::string_view xml, std::string* error = nullptr);
// Reads an accelerator file; false with the reason in `error`.
bool ParseAccelerators(std::string_view xml, std::vector<ACCEL>& out, std::string* error = nullptr);

// Menu / accelerator table `id` of an edition; null when there is none.
HMENU LoadMenuOf(Edition edition, UINT id);
HACCEL LoadAcceleratorsOf(Edition edition, UINT id);

} // namespace sorvik::res
