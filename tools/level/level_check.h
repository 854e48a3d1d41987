// quorvedit-level check: the mistakes in a level that the editor lets pass and
// nothing else finds, one line each.
#pragma once

// Checks level n of the data directory in the working directory, printing a
// line "LEVELS/LEVELnnn.DAT: PLACE: what" for each finding:
//   header: a counter (extra_quorvels, enemies) that disagrees with the
//           number of perm objects in its id range (level.h);
//   header: an object file (temp or perm) that another level file in LEVELS/
//           names too;
//   perm I / temp I (list and index): an object whose id the level's style
//           does not define, an object whose box (the definition's width x 8
//           by height x 2 pixels) lies wholly outside the level's width x
//           height, and an object with the same id and position as an earlier
//           one of the same list;
// then a last line with the number of findings. Another level file that is
// no regular file (a FIFO, a device) is not read, with a line
// "LEVELS/LEVELmmm.DAT: not read: why" that is no finding. Returns 0 when it found
// nothing, 1 when it found something, 2 when the level did not load (after
// the loader's line) or its style did not (the other checks are still made).
int level_check(int n);
