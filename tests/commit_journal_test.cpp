// The journal of a save as bytes, and what a load does with one: only plain
// names of LEVELS/ and temporaries of ours are taken, a link's temporary is
// found again from the link, links are followed only inside the data folder,
// and a recovery copy is removed without following its links.
#include <algorithm>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "binary.h"
#include "commit.h"
#include "level.h"
#include "level_tool.h"
#include "recovery.h"
#include "test_support.h"

namespace {

// CRC-32 of a whole file, computed in one call from the initial value 0, in the form a journal
// entry carries it. Empty data gives 0. Where a test expects a save to be finished, the entry's
// CRC comes from here, taken over the bytes of the temporary and not over those of the file it is
// to replace.
Uint32 crc_of(const bytes &data) {
    return static_cast<Uint32>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

// Builds a record from pairs of (name, temporary), all of kind rename, with the same size 4 and
// the same made-up CRC for every entry. That is enough for the parse tests, which hand over bytes
// only and have no files behind the names. Tests that run a real load fill their entries by hand
// with true sizes and CRCs.
commit_journal_record_struct
record_of(Uint8 state, const std::vector<std::pair<std::string, std::string>> &names) {
    commit_journal_record_struct record;
    record.state = state;
    for (const auto &name : names) {
        record.entries.push_back({commit_kind_rename, name.first, name.second, 4, 0x12345678});
    }
    return record;
}

// Each record is appended to the same buffer, so a journal is its records back to back: the second
// begins at the offset where the first ended. The cut-short test relies on this when it takes the
// size of a journal of one record as the boundary inside a journal of two. Nothing is sealed here;
// a record goes out with whatever seal it already has.
bytes encoded(const std::vector<commit_journal_record_struct> &records) {
    std::vector<Uint8> out;
    for (const commit_journal_record_struct &record : records) {
        commit_journal_encode(record, &out);
    }
    return out;
}

// records as this user's editor writes them for directory: sealed with the
// user's key for that folder.
bytes sealed(const std::string &directory, std::vector<commit_journal_record_struct> records) {
    // The records came in by value, so sealing changes this copy and the caller's records stay
    // unsealed. The key depends on where XDG_STATE_HOME points at the moment of the call, which
    // lets a test seal as another user by changing the variable around it.
    commit_area_struct area = {directory, ".", false};
    for (commit_journal_record_struct &record : records) {
        std::string reason;
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
        // returning bytes cannot do.
        EXPECT_EQ(commit_journal_seal(area, &record, &reason), 0) << reason;
    }
    return encoded(records);
}

// Tests of this class work in the scratch folder through relative paths. They start with an empty
// LEVELS/ there, which is why some can rmdir it at once and put a link in its place, and with a
// state folder of their own in state_directory.
class commit_journal : public scratch_test {
  protected:
    // Following outside links is a setting of the whole process, and tests here turn it on without
    // turning it off. Left on, it would let a later test in the same run follow a link that it
    // expects to be refused. Resetting it here also covers a test that an ASSERT ended early.
    void TearDown() override {
        level_follow_outside_links(false);
        scratch_test::TearDown();
    }
};

} // namespace

// Each case is a committed record with one entry, encoded properly, so that only the name or the
// temporary can be the ground for refusing it. The refused names would reach outside LEVELS/, name
// no file, or hide something behind a NUL; the refused temporaries differ from the pattern of
// exactly three numbers after the prefix.
TEST(commit_journal_parse, takes_plain_names_and_our_temporaries_and_nothing_else) {
    struct parse_case {
        const char *what;
        // A std::string and not a char pointer, because one case holds a NUL inside: "TEMP003.OBS"
        // is 11 characters, the NUL one and "/x" two, hence the explicit length 14. A plain C
        // string would end after the 11th and look like a good name.
        std::string name;
        std::string temporary;
        const char *reason; // "" when it parses
    } cases[] = {
        {"a level's file", "LEVEL004.DAT", ".quorvedit-12-0-000000001", ""},
        {"an absolute path", "/home/user/.bashrc", ".quorvedit-1-2-3", "it names \"/home/user/"},
        {"a parent", "../../victim/secret.txt", ".quorvedit-1-2-3", "it names \"../../victim"},
        {"a slash", "sub/TEMP003.OBS", ".quorvedit-1-2-3", "it names \"sub/TEMP003.OBS\""},
        {"dot dot alone", "..", ".quorvedit-1-2-3", "it names \"..\""},
        {"dot alone", ".", ".quorvedit-1-2-3", "it names \".\""},
        {"nothing", "", ".quorvedit-1-2-3", "it names \"\""},
        {"a NUL byte", std::string("TEMP003.OBS\0/x", 14), ".quorvedit-1-2-3",
         "it names \"TEMP003.OBS\\x00/x\""},
        {"a temporary elsewhere", "TEMP003.OBS", "../../victim/secret.txt",
         "it names \"../../victim/secret.txt\" as the temporary of TEMP003.OBS"},
        {"a temporary by absolute path", "TEMP003.OBS", "/tmp/.quorvedit-1-2-3",
         "it names \"/tmp/.quorvedit-1-2-3\" as the temporary of"},
        {"a temporary of another pattern", "TEMP003.OBS", ".quorvedit-notes",
         "it names \".quorvedit-notes\" as the temporary"},
        {"a temporary of two numbers", "TEMP003.OBS", ".quorvedit-1-2",
         "it names \".quorvedit-1-2\" as the temporary"},
        {"a temporary with more after it", "TEMP003.OBS", ".quorvedit-1-2-3x",
         "it names \".quorvedit-1-2-3x\" as the temporary"},
        {"the journal as a temporary", "TEMP003.OBS", ".quorvedit-journal",
         "it names \".quorvedit-journal\" as the temporary"},
    };
    for (const parse_case &c : cases) {
        bytes journal = encoded({record_of(commit_state_committed, {{c.name, c.temporary}})});
        commit_journal_struct parsed;
        std::string reason;
        int result = commit_journal_parse(journal.data(), journal.size(), &parsed, &reason);
        // An empty reason marks the case that must parse. For the others the reason is the
        // beginning of the expected message.
        if (c.reason[0] == '\0') {
            EXPECT_EQ(result, 0) << c.what << ": " << reason;
            ASSERT_EQ(parsed.records.size(), 1u) << c.what;
            EXPECT_EQ(parsed.records[0].entries[0].name, c.name) << c.what;
            // The size reported is that of the whole records read. Equal to the input, it shows
            // that nothing at the end was dropped as a record cut short, which would also return
            // 0.
            EXPECT_EQ(parsed.size, journal.size()) << c.what;
        } else {
            EXPECT_EQ(result, -1) << c.what;
            // Found at position 0, so the message must begin with the expected text; what follows
            // it is free.
            EXPECT_EQ(reason.find(c.reason), 0u) << c.what << ": " << reason;
        }
    }
}

// Two kinds of bad ending are kept apart. A last record that is incomplete is what an interrupted
// write leaves: parsing succeeds with the records before it. Bytes that could not be the start of
// a record, or a whole record with contents that make no sense, refuse the journal altogether.
TEST(commit_journal_parse, a_record_cut_short_ends_it_and_what_is_no_record_refuses_it) {
    commit_journal_record_struct prepared =
        record_of(commit_state_prepared, {{"LEVEL004.DAT", ".quorvedit-1-0-5"}});
    commit_journal_record_struct committed =
        record_of(commit_state_committed, {{"LEVEL004.DAT", ".quorvedit-1-0-5"}});
    bytes whole = encoded({prepared, committed});
    size_t first = encoded({prepared}).size();
    commit_journal_struct parsed;
    std::string reason;
    // The cuts leave from all but one byte of the second record down to a single byte of it. With
    // a first record of 100 bytes and 200 in all, cut runs from 1 to 99 and the journal from 199
    // bytes to 101. The bound leaves out the cut at the boundary itself, where nothing would be
    // incomplete.
    for (size_t cut = 1; cut < whole.size() - first; cut++) {
        bytes shorter(whole.begin(), whole.end() - static_cast<long>(cut));
        ASSERT_EQ(commit_journal_parse(shorter.data(), shorter.size(), &parsed, &reason), 0) << cut;
        ASSERT_EQ(parsed.records.size(), 1u) << cut;
        EXPECT_EQ(parsed.records[0].state, commit_state_prepared);
        // The size stops at the end of the last whole record and does not count the bytes of the
        // broken one.
        EXPECT_EQ(parsed.size, first);
    }
    // A record whose CRC is wrong counts as cut short.
    bytes wrong = whole;
    // The seal closes the record, so this is the last byte in front of it. Flipping one bit there
    // fails the CRC check while the length of the journal stays the same.
    wrong[wrong.size() - journal_seal_size - 1] ^= 1;
    ASSERT_EQ(commit_journal_parse(wrong.data(), wrong.size(), &parsed, &reason), 0);
    EXPECT_EQ(parsed.records.size(), 1u);

    // None of these may pass as a record cut short. The first and the second case end in only a
    // few stray bytes, yet they are refused, while a single byte left of a real record was
    // accepted above: what counts is whether the bytes could begin a record, not how many there
    // are.
    struct refused_case {
        const char *what;
        bytes journal;
        const char *reason;
    } refused[] = {
        {"bytes that begin no record", bytes{'#', '!', '/', 'b'}, "bytes at offset 0"},
        {"garbage after a whole record",
         [&] {
             // One good record does not excuse what comes after it: the two bytes begin no record,
             // so the whole journal is refused and not just its end.
             bytes b = encoded({prepared});
             b.insert(b.end(), {'x', 'y'});
             return b;
         }(),
         "bytes at offset"},
        {"an unknown state", encoded({record_of(2, {})}), "a record of unknown state 2"},
        {"an unknown kind",
         [&] {
             // Changed before encoding and not in the encoded bytes, so that the CRC fits the odd
             // kind. With a CRC that did not fit, the record would count as cut short and the kind
             // would never be reported.
             commit_journal_record_struct r = committed;
             r.entries[0].kind = 7;
             return encoded({r});
         }(),
         "an entry of unknown kind 7"},
        {"a name twice",
         encoded({record_of(commit_state_committed, {{"TEMP003.OBS", ".quorvedit-1-0-1"},
                                                     {"TEMP003.OBS", ".quorvedit-1-0-2"}})}),
         "it names TEMP003.OBS twice"},
    };
    for (const refused_case &c : refused) {
        EXPECT_EQ(commit_journal_parse(c.journal.data(), c.journal.size(), &parsed, &reason), -1)
            << c.what;
        EXPECT_EQ(reason.find(c.reason), 0u) << c.what << ": " << reason;
    }
}

// Parses journals kept as files in the source tree, so a change of the format that encoder and
// parser make together, which the round trips above cannot notice, fails here.
TEST(commit_journal_parse, the_seeds_our_code_wrote_parse_whole) {
    std::string corpus = std::string(QUORVEDIT_SOURCE_DIR) + "/fuzz/corpus/journal/";
    for (const char *name : {"sample-level000", "sample-level001", "sample-linked-level001"}) {
        bytes journal = read_file(corpus + name);
        commit_journal_struct parsed;
        std::string reason;
        ASSERT_EQ(commit_journal_parse(journal.data(), journal.size(), &parsed, &reason), 0)
            << name << ": " << reason;
        // Needed besides the result 0, since a seed with a damaged last record would still parse,
        // only with a smaller size.
        EXPECT_EQ(parsed.size, journal.size()) << name;
        // ASSERT, because back() on an empty vector below would be undefined.
        ASSERT_FALSE(parsed.records.empty()) << name;
        EXPECT_EQ(parsed.records.back().state, commit_state_committed) << name;
        EXPECT_EQ(parsed.records.back().entries.size(), 3u) << name;
    }
}

// A save killed after its commit was recorded, in the layout a modder may
// have: LEVELS/ itself a link to the real folder, the level file a link into
// another folder of the data directory, the perm file hard-linked there. The
// journal says nothing of where the linked file's temporary is: the load
// finds it beside the link's end, and finishes the save; the hard-linked file
// is replaced, not written through.
TEST_F(commit_journal, a_recorded_save_through_links_is_finished_from_the_links) {
    // A link into another folder is followed only when asked.
    level_follow_outside_links(true);
    // Works only while LEVELS/ is empty; the symlink below needs the name to be free.
    ASSERT_EQ(rmdir("LEVELS"), 0);
    ASSERT_EQ(mkdir("real", 0755), 0);
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    ASSERT_EQ(symlink("real", "LEVELS"), 0);
    // Bytes 6 and 8 of the header choose the level's object files: 3 and 5 here mean TEMP003.OBS
    // and PERM005.OBS. Both headers agree on them, so the old and the new level use the same
    // files. Byte 0 is what tells the new header from the old one.
    bytes old_header(30, 0), new_header(30, 0);
    old_header[6] = new_header[6] = 3;
    old_header[8] = new_header[8] = 5;
    new_header[0] = 9;
    write_file("elsewhere/LEVEL004.DAT", old_header);
    // A relative target is resolved from the folder that holds the link, here real/, so
    // "../elsewhere" is the folder next to it.
    ASSERT_EQ(symlink("../elsewhere/LEVEL004.DAT", "real/LEVEL004.DAT"), 0);
    write_file("real/TEMP003.OBS", level_objects_row(2, 77));
    write_file("real/PERM005.OBS", level_objects_row(2, 10008));
    // Both names now stand for one file. Writing into it in place would change what
    // elsewhere/PERM005.OBS shows; renaming a new file over one name leaves the other with the old
    // contents.
    ASSERT_EQ(link("real/PERM005.OBS", "elsewhere/PERM005.OBS"), 0);
    bytes new_temp = level_objects_row(3, 77), new_perm = level_objects_row(4, 10008);
    // The temporary of the level file lies in elsewhere/, beside the file that the link leads to,
    // while the other two lie in real/. The journal below gives only bare names for all three, so
    // the load has to work out the folder of each from the entry's file.
    write_file("elsewhere/.quorvedit-9-0-1", new_header);
    write_file("real/.quorvedit-9-1-1", new_temp);
    write_file("real/.quorvedit-9-2-1", new_perm);
    commit_journal_record_struct record;
    record.state = commit_state_committed;
    record.entries = {
        {commit_kind_rename, "LEVEL004.DAT", ".quorvedit-9-0-1", 30, crc_of(new_header)},
        {commit_kind_rename, "TEMP003.OBS", ".quorvedit-9-1-1",
         static_cast<Uint32>(new_temp.size()), crc_of(new_temp)},
        {commit_kind_in_place, "PERM005.OBS", ".quorvedit-9-2-1",
         static_cast<Uint32>(new_perm.size()), crc_of(new_perm)},
    };
    // Sealed for "LEVELS", the name by which the load reaches the folder, although the file is
    // written through its real path.
    write_file("real/.quorvedit-journal", sealed("LEVELS", {record}));

    level_struct loaded = {};
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 4), 0);
    // Finishing a recorded save is silent: the user has nothing to decide and is told nothing.
    EXPECT_EQ(captured_stdout(), "");
    level_free(&loaded);
    EXPECT_EQ(read_file("elsewhere/LEVEL004.DAT"), new_header);
    EXPECT_EQ(read_file("LEVELS/TEMP003.OBS"), new_temp);
    EXPECT_EQ(read_file("LEVELS/PERM005.OBS"), new_perm);
    // Its record said "in place", but the file has a second name now: it is
    // replaced, and nothing is written through the other name.
    EXPECT_EQ(read_file("elsewhere/PERM005.OBS"), level_objects_row(2, 10008));
    struct stat status;
    // lstat looks at the link itself. stat would follow it and report a regular file, whether the
    // link was kept or replaced.
    ASSERT_EQ(lstat("real/LEVEL004.DAT", &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    // Neither the journal nor a temporary is left, in this folder or the other: the temporaries
    // were renamed or removed, and the journal went once its work was done.
    EXPECT_EQ(list_directory("real"),
              (std::vector<std::string>{"LEVEL004.DAT", "PERM005.OBS", "TEMP003.OBS"}));
    EXPECT_EQ(list_directory("elsewhere"),
              (std::vector<std::string>{"LEVEL004.DAT", "PERM005.OBS"}));
}

// A journal is acted on only when this user's editor sealed it for this
// folder: one a pack ships, one sealed with another key, or one of the
// user's own for another folder, is set aside with its line, and the
// level's files are read as they are, whatever the journal says of them.
TEST_F(commit_journal, only_a_journal_sealed_by_this_user_for_this_folder_is_acted_on) {
    bytes header(30, 0);
    header[6] = 3;
    header[8] = 5;
    bytes new_temp = level_objects_row(3, 77);
    // Gives a fresh, unsealed record on each call. It names the temp file alone, so acting on it
    // changes TEMP003.OBS from two objects to three and leaves the header and the perm file as
    // they are.
    auto record = [&]() {
        commit_journal_record_struct r;
        r.state = commit_state_committed;
        r.entries = {{commit_kind_rename, "TEMP003.OBS", ".quorvedit-9-1-1",
                      static_cast<Uint32>(new_temp.size()), crc_of(new_temp)}};
        return r;
    };
    // Must exist before the table below, whose initializers seal a record for it straight away.
    ASSERT_EQ(mkdir("other", 0755), 0);
    struct seal_case {
        const char *what;
        bytes journal;
        bool acted_on;
    } cases[] = {
        {"sealed by this user for this folder", sealed("LEVELS", {record()}), true},
        {"not sealed", encoded({record()}), false},
        {"sealed for another folder of this user's", sealed("other", {record()}), false},
        {"sealed with another key",
         [&] {
             // Seals with the key of another state folder and then points XDG_STATE_HOME back.
             // Without the second setenv the loads below would use that other key too, and the
             // case sealed by this user would fail.
             std::string state = state_directory;
             std::string elsewhere = directory + "/another-user";
             EXPECT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
             setenv("XDG_STATE_HOME", elsewhere.c_str(), 1);
             bytes b = sealed("LEVELS", {record()});
             setenv("XDG_STATE_HOME", state.c_str(), 1);
             return b;
         }(),
         false},
        {"a sealed record after one not sealed",
         [&] {
             // A good seal on the last record does not cover the ones before it: a single unsealed
             // record is enough to have the whole journal set aside.
             bytes b = encoded({record()});
             bytes s = sealed("LEVELS", {record()});
             b.insert(b.end(), s.begin(), s.end());
             return b;
         }(),
         false},
    };
    for (const seal_case &c : cases) {
        // The cases share one folder. A journal set aside by an earlier case would otherwise be
        // found by the search below and counted for this one.
        for (const std::string &name : list_directory("LEVELS")) {
            ASSERT_EQ(unlink(("LEVELS/" + name).c_str()), 0);
        }
        write_file("LEVELS/LEVEL004.DAT", header);
        write_file("LEVELS/TEMP003.OBS", level_objects_row(2, 77));
        write_file("LEVELS/PERM005.OBS", level_objects_row(2, 10008));
        write_file("LEVELS/.quorvedit-9-1-1", new_temp);
        write_file("LEVELS/.quorvedit-journal", c.journal);
        level_struct loaded = {};
        capture_stdout();
        EXPECT_EQ(level_load(&loaded, 4), 0) << c.what;
        std::string output = captured_stdout();
        // The object count shows which file the load read: 3 for the contents of the temporary, 2
        // for the file as it was.
        EXPECT_EQ(loaded.objects[1], c.acted_on ? 3 : 2) << c.what;
        level_free(&loaded);
        EXPECT_EQ(read_file("LEVELS/TEMP003.OBS"), c.acted_on ? new_temp : level_objects_row(2, 77))
            << c.what;
        bool set_aside = false;
        for (const std::string &name : list_directory("LEVELS")) {
            // The prefix is 19 characters long with its closing hyphen, so the plain
            // ".quorvedit-journal" of 18 does not match and only a renamed journal counts as set
            // aside.
            set_aside = set_aside || name.compare(0, 19, ".quorvedit-journal-") == 0;
        }
        EXPECT_EQ(set_aside, !c.acted_on) << c.what;
        if (c.acted_on) {
            EXPECT_EQ(output, "") << c.what;
        } else {
            EXPECT_NE(output.find("not acted on: not sealed by this user's editor for this folder"),
                      std::string::npos)
                << c.what << ": " << output;
            // One line: it names the journal and says why.
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.what << output;
        }
    }
}

// A pack that the user may only read: its journal, a stranger's, can be
// neither acted on nor set aside. It stops nothing: the level loads as its
// files are, after one line naming the journal, and the record tells it.
TEST_F(commit_journal, a_journal_that_cannot_be_set_aside_stops_no_load) {
    // The same small level as above: bytes 6 and 8 lead to TEMP003.OBS and PERM005.OBS. The
    // temporary holds three objects against the file's two, so acting on the journal would show in
    // TEMP003.OBS.
    bytes header(30, 0);
    header[6] = 3;
    header[8] = 5;
    write_file("LEVELS/LEVEL004.DAT", header);
    write_file("LEVELS/TEMP003.OBS", level_objects_row(2, 77));
    write_file("LEVELS/PERM005.OBS", level_objects_row(2, 10008));
    write_file("LEVELS/.quorvedit-9-1-1", level_objects_row(3, 77));
    commit_journal_record_struct record;
    record.state = commit_state_committed;
    record.entries = {{commit_kind_rename, "TEMP003.OBS", ".quorvedit-9-1-1", 18,
                       crc_of(level_objects_row(3, 77))}};
    write_file("LEVELS/.quorvedit-journal", encoded({record}));
    // Without write permission on the folder no entry in it can be created, renamed or removed,
    // whatever the permissions of the files. This is what keeps the journal from being set aside.
    ASSERT_EQ(chmod("LEVELS", 0555), 0);
    // The load runs in a child process, because the user it runs as and the tracing of its system
    // calls can be chosen only for a process of its own. The command is built from its end: the
    // wrappers are inserted in front of it further down.
    std::vector<std::string> load = {LEVEL_SAVE_CHILD, "load", ".", "4"};
    if (getuid() == 0) {
        // Root may write anything: the load runs as a user who may not.
        ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
        // The pack as that user unpacked it: its files are theirs.
        for (const std::string &name : list_directory("LEVELS")) {
            ASSERT_EQ(chown(("LEVELS/" + name).c_str(), getpwnam("nobody")->pw_uid,
                            getgrnam("nogroup")->gr_gid),
                      0);
        }
        // The state folder of the test belongs to root, so the other user gets one of their own,
        // with mode 0700. The env in the command below hands its path to the load.
        std::string state = directory + "/nobody-state";
        ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
        ASSERT_EQ(chown(state.c_str(), getpwnam("nobody")->pw_uid, getgrnam("nogroup")->gr_gid), 0);
        load.insert(load.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                   "env", "XDG_STATE_HOME=" + state});
    }
    // Traced for the lock: a reader that may not write LEVELS/ never takes
    // it, so that it cannot hold the saves of those who may.
    std::string trace = directory + "/flock.trace";
    // Put in front of everything else, so strace itself keeps the rights of the test and can write
    // the trace file even when setpriv lowers those of the load. With -f it follows the processes
    // started below it.
    load.insert(load.begin(), {"strace", "-f", "-qq", "-e", "trace=flock", "-o", trace});
    // A traced child cannot run the leak checker, which needs ptrace itself.
    const char *options = getenv("ASAN_OPTIONS");
    // Copied before setenv, which may invalidate the pointer that getenv returned. The new setting
    // is appended, so options already given stay in force.
    std::string previous = options != nullptr ? options : "";
    setenv("ASAN_OPTIONS", (previous + ":detect_leaks=0").c_str(), 1);
    int channel = -1;
    int child = start_child(load, &channel);
    std::string output;
    EXPECT_EQ(finish_child(child, channel, &output), 0) << output;
    setenv("ASAN_OPTIONS", previous.c_str(), 1);
    bytes traced = read_file(trace);
    // Only flock calls are traced, so any attempt to take the lock, even one that failed, would
    // leave "flock(" in the file.
    EXPECT_EQ(std::string(traced.begin(), traced.end()).find("flock("), std::string::npos)
        << std::string(traced.begin(), traced.end());
    // Gives the write permission back; without it a user other than root could delete nothing in
    // LEVELS/.
    ASSERT_EQ(chmod("LEVELS", 0755), 0);
    // The message is matched up to the opening parenthesis only, since the cause given after it
    // comes from the system.
    EXPECT_NE(output.find("LEVELS/.quorvedit-journal: not acted on: not sealed by this user's "
                          "editor for this folder; it cannot be set aside ("),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("the level's files are read as they are"), std::string::npos) << output;
    EXPECT_EQ(read_file("LEVELS/TEMP003.OBS"), level_objects_row(2, 77));
    EXPECT_TRUE(file_exists("LEVELS/.quorvedit-journal"));
}

