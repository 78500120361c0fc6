/*
 * Returns the VIREMO_VERSION string that the build defines.
 */
#include "platform/application_version.h"

namespace viremo::platform {

std::string_view applicationVersion() { return VIREMO_VERSION; }

}  // namespace viremo::platform
