/*
 * Tests mergeThreeWay, which builds one document from a base, this program's version and another
 * program's version, and sameValue, which compares numbers without regard to their signed or
 * unsigned type. The table traces each rule: a side's change survives when the other side left the
 * member as in the base, this program wins where both changed it, members added or removed by one
 * side follow that side, and same-length lists merge element by element.
 */
#include "profiles/json_merge.h"

#include <gtest/gtest.h>

#include "json_folder.h"

namespace viremo::json {
namespace {

using viremo::testing::parsed;

// Base, this program's value, the other program's value, and the merge.
TEST(JsonMerge, EachSideKeepsWhatOnlyItChangedAndThisProgramWinsWhereBothDid) {
    // One row of the table: base, this program's value, the other program's value, and the
    // expected result.
    struct Case {
        const char* what;
        const char* base;
        const char* mine;
        const char* theirs;
        const char* merged;
    };
    // "A list that grew" is taken whole from this program's side, so the other side's change of 1
    // to 3 is lost; with a null base there is nothing to compare against and this program's
    // document wins.
    const Case cases[] = {
        {"theirs only", R"({"a": 1, "b": 2})", R"({"a": 1, "b": 2})", R"({"a": 1, "b": 3})", R"({"a": 1, "b": 3})"},
        {"mine only", R"({"a": 1, "b": 2})", R"({"a": 5, "b": 2})", R"({"a": 1, "b": 2})", R"({"a": 5, "b": 2})"},
        {"both, apart", R"({"a": 1, "b": 2})", R"({"a": 5, "b": 2})", R"({"a": 1, "b": 3})", R"({"a": 5, "b": 3})"},
        {"both, the same member", R"({"a": 1})", R"({"a": 5})", R"({"a": 6})", R"({"a": 5})"},
        {"keys of a list", R"({"k": [{"A": 1}, {"A": 2}, {"A": 3}]})", R"({"k": [{"A": 9}, {"A": 2}, {"A": 3}]})",
         R"({"k": [{"A": 1}, {"A": 2}, {"A": 7}]})", R"({"k": [{"A": 9}, {"A": 2}, {"A": 7}]})"},
        {"a list that grew", R"({"k": [1]})", R"({"k": [1, 2]})", R"({"k": [3]})", R"({"k": [1, 2]})"},
        {"added by them", R"({"a": 1})", R"({"a": 2})", R"({"a": 1, "n": 4})", R"({"a": 2, "n": 4})"},
        {"removed by them", R"({"a": 1, "r": 4})", R"({"a": 2, "r": 4})", R"({"a": 1})", R"({"a": 2})"},
        {"removed by me", R"({"a": 1, "r": 4})", R"({"a": 1})", R"({"a": 3, "r": 4})", R"({"a": 3})"},
        {"nothing read before", "null", R"({"a": 1})", R"({"a": 2})", R"({"a": 1})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergeThreeWay(parsed(c.base), parsed(c.mine), parsed(c.theirs)), parsed(c.merged)) << c.what;
}

// Numbers set in memory as unsigned read back from the file as signed: no
// change of either side.
TEST(JsonMerge, ANumberIsTheSameWhateverItsTypeInMemory) {
    Json::Value mine = parsed(R"({"k": [{"A": 1}]})");
    // An unsigned 1, as a setter may store, against the signed 1 the parser gives.
    mine["k"][0]["A"] = Json::Value(1u);
    EXPECT_TRUE(sameValue(mine, parsed(R"({"k": [{"A": 1}]})")));
    EXPECT_FALSE(sameValue(mine, parsed(R"({"k": [{"A": 2}]})")));
    // The list counts as unchanged on this side despite its type, so only the other side's change
    // of b to 2 shows in the result.
    EXPECT_EQ(mergeThreeWay(parsed(R"({"k": [{"A": 1}], "b": 1})"), mine, parsed(R"({"k": [{"A": 1}], "b": 2})")),
              parsed(R"({"k": [{"A": 1}], "b": 2})"));
}

}  // namespace
}  // namespace viremo::json