// LEVELS a link that another user re-points while the level is open: the
// save does not write into a folder it never read, but says so once.
TEST_F(commit_journal, a_levels_link_re_pointed_after_the_load_refuses_the_save_once) {
    ASSERT_EQ(rmdir("LEVELS"), 0);
    bytes header(30, 0);
    header[6] = 3;
    header[8] = 5;
    // Both folders hold the same files byte for byte. A check of the contents alone would find
    // nothing changed, so the refusal below can only come from LEVELS being another folder.
    for (const char *folder : {"first", "second"}) {
        ASSERT_EQ(mkdir(folder, 0755), 0);
        write_file(std::string(folder) + "/LEVEL004.DAT", header);
        write_file(std::string(folder) + "/TEMP003.OBS", level_objects_row(2, 77));
        write_file(std::string(folder) + "/PERM005.OBS", level_objects_row(2, 10008));
    }
    ASSERT_EQ(symlink("first", "LEVELS"), 0);
    level_struct loaded = {};
    ASSERT_EQ(level_load(&loaded, 4), 0);
    ASSERT_EQ(unlink("LEVELS"), 0);
    ASSERT_EQ(symlink("second", "LEVELS"), 0);
    // A change to save, so that a written TEMP003.OBS can be told from the one both folders
    // started with.
    loaded.object[1][0].x = 100;
    capture_stdout();
    EXPECT_EQ(level_save(&loaded, 4), -1);
    std::string output = captured_stdout();
    EXPECT_NE(output.find("LEVELS\nis another folder than the level was loaded from; save again "
                          "to write the level into it"),
              std::string::npos)
        << output;
    EXPECT_EQ(read_file("second/TEMP003.OBS"), level_objects_row(2, 77));
    capture_stdout();
    // The refusal happens once: the first save made the new folder known to the user, and saving
    // again is the consent. The edited level then goes into second/, and first/, where it was
    // loaded from, keeps its old file.
    EXPECT_EQ(level_save(&loaded, 4), 0);
    captured_stdout();
    EXPECT_NE(read_file("second/TEMP003.OBS"), level_objects_row(2, 77));
    EXPECT_EQ(read_file("first/TEMP003.OBS"), level_objects_row(2, 77));
    level_free(&loaded);
}

