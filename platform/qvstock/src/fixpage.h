#pragma once
// The announcement of fixed-page changes (fixpage.cpp).
#include <string_view>

namespace qv::detail {

// A quote of `symbol` changed: every added page that shows it and changed
// since its key last read it is announced once (notification 24).
void AnnounceFixPages(std::string_view symbol);

} // namespace qv::detail
