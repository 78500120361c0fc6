// --json output. Names and other texts come from files the user may have
// edited by hand, in any bytes; the output is always valid UTF-8 JSON, each
// invalid sequence shown as U+FFFD.
#include <iostream>

#include <json/writer.h>

#include "command.h"
#include "platform/json_file.h"
#include "platform/text.h"

namespace viremoctl {
namespace {

std::string validUtf8(std::string_view text) { return viremo::text::toUtf8(viremo::text::toWide(text)); }

Json::Value withValidUtf8(const Json::Value& value) {
    switch (value.type()) {
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        value.getString(&begin, &end);
        return validUtf8(std::string_view(begin, size_t(end - begin)));
    }
    case Json::arrayValue: {
        Json::Value array(Json::arrayValue);
        for (const Json::Value& element : value) array.append(withValidUtf8(element));
        return array;
    }
    case Json::objectValue: {
        Json::Value object(Json::objectValue);
        for (auto member = value.begin(); member != value.end(); ++member)
            object[validUtf8(member.name())] = withValidUtf8(*member);
        return object;
    }
    default:
        return value;
    }
}

}  // namespace

void printJson(const Json::Value& document) {
    std::cout << viremo::json::styledText(withValidUtf8(document)) << std::flush;
}

std::string jsonLine(const Json::Value& document) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, withValidUtf8(document));
}

}  // namespace viremoctl
