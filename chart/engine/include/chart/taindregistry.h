#pragma once
// The indicator classes by id: the table CTAObj::CreateIndicator makes its
// indicators from. The classes are chart/indicators': RegisterTAIndicators
// (chart/taindicators.h) fills the table, and whoever makes a chart engine
// that builds indicators calls it first (the K-line chart window, the tick
// pane's K-line charts, the strategy chart). An id nobody registered makes
// no indicator.
#include <memory>

class CTAIndicator;
class CTAObj;
struct TAIndicatorParam;

// Makes the indicator of a parameter record for the engine that owns it.
using TAIndicatorMaker = std::shared_ptr<CTAIndicator> (*)(const TAIndicatorParam& param, CTAObj* owner);

// Sets the maker of an id; null takes the id out of the table.
void RegisterTAIndicatorMaker(int id, TAIndicatorMaker maker);
// The maker of an id, or null when nobody registered one.
TAIndicatorMaker FindTAIndicatorMaker(int id);
