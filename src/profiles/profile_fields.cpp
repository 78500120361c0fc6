/*
 * Reads typed members from profile JSON and gets members ready for writing by creating them or
 * changing their type. Readers give 0, empty text or null when a member is missing. The write
 * helpers replace a parent or member of the wrong type, losing what it held.
 */
#include "profiles/profile_fields.h"

#include "platform/json_file.h"

namespace viremo::fields {

int64_t number(const Json::Value& object, std::string_view key) {
    return json::intMember(object, key).value_or(0);
}

uint8_t flag(const Json::Value& object, std::string_view key) {
    // A true boolean or any non-zero integer gives 1: false, 0 or a missing key give 0, and 5
    // gives 1.
    if (json::boolMember(object, key).value_or(false)) return 1;
    return number(object, key) != 0 ? 1 : 0;
}

std::string text(const Json::Value& object, std::string_view key) {
    return json::stringMember(object, key).value_or("");
}

const Json::Value* object(const Json::Value& parent, std::string_view key) {
    return json::objectMember(parent, key);
}

const Json::Value* array(const Json::Value& parent, std::string_view key) {
    return json::arrayMember(parent, key);
}

const Json::Value* element(const Json::Value* array, int64_t index) {
    // Null for a missing array, a negative or too large index, or a null element, so callers need
    // only one check.
    if (!array || !array->isArray() || index < 0 || index >= int64_t(array->size())) return nullptr;
    const Json::Value& value = (*array)[Json::ArrayIndex(index)];
    return value.isNull() ? nullptr : &value;
}

namespace {

Json::Value& member(Json::Value& parent, std::string_view key, Json::ValueType type) {
    if (!parent.isObject()) parent = Json::Value(Json::objectValue);
    Json::Value& value = parent[std::string(key)];
    // A member of another type is replaced, so "DPIStages": 5 becomes an empty object before
    // anything is written into it.
    if (value.type() != type) value = Json::Value(type);
    return value;
}

}  // namespace

Json::Value& objectForWrite(Json::Value& parent, std::string_view key) {
    return member(parent, key, Json::objectValue);
}

Json::Value& arrayForWrite(Json::Value& parent, std::string_view key) {
    return member(parent, key, Json::arrayValue);
}

Json::Value& elementForWrite(Json::Value& array, int index) {
    if (!array.isArray()) array = Json::Value(Json::arrayValue);
    // Jsoncpp grows the array to reach the index and fills the gap with nulls.
    return array[Json::ArrayIndex(index)];
}

void setNumber(Json::Value& parent, std::string_view key, int64_t value) {
    if (!parent.isObject()) parent = Json::Value(Json::objectValue);
    parent[std::string(key)] = Json::Value(Json::Int64(value));
}

}  // namespace viremo::fields
