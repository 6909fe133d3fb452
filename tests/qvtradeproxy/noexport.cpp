// A shared library that loads but offers no trading-service export.
extern "C" int TSNoExportMarker() { return 7; }
