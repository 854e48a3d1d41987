// A style as a folder of pictures and one text: the description of what the
// folder holds (style_pack_struct), the export of a style's files into such
// a folder and the import of a folder back into a style's files, in memory.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "style_picture.h"

// The files of one style, as bytes, in this order (the names style_file_name
// gives them for style n, the animation set with .IND and .CMP added).
enum style_pack_file {
    style_pack_palette,
    style_pack_perm_objects,
    style_pack_perm_frames,
    style_pack_perm_blocks,
    style_pack_temp_objects,
    style_pack_temp_frames,
    style_pack_temp_blocks,
    style_pack_animation_index,
    style_pack_animation_stream,
    style_pack_files
};

// present[i]: whether file i is there; every file but the animation set's
// two is needed for an export.
struct style_files_struct {
    std::vector<Uint8> bytes[style_pack_files];
    bool present[style_pack_files];
};

// The file of kind (style_objects_file and so on, from style.h) of type.
int style_pack_file_of(int kind, int type);

// One frame: the picture file that shows it ("" for none, as for a frame
// without cells), and, when has_cells, its cells row by row (block numbers,
// style_empty_cell for an empty one) as the files hold them, cells_width a row.
struct style_pack_frame_struct {
    std::string picture;
    bool has_cells;
    size_t cells_width;
    std::vector<Uint16> cells;
};

// One object definition, in object file order. width and height are -1 when
// the text leaves them to the pictures; has_frl is false for a definition
// new to the files (its frames go at the end of the frame-list file).
struct style_pack_definition_struct {
    Uint16 id;
    int width;
    int height;
    bool has_frl;
    Uint16 frl;
    Uint16 unknown[4];
    std::vector<style_pack_frame_struct> frames;
};

// One object type: the files kept as they were ("" for none: blocks the
// block file, frame_lists the frame-list file, objects_beyond the bytes after
// the object file's last whole record), the blocks no frame names (written
// by the export for people, not read back), and the definitions.
struct style_pack_type_struct {
    std::string blocks;
    std::string frame_lists;
    std::string objects_beyond;
    std::vector<Uint16> unused_blocks;
    std::vector<style_pack_definition_struct> definitions;
};

// A whole style folder's description: the palette file's entries (6-bit
// components as the file holds them, three an entry; only the last entry of
// a file shorter than 624 bytes has fewer), the files kept as they were
// (the bytes after the palette's 624, the animation set), and both types.
struct style_pack_struct {
    std::vector<std::vector<Uint8>> palette;
    std::string palette_beyond;
    std::string animation_index;
    std::string animation_stream;
    style_pack_type_struct type[2];
};

// The folder's files by their names in it ('/' between a subfolder and its file).
typedef std::map<std::string, std::vector<Uint8>> style_pack_folder;

// The text's own name in the folder.
extern const char *const style_pack_text_name;

// The 256 colours of an exported picture: entries 32 to 239 the style's,
// scaled from palette (the entries a short file lacks are black); the
// others, which the style does not set, a grey ramp.
void style_pack_colours(const std::vector<std::vector<Uint8>> &palette, SDL_Color colours[256]);

// Exports the style's files into *folder (replacing it): style_pack_text_name
// and its pictures, "perm/DDDD-ID-F.png" and "temp/..." for definition DDDD,
// its id and frame F, and the kept files under "base/". Returns 0, or -1 with
// *problem (one line) when a needed file is missing or beyond the limits the
// loader reads, or a frame with an empty cell uses all 256 indices (no index
// is left to mark it transparent).
int style_pack_export(const style_files_struct &files, style_pack_folder *folder,
                      std::string *problem);

// What an import may do besides taking pictures as they are: nearest maps a
// colour that is not the style's to its nearest colour of the style; fill
// (0 to 255, or -1 for none) is the index that the transparent pixels of a
// partly transparent cell become.
struct style_pack_options_struct {
    bool nearest;
    int fill;
};

// The names of the folder's files that pack refers to, each once.
std::vector<std::string> style_pack_names(const style_pack_struct &pack);

// Makes the style's files from pack and the folder's files it names
// (folder). A cell keeps its block where the picture's 16 pixels still equal
// it, else takes the first block with those pixels, else a new block at the
// end of the block file; a definition whose frames decode from the kept
// frame-list file at its frl as they are now keeps it, any other gets a new
// frame table and dense frame entries at the end of that file. Returns 0
// with *files set and *report holding lines for the user (pixels changed by
// nearest, blocks added); or -1 with *problem (one line naming the file,
// the definition, the frame and the cell) and *files untouched, when a
// picture is missing, damaged or of the wrong size, a cell is partly
// transparent, a colour is not the style's, or the files would break the
// format's limits or not load back as made.
int style_pack_import(const style_pack_struct &pack, const style_pack_folder &folder,
                      const style_pack_options_struct &options, style_files_struct *files,
                      std::string *report, std::string *problem);
