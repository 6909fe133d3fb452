#pragma once
// The indicator classes of this library into the chart engine's table of
// classes by id (chart/taindregistry.h): the moving averages, channels and
// bands (3001-3011), trend, profile and cost overlays (3012-3017), volume
// (2001, 2007), oscillators and ratios (1001-1033), and the server-computed
// and formula families. Ids whose class is not built yet stay out of the
// table, so the engine makes no indicator for them.
//
// Called before an engine builds its indicators: by the K-line chart window,
// the tick pane's K-line charts and the strategy chart when they are made,
// and by the chart tests' set-up. Calling it again changes nothing.
void RegisterTAIndicators();
