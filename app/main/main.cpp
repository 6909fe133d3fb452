// The program sorvikhld: its one application object and the entry point.
#include "app/simmarket/simmarket.h"
#include "app/startup/sorvikapp.h"
#include "qvcommon/qvcommon.h"
#include "resources/ui.h"

#include "win32/prefetch.h"
#include "win32/process.h"

#include "win32/crashreport.h"
#include "win32/files.h"

namespace {

// The crash reporter is in place before main and until the static objects go.
struct CrashReporter {
    CrashReporter() { win32::InstallCrashReporter(); }
    ~CrashReporter() { win32::RemoveCrashReporter(); }
} theCrashReporter;

CSorvikApp theApp;

} // namespace

int main(int argc, char** argv) {
    win32::MakeFilesOwnerOnly();  // the data folder holds account data
    // The embedded market's own options leave the command line first; the
    // market starts while the window system comes up.
    argc = CSimMarket::Get().TakeOptions(argc, argv, true);
    // Menus, dialogs, icons and cursors come from the built-in resources.
    sorvik::res::InstallResourceLoaders();
    // The common library's messages are shown as the window layer's message
    // boxes (without this they would only be logged and answered by default).
    qvUseWindowMessageBoxes();
    win32::SetCommandLine(argc, argv);
    // The registry's stores (their place is the home folder's) are opened and
    // their trees read on a thread of their own while Qt comes up (the start
    // first asks them at its steps 7 and 18).
    win32::RunStartupRead(win32::OpenRegistryAhead);
    return AfxWinMain(argc, argv);
}
