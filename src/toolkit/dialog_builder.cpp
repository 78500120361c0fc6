/*
 * Builds a control tree from layout XML, given either as text that starts with '<' or as a name
 * that is resolved to a file. Create clears the error and runs one TreeBuilder. The builder loads
 * and parses the source, then reads either a Window element (its size, caption, fonts, defaults
 * and styles, then exactly one root control) or the root element as a control. Controls come from
 * the callback, then the built-ins, then the factory; element children go into containers, and
 * Include elements load another layout recursively. Any failure writes "name:line: message", logs
 * it and yields nullptr, dropping the partial tree; the limits below bound the work.
 */
#include "toolkit/dialog_builder.h"

#include <pugixml.hpp>

#include <algorithm>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "toolkit/container.h"
#include "toolkit/control_factory.h"
#include "toolkit/image_description.h"
#include "toolkit/paint_manager.h"
#include "toolkit/text_util.h"

namespace viremo::toolkit {

namespace {

// Include hops are counted from 0 at the top layout, and BuildInclude fails at depth 16, so at
// most 16 layouts can be chained through Include.
constexpr int kMaxIncludeDepth = 16;
// A layout is a file like any other (a user's own skin): however it is
// written, building it neither recurses without end nor grows without end.
constexpr int kMaxNesting = 256;
// Highest count one Include inside a container may repeat; nested repeats multiply, and only
// kMaxControls bounds the product.
constexpr int kMaxIncludeCount = 1000;
// Counted over the whole Create, including included layouts and repeats, so 1000 repeats of a
// 30-control include (30000) already fail.
constexpr int kMaxControls = 20000;

// One layout text and where it came from, for messages.
struct Source {
    // The resolved path, or "(layout text)" for inline XML; together with text, it lets failures
    // name a line.
    std::string name;
    std::string text;
};

// Turns a pugixml byte offset into a 1-based line by counting the newlines before it. The offset
// is clamped, so -1 or a past-end offset still gives a line; offset 0 gives 1, and an offset just
// after the second '\n' gives 3.
int LineOf(const std::string& text, std::ptrdiff_t offset) {
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// before + 'name' + after, built by appending (g++ 12 warns wrongly on the
// chain of operator+).
std::string Quoted(std::string_view before, std::string_view name, std::string_view after) {
    // Quoted("unknown control ", "Foo", "") gives: unknown control 'Foo'.
    std::string text(before);
    text += '\'';
    text += name;
    text += '\'';
    text += after;
    return text;
}

// An absolute path is used only if it names a regular file, and a relative one is looked up under
// the resource path. Failing both, the string is tried as a resource name in res.xml, so a name
// can map to a file with another name.
std::optional<std::filesystem::path> ResolveLayout(std::string_view layout) {
    std::filesystem::path path(layout);
    // With an error_code, filesystem errors count as "not a regular file" instead of throwing.
    std::error_code error;
    if (path.is_absolute()) {
        if (std::filesystem::is_regular_file(path, error)) return path;
    } else {
        std::filesystem::path inSkin = CPaintManagerUI::GetResourcePath() / path;
        if (std::filesystem::is_regular_file(inSkin, error)) return inSkin;
    }
    return CDialogBuilder::FindResource(layout);
}

// One builder per Create call; its nesting and control counters span every included layout, and
// failures go into the error string it was given.
class TreeBuilder {
public:
    TreeBuilder(IDialogBuilderCallback* callback, CPaintManagerUI* manager, std::string& error)
        : m_callback(callback), m_manager(manager), m_error(error) {}

    std::unique_ptr<CControlUI> BuildLayout(std::string_view layout, int depth) {
        Source source;
        if (!Load(layout, source)) return nullptr;
        return BuildSource(source, depth);
    }

private:
    bool Load(std::string_view layout, Source& source) {
        std::string_view trimmed = Trim(layout);
        if (!trimmed.empty() && trimmed.front() == '<') {
            source.name = "(layout text)";
            source.text = std::string(layout);
            return true;
        }
        auto path = ResolveLayout(trimmed);
        if (!path) return Fail(std::string(trimmed), 0, "layout not found");
        source.name = path->string();
        auto text = readWholeFile(*path);
        if (!text) return Fail(source.name, 0, "cannot be read");
        source.text = std::move(*text);
        return true;
    }

    std::unique_ptr<CControlUI> BuildSource(const Source& source, int depth) {
        pugi::xml_document document;
        // The document is local, so the pugi nodes passed down stay valid only until this returns,
        // which is after the whole subtree is built.
        pugi::xml_parse_result parsed = document.load_buffer(source.text.data(), source.text.size());
        if (!parsed) {
            Fail(source.name, LineOf(source.text, parsed.offset), parsed.description());
            return nullptr;
        }
        // The root element name is matched case-insensitively: Window wraps resources and one root
        // control, and any other element is itself the root control.
        pugi::xml_node root = document.document_element();
        if (EqualsNoCase(root.name(), "Window")) return BuildWindow(source, root, depth);
        return BuildControl(source, root, depth);
    }

    // Window attributes reach the manager only when one was given. Fonts are registered even
    // without one, since AddFont goes to CPaintManagerUI statically.
    std::unique_ptr<CControlUI> BuildWindow(const Source& source, pugi::xml_node window, int depth) {
        if (m_manager) {
            for (pugi::xml_attribute a : window.attributes()) {
                std::string_view name = a.name();
                if (name == "size") m_manager->SetInitSize(ParseSize(a.value()));
                else if (name == "caption") m_manager->SetCaptionRect(ParseRect(a.value()));
            }
        }
        std::unique_ptr<CControlUI> root;
        // Children are handled in document order, and the root applies its defaults and styles
        // when it is built. A Font, Default or Style must therefore come before the root control
        // to affect it.
        for (pugi::xml_node child : window.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string_view tag = child.name();
            if (EqualsNoCase(tag, "Font")) AddFont(child);
            else if (EqualsNoCase(tag, "Default")) {
                if (m_manager) m_manager->AddDefaultAttributeList(child.attribute("name").value(), child.attribute("value").value());
            } else if (EqualsNoCase(tag, "Style")) {
                if (m_manager) m_manager->AddStyle(child.attribute("name").value(), child.attribute("value").value());
            } else if (root) {
                Fail(source.name, LineOf(source.text, child.offset_debug()), "a window has one root control");
                return nullptr;
            } else {
                root = BuildControl(source, child, depth);
                if (!root) return nullptr;
            }
        }
        // A window with no control child fails here and returns the still-empty root.
        if (!root) Fail(source.name, LineOf(source.text, window.offset_debug()), "window without a root control");
        return root;
    }

    // A missing or unparsable size gives 12, and a missing id gives -1. With default true, the
    // same font is added a second time under -1.
    static void AddFont(pugi::xml_node font) {
        FontInfo info;
        info.family = font.attribute("name").value();
        info.size = font.attribute("size").as_int(12);
        info.bold = ParseBool(font.attribute("bold").value());
        info.underline = ParseBool(font.attribute("underline").value());
        info.italic = ParseBool(font.attribute("italic").value());
        CPaintManagerUI::AddFont(font.attribute("id").as_int(-1), info);
        if (ParseBool(font.attribute("default").value())) CPaintManagerUI::AddFont(-1, info);
    }

    // The callback is asked first, so it can take over built-in tag names. It returns nullptr when
    // no source knows the tag.
    std::unique_ptr<CControlUI> CreateFor(std::string_view tag) {
        if (m_callback) {
            if (auto control = m_callback->CreateControl(tag)) return control;
        }
        if (auto control = CreateBuiltInControl(tag)) return control;
        return CControlFactory::Instance().Create(tag);
    }

    // The manager's default list for the control's class is applied first, then the element's
    // attributes in document order, so attributes override defaults. A style attribute applies its
    // list at its own position, overriding earlier attributes and being overridden by later ones.
    // An undefined style is only logged.
    void ApplyAttributes(CControlUI& control, pugi::xml_node node) {
        if (m_manager) {
            if (const std::string* defaults = m_manager->GetDefaultAttributeList(control.GetClass()))
                control.ApplyAttributeList(*defaults);
        }
        for (pugi::xml_attribute a : node.attributes()) {
            std::string_view name = a.name();
            if (name == "style") {
                const std::string* style = m_manager ? m_manager->GetStyle(a.value()) : nullptr;
                if (style) control.ApplyAttributeList(*style);
                else log::linef("style '%s' is not defined", a.value());
            } else {
                control.SetAttribute(name, a.value());
            }
        }
    }

    // Include is handled before both limits, so the Include element counts as neither a level nor
    // a control; the root of the included layout comes back through here and is counted.
    std::unique_ptr<CControlUI> BuildControl(const Source& source, pugi::xml_node node, int depth) {
        std::string_view tag = node.name();
        if (EqualsNoCase(tag, "Include")) return BuildInclude(source, node, depth);
        if (m_nesting >= kMaxNesting) {
            Fail(source.name, LineOf(source.text, node.offset_debug()),
                 "controls nest deeper than " + std::to_string(kMaxNesting) + " levels");
            return nullptr;
        }
        // The counter rises before the check, so the 20001st control fails; a failure ends the
        // whole build, so counting a failed control does no harm.
        if (++m_controls > kMaxControls) {
            Fail(source.name, LineOf(source.text, node.offset_debug()),
                 "more than " + std::to_string(kMaxControls) + " controls");
            return nullptr;
        }
        // Nesting stays raised until this returns, on every path. With the root checked at 0, the
        // 257th nested level is the first to fail.
        const Nesting level(m_nesting);
        std::unique_ptr<CControlUI> control = CreateFor(tag);
        if (!control) {
            Fail(source.name, LineOf(source.text, node.offset_debug()), Quoted("unknown control ", tag, ""));
            return nullptr;
        }
        ApplyAttributes(*control, node);
        // Only containers take children, and this is checked at the first element child; a
        // non-container holding only text or comments builds fine.
        auto* container = dynamic_cast<CContainerUI*>(control.get());
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (!container) {
                Fail(source.name, LineOf(source.text, child.offset_debug()), Quoted("", tag, " cannot hold controls"));
                return nullptr;
            }
            if (!AddChildren(*container, source, child, depth)) return nullptr;
        }
        return control;
    }

    // An Include inside a container adds its tree count times.
    bool AddChildren(CContainerUI& container, const Source& source, pugi::xml_node child, int depth) {
        // Only Include children repeat, and a count of 0, a negative count or a missing one gives
        // one copy. Each copy is built afresh from the node, so an included file is loaded and
        // parsed once per copy. An Include used as a root ignores count, since only this method
        // reads it.
        int count = EqualsNoCase(child.name(), "Include") ? std::max(1, child.attribute("count").as_int(1)) : 1;
        if (count > kMaxIncludeCount) {
            Fail(source.name, LineOf(source.text, child.offset_debug()),
                 "Include count " + std::to_string(count) + " is above " + std::to_string(kMaxIncludeCount));
            return false;
        }
        // When a copy fails, the copies already added stay in the container, but the failure
        // discards the whole tree.
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CControlUI> built = BuildControl(source, child, depth);
            if (!built) return false;
            container.Add(std::move(built));
        }
        return true;
    }

