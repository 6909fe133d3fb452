#pragma once
// The program's primary connection state as its tray shows it, kept by the
// trade library for the trading windows: 0 not connected, 1 logging in, 2
// logged in, 3 quotes connected, 4 quotes connecting, 5 quotes disconnected.
// The frame manager sets it at each change; user-interface thread only.
void VTSetHostConnState(int state);
int VTGetHostConnState();
