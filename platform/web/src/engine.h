#pragma once
// The browser engine of the HTML controls, loaded from its module
// (libsorvik_webengine.so in the library folder beside the program's folder)
// when the first control is made, and the controls' log. User-interface
// thread only.
#include "engine_api.h"

#include <string>

class CQVLog;

namespace web_detail {

// The log of the HTML controls.
CQVLog& Log();

// The engine, loaded on the first call; null when the module is missing or
// does not load (the reason is logged once and kept in `why`).
web_engine::Engine* Engine(std::string* why = nullptr);

// The module's file: "../lib/libsorvik_webengine.so" from the running
// program's folder.
std::string EngineModulePath();

// Tests: the next load takes the module at `path` (empty: the usual one);
// allowed only while no engine has been loaded.
bool UseEngineModule(const std::string& path);

// The host interface's slots as JSON, for the page bridges.
QString SlotTableJson();

} // namespace web_detail