    // Depth counts Include hops only, not control nesting. The source resolves like a top layout
    // (resource path, then res.xml) rather than relative to the including file, and it may be
    // inline XML or a Window whose fonts and styles also apply.
    std::unique_ptr<CControlUI> BuildInclude(const Source& source, pugi::xml_node node, int depth) {
        if (depth >= kMaxIncludeDepth) {
            Fail(source.name, LineOf(source.text, node.offset_debug()), "includes nest too deep");
            return nullptr;
        }
        std::string_view included = node.attribute("source").value();
        if (included.empty()) {
            Fail(source.name, LineOf(source.text, node.offset_debug()), "Include without source");
            return nullptr;
        }
        return BuildLayout(included, depth + 1);
    }

    // Each failing path calls this once and then returns nullptr straight up, so m_error holds a
    // single message, such as "main.xml:12: unknown control 'Foo'". It returns false so that Load
    // can return its result.
    bool Fail(const std::string& name, int line, const std::string& message) {
        m_error = name + ":" + std::to_string(line) + ": " + message;
        log::line(m_error);
        return false;
    }

    // One level deeper for as long as it lives.
    class Nesting {
    public:
        // Copying is deleted, so each increment has exactly one matching decrement.
        explicit Nesting(int& level) : m_level(level) { ++m_level; }
        ~Nesting() { --m_level; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& m_level;
    };

