// Scratch directory, input framing and drawing surface of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

void fuzz_enter_scratch_directory(void) {
    static bool entered = false;
    if (entered) {
        return;
    }
    // Memory-backed when the system has it: every input writes a few files.
    char shm_pattern[] = "/dev/shm/quorvedit-fuzz-XXXXXX";
    char tmp_pattern[] = "/tmp/quorvedit-fuzz-XXXXXX";
    char *directory = mkdtemp(shm_pattern);
    if (directory == nullptr) {
        directory = mkdtemp(tmp_pattern);
    }
    if (directory == nullptr || chdir(directory) != 0) {
        perror("fuzz scratch directory");
        abort();
    }
    mkdir("LEVELS", 0777);
    mkdir("STYLES", 0777);
    mkdir("GRAPHICS", 0777);
    entered = true;
}

fuzz_input_struct fuzz_input(const uint8_t *data, size_t size) {
    fuzz_input_struct input = {data, size, 0};
    return input;
}

void fuzz_write_next_file(fuzz_input_struct *input, const char *path) {
    remove(path);
    if (input->size - input->position < 4) {
        input->position = input->size;
        return;
    }
    const uint8_t *field = input->data + input->position;
    uint32_t length = static_cast<uint32_t>(field[0]) | static_cast<uint32_t>(field[1]) << 8 |
                      static_cast<uint32_t>(field[2]) << 16 | static_cast<uint32_t>(field[3]) << 24;
    input->position += 4;
    if (length == 0xFFFFFFFFu) {
        return;
    }
    size_t available = input->size - input->position;
    size_t taken = length < available ? length : available;
    FILE *file = fopen(path, "wb");
    if (file == nullptr) {
        perror(path);
        abort();
    }
    if (taken > 0 && fwrite(input->data + input->position, 1, taken, file) != taken) {
        perror(path);
        abort();
    }
    fclose(file);
    input->position += taken;
}

SDL_Surface *fuzz_surface(void) {
    static SDL_Surface *surface = nullptr;
    if (surface == nullptr) {
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 8, 0, 0, 0, 0);
        if (surface == nullptr) {
            abort();
        }
    }
    return surface;
}

const int fuzz_positions[][2] = {
    {0, 0},      {100, 200},     {-4, -1},    {636, 478}, {-40000, 0},
    {0, -40000}, {639, 479},     {-100, 240}, {320, -30}, {700, 240},
    {320, 500},  {40000, 40000}, {-7, 470},   {633, -3},  {2147483000, -2147483000},
};
const int fuzz_position_count = sizeof fuzz_positions / sizeof fuzz_positions[0];

void fuzz_clear_directory(const char *directory) {
    DIR *dir = opendir(directory);
    if (dir == nullptr) {
        return;
    }
    while (struct dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.' && (entry->d_name[1] == '\0' || entry->d_name[1] == '.')) {
            continue;
        }
        std::string path = std::string(directory) + "/" + entry->d_name;
        remove(path.c_str());
    }
    closedir(dir);
}
