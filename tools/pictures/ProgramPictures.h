// The program's own pictures, drawn with our canvas: the 16 x 16 glyphs of the main window's image list
// `common_glyfx16` as one strip with its index list, the glyphs of the dialogs' and the filter panel's buttons, and
// the splash, about, contact-box and ticket-window pictures. The files they make
// are committed in data/pictures/, where the form descriptions name them; tools/pictures makes them again, byte for
// byte (a test compares), and saves PNG previews for a person to look at.
// Not here: how a form shows them (the form loader inlines the files) and the image list itself (platform/vcl).
#pragma once

#include "platform/gdi/Bitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace pictures {

inline constexpr int GlyphSize = 16;
// The colour of the strip that stands for "no pixel": the image list adds the strip masked with it. Every glyph also
// leaves its bottom-left pixel in this colour, so a bitmap that takes its transparent colour from there agrees.
inline constexpr gdi::TColor GlyphTransparentColor = gdi::clFuchsia;

// The built-in glyphs of the library's buttons: eight 13 x 14 symbols side by side (an ellipsis, a file, a folder, a
// calculator, a calendar, a magnifier, colours, a letter), in the same transparent colour. The library embeds the
// file as its bitmap resource of the glyph kinds.
inline constexpr int GlyphKindWidth = 13, GlyphKindHeight = 14;
inline constexpr const char* GlyphKindFile = "lmd_glyph_kinds.bmp";

inline constexpr int SplashWidth = 302, SplashHeight = 287;
inline constexpr int AboutWidth = 128, AboutHeight = 128;
// The contact box's picture spans the box's top; the ticket window's stands beside the Generate page's picks.
inline constexpr int ContactWidth = 320, ContactHeight = 128;
inline constexpr int TicketWidth = 240, TicketHeight = 180;
inline constexpr int JpegQuality = 90;

struct TPictureFile {
    std::string Name;
    std::string Bytes;
};

// What the glyph of each image index shows, and which menu items and tool buttons show it.
std::vector<std::string> GlyphMeanings();
// The glyphs side by side in index order, 16 pixels high, 4 bits per pixel with the 16 standard colours.
std::unique_ptr<gdi::Bitmap> DrawGlyphStrip();
// The eight glyph kinds side by side, 4 bits per pixel with the 16 standard colours.
std::unique_ptr<gdi::Bitmap> DrawGlyphKindStrip();
// The glyphs of the program's buttons, a file each, 4 bits per pixel, the bottom-left pixel transparent:
// "button_ok.bmp" (a tick), "button_cancel.bmp" (a cross), "button_new.bmp" (a new sheet), "button_edit.bmp" (a
// pencil) and "button_drawings.bmp" (a table and a pencil) of the dialogs' text buttons, 16 x 16; "filter_default.bmp"
// and "filter_edit.bmp" of the filter panel's Default and Edit buttons, as large as the glyph kinds.
std::vector<TPictureFile> ButtonGlyphFiles();
// The splash, about, contact-box and ticket-window pictures, 24 bits per pixel.
std::unique_ptr<gdi::Bitmap> DrawSplash();
std::unique_ptr<gdi::Bitmap> DrawAbout();
std::unique_ptr<gdi::Bitmap> DrawContact();
std::unique_ptr<gdi::Bitmap> DrawTicket();

// The files of data/pictures/ as they are committed: "common_glyfx16.bmp" and its index list
// "common_glyfx16.txt", the glyph kinds "lmd_glyph_kinds.bmp", the button glyphs, "splash.jpg", "about.jpg",
// "contact.jpg" and "ticket.jpg".
std::vector<TPictureFile> PictureFiles();
// The grid unit's indicator, sort-marker and cursor pictures, "<resource name>.bmp" (part of PictureFiles).
std::vector<TPictureFile> GridPictureFiles();
// The grid unit's pictures side by side, eight times enlarged on silver.
std::unique_ptr<gdi::Bitmap> GridPicturePreview();
// PNG previews: the glyphs at their size and eight times enlarged, on the menu's and the selected item's colours;
// the two JPEG pictures as the program decodes them.
std::vector<TPictureFile> PreviewFiles();

} // namespace pictures