TEST_F(commit_journal, a_load_removes_only_temporaries_of_our_pattern) {
    // A header of zeros leads to TEMP000.OBS and PERM000.OBS, which are written empty below: such
    // a file is valid and holds no objects.
    bytes header(30, 0);
    write_file("LEVELS/LEVEL000.DAT", header);
    write_file("LEVELS/TEMP000.OBS", {});
    write_file("LEVELS/PERM000.OBS", {});
    // Only the first two are the prefix followed by three numbers, and only they go. The others
    // share the prefix and must stay: a file of notes, a name with two numbers, and a journal that
    // was set aside, which the user may still want to look at.
    for (const char *name : {".quorvedit-1-2-3", ".quorvedit-44-0-000000017", ".quorvedit-notes",
                             ".quorvedit-1-2", ".quorvedit-journal-20260101-000000"}) {
        write_file(std::string("LEVELS/") + name, {1});
    }
    level_struct loaded = {};
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 0), 0);
    EXPECT_EQ(captured_stdout(), "");
    level_free(&loaded);
    EXPECT_EQ(list_directory("LEVELS"),
              (std::vector<std::string>{".quorvedit-1-2", ".quorvedit-journal-20260101-000000",
                                        ".quorvedit-notes", "LEVEL000.DAT", "PERM000.OBS",
                                        "TEMP000.OBS"}));
}

