// Whether two PNG files show the same picture: the same size and, read as
// 8-bit RGB (a palette expanded, an alpha channel over nothing dropped only
// when every pixel is opaque), the same colour in every pixel. Prints the
// number of pixels that differ; exit status 0 when none does, 1 when some
// do, 2 when a file cannot be read. For pictures larger than ImageMagick's
// limits allow (scripts/bench-render).
//
//   quorvedit_png_same A.png B.png
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

struct rgb_picture {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool opaque = true;
    std::vector<unsigned char> rgb;
};

bool read_rgb(const char *path, rgb_picture *picture) {
    FILE *file = fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    picture->width = png_get_image_width(png, info);
    picture->height = png_get_image_height(png, info);
    std::vector<unsigned char> row(4 * static_cast<size_t>(picture->width));
    picture->rgb.resize(3 * static_cast<size_t>(picture->width) * picture->height);
    for (png_uint_32 y = 0; y < picture->height; y++) {
        png_read_row(png, row.data(), nullptr);
        unsigned char *to = picture->rgb.data() + 3 * static_cast<size_t>(picture->width) * y;
        for (png_uint_32 x = 0; x < picture->width; x++) {
            to[3 * x] = row[4 * x];
            to[3 * x + 1] = row[4 * x + 1];
            to[3 * x + 2] = row[4 * x + 2];
            picture->opaque = picture->opaque && row[4 * x + 3] == 0xFF;
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        printf("usage: quorvedit_png_same A.png B.png\n");
        return 2;
    }
    rgb_picture a;
    rgb_picture b;
    for (int i = 1; i < 3; i++) {
        if (!read_rgb(argv[i], i == 1 ? &a : &b)) {
            printf("%s cannot be read as a PNG\n", argv[i]);
            return 2;
        }
    }
    if (a.width != b.width || a.height != b.height) {
        printf("%u x %u against %u x %u\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    if (!a.opaque || !b.opaque) {
        printf("a picture is not opaque everywhere\n");
        return 1;
    }
    unsigned long long differ = 0;
    for (size_t p = 0; p < a.rgb.size(); p += 3) {
        differ +=
            a.rgb[p] != b.rgb[p] || a.rgb[p + 1] != b.rgb[p + 1] || a.rgb[p + 2] != b.rgb[p + 2];
    }
    printf("%llu\n", differ);
    return differ == 0 ? 0 : 1;
}
