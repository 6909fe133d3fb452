/*
 * Builds the theme's font description, zeroed first so that the bounded copy of the face name
 * stays terminated.
 */
#include "controls/xt_theme.h"

#include <cstring>

namespace xtkit {

LOGFONT ThemeLogFont(int height, int weight) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    std::strncpy(lf.lfFaceName, kFaceName, sizeof(lf.lfFaceName) - 1);
    return lf;
}

} // namespace xtkit
