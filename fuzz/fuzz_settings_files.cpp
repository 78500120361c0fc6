// Feeds a text as the settings file to the settings store (each kind of
// read, then a write) and as "updatetime.config" to the last-check date.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "update/service_settings.h"
#include "update/update_time.h"

namespace {
volatile size_t sink;
}

// The first byte picks the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const viremo::fuzzing::ScratchFolder scratch("settings");
    if (size == 0) return 0;
    const std::string_view text = viremo::fuzzing::textOf(bytes + 1, size - 1);
    const auto file = scratch.fresh("run") / "file.json";
    viremo::writeFileAtomically(file, text);
    if (bytes[0] % 2 == 0) {
        viremo::SettingsStore settings(file);
        sink = settings.integer("LANGUAGE").value_or(0) + settings.text("UPDATE_SERVICE_URL").value_or("").size();
        sink = viremo::update::readServiceSettings(settings).baseUrl.size();
        settings.setInteger("LANGUAGE", 1033);
    } else {
        static viremo::FakeClock clock;
        sink = viremo::update::lastCheckDate(file, clock).size();
    }
    return 0;
}
