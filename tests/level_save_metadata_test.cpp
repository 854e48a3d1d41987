// What a save keeps of the files it replaces: permission bits, owner and
// group, symbolic and hard links; and what it refuses: a file this user may
// not write, a backup that cannot be made, a file changed since the load.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"

namespace {

const char *const paths[] = {"LEVELS/LEVEL004.DAT", "LEVELS/TEMP003.OBS", "LEVELS/PERM005.OBS"};

// The edit level_save_child makes before it saves: every object 8 pixels
// right, and a copy of the first object of each list.
void edit(level_struct *record) {
    for (int type = 0; type < 2; type++) {
        for (int i = 0; i < record->objects[type]; i++) {
            record->object[type][i].x = static_cast<Sint16>(record->object[type][i].x + 8);
        }
        object_insert(&record->objects[type], &record->object[type], 0);
    }
}

// How the case sets up its file (TEMP003.OBS) before the load, or between
// the load and the save.
enum arrangement {
    mode_only,          // only its permission bits (and, as root, its owner)
    link_elsewhere,     // a symbolic link to a file in another directory
    second_hard_link,   // a second hard link in another directory
    backup_directory,   // a directory holds the name of its backup
    backup_link,        // a symbolic link holds the name of its backup
    changed_after_load, // another program replaces it after the load
};

struct metadata_case {
    const char *what;
    arrangement how;
    mode_t mode;
    // As root: the file belongs to nobody:nogroup before the save.
    bool owned_by_nobody;
    // The save runs as nobody (a user who is not root) in a child process.
    bool saved_by_nobody;
    int result;
    // The line after the one naming reported (or nothing when "").
    const char *reported;
    const char *reason;
};

class save_metadata : public scratch_test {
  protected:
    void TearDown() override {
        level_follow_outside_links(false);
        scratch_test::TearDown();
    }
    void write_level() {
        bytes header(30, 0);
        header[6] = 3;
        header[8] = 5;
        write_file(paths[0], header);
        write_file(paths[1], level_objects_row(4, 77));
        write_file(paths[2], level_objects_row(3, 10008));
    }
    // Runs the save of level_save_child as nobody (as this user when it is
    // not root); returns its exit code, and its output in *output.
    int save_as_nobody(std::string *output) {
        std::vector<std::string> save = {LEVEL_SAVE_CHILD, "save", ".", "4"};
        if (getuid() == 0) {
            // A state folder of nobody's own, for the key of its journals' seals.
            std::string state = directory + "/nobody-state";
            mkdir(state.c_str(), 0700);
            EXPECT_EQ(chown(state.c_str(), getpwnam("nobody")->pw_uid, getgrnam("nogroup")->gr_gid),
                      0);
            save.insert(save.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                       "--clear-groups", "env", "XDG_STATE_HOME=" + state});
        }
        int channel = -1;
        int child = start_child(save, &channel);
        return child < 0 ? -1 : finish_child(child, channel, output);
    }
};

} // namespace

