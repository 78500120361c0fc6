// Feeds one text to every reader of macro and recoil data. As files: the
// macro list "macro.config", the event file "g.mac" (a list entry with Guid
// "g" finds it) and a recoil file, read through the library, the image
// loader and the recoil store. In memory: the same document as a macro list,
// an event file (event list, packing, saving), a recoil file (every bullet
// read and one written) and a profile entry whose key list is renumbered.
// Files live in a scratch folder on /dev/shm; the three file names are links
// to one input file, so each input is written once.
//
//   build-fuzz/fuzz/fuzz_macro_readers -runs=1000000 -max_len=4096 \
//       /tmp/corpus-macro_readers fuzz/corpus/macro_readers
//
// For long runs set ASAN_OPTIONS=malloc_context_size=2: with full allocation
// stacks the sanitizer's stack records alone grow past the 2 GB limit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "macros/assignment_text.h"
#include "macros/macro_event_list.h"
#include "macros/macro_image.h"
#include "macros/macro_library.h"
#include "macros/macro_renumbering.h"
#include "macros/recoil_store.h"
#include "macros/used_macros.h"
#include "platform/atomic_file.h"
#include "platform/json_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::path("/dev/shm") / ("viremo-fuzz-macros-" + std::to_string(::getpid()));
        fs::create_directories(path);
        for (const char* name : {"macro.config", "g.mac", "ShootData_1.Shoot"}) {
            std::error_code ignored;
            fs::remove(path / name, ignored);
            fs::create_symlink("input", path / name);
        }
        return path;
    }();
    return folder;
}

void readFiles(const fs::path& folder) {
    const viremo::macros::MacroLibrary library(folder);
    const auto entries = library.entries();
    std::vector<int> used;
    for (size_t i = 0; i < entries.size() && i < 60; ++i) used.push_back(int(i));
    if (const auto blocks = viremo::macros::loadMacroBlocks(folder, used))
        viremo::macros::buildMacroImage(*blocks, viremo::macros::macroCapacity(255));
    if (!entries.empty()) library.readEventFile(0);

    const viremo::macros::RecoilStore store(folder, folder);
    store.showBullet(1, 3);
    if (const auto guns = store.loadBlocks()) viremo::macros::buildRecoilImage(*guns);
}

void readDocument(const Json::Value& document) {
    const auto config = viremo::macros::parseMacroConfig({viremo::json::FileState::Read, document, {}});
    std::vector<viremo::macros::AssignmentCode> codes;
    for (const auto& entry : config.entries)
        codes.push_back(viremo::macros::parseAssignment(entry.name).value_or(viremo::macros::AssignmentCode{}));
    viremo::macros::usedMacros(codes, int(config.entries.size()));

    viremo::macros::macroFileProblem(document);
    viremo::macros::recoilFileProblem(document);
    viremo::macros::MacroEventList list;
    list.load(document);
    for (size_t row = 0; row < list.size(); ++row) viremo::macros::describeMacroEvent(list.row(row).event);
    list.select(1);
    list.moveToTop();
    list.insertMouseAction(512, 3, "300");
    const viremo::macros::EventBlock block = viremo::macros::packEvents(document);
    const std::vector<viremo::macros::EventBlock> guns = {block, block, block,
                                                          viremo::macros::packEvents(list.eventsForSave())};
    viremo::macros::buildRecoilImage(guns);
    viremo::macros::buildMacroImage(guns, viremo::macros::macroCapacity(1));

    for (int bullet = 0; bullet < viremo::macros::RecoilStore::kBullets; ++bullet)
        viremo::macros::readBullet(document, bullet);
    Json::Value edited = document.isObject() ? document : Json::Value(Json::objectValue);
    viremo::macros::writeBullet(edited, 29, {true, 300, false, -1, 70000});

    Json::Value entry = document;
    viremo::macros::keyListUsesMacro(entry, 1);
    viremo::macros::renumberKeyList(entry, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const fs::path& folder = scratchFolder();
    viremo::writeFileAtomically(folder / "input", text);
    readFiles(folder);
    if (const auto document = viremo::json::parse(text)) readDocument(*document);
    return 0;
}
