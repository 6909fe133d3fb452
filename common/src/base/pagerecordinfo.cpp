// The page records' answers, as the pages set them.
#include "common/base/pagerecordinfo.h"

namespace {

IPageRecordInfo* g_pageRecordInfo = nullptr;

} // namespace

IPageRecordInfo* GetPageRecordInfo() { return g_pageRecordInfo; }

void SetPageRecordInfo(IPageRecordInfo* info) { g_pageRecordInfo = info; }