TEST_F(save_metadata, a_save_keeps_what_the_files_were_or_refuses) {
    bool root = getuid() == 0;
    uid_t nobody = getpwnam("nobody")->pw_uid;
    gid_t nogroup = getgrnam("nogroup")->gr_gid;
    const metadata_case cases[] = {
        {"a private file", mode_only, 0600, true, false, 0, "", ""},
        {"a file its group may read", mode_only, 0640, true, false, 0, "", ""},
        {"a read-only file, saved by a user who is not root", mode_only, 0444, false, true, 1,
         "LEVELS/TEMP003.OBS", "Permission denied"},
        {"a file of another owner that its group may write, saved by a member who is not root",
         mode_only, 0664, false, true, 0, "", ""},
        {"a symbolic link into another directory", link_elsewhere, 0640, false, false, 0, "", ""},
        {"a file with a second hard link", second_hard_link, 0644, false, false, 0, "", ""},
        {"a backup name held by a directory", backup_directory, 0644, false, false, -1,
         "LEVELS/TEMP003.OBS.bak", "the name of the backup is held by a directory"},
        {"a backup name held by a symbolic link", backup_link, 0644, false, false, -1,
         "LEVELS/TEMP003.OBS.bak", "the name of the backup is held by a symbolic link"},
        {"a file changed on disk between the load and the save", changed_after_load, 0644, false,
         false, -1, "LEVELS/TEMP003.OBS",
         "changed on disk since it was loaded; save again to overwrite it"},
    };
    for (const metadata_case &c : cases) {
        SCOPED_TRACE(c.what);
        bool group_case = c.saved_by_nobody && c.result == 0;
        if (group_case && !root) {
            // Only root can hand a file to another owner for this case.
            continue;
        }
        for (const std::string &name : list_directory("LEVELS")) {
            std::string path = "LEVELS/" + name;
            if (remove(path.c_str()) != 0) {
                rmdir(path.c_str());
            }
        }
        write_level();
        const char *file = paths[1];
        std::string target = file;
        if (c.how == link_elsewhere || c.how == second_hard_link) {
            mkdir("elsewhere", 0777);
            remove("elsewhere/TEMP003.OBS");
            target = "elsewhere/TEMP003.OBS";
            ASSERT_EQ(rename(file, target.c_str()), 0);
            if (c.how == link_elsewhere) {
                ASSERT_EQ(symlink("../elsewhere/TEMP003.OBS", file), 0);
            } else {
                ASSERT_EQ(link(target.c_str(), file), 0);
            }
        }
        if (c.how == backup_directory) {
            ASSERT_EQ(mkdir("LEVELS/TEMP003.OBS.bak", 0777), 0);
        }
        if (c.how == backup_link) {
            ASSERT_EQ(symlink("TEMP003.OBS", "LEVELS/TEMP003.OBS.bak"), 0);
        }
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        if (root && c.owned_by_nobody) {
            ASSERT_EQ(chown(target.c_str(), nobody, nogroup), 0);
        }
        if (group_case) {
            // root's file, which nobody may write only as a member of its group.
            ASSERT_EQ(chown(target.c_str(), 0, nogroup), 0);
        }
        if (c.saved_by_nobody) {
            ASSERT_EQ(chmod(directory.c_str(), 0777), 0);
            ASSERT_EQ(chmod("LEVELS", 0777), 0);
            // The other two files are this case's only in what nobody may write.
            ASSERT_EQ(chmod(paths[0], 0666), 0);
            ASSERT_EQ(chmod(paths[2], 0666), 0);
        }
        struct stat before;
        ASSERT_EQ(stat(target.c_str(), &before), 0);
        std::vector<bytes> old_files;
        for (const char *path : paths) {
            old_files.push_back(read_file(path));
        }

        // A link into another folder is followed only when asked.
        level_follow_outside_links(c.how == link_elsewhere);
        level_struct record = {};
        ASSERT_EQ(level_load(&record, 4), 0);
        edit(&record);
        std::vector<Uint8> new_files[3];
        level_encode(&record, new_files);
        if (c.how == changed_after_load) {
            // Another editor's save: a new file put in place of the old one.
            write_file("LEVELS/other", level_objects_row(9, 5));
            ASSERT_EQ(rename("LEVELS/other", file), 0);
            old_files[1] = read_file(file);
        }
        std::string output;
        if (c.saved_by_nobody) {
            EXPECT_EQ(save_as_nobody(&output), c.result);
        } else {
            capture_stdout();
            EXPECT_EQ(level_save(&record, 4), c.result);
            output = captured_stdout();
        }
        if (c.reported[0] != '\0') {
            expect_reasoned_reports(output, {{"src/level.cpp", c.reported, c.reason}});
        } else if (c.how == second_hard_link) {
            EXPECT_NE(output.find("LEVELS/TEMP003.OBS: it has 2 hard links; it is replaced by a "
                                  "new file, its other names keep the old bytes"),
                      std::string::npos)
                << output;
        } else {
            EXPECT_EQ(output, "");
        }

        for (size_t i = 0; i < 3; i++) {
            EXPECT_EQ(read_file(paths[i]), c.result == 0 ? new_files[i] : old_files[i]) << paths[i];
        }
        struct stat after;
        // The file the save replaced: the other hard link is left as it was.
        ASSERT_EQ(stat(c.how == second_hard_link ? file : target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        struct stat link_status;
        ASSERT_EQ(lstat(file, &link_status), 0);
        EXPECT_EQ(S_ISLNK(link_status.st_mode), c.how == link_elsewhere);
        if (c.how == second_hard_link) {
            // Nothing is written through the other name: it keeps the old bytes.
            struct stat other;
            ASSERT_EQ(stat(target.c_str(), &other), 0);
            EXPECT_NE(other.st_ino, after.st_ino) << "the save wrote through the other name";
            EXPECT_EQ(other.st_nlink, 1u);
            EXPECT_EQ(after.st_nlink, 1u);
            EXPECT_EQ(read_file(target), old_files[1]);
        }
        if (c.how == link_elsewhere || c.how == second_hard_link) {
            EXPECT_EQ(list_directory("elsewhere"), std::vector<std::string>{"TEMP003.OBS"});
        }
        // Nothing but the files and (after a save that wrote) their backups.
        std::vector<std::string> expected = {"LEVEL004.DAT", "PERM005.OBS", "TEMP003.OBS"};
        if (c.result == 0) {
            expected = {"LEVEL004.DAT",    "LEVEL004.DAT.bak", "PERM005.OBS",
                        "PERM005.OBS.bak", "TEMP003.OBS",      "TEMP003.OBS.bak"};
        }
        if (c.how == backup_directory || c.how == backup_link) {
            // The backups of the files before it were made; the save stopped at its own.
            expected = {"LEVEL004.DAT", "LEVEL004.DAT.bak", "PERM005.OBS", "TEMP003.OBS",
                        "TEMP003.OBS.bak"};
        }
        EXPECT_EQ(list_directory("LEVELS"), expected);

        if (c.how == changed_after_load) {
            // Saving again overwrites the other program's file.
            capture_stdout();
            EXPECT_EQ(level_save(&record, 4), 0);
            EXPECT_EQ(captured_stdout(), "");
            EXPECT_EQ(read_file(file), new_files[1]);
        }
        level_free(&record);
    }
}