// A reader of many levels removes the leftovers once: its other loads still
// finish a recorded save, but leave the other temporaries to the next load.
TEST_F(commit_journal, a_load_keeping_leftovers_still_finishes_a_recorded_save) {
    bytes old_header(30, 0), new_header(30, 0);
    new_header[0] = 9;
    write_file("LEVELS/LEVEL004.DAT", old_header);
    write_file("LEVELS/TEMP000.OBS", {});
    write_file("LEVELS/PERM000.OBS", {});
    bytes new_temp = level_objects_row(3, 77), new_perm = level_objects_row(4, 10008);
    write_file("LEVELS/.quorvedit-9-0-1", new_header);
    write_file("LEVELS/.quorvedit-9-1-1", new_temp);
    write_file("LEVELS/.quorvedit-9-2-1", new_perm);
    // No entry of the record names this one, so it is a plain leftover: the load that finishes the
    // save has to leave it alone, and the next ordinary load removes it.
    write_file("LEVELS/.quorvedit-7-7-7", {1});
    commit_journal_record_struct record;
    record.state = commit_state_committed;
    record.entries = {
        {commit_kind_rename, "LEVEL004.DAT", ".quorvedit-9-0-1", 30, crc_of(new_header)},
        {commit_kind_rename, "TEMP000.OBS", ".quorvedit-9-1-1",
         static_cast<Uint32>(new_temp.size()), crc_of(new_temp)},
        {commit_kind_rename, "PERM000.OBS", ".quorvedit-9-2-1",
         static_cast<Uint32>(new_perm.size()), crc_of(new_perm)},
    };
    write_file("LEVELS/.quorvedit-journal", sealed("LEVELS", {record}));

    level_struct loaded = {};
    capture_stdout();
    EXPECT_EQ(level_load_at("", &loaded, 4, level_files_keep_leftovers), 0);
    EXPECT_EQ(captured_stdout(), "");
    // Byte 0 of the new header and the four objects of the new perm file: the save was finished
    // before the level was read, not after.
    EXPECT_EQ(loaded.tribe, 9);
    EXPECT_EQ(loaded.objects[0], 4);
    level_free(&loaded);
    EXPECT_EQ(read_file("LEVELS/LEVEL004.DAT"), new_header);
    EXPECT_EQ(list_directory("LEVELS"),
              (std::vector<std::string>{".quorvedit-7-7-7", "LEVEL004.DAT", "PERM000.OBS",
                                        "TEMP000.OBS"}));
    capture_stdout();
    // The same load without the flag: now the leftover goes as well.
    EXPECT_EQ(level_load(&loaded, 4), 0);
    EXPECT_EQ(captured_stdout(), "");
    level_free(&loaded);
    EXPECT_EQ(list_directory("LEVELS"),
              (std::vector<std::string>{"LEVEL004.DAT", "PERM000.OBS", "TEMP000.OBS"}));
}

