#pragma once
// The three-way merge that lets two programs edit one JSON file without
// losing each other's changes: `base` is the value as this program last read
// or wrote it, `mine` as it holds it now, `theirs` as another program left
// it on disk since. What only one side changed comes from that side; where
// both changed the same member or element, this program's change wins.
// Objects merge member by member and arrays of unchanged length element by
// element; any other change is taken whole.
#include <json/value.h>

namespace viremo::json {

Json::Value mergeThreeWay(const Json::Value& base, const Json::Value& mine, const Json::Value& theirs);

// Equal as the file would hold them: a number set in memory as unsigned and
// read back as signed is the same number.
bool sameValue(const Json::Value& a, const Json::Value& b);

}  // namespace viremo::json
