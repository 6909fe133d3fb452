// The program sorvikhld: its one application object and the entry point.
#include "app/sorvikapp.h"

#include "win32/process.h"

namespace {

CSorvikApp theApp;

} // namespace

int main(int argc, char** argv) {
    win32::SetCommandLine(argc, argv);
    return AfxWinMain(argc, argv);
}
