// The spatial index against a plain scan: what it finds after random
// insertions, removals and replacements, rectangles at the ends of the
// 16-bit plane, lists it was not built for, and the style indices it resolves.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "spatial.h"
#include "test_support.h"

namespace {

// Positions crowd around a few points, spread over the whole plane and sit
// on its ends.
level_object_struct random_object(test_random *random) {
    // Ids come from 0 to 3 only, so many objects share one, and the style index starts at -1, the
    // value these tests use for unresolved. Kinds 2 and 3 both take the last branch, so about half
    // of the objects crowd near the origin.
    level_object_struct o = {static_cast<Uint16>(random->below(4)), 0, 0, -1};
    int kind = random->below(4);
    if (kind == 0) {
        o.x = static_cast<Sint16>(random->between(-32768, 32767));
        o.y = static_cast<Sint16>(random->between(-32768, 32767));
    } else if (kind == 1) {
        // Values on both sides of -32768, 0, 256 and 32767 are where a wrong rounding of negative
        // numbers or a 16-bit overflow would show.
        const int ends[] = {-32768, -32767, -1, 0, 255, 256, 32766, 32767};
        o.x = static_cast<Sint16>(ends[random->below(8)]);
        o.y = static_cast<Sint16>(ends[random->below(8)]);
    } else {
        o.x = static_cast<Sint16>(random->between(-600, 900));
        o.y = static_cast<Sint16>(random->between(-500, 700));
    }
    return o;
}

// The bounds are long long, so a range that reaches past the 16-bit plane compares without
// wrapping. The lower bounds are included and the upper ones excluded, and the indices come out
// ascending because the list is walked in order.
std::vector<int> plain_find(const std::vector<level_object_struct> &list, long long x0,
                            long long y0, long long x1, long long y1) {
    std::vector<int> found;
    for (size_t j = 0; j < list.size(); j++) {
        const level_object_struct &o = list[j];
        if (o.x >= x0 && o.x < x1 && o.y >= y0 && o.y < y1) {
            found.push_back(static_cast<int>(j));
        }
    }
    return found;
}

// Half open on both axes. x1 may be at or below x0, and likewise y, which makes the range empty.
struct range {
    long long x0, y0, x1, y1;
};

range random_range(test_random *random) {
    // The four bounds are drawn independently, so inverted ranges occur as well as ones far
    // outside the plane. Halving LLONG_MIN leaves room for arithmetic on the bound without
    // overflow.
    const long long wide[] = {LLONG_MIN / 2, -40000, -32768, -32767, 0, 32767, 32768, 40000};
    range r;
    if (random->below(6) == 0) {
        r = {wide[random->below(8)], wide[random->below(8)], wide[random->below(8)],
             wide[random->below(8)]};
    } else {
        r.x0 = random->between(-1000, 1000);
        r.y0 = random->between(-1000, 1000);
        // A width or height from -5 to 0 gives an empty range now and then, for which both
        // searches have to find nothing.
        r.x1 = r.x0 + random->between(-5, 1500);
        r.y1 = r.y0 + random->between(-5, 1200);
    }
    return r;
}

// The ASSERT inside returns from this helper only. A caller that has to stop at the first failure
// wraps the call in ASSERT_NO_FATAL_FAILURE.
void expect_finds_as_scan(spatial_struct *index, const std::vector<level_object_struct> &list,
                          test_random *random, int ranges) {
    // One vector serves all the ranges, so the comparison also fails if a search appends to the
    // earlier results instead of replacing them.
    std::vector<int> found;
    for (int i = 0; i < ranges; i++) {
        range r = random_range(random);
        spatial_find(index, static_cast<int>(list.size()), list.empty() ? nullptr : list.data(),
                     r.x0, r.y0, r.x1, r.y1, &found);
        // Comparing whole vectors checks the order as well as the members: the index has to answer
        // in ascending list order.
        ASSERT_EQ(found, plain_find(list, r.x0, r.y0, r.x1, r.y1))
            << "[" << r.x0 << ", " << r.x1 << ") x [" << r.y0 << ", " << r.y1 << ")";
    }
}

TEST(spatial_index, finds_what_a_scan_finds_through_insertions_removals_and_replacements) {
    test_random random = {0x2545F491u};
    std::vector<level_object_struct> list;
    for (int i = 0; i < 400; i++) {
        list.push_back(random_object(&random));
    }
    // Nothing tells the index about the 400 objects. The first search has to take them in by
    // itself, and the steps below then report single changes.
    spatial_struct index = spatial_struct();
    expect_finds_as_scan(&index, list, &random, 50);
    for (int step = 0; step < 600; step++) {
        int what = random.below(3);
        int count = static_cast<int>(list.size());
        if (what == 0 || count == 0) {
            // The position may equal count, which appends.
            int at = random.below(count + 1);
            list.insert(list.begin() + at, random_object(&random));
            // Reported after the insertion, with the new count and a freshly read data pointer,
            // because the insertion may have moved the array.
            spatial_inserted(&index, count + 1, list.data(), at);
        } else if (what == 1) {
            int at = random.below(count);
            list.erase(list.begin() + at);
            spatial_removed(&index, count - 1, list.empty() ? nullptr : list.data(), at);
        } else {
            int at = random.below(count);
            // Often a small step within or across a cell, sometimes anywhere.
            level_object_struct o = random.below(4) == 0 ? random_object(&random) : list[at];
            // Runs when the object was copied from the list, or when a random one happened to land
            // on the same point. The cast wraps at the ends of the plane: 32767 plus 1 becomes
            // -32768.
            if (o.x == list[at].x && o.y == list[at].y) {
                o.x = static_cast<Sint16>(o.x + random.between(-300, 300));
                o.y = static_cast<Sint16>(o.y + random.between(-300, 300));
            }
            // The list is overwritten before the report, so the old position is no longer there to
            // be read and the index has to work from what it kept.
            list[at] = o;
            spatial_replaced(&index, count, list.data(), at);
        }
        // Searching after each step pins a failure to the step that caused it.
        ASSERT_NO_FATAL_FAILURE(expect_finds_as_scan(&index, list, &random, 3)) << "step " << step;
    }
    // Down to nothing and up again.
    while (!list.empty()) {
        // Removing the front shifts all remaining indices down by one, the largest renumbering a
        // single removal can ask for.
        list.erase(list.begin());
        spatial_removed(&index, static_cast<int>(list.size()), list.empty() ? nullptr : list.data(),
                        0);
    }
    expect_finds_as_scan(&index, list, &random, 5);
    list.push_back({1, 10, 10, -1});
    spatial_inserted(&index, 1, list.data(), 0);
    expect_finds_as_scan(&index, list, &random, 5);
}

TEST(spatial_index, runs_of_insertions_and_removals_without_a_use_keep_it_right) {
    test_random random = {0xBADC0DEu};
    std::vector<level_object_struct> list;
    for (int i = 0; i < 300; i++) {
        list.push_back(random_object(&random));
    }
    spatial_struct index = spatial_struct();
    expect_finds_as_scan(&index, list, &random, 5);
    // Runs shorter and longer than the index renumbers its buckets for.
    for (int run : {1, spatial_renumberings, spatial_renumberings + 1, 40}) {
        SCOPED_TRACE(run);
        for (int i = 0; i < run; i++) {
            // No search runs between the changes of a run, so the index has to carry several
            // shifts of list positions at once.
            int count = static_cast<int>(list.size());
            if (random.below(2) == 0) {
                int at = random.below(count + 1);
                list.insert(list.begin() + at, random_object(&random));
                spatial_inserted(&index, count + 1, list.data(), at);
            } else {
                // Needs a list that is not empty. The 300 objects at the start have to outlast the
                // removals of all four runs, at most 42 plus twice spatial_renumberings.
                int at = random.below(count);
                list.erase(list.begin() + at);
                spatial_removed(&index, count - 1, list.data(), at);
            }
        }
        expect_finds_as_scan(&index, list, &random, 30);
    }
}

TEST(spatial_index, a_list_it_was_not_built_for_is_indexed_again) {
    test_random random = {77u};
    spatial_struct index = spatial_struct();
    std::vector<level_object_struct> first(50, level_object_struct{0, 100, 100, -1});
    std::vector<int> found;
    spatial_find(&index, 50, first.data(), 0, 0, 200, 200, &found);
    EXPECT_EQ(found.size(), 50u);

    // Another array, or the same array with another count, is noticed.
    std::vector<level_object_struct> second;
    for (int i = 0; i < 70; i++) {
        second.push_back(random_object(&random));
    }
    // The first vector is still alive, so this one is sure to have another address.
    expect_finds_as_scan(&index, second, &random, 20);
    // Shrinking a vector keeps its storage: the pointer stays the same and only the count, 70
    // against 30, tells the lists apart.
    second.resize(30);
    expect_finds_as_scan(&index, second, &random, 20);

    // The same array and count with other contents is noticed only when told.
    for (level_object_struct &o : second) {
        o.x = 5000;
        o.y = 5000;
    }
    spatial_forget(&index);
    expect_finds_as_scan(&index, second, &random, 20);
    // One unit wide and high: with the upper bound excluded it covers just the point 5000, 5000,
    // where all 30 objects now are.
    spatial_find(&index, 30, second.data(), 5000, 5000, 5001, 5001, &found);
    EXPECT_EQ(found.size(), 30u);

    // A change reported for a list the index does not know makes it start over.
    std::vector<level_object_struct> third(10, level_object_struct{0, -7, -7, -1});
    // The report names position 3 only, but the other nine objects are just as unknown to the
    // index and have to be found too.
    spatial_replaced(&index, 10, third.data(), 3);
    expect_finds_as_scan(&index, third, &random, 20);
}

TEST(spatial_index, many_objects_in_one_place_and_one_bucket_come_back_in_list_order) {
    std::vector<level_object_struct> list;
    for (int i = 0; i < 300; i++) {
        // Two cells apart, interleaved in the list.
        Sint16 x = static_cast<Sint16>(i % 2 == 0 ? 10 : 300);
        list.push_back({0, x, 20, -1});
    }
    spatial_struct index = spatial_struct();
    std::vector<int> found;
    spatial_find(&index, 300, list.data(), 0, 0, 400, 100, &found);
    ASSERT_EQ(found.size(), 300u);
    for (int i = 0; i < 300; i++) {
        // Collecting cell by cell would give the even indices first and then the odd ones, so this
        // holds only if the results are put in list order.
        EXPECT_EQ(found[i], i);
    }
    // The range ends just past x 10 and y 20, so it takes the even entries and leaves those at x
    // 300: 150 objects, from 0 to 298.
    spatial_find(&index, 300, list.data(), 0, 0, 11, 21, &found);
    ASSERT_EQ(found.size(), 150u);
    EXPECT_EQ(found.front(), 0);
    EXPECT_EQ(found.back(), 298);
}

class spatial_resolving : public ::testing::Test {
  protected:
    static style_object_struct definition(Uint16 id, int width, int height) {
        style_object_struct d = {};
        d.id = id;
        d.width = static_cast<Uint8>(width);
        d.height = static_cast<Uint8>(height);
        return d;
    }
    void SetUp() override {
        // Type 1 definitions carry the ids 5, 7 and 5; ids 9 have none.
        definitions[0] = definition(5, 1, 1);
        definitions[1] = definition(7, 2, 3);
        definitions[2] = definition(5, 4, 1);
        style.objects[1] = 3;
        // The style points into the fixture's own array, so it must not outlive the fixture or be
        // handed to a function that frees definitions.
        style.object[1] = definitions;
    }
    style_object_struct definitions[3];
    style_struct style = style_struct();
};

TEST_F(spatial_resolving, leaves_every_style_index_as_a_pass_over_the_list_would) {
    std::vector<level_object_struct> list = {{5, 0, 0, -1}, {7, 0, 0, -1}, {9, 0, 0, -1}};
    spatial_struct index = spatial_struct();
    spatial_resolve(&index, 3, list.data(), &style, 1, spatial_style_fingerprint(&style, 1));
    // Id 5 is defined at 0 and at 2, and an unresolved object takes the first. Id 9 has no
    // definition and stays at -1.
    EXPECT_EQ(list[0].style_id, 0);
    EXPECT_EQ(list[1].style_id, 1);
    EXPECT_EQ(list[2].style_id, -1);

    // A replaced and an inserted object are resolved at the next call; a
    // valid cache at the later duplicate is kept.
    list[1] = {5, 0, 0, 2};
    spatial_replaced(&index, 3, list.data(), 1);
    // The insertion at the front moves the object just replaced from position 1 to 2, where its
    // cached index is checked below.
    list.insert(list.begin(), level_object_struct{7, 0, 0, -1});
    spatial_inserted(&index, 4, list.data(), 0);
    spatial_resolve(&index, 4, list.data(), &style, 1, spatial_style_fingerprint(&style, 1));
    EXPECT_EQ(list[0].style_id, 1);
    EXPECT_EQ(list[2].style_id, 2);

    // Other definitions: every object is resolved again.
    style_object_struct others[1] = {definition(7, 1, 1)};
    style.object[1] = others;
    style.objects[1] = 1;
    spatial_resolve(&index, 4, list.data(), &style, 1, spatial_style_fingerprint(&style, 1));
    // The only definition left has id 7, at index 0. The cached indices of the two objects with id
    // 5 no longer fit and fall back to -1.
    EXPECT_EQ(list[0].style_id, 0);
    EXPECT_EQ(list[1].style_id, -1);
    EXPECT_EQ(list[2].style_id, -1);
    EXPECT_EQ(list[3].style_id, -1);
}

TEST_F(spatial_resolving, the_largest_box_takes_each_side_at_its_own_maximum) {
    int w = -1;
    int h = -1;
    spatial_largest_box(&style, 1, &w, &h);
    // The widest definition has 4 cells of 8 pixels and the tallest 3 cells of 2 pixels. They are
    // different definitions, so no single object has this box.
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 6);
    // Type 0 has no definitions: both results have to be overwritten with 0, not left at the
    // values of the call before.
    spatial_largest_box(&style, 0, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

} // namespace
