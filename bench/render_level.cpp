// Writes, into a sample data directory, level 0 with COUNT objects of its
// style at fixed-seed random places over a level of about 256 pixels per
// object, and the same picture as a map of Tiled's (OUT/level.tmx and a
// PNG of every object frame in OUT/frames/): a tile layer of palette entry
// 0 (the background, which this Tiled's rasterizer does not paint from the
// map's background colour), then one tile object per frame the level view
// draws, in the order it draws them, so that Tiled's tmxrasterizer and quorvedit-render draw
// the same objects into the same picture (scripts/bench-render).
//
//   quorvedit_render_level DIR COUNT OUT
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "level.h"
#include "render.h"
#include "style.h"
#include "tribe.h"

namespace {

Uint32 random_state = 0x9E3779B9u;

int random_below(int bound) {
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return static_cast<int>(random_state % static_cast<Uint32>(bound));
}

// Writes width x height RGBA pixels as a PNG; false when it cannot.
bool write_rgba(const std::string &path, int width, int height, const std::vector<Uint8> &rgba) {
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        png_write_row(png, rgba.data() + 4 * static_cast<size_t>(width) * y);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}

// Frame f of definition k of type t as RGBA: a pixel the blit leaves as it
// was on both a surface of 0s and one of 255s is transparent.
bool write_frame(const std::string &path, int t, int k, int f, const SDL_Color colours[256]) {
    const style_object_struct *d = &style.object[t][k];
    int w = static_cast<int>(style_box_width(d));
    int h = static_cast<int>(style_box_height(d));
    render_picture_struct on[2];
    for (int i = 0; i < 2; i++) {
        if (render_picture_create(&on[i], w, h) != 0) {
            return false;
        }
        memset(on[i].pixels, i == 0 ? 0 : 255, static_cast<size_t>(w) * h);
        style_blit_object(on[i].surface, 0, 0, &style, t, k, f);
    }
    std::vector<Uint8> rgba(4 * static_cast<size_t>(w) * h, 0);
    for (size_t p = 0; p < static_cast<size_t>(w) * h; p++) {
        if (on[0].pixels[p] == on[1].pixels[p]) {
            const SDL_Color &c = colours[on[0].pixels[p]];
            rgba[4 * p] = c.r;
            rgba[4 * p + 1] = c.g;
            rgba[4 * p + 2] = c.b;
            rgba[4 * p + 3] = 255;
        }
    }
    render_picture_free(&on[0]);
    render_picture_free(&on[1]);
    return write_rgba(path, w, h, rgba);
}

// Base64 of data, as a map's encoded layer data is written.
std::string base64(const std::vector<Uint8> &data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < data.size(); i += 3) {
        Uint32 group = static_cast<Uint32>(data[i]) << 16;
        if (i + 1 < data.size()) {
            group |= static_cast<Uint32>(data[i + 1]) << 8;
        }
        if (i + 2 < data.size()) {
            group |= data[i + 2];
        }
        text += digits[(group >> 18) & 63];
        text += digits[(group >> 12) & 63];
        text += i + 1 < data.size() ? digits[(group >> 6) & 63] : '=';
        text += i + 2 < data.size() ? digits[group & 63] : '=';
    }
    return text;
}