    IDialogBuilderCallback* m_callback;
    CPaintManagerUI* m_manager;
    // Refers to the CDialogBuilder's m_error, which outlives the builder within Create.
    std::string& m_error;
    int m_nesting = 0;
    // Controls built so far in this Create; never lowered.
    int m_controls = 0;
};

}  // namespace

// A fresh builder per call resets the counters, and clearing first leaves m_error empty after a
// successful build.
std::unique_ptr<CControlUI> CDialogBuilder::Create(std::string_view layout, IDialogBuilderCallback* callback,
                                                   CPaintManagerUI* manager) {
    m_error.clear();
    TreeBuilder builder(callback, manager, m_error);
    return builder.BuildLayout(layout, 0);
}

// Reads and parses res.xml under the resource path on every call. The first Resource entry whose
// name matches exactly (case-sensitive, unlike the tag) wins, and a relative file is taken under
// the resource path. A missing or malformed index, or no match, gives nullopt, and the returned
// file is not checked for existence.
std::optional<std::filesystem::path> CDialogBuilder::FindResource(std::string_view name) {
    std::filesystem::path index = CPaintManagerUI::GetResourcePath() / "res.xml";
    auto text = readWholeFile(index);
    if (!text) return std::nullopt;
    pugi::xml_document document;
    if (!document.load_buffer(text->data(), text->size())) return std::nullopt;
    for (pugi::xml_node entry : document.document_element().children()) {
        if (EqualsNoCase(entry.name(), "Resource") && name == entry.attribute("name").value()) {
            std::filesystem::path file(entry.attribute("file").value());
            return file.is_absolute() ? file : CPaintManagerUI::GetResourcePath() / file;
        }
    }
    return std::nullopt;
}

}  // namespace viremo::toolkit
