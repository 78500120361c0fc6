/*
 * Reads the skin folder's res.xml whole and parses it with pugixml. Each Default and Style child
 * of the root element is passed to the paint manager as a name and value pair, and any other tag
 * is skipped.
 */
#include "ui/skin/skin_defaults.h"

#include <pugixml.hpp>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "toolkit/paint_manager.h"

namespace viremo::ui {

bool ApplySkinDefaults(toolkit::CPaintManagerUI& manager, const std::filesystem::path& skinFolder) {
    const std::filesystem::path index = skinFolder / "res.xml";
    const auto text = readWholeFile(index);
    pugi::xml_document document;
    // A missing file and malformed XML both log and return false before the manager is touched.
    if (!text || !document.load_buffer(text->data(), text->size())) {
        log::linef("skin index %s cannot be read", index.string().c_str());
        return false;
    }
    for (pugi::xml_node entry : document.document_element().children()) {
        const std::string_view tag = entry.name();
        // pugixml gives an empty string for an absent attribute, so an entry lacking name or value
        // is still passed on with "".
        const char* name = entry.attribute("name").value();
        const char* value = entry.attribute("value").value();
        if (tag == "Default") manager.AddDefaultAttributeList(name, value);
        else if (tag == "Style") manager.AddStyle(name, value);
    }
    return true;
}

}  // namespace viremo::ui