// The tile layer of the background: every cell gid, zlib-compressed, in base64.
std::string background_layer(int cells, Uint32 gid) {
    std::vector<Uint8> raw;
    for (int c = 0; c < cells; c++) {
        for (int shift = 0; shift < 32; shift += 8) {
            raw.push_back(static_cast<Uint8>(gid >> shift));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Uint8> packed(size);
    if (compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) {
        return "";
    }
    packed.resize(size);
    return base64(packed);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4 || chdir(argv[1]) != 0) {
        printf("usage: quorvedit_render_level DIR COUNT OUT (DIR a sample data directory)\n");
        return 2;
    }
    const int count = atoi(argv[2]);
    const std::string out = argv[3];
    if (count < 1 || static_cast<size_t>(count) > level_objects_limit) {
        printf("COUNT is 1 to %zu\n", level_objects_limit);
        return 2;
    }
    if (level_load(&level, 0) != 0 || style_load(&style, level.style) != 0 ||
        tribe_load(&tribe, level.tribe) != 0) {
        printf("level 0 of %s, its style or its tribe does not load\n", argv[1]);
        return 1;
    }
    level_free(&level);
    // About 256 pixels of level per object, a multiple of 16 on each side.
    int side = static_cast<int>(std::ceil(std::sqrt(256.0 * count) / 16)) * 16;
    side = std::max(side, 320);
    level.width = level.height = static_cast<Uint16>(side);

    std::vector<level_object_struct> lists[2];
    for (int placed = 0; placed < count;) {
        int t = random_below(10) < 7 ? 1 : 0;
        if (style.objects[t] == 0) {
            t = 1 - t;
        }
        const style_object_struct &d = style.object[t][random_below(style.objects[t])];
        int w = static_cast<int>(style_box_width(&d));
        int h = static_cast<int>(style_box_height(&d));
        if (d.frames < 1 || w < 1 || h < 1 || w > side || h > side) {
            continue;
        }
        lists[t].push_back({d.id, static_cast<Sint16>(random_below(side - w + 1)),
                            static_cast<Sint16>(random_below(side - h + 1)), -1});
        placed++;
    }
    level.perm = level.temp = 0;
    for (int t = 0; t < 2; t++) {
        level.objects[t] = static_cast<int>(lists[t].size());
        level.object[t] = lists[t].data();
    }
    std::vector<Uint8> contents[3];
    level_encode(&level, contents);
    if (level_commit("", 0, level.temp, level.perm, contents, 0) != 0) {
        return 1;
    }

    SDL_Color colours[256];
    render_palette(colours);
    if (mkdir(out.c_str(), 0755) != 0 || mkdir((out + "/frames").c_str(), 0755) != 0) {
        printf("%s cannot be made\n", out.c_str());
        return 1;
    }
    // One tile per frame of every definition: gid 1 + 2 * (definitions before) + frame.
    const int defined = style.objects[0] + style.objects[1];
    std::string tiles;
    for (int t = 0; t < 2; t++) {
        for (int k = 0; k < style.objects[t]; k++) {
            const style_object_struct *d = &style.object[t][k];
            int first = 2 * (t == 0 ? k : style.objects[0] + k);
            for (int f = 0; f < 2 && f < d->frames; f++) {
                std::string name = "frames/" + std::to_string(first + f) + ".png";
                if (!write_frame(out + "/" + name, t, k, f, colours)) {
                    printf("%s/%s cannot be written\n", out.c_str(), name.c_str());
                    return 1;
                }
                tiles += "  <tile id=\"" + std::to_string(first + f) + "\"><image width=\"" +
                         std::to_string(style_box_width(d)) + "\" height=\"" +
                         std::to_string(style_box_height(d)) + "\" source=\"" + name +
                         "\"/></tile>\n";
            }
        }
    }
    // The background tile, 16 x 16 pixels of palette entry 0.
    const int background = 2 * defined;
    std::vector<Uint8> paper(4 * 16 * 16, 255);
    for (size_t p = 0; p < 16 * 16; p++) {
        paper[4 * p] = colours[0].r;
        paper[4 * p + 1] = colours[0].g;
        paper[4 * p + 2] = colours[0].b;
    }
    if (!write_rgba(out + "/frames/background.png", 16, 16, paper)) {
        return 1;
    }
    tiles += "  <tile id=\"" + std::to_string(background) +
             "\"><image width=\"16\" height=\"16\" source=\"frames/background.png\"/></tile>\n";
    FILE *tmx = fopen((out + "/level.tmx").c_str(), "w");
    if (tmx == nullptr) {
        printf("%s/level.tmx cannot be written\n", out.c_str());
        return 1;
    }
    fprintf(
        tmx,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" "
        "width=\"%d\" height=\"%d\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" "
        "backgroundcolor=\"#%02x%02x%02x\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
        " <tileset firstgid=\"1\" name=\"frames\" tilewidth=\"16\" tileheight=\"16\" "
        "tilecount=\"%d\" columns=\"0\">\n"
        "  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n%s"
        " </tileset>\n"
        " <layer id=\"1\" name=\"background\" width=\"%d\" height=\"%d\">\n"
        "  <data encoding=\"base64\" compression=\"zlib\">%s</data>\n"
        " </layer>\n"
        " <objectgroup id=\"2\" name=\"objects\" draworder=\"index\">\n",
        side / 16, side / 16, colours[0].r, colours[0].g, colours[0].b, 2 * defined + 1,
        tiles.c_str(), side / 16, side / 16,
        background_layer((side / 16) * (side / 16), static_cast<Uint32>(1 + background)).c_str());
    // The three passes in list order, as the level view draws them; a tile
    // object stands on its bottom-left corner.
    long long id = 1;
    for (const level_pass_struct &pass : level_passes) {
        for (level_object_struct &o : lists[pass.type]) {
            int k = object_style_id(&o, &style, pass.type);
            if (k < 0 || static_cast<int>(o.id) < pass.id_min) {
                continue;
            }
            const style_object_struct *d = &style.object[pass.type][k];
            int first = 2 * (pass.type == 0 ? k : style.objects[0] + k);
            for (int f = 0; f < 2 && f < d->frames; f++) {
                fprintf(tmx,
                        "  <object id=\"%lld\" gid=\"%d\" x=\"%d\" y=\"%lld\" width=\"%lld\" "
                        "height=\"%lld\"/>\n",
                        id++, 1 + first + f, o.x, o.y + style_box_height(d), style_box_width(d),
                        style_box_height(d));
            }
        }
    }
    fprintf(tmx, " </objectgroup>\n</map>\n");
    if (fclose(tmx) != 0) {
        return 1;
    }
    printf("%d x %d pixels, %lld tile objects\n", side, side, id - 1);
    level.objects[0] = level.objects[1] = 0;
    level.object[0] = level.object[1] = nullptr;
    return 0;
}
