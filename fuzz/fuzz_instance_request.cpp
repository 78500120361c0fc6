// Feeds the bytes another process sends the single instance's socket to the
// request reader, cut into the pieces a socket may deliver them in (each
// byte below 8 ends a piece).
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/instance_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text = viremo::fuzzing::textOf(bytes, size);
    viremo::InstanceRequestReader reader;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && uint8_t(text[i]) >= 8) continue;
        reader.Feed(text.substr(start, i - start));
        start = i + 1;
    }
    return 0;
}
