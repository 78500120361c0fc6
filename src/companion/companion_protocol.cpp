/*
 * Derives the companion's window class and its socket path in the runtime folder. A path too long
 * for sun_path plus its terminating null is refused.
 */
#include "companion/companion_protocol.h"

#include <sys/un.h>

#include "platform/identity.h"
#include "platform/runtime_folder.h"

namespace viremo::companion {

std::string windowClass() { return std::string(kIdentity) + std::string(kWindowClassSuffix); }

std::filesystem::path socketPath() {
    const folders::RuntimeFolder runtime = folders::runtimeFolder();
    if (runtime.path.empty()) return {};
    auto path = runtime.path / windowClass();
    if (path.native().size() >= sizeof(sockaddr_un::sun_path)) return {};
    return path;
}

}  // namespace viremo::companion
