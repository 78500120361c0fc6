/*
 * Implements the three-way merge and the number-tolerant equality it rests on. mergeThreeWay
 * settles a value whole by sameValue, and only when both sides changed it does it descend through
 * mergeObjects or mergeArrays, which call back into mergeThreeWay for each member or element.
 */
#include "profiles/json_merge.h"

#include <set>
#include <string>

namespace viremo::json {
namespace {

bool isInteger(const Json::Value& value) { return value.isInt64() || value.isUInt64(); }

Json::Value mergeObjects(const Json::Value& base, const Json::Value& mine, const Json::Value& theirs) {
    std::set<std::string> names;
    for (const Json::Value* value : {&base, &mine, &theirs})
        for (const std::string& name : value->getMemberNames()) names.insert(name);
    Json::Value merged(Json::objectValue);
    for (const std::string& name : names) {
        const bool inBase = base.isMember(name);
        const bool inMine = mine.isMember(name);
        const bool inTheirs = theirs.isMember(name);
        // A member neither side still has was removed by both, so it is left out.
        if (!inMine && !inTheirs) continue;
        // A member one side removed stays removed unless the other changed it.
        if (!inMine) {
            // Their member is kept if it was new or they changed it; removed by me and unchanged
            // by them, it stays removed.
            if (!inBase || !sameValue(theirs[name], base[name])) merged[name] = theirs[name];
            continue;
        }
        if (!inTheirs) {
            if (!inBase || !sameValue(mine[name], base[name])) merged[name] = mine[name];
            continue;
        }
        // A member added on both sides merges against a null base.
        merged[name] = mergeThreeWay(inBase ? base[name] : Json::Value(), mine[name], theirs[name]);
    }
    return merged;
}

Json::Value mergeArrays(const Json::Value& base, const Json::Value& mine, const Json::Value& theirs) {
    Json::Value merged(Json::arrayValue);
    // Called only when all three arrays have one length, so each index exists on every side.
    for (Json::ArrayIndex i = 0; i < mine.size(); ++i) merged.append(mergeThreeWay(base[i], mine[i], theirs[i]));
    return merged;
}

}  // namespace

bool sameValue(const Json::Value& a, const Json::Value& b) {
    if (isInteger(a) && isInteger(b)) {
        // Both fit in int64: compared as signed, so 5 stored as unsigned equals 5 read back as
        // signed.
        if (a.isInt64() && b.isInt64()) return a.asInt64() == b.asInt64();
        // Otherwise equal only when both are unsigned; a value above the int64 range never equals
        // a negative one.
        return a.isUInt64() && b.isUInt64() && a.asUInt64() == b.asUInt64();
    }
    if (a.isObject() && b.isObject()) {
        // Equal sizes plus every member of a found equal in b means both hold the same member
        // names.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string name = it.name();
            const Json::Value* other = b.find(name.data(), name.data() + name.size());
            if (!other || !sameValue(*it, *other)) return false;
        }
        return true;
    }
    if (a.isArray() && b.isArray()) {
        if (a.size() != b.size()) return false;
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

Json::Value mergeThreeWay(const Json::Value& base, const Json::Value& mine, const Json::Value& theirs) {
    // Order matters: mine unchanged takes theirs even if theirs also equals base. Example: base
    // {a:1,b:1}, mine {a:2,b:1}, theirs {a:1,b:5} merge member by member to {a:2,b:5}.
    if (sameValue(mine, base)) return theirs;
    if (sameValue(theirs, base) || sameValue(theirs, mine)) return mine;
    if (base.isObject() && mine.isObject() && theirs.isObject()) return mergeObjects(base, mine, theirs);
    const bool sameLength = base.isArray() && mine.isArray() && theirs.isArray() && base.size() == mine.size() &&
                            base.size() == theirs.size();
    if (sameLength) return mergeArrays(base, mine, theirs);
    // Both changed a scalar, or arrays changed length: my value wins whole.
    return mine;
}

}  // namespace viremo::json
