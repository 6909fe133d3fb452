// The application and colour scheme the pane benchmarks' windows work in:
// the test application, the program's resources, and the first of the
// program's colour presets handed to every window, as a frame hands its
// windows their scheme.
#pragma once

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

namespace bench {

inline CColorSet*& PaneScheme() {
    static CColorSet* scheme = nullptr;
    return scheme;
}

inline int PaneSchemeOfWindow(CWnd*, CColorSet** out) {
    *out = PaneScheme();
    return *out ? 1 : 0;
}

// Every window takes `scheme` (not owned) from now on.
inline void UsePaneScheme(CColorSet* scheme) {
    PaneScheme() = scheme;
    CAppWndHooks hooks = GetAppWndHooks();
    hooks.colorSetOfWindow = &PaneSchemeOfWindow;
    SetAppWndHooks(hooks);
}

// The application, the resources and the program's first colour preset,
// which every window takes; the caller destroys the scheme at the end.
inline CColorSet* StartPaneApplication() {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CColorSet::LoadPresets(141);
    auto* scheme = new CColorSet;
    scheme->SelectPreset(0);
    UsePaneScheme(scheme);
    return scheme;
}

} // namespace bench
