// The registration of the K-line chart's settings record (see settingspanemodes.h).
#include "chart/settingspanemodes.h"

#include "chart/kchartmodedata.h"
#include "pages/modes/modeclasstable.h"

void RegisterChartSettingsPaneModes() { CModeClassTable::Register(10, RUNTIME_CLASS(CKChartModeData)); }
