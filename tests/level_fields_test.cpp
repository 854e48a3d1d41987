// The one table of the level header's fields: each field's place and width
// are those the level file is written with, and its range is its width's.
#include <gtest/gtest.h>

#include "level.h"
#include "level_fields.h"

namespace {

TEST(level_fields, every_field_lies_where_a_save_writes_it_and_takes_its_whole_range) {
    int offset = 0;
    for (int i = 0; i < level_field_count; i++) {
        const level_field_struct &field = level_fields[i];
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.offset, offset);
        offset += field.size;
        EXPECT_EQ(level_field_find(field.name), i);
        EXPECT_EQ(field.minimum, 0);
        EXPECT_EQ(field.maximum, field.size == 1 ? 255 : 65535);
        EXPECT_TRUE(level_field_accepts(i, field.maximum));
        EXPECT_FALSE(level_field_accepts(i, field.maximum + 1));
        EXPECT_FALSE(level_field_accepts(i, -1));

        level_struct header = {};
        long value = field.maximum - 0x21;
        level_field_set(&header, i, value);
        EXPECT_EQ(level_field_get(&header, i), value);
        // The counters are recounted by an encoding; the others are written as set.
        std::vector<Uint8> contents[3];
        level_encode(&header, contents);
        long written =
            contents[0][field.offset] + (field.size == 2 ? 256 * contents[0][field.offset + 1] : 0);
        EXPECT_EQ(written, field.kind == level_field_counted ? 0 : value);
        level_struct parsed = {};
        level_parse_header(contents[0].data(), contents[0].size(), &parsed);
        EXPECT_EQ(level_field_get(&parsed, i), written);
    }
    EXPECT_EQ(offset, level_header_size);
    EXPECT_EQ(level_field_find("nothing"), -1);
    EXPECT_EQ(level_fields[level_field_find("temp")].kind, level_field_file_number);
    EXPECT_EQ(level_fields[level_field_find("perm")].kind, level_field_file_number);
    EXPECT_EQ(level_fields[level_field_find("enemies")].kind, level_field_counted);
    EXPECT_EQ(level_fields[level_field_find("extra_quorvels")].kind, level_field_counted);
    EXPECT_EQ(level_fields[level_field_find("time")].kind, level_field_free);
}

} // namespace
