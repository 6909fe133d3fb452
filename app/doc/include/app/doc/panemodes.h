#pragma once
// Fills the pages' tables of every pane mode (settings records, pane windows,
// tool strips, the wizard's setting pages, the pane frame's settings
// dialogs) from the families that own them, and sets the pane frames'
// look-up of the drawing-tool manager. The application calls it at start-up
// before anything reads a page or the default pane record
// (CSorvikApp::InitInstance); the tests that make panes or settings by mode
// call it in their set-up. A second call changes nothing.
void RegisterPaneModes();
