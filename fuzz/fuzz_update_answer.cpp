// Feeds a text to what reads the update service's answer: the JSON reader,
// the answer's members for a firmware and an application product, and the
// version number readers on the text itself.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/json_file.h"
#include "update/service_answer.h"
#include "update/version_number.h"

namespace {
volatile uint32_t sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace viremo::update;
    const std::string_view text = viremo::fuzzing::textOf(bytes, size);
    sink = leadingNumber(text, 16) + leadingNumber(text, 10) + uint32_t(dottedVersionNumber(text));
    const auto document = viremo::json::parse(text);
    if (!document || !document->isObject()) return 0;
    for (const bool hexadecimal : {true, false}) {
        UpdateInfo info;
        if (!readAnswer(*document, 0x0102, hexadecimal, info)) sink = uint32_t(info.status + info.deviceId);
    }
    return 0;
}
