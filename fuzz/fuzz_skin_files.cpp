// Feeds a text to the readers of the skin: as a layout to the layout
// builder (with the program's own control classes registered, so that
// their attributes are read too), laid out once when it builds, and as the
// skin's "res.xml" to the resource index and the shared defaults. The skin
// folder is a scratch one holding only that res.xml, so that includes and
// resources resolve against the input.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/paint_manager.h"
#include "ui/controls/program_controls.h"
#include "ui/controls/stand_in_control.h"
#include "ui/skin/skin_defaults.h"

namespace {
volatile bool sink;
}

// The first byte picks the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace viremo;
    static const fuzzing::ScratchFolder scratch("skin");
    static const bool registered = [] {
        ui::RegisterProgramControls();
        ui::RegisterControlStandIns();
        toolkit::CPaintManagerUI::SetResourcePath(scratch.root());
        return true;
    }();
    if (size == 0 || !registered) return 0;
    const std::string text(fuzzing::textOf(bytes + 1, size - 1));
    toolkit::CPaintManagerUI manager;
    if (bytes[0] % 2 == 0) {
        // Text that does not start with '<' names a file: it is taken as text.
        toolkit::CDialogBuilder builder;
        if (auto root = builder.Create("<" + text, nullptr, &manager)) root->SetPos({0, 0, 800, 572});
    } else {
        writeFileAtomically(scratch / "res.xml", text);
        sink = toolkit::CDialogBuilder::FindResource("main").has_value();
        sink = ui::ApplySkinDefaults(manager, scratch.root());
    }
    return 0;
}