TEST_F(commit_journal, a_link_out_of_the_data_folder_is_refused_unless_followed_on_purpose) {
    // The data folder is pack/, one level below the scratch folder, so that victim.txt lies
    // outside it and yet inside what the test owns.
    ASSERT_EQ(mkdir("pack", 0755), 0);
    ASSERT_EQ(mkdir("pack/LEVELS", 0755), 0);
    bytes header(30, 0);
    header[6] = 3;
    header[8] = 5;
    write_file("pack/LEVELS/LEVEL004.DAT", header);
    write_file("pack/LEVELS/TEMP003.OBS", level_objects_row(2, 77));
    write_file("pack/LEVELS/PERM005.OBS", level_objects_row(2, 10008));
    bytes victim = {'m', 'i', 'n', 'e'};
    write_file("victim.txt", victim);
    ASSERT_EQ(chdir("pack"), 0);
    level_struct loaded = {};
    capture_stdout();
    ASSERT_EQ(level_load(&loaded, 4), 0);
    captured_stdout();
    // After the load the temp file becomes a link out of the pack.
    ASSERT_EQ(unlink("LEVELS/TEMP003.OBS"), 0);
    // Resolved from pack/LEVELS/, two levels up is the scratch folder, where victim.txt is.
    ASSERT_EQ(symlink("../../victim.txt", "LEVELS/TEMP003.OBS"), 0);
    std::string real_victim = directory + "/victim.txt";
    {
        // The message gives the resolved path of the link's end, and the scratch folder may itself
        // be reached through a link, so the expected path is resolved in the same way. With a null
        // second argument realpath allocates the result, which is freed here.
        char *real = realpath(real_victim.c_str(), nullptr);
        ASSERT_NE(real, nullptr);
        real_victim = real;
        free(real);
    }
    // The first save says the file changed since the load; the next one
    // meets the link.
    capture_stdout();
    EXPECT_EQ(level_save(&loaded, 4), -1);
    captured_stdout();
    capture_stdout();
    EXPECT_EQ(level_save(&loaded, 4), -1);
    std::string output = captured_stdout();
    EXPECT_NE(output.find("\tLEVELS/TEMP003.OBS: a symbolic link to " + real_victim +
                          ", outside the data folder "),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("not followed without --follow-outside-links\n"), std::string::npos)
        << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(read_file("../victim.txt"), victim);
    // No temporary was left beside the link's end either: the refusal came before anything was
    // created there.
    EXPECT_EQ(list_directory(".."),
              (std::vector<std::string>{"GRAPHICS", "LEVELS", "STYLES", "pack", "victim.txt"}));
    // The load says so too, and reads nothing through it.
    level_free(&loaded);
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 4), -1);
    output = captured_stdout();
    EXPECT_NE(output.find("\tLEVELS/TEMP003.OBS: a symbolic link to " + real_victim),
              std::string::npos)
        << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(loaded.objects[1], 0);

    // On purpose, the link is followed both ways, and stays a link.
    level_follow_outside_links(true);
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 4), 0);
    EXPECT_EQ(loaded.objects[1], 0); // four bytes hold no object
    // The level now has no temp objects, so the save writes an empty file, and victim.txt going
    // from four bytes to none shows that it was written through the link.
    EXPECT_EQ(level_save(&loaded, 4), 0);
    captured_stdout();
    EXPECT_EQ(read_file("../victim.txt"), bytes());
    struct stat status;
    ASSERT_EQ(lstat("LEVELS/TEMP003.OBS", &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    level_free(&loaded);
}

TEST_F(commit_journal, import_writes_through_a_link_out_only_with_follow_outside_links) {
    write_file("LEVELS/LEVEL004.DAT", bytes(30, 0));
    write_file("LEVELS/TEMP000.OBS", {});
    write_file("LEVELS/PERM000.OBS", {});
    std::string export_output;
    // Exported before the link exists, so level.json describes a level without objects. An import
    // that writes the perm file therefore leaves it empty, which is how a write through the link
    // shows below.
    ASSERT_EQ(run_main(level_tool_main, "quorvedit-level", {"export", "4", "-o", "level.json"},
                       &export_output),
              0);
    ASSERT_EQ(mkdir("outside", 0755), 0);
    write_file("outside/keep.OBS", {'k', 'e', 'e', 'p'});
    ASSERT_EQ(unlink("LEVELS/PERM000.OBS"), 0);
    std::string target = directory + "/outside/keep.OBS";
    // A link out of the data folder: the folder of the test is not the pack.
    ASSERT_EQ(mkdir("pack", 0755), 0);
    // Moves the level into pack/ and so leaves outside/ beyond the data folder. The link can have
    // an absolute target, which the move and the chdir do not affect.
    ASSERT_EQ(rename("LEVELS", "pack/LEVELS"), 0);
    ASSERT_EQ(symlink(target.c_str(), "pack/LEVELS/PERM000.OBS"), 0);
    ASSERT_EQ(chdir("pack"), 0);
    std::string output;
    EXPECT_EQ(
        run_main(level_tool_main, "quorvedit-level", {"import", "../level.json", "4"}, &output), 1);
    EXPECT_NE(output.find("\tLEVELS/PERM000.OBS: a symbolic link to "), std::string::npos)
        << output;
    EXPECT_EQ(read_file("../outside/keep.OBS"), (bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(run_main(level_tool_main, "quorvedit-level",
                       {"import", "--follow-outside-links", "../level.json", "4"}, &output),
              0)
        << output;
    EXPECT_EQ(read_file("../outside/keep.OBS"), bytes());
    // The option holds for that run only.
    ASSERT_EQ(unlink("LEVELS/PERM000.OBS"), 0);
    ASSERT_EQ(symlink(target.c_str(), "LEVELS/PERM000.OBS"), 0);
    write_file("../outside/keep.OBS", {'k'});
    EXPECT_EQ(
        run_main(level_tool_main, "quorvedit-level", {"import", "../level.json", "4"}, &output), 1);
    EXPECT_EQ(read_file("../outside/keep.OBS"), (bytes{'k'}));
}

TEST_F(commit_journal, a_recovery_copy_is_removed_without_following_its_links) {
    ASSERT_EQ(mkdir("victim", 0755), 0);
    // One file bears a name that a recovery copy would have and one does not. Following the link
    // would cost the first even if only known level files were removed.
    write_file("victim/LEVEL004.DAT", bytes(30, 0));
    write_file("victim/thesis.txt", {'t'});
    struct removal_case {
        const char *what;
        bool folder_linked;
    } cases[] = {{"LEVELS a link", false}, {"the folder a link", true}};
    // The link sits at a different depth in each case: first the copy is a real folder whose
    // LEVELS leads away, then the copy's own path is the link. In both the link itself has to go
    // and what it leads to has to stay. Both cases use the same path, so the second can make its
    // link only once the first removal has worked.
    for (const removal_case &c : cases) {
        std::string folder = state_directory + "/level004";
        if (c.folder_linked) {
            ASSERT_EQ(mkdir("elsewhere", 0755), 0);
            ASSERT_EQ(mkdir("elsewhere/LEVELS", 0755), 0);
            write_file("elsewhere/LEVELS/LEVEL004.DAT", bytes(30, 0));
            ASSERT_EQ(symlink((directory + "/elsewhere").c_str(), folder.c_str()), 0);
        } else {
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            ASSERT_EQ(symlink((directory + "/victim").c_str(), (folder + "/LEVELS").c_str()), 0);
        }
        capture_stdout();
        EXPECT_EQ(recovery_remove(folder), 0) << c.what;
        EXPECT_EQ(captured_stdout(), "") << c.what;
        struct stat status;
        // lstat fails only when the name itself is gone; stat would also fail on a link left
        // dangling.
        EXPECT_NE(lstat(folder.c_str(), &status), 0) << c.what;
        EXPECT_EQ(list_directory("victim"),
                  (std::vector<std::string>{"LEVEL004.DAT", "thesis.txt"}))
            << c.what;
    }
    EXPECT_EQ(list_directory("elsewhere/LEVELS"), std::vector<std::string>{"LEVEL004.DAT"});
    // A real copy goes whole; a directory inside it is not the copy's and stays.
    std::string folder = state_directory + "/level005";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/LEVELS").c_str(), 0755), 0);
    write_file(folder + "/LEVELS/LEVEL005.DAT", bytes(30, 0));
    EXPECT_EQ(recovery_remove(folder), 0);
    EXPECT_FALSE(file_exists(folder));
    // The same folder again, now with a directory inside LEVELS. The removal fails with a message
    // instead of descending into it, so a caller cannot take -1 to mean that the copy is gone.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/LEVELS").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/LEVELS/inner").c_str(), 0755), 0);
    capture_stdout();
    EXPECT_EQ(recovery_remove(folder), -1);
    EXPECT_NE(captured_stdout(), "");
    EXPECT_TRUE(file_exists(folder + "/LEVELS/inner"));
}
