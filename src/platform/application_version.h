#pragma once
// The application's one version: the project's, as the build gives it
// ("0.1.0"). The About window and `--version` show it; the update service is
// told it as one decimal number (update::GetInstalledAppVersion). The
// version the production tool reads is a fixed one of its own.
#include <string_view>

namespace viremo::platform {

std::string_view applicationVersion();

}  // namespace viremo::platform
