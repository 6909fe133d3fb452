#include "qvtrade/connstate.h"

namespace {
int g_hostConnState = 0;
}

void VTSetHostConnState(int state) { g_hostConnState = state; }

int VTGetHostConnState() { return g_hostConnState; }
