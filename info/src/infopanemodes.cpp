// The registration of the news modes' settings record (see infopanemodes.h).
#include "info/infopanemodes.h"

#include "info/newsmodedata.h"
#include "pages/modes/modeclasstable.h"

void RegisterInfoPaneModes() { CModeClassTable::Register(11, RUNTIME_CLASS(CNewsModeData)); }
