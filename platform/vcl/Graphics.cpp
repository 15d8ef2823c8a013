// Colour and character-set names, the font handle cache, TFont, TPen, TBrush and TCanvas.
#include "platform/vcl/Graphics.h"

#include "platform/gdi/Draw.h"
#include "platform/rtl/Classes.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>

namespace vcl {

using namespace gdi;

// ---- names of colours and character sets ---------------------------------------------------------------------------

namespace {

// One table serves both directions, so a colour added here can be both written and read by name.
// ColorToString writes values missing from it in hexadecimal.
const TIdentMapEntry Graphics_Colors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// The numbers are the Windows character set values, which LogFont passes on unchanged.
const TIdentMapEntry Graphics_Charsets[] = {
    {0, "ANSI_CHARSET"},          {1, "DEFAULT_CHARSET"},      {2, "SYMBOL_CHARSET"},    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},    {129, "HANGEUL_CHARSET"},    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},      {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},      {178, "ARABIC_CHARSET"},     {186, "BALTIC_CHARSET"},  {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},        {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};

bool Graphics_ToIdent(int value, std::string& ident, TIdentMap map) {
    return IntToIdent(value, ident, map);
}

// The lookup works in 64 bits and the result is narrowed. When the name is unknown, value keeps
// what it had.
bool Graphics_FromIdent(std::string_view ident, int& value, TIdentMap map) {
    int64_t v;
    if (!IdentToInt(ident, v, map)) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

TIdentMap ColorIdents() {
    return Graphics_Colors;
}
bool ColorToIdent(int Color, std::string& Ident) {
    return Graphics_ToIdent(Color, Ident, Graphics_Colors);
}
bool IdentToColor(std::string_view Ident, int& Color) {
    return Graphics_FromIdent(Ident, Color, Graphics_Colors);
}

// The unsigned cast writes the 32 bits as they are, so a colour with the top bit set, such as
// -16777211, becomes $FF000005 without a sign. StringToColor reads the same form back.
std::string ColorToString(TColor Color) {
    std::string name;
    if (ColorToIdent(Color, name)) return name;
    return "$" + rtl::IntToHex(static_cast<uint32_t>(Color), 8);
}

// Tries a name first, then hexadecimal after a $, then an ordinary integer.
TColor StringToColor(std::string_view S) {
    int color;
    if (IdentToColor(rtl::Trim(S), color)) return color;
    std::string text = rtl::Trim(S);
    if (!text.empty() && text[0] == '$') {
        // Hexadecimal as the descriptions and the colour dialogs write it: up to eight digits, the 32 bits as they are.
        std::string_view digits = std::string_view(text).substr(1);
        bool ok = !digits.empty() && digits.size() <= 8;
        uint32_t v = 0;
        for (char c : digits) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
            // A bad digit is only noted here, and the error is raised once after the loop. The
            // mask in the next line turns the -1 into a harmless 15 until then.
            if (d < 0) ok = false;
            // Each digit moves the earlier ones up by four bits: "$1F" gives 1, then 16 + 15 = 31.
            // Eight digits fill the 32 bits exactly, which is why longer input is refused.
            v = v << 4 | static_cast<uint32_t>(d & 0xF);
        }
        if (!ok) throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidInteger, std::string(S)));
        return static_cast<TColor>(v);
    }
    return rtl::StrToInt(S);
}

TIdentMap CharsetIdents() {
    return Graphics_Charsets;
}
bool CharsetToIdent(int Charset, std::string& Ident) {
    return Graphics_ToIdent(Charset, Ident, Graphics_Charsets);
}
bool IdentToCharset(std::string_view Ident, int& Charset) {
    return Graphics_FromIdent(Ident, Charset, Graphics_Charsets);
}

// ---- TGraphicsObject -----------------------------------------------------------------------------------------------

void TGraphicsObject::Changed() {
    // TCanvas hooks this event on its font, pen and brush to learn that what it selected in the DC
    // is out of date.
    OnChange(this);
}

// ---- the font handle cache -----------------------------------------------------------------------------------------

namespace detail {

// One font handle and the fonts that use it.
struct TFontResource {
    // Also the key in the cache. It must not change while the entry is there, or
    // Graphics_ReleaseFont would no longer find it.
    TFontData Data;
    int RefCount = 0;
    // Made by the first TFont::Handle call that needs it and then shared by the fonts with this
    // data; mutable because that call is const.
    mutable HFONT Handle = nullptr;
};

} // namespace detail

namespace {

using detail::TFontResource;

// Equal font data must hash equally, so a field may be mixed in only if the comparison of
// TFontData looks at it too.
struct Graphics_FontDataHash {
    size_t operator()(const TFontData& d) const {
        size_t h = std::hash<std::string>()(d.Name);
        // The multiplication makes the order count, so swapping the values of two fields generally
        // gives another hash.
        for (int64_t v : {int64_t{d.Height}, static_cast<int64_t>(d.Style.Bits()), int64_t{d.Charset}, int64_t{d.Pitch},
                          int64_t{d.Orientation}, int64_t{d.Quality}})
            h = h * 1000003u ^ std::hash<int64_t>()(v);
        return h;
    }
};

// Never destroyed: fonts held by objects that outlive the program's statics still release into it.
std::unordered_map<TFontData, TFontResource*, Graphics_FontDataHash>& Graphics_FontCache() {
    // Made at first use, so a font constructed during static initialisation already finds it.
    static auto* cache = new std::unordered_map<TFontData, TFontResource*, Graphics_FontDataHash>();
    return *cache;
}

// Gives the one resource for this data and counts the caller as a user. Each call must be matched
// by one Graphics_ReleaseFont.
TFontResource* Graphics_AcquireFont(const TFontData& data) {
    // For new data the lookup inserts a null entry. r refers to that entry, so the assignment
    // below fills the cache itself.
    TFontResource*& r = Graphics_FontCache()[data];
    if (!r) {
        r = new TFontResource();
        r->Data = data;
    }
    ++r->RefCount;
    return r;
}

void Graphics_ReleaseFont(TFontResource* r) {
    if (!r || --r->RefCount > 0) return;
    // Erased while r is still alive, because its Data is the key to look up.
    Graphics_FontCache().erase(r->Data);
    DeleteObject(r->Handle);
    delete r;
}

TFontData Graphics_DefaultFontData() {
    TFontData d;
    d.Name = "MS Sans Serif";
    // A negative height is the character height without the internal leading. At 96 pixels per
    // inch, 11 pixels are 11 * 72 / 96 = 8.25, shown as size 8.
    d.Height = -11;
    return d;
}

} // namespace

// ---- TFont ---------------------------------------------------------------------------------------------------------

TFont::TFont() : resource_(Graphics_AcquireFont(Graphics_DefaultFontData())) {}

TFont::~TFont() {
    Graphics_ReleaseFont(resource_);
}

void TFont::DescribeClass(TClassBuilder& p) {
    p.Prop("Charset", &TFont::Charset, &TFont::SetCharset).Idents(CharsetIdents());
    p.Prop("Color", &TFont::Color, &TFont::SetColor).Idents(ColorIdents());
    p.Prop("Height", &TFont::Height, &TFont::SetHeight);
    p.Prop("Name", &TFont::Name, &TFont::SetName);
    p.Prop("Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
    p.Prop("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
    p.Prop("Quality", &TFont::Quality, &TFont::SetQuality).Default(fqDefault);
    // Size is only another view of Height at the current pixels per inch, so storing both would be
    // redundant.
    p.Prop("Size", &TFont::Size, &TFont::SetSize).Stored(false);
    p.Prop("Style", &TFont::Style, &TFont::SetStyle);
}

// Resources are shared, so a font never edits the one it holds: it moves to the resource for the
// new data and gives up its share in the old one. Unchanged data causes no notification, which
// keeps a selected canvas font valid.
void TFont::ChangeData(const TFontData& data) {
    if (data == resource_->Data) return;
    TFontResource* old = resource_;
    resource_ = Graphics_AcquireFont(data);
    Graphics_ReleaseFont(old);
    Changed();
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (f == this) return;
        // The cache keeps one resource per distinct data, so comparing pointers is enough to tell
        // whether the fonts differ.
        if (f->resource_ != resource_) {
            TFontResource* old = resource_;
            resource_ = f->resource_;
            // Joins the source's resource directly, without a cache lookup, so the count has to be
            // raised by hand.
            ++resource_->RefCount;
            Graphics_ReleaseFont(old);
            Changed();
        }
        // The colour lives outside the resource and is compared separately. If both differ,
        // OnChange fires twice.
        SetColor(f->color_);
        return;
    }
    TGraphicsObject::Assign(Source);
}

// The reference points into the resource and is good only until this font moves to another one.
// The setters therefore work on a copy.
const TFontData& TFont::Data() const {
    return resource_->Data;
}
const std::string& TFont::Name() const {
    return resource_->Data.Name;
}
int TFont::Height() const {
    return resource_->Data.Height;
}
TFontStyles TFont::Style() const {
    return resource_->Data.Style;
}
TFontCharset TFont::Charset() const {
    return resource_->Data.Charset;
}
TFontPitch TFont::Pitch() const {
    return resource_->Data.Pitch;
}
int TFont::Orientation() const {
    return resource_->Data.Orientation;
}
TFontQuality TFont::Quality() const {
    return resource_->Data.Quality;
}

void TFont::SetName(const std::string& Value) {
    // An empty name is ignored and the font keeps the face it has.
    if (Value.empty()) return;
    TFontData d = Data();
    d.Name = Value;
    ChangeData(d);
}

void TFont::SetHeight(int Value) {
    // The drawing layer makes no font taller than 2048 pixels; a stored height or size near the integer limits is
    // held there, so Size and every metric computed from Height stay in range.
    constexpr int kFont_MaxHeight = 2048;
    TFontData d = Data();
    // The sign survives the limit, so -5000 becomes -2048 and still means character height.
    d.Height = std::clamp(Value, -kFont_MaxHeight, kFont_MaxHeight);
    ChangeData(d);
}

// Converts pixels to points and flips the sign: height -11 at 96 pixels per inch gives 8. A
// positive height, which includes the leading, shows as a negative size.
int TFont::Size() const {
    return -MulDiv(Height(), 72, pixelsPerInch_);
}
// Half the divisor is added, with the sign of the value, to round to the nearest pixel. Size 8 at
// 96 pixels per inch gives (768 + 36) / 72 = 11, stored as height -11; size -8 gives height 11.
void TFont::SetSize(int Value) {
    // In 64 bits: a size near the integer limits turns into a height beyond them, which SetHeight then holds.
    const int64_t pixels = (static_cast<int64_t>(Value) * pixelsPerInch_ + (Value < 0 ? -36 : 36)) / 72;
    SetHeight(static_cast<int>(std::clamp<int64_t>(-pixels, INT32_MIN + 1, INT32_MAX)));
}

// Fonts that differ only in colour share one handle. The notification makes the canvas set the
// DC's text colour again.
void TFont::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Changed(); // the colour is not part of the handle
}

// Edits a copy and leaves it to ChangeData to find or make the matching resource. The setters
// below work the same way.
void TFont::SetStyle(TFontStyles Value) {
    TFontData d = Data();
    d.Style = Value;
    ChangeData(d);
}

void TFont::SetCharset(TFontCharset Value) {
    TFontData d = Data();
    d.Charset = Value;
    ChangeData(d);
}

void TFont::SetPitch(TFontPitch Value) {
    TFontData d = Data();
    d.Pitch = Value;
    ChangeData(d);
}

void TFont::SetOrientation(int Value) {
    TFontData d = Data();
    d.Orientation = Value;
    ChangeData(d);
}

void TFont::SetQuality(TFontQuality Value) {
    TFontData d = Data();
    d.Quality = Value;
    ChangeData(d);
}

LOGFONT TFont::LogFont() const {
    const TFontData& d = Data();
    LOGFONT lf;
    lf.lfFaceName = d.Name;
    lf.lfHeight = d.Height;
    // Both angles are equal, so the characters turn together with their line.
    lf.lfEscapement = lf.lfOrientation = d.Orientation;
    lf.lfWeight = d.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = d.Style.Contains(fsItalic);
    lf.lfUnderline = d.Style.Contains(fsUnderline);
    lf.lfStrikeOut = d.Style.Contains(fsStrikeOut);
    lf.lfCharSet = d.Charset;
    lf.lfQuality = static_cast<uint8_t>(d.Quality);
    lf.lfPitchAndFamily = d.Pitch == fpFixed ? FIXED_PITCH : d.Pitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    return lf;
}

// The handle belongs to the shared resource. Callers must not delete it, and it lasts only while
// some font still uses that data.
HFONT TFont::Handle() const {
    if (!resource_->Handle) resource_->Handle = CreateFontIndirect(LogFont());
    return resource_->Handle;
}

// Copies the description of the given font and does not take over the handle itself, so the caller
// still owns it. The colour is not part of the description and stays.
void TFont::SetHandle(HFONT Font) {
    if (!Font) return;
    const LOGFONT& lf = Font->LogFont();
    TFontData d;
    // A description without a face name keeps the current one.
    d.Name = lf.lfFaceName.empty() ? Name() : lf.lfFaceName;
    d.Height = lf.lfHeight;
    // The style knows only bold or not. A weight of 600 becomes fsBold and comes back from LogFont
    // as 700, while 500 comes back as 400.
    if (lf.lfWeight >= FW_SEMIBOLD) d.Style += fsBold;
    if (lf.lfItalic) d.Style += fsItalic;
    if (lf.lfUnderline) d.Style += fsUnderline;
    if (lf.lfStrikeOut) d.Style += fsStrikeOut;
    d.Charset = lf.lfCharSet;
    // The low two bits hold the pitch; the rest is the font family, which TFontData does not keep.
    int pitch = lf.lfPitchAndFamily & 3;
    d.Pitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    d.Orientation = lf.lfEscapement;
    // Values beyond the known qualities fall back to the default instead of being cast to an
    // enumerator that does not exist.
    d.Quality = lf.lfQuality <= CLEARTYPE_QUALITY ? static_cast<TFontQuality>(lf.lfQuality) : fqDefault;
    ChangeData(d);
}

// ---- TPen, TBrush --------------------------------------------------------------------------------------------------

TPen::~TPen() {
    DeleteObject(handle_);
}

// For changes the pen handle depends on: the old handle goes, and Handle makes the next one when
// it is asked for.
void TPen::Touch() {
    DeleteObject(handle_);
    handle_ = nullptr;
    Changed();
}

void TPen::DescribeClass(TClassBuilder& p) {
    p.Prop("Color", &TPen::Color, &TPen::SetColor).Default(clBlack).Idents(ColorIdents());
    p.Prop("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
    p.Prop("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
    p.Prop("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p == this) return;
        if (p->color_ == color_ && p->width_ == width_ && p->style_ == style_ && p->mode_ == mode_) return;
        // Worked out before the fields are overwritten. If only the mode differs, the handle still
        // fits and is kept.
        bool sameHandle = p->color_ == color_ && p->width_ == width_ && p->style_ == style_;
        color_ = p->color_;
        width_ = p->width_;
        style_ = p->style_;
        mode_ = p->mode_;
        if (sameHandle)
            Changed();
        else
            Touch();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Touch();
}

void TPen::SetWidth(int Value) {
    // Far beyond any surface, yet a shape inset or a line widened by it stays within an int (a stored width near the
    // integer limits is held here).
    constexpr int kPen_MaxWidth = 32767;
    Value = std::min(Value, kPen_MaxWidth);
    // Widths above the limit are cut to it, but negative ones are ignored and the old width stays.
    // 0 is accepted.
    if (Value < 0 || Value == width_) return;
    width_ = Value;
    Touch();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    Touch();
}

void TPen::SetMode(TPenMode Value) {
    if (Value == mode_) return;
    mode_ = Value;
    Changed(); // the mode is the DC's, not the pen handle's
}

HPEN TPen::Handle() const {
    // Indexed by the style, so the order must match TPenStyle.
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    // A system colour is turned into RGB here, so the handle keeps that shade until a change of
    // the pen drops it.
    if (!handle_) handle_ = CreatePen(styles[style_], width_, ColorToRGB(color_));
    return handle_;
}

int PenModeToRop2(TPenMode Mode) {
    // Indexed by the mode, so a change to the order of TPenMode needs the same change here.
    static const int rops[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                               R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                               R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                               R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    return rops[Mode];
}

TBrush::~TBrush() {
    DeleteObject(handle_);
}

void TBrush::Touch() {
    DeleteObject(handle_);
    handle_ = nullptr;
    Changed();
}

void TBrush::DescribeClass(TClassBuilder& p) {
    p.Prop("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite).Idents(ColorIdents());
    p.Prop("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b == this || (b->color_ == color_ && b->style_ == style_ && b->bitmap_ == bitmap_)) return;
        color_ = b->color_;
        style_ = b->style_;
        // Only the pointer is copied: both brushes then use the same bitmap, and neither
        // destructor deletes it.
        bitmap_ = b->bitmap_;
        Touch();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
    // The same colour still counts as a change when a bitmap covers it or the brush is clear,
    // because both give way to the colour below.
    if (Value == color_ && !bitmap_ && style_ != bsClear) return;
    color_ = Value;
    bitmap_ = nullptr;
    if (style_ == bsClear) style_ = bsSolid; // giving a clear brush a colour makes it solid, as the framework does
    Touch();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == style_ && !bitmap_) return;
    style_ = Value;
    // Handle prefers a bitmap to the style, so the bitmap has to go for the new style to show.
    bitmap_ = nullptr;
    Touch();
}

// There is no shortcut for the same pointer: the handle is dropped anyway, and the next one is
// built from the bitmap as it is then.
void TBrush::SetBitmap(TBitmap* Value) {
    bitmap_ = Value;
    Touch();
}

// A bitmap with content wins over the style, while an empty one is passed over. Hatch numbers are
// counted from bsHorizontal, which gives 0, so the hatched styles must stay last and in the order
// of the hatch constants.
HBRUSH TBrush::Handle() const {
    if (handle_) return handle_;
    if (bitmap_ && !bitmap_->Empty())
        handle_ = CreatePatternBrush(bitmap_->Handle());
    else if (style_ == bsSolid)
        handle_ = CreateSolidBrush(ColorToRGB(color_));
    else if (style_ == bsClear)
        handle_ = CreateBrushIndirect({BS_NULL, 0, 0});
    else
        handle_ = CreateHatchBrush(static_cast<int>(style_) - bsHorizontal, ColorToRGB(color_));
    return handle_;
}

// ---- the canvas ----------------------------------------------------------------------------------------------------

TCanvas::TCanvas() {
    // A change only marks the tool as out of date. RequiredState selects it at the next drawing,
    // so several changes in a row cost one selection.
    font_.OnChange = [this](TObject*) { state_ &= ~csFontValid; };
    pen_.OnChange = [this](TObject*) { state_ &= ~csPenValid; };
    brush_.OnChange = [this](TObject*) { state_ &= ~csBrushValid; };
}

TCanvas::~TCanvas() {
    // Puts the DC's own objects back before the font, pen and brush members are destroyed along
    // with their handles.
    SetHandle(nullptr);
}

HDC TCanvas::Handle() {
    // As the framework's canvas: whoever draws or measures on the DC itself finds the canvas's font, pen and brush
    // selected in it, as the canvas's own drawing does.
    RequiredState(csHandleValid | csFontValid | csPenValid | csBrushValid);
    return dc_;
}

// A null old object means that this tool was never selected in the DC, so there is nothing to put
// back. With the valid bits cleared, the next drawing selects the tools afresh.
void TCanvas::DeselectHandles() {
    if (dc_) {
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (oldPen_) SelectObject(dc_, oldPen_);
        if (oldBrush_) SelectObject(dc_, oldBrush_);
    }
    oldFont_ = oldPen_ = oldBrush_ = nullptr;
    state_ &= ~(csFontValid | csPenValid | csBrushValid);
}

// The former DC gets its own objects back before it is let go, but it is not released here. The
// new one starts with only the handle bit, and its tools follow on demand.
void TCanvas::SetHandle(HDC dc) {
    if (dc == dc_) return;
    DeselectHandles();
    dc_ = dc;
    state_ = dc ? unsigned{csHandleValid} : 0u;
}

// Unlike SetHandle, this does not touch the DC, which suits one that no longer exists. The saved
// objects are simply forgotten.
void TCanvas::DropHandle() {
    dc_ = nullptr;
    oldFont_ = oldPen_ = oldBrush_ = nullptr;
    state_ = 0;
}

void TCanvas::Refresh() {
    DeselectHandles();
}

// Brings the DC up to date for the parts named in needed. Drawing methods call it before they use
// dc_, and parts already valid cost nothing.
void TCanvas::RequiredState(unsigned needed) {
    if ((needed & csHandleValid) && !dc_) {
        // CreateHandle is expected to set dc_. If it does not, the canvas has nothing to draw on
        // and the caller gets an exception.
        CreateHandle();
        if (!dc_) throw EInvalidGraphicOperation("Canvas does not allow drawing");
        state_ |= csHandleValid;
    }
    if (!dc_) return;
    if ((needed & csFontValid) && !(state_ & csFontValid)) {
        HGDIOBJ old = SelectObject(dc_, font_.Handle());
        // Only the first replaced object is the DC's own. Later selections return this canvas's
        // earlier font, which must not be saved as the one to restore; the same goes for the pen
        // and the brush.
        if (!oldFont_) oldFont_ = old;
        SetTextColor(dc_, ColorToRGB(font_.Color()));
        state_ |= csFontValid;
    }
    if ((needed & csPenValid) && !(state_ & csPenValid)) {
        HGDIOBJ old = SelectObject(dc_, pen_.Handle());
        if (!oldPen_) oldPen_ = old;
        SetROP2(dc_, PenModeToRop2(pen_.Mode()));
        state_ |= csPenValid;
    }
    if ((needed & csBrushValid) && !(state_ & csBrushValid)) {
        HGDIOBJ old = SelectObject(dc_, brush_.Handle());
        if (!oldBrush_) oldBrush_ = old;
        SetBkColor(dc_, ColorToRGB(brush_.Color()));
        // Only a plain solid brush fills the gaps behind text, dashed lines and hatches with its
        // colour. Line and text methods ask for the brush because of this background state.
        SetBkMode(dc_, brush_.Style() == bsSolid && !brush_.Bitmap() ? OPAQUE : TRANSPARENT);
        state_ |= csBrushValid;
    }
}

// Drawing methods call this before RequiredState, so a handler can still act before the tools are
// selected, and call Changed once the drawing is done. If the drawing throws, Changed is not
// called. Methods that only read or measure, and MoveTo, call neither.
void TCanvas::Changing() {
    OnChanging(this);
}

void TCanvas::Changed() {
    OnChange(this);
}

namespace {
constexpr unsigned Graphics_All = 0xF;
}

// The position is kept by the DC, not by the canvas, so it does not carry over to another handle.
TPoint TCanvas::PenPos() {
    RequiredState(csHandleValid);
    TPoint p;
    GetCurrentPositionEx(dc_, &p);
    return p;
}

TColor TCanvas::Pixels(int x, int y) {
    RequiredState(csHandleValid);
    COLORREF c = GetPixel(dc_, x, y);
    // A point outside the clipping region has no colour and gives -1.
    return c == CLR_INVALID ? static_cast<TColor>(-1) : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    SetPixel(dc_, x, y, ColorToRGB(color));
    Changed();
}

TRect TCanvas::ClipRect() {
    RequiredState(csHandleValid);
    TRect r;
    GetClipBox(dc_, &r);
    return r;
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    // An arc has no area to fill; the brush is needed for the background colour in the gaps of a
    // dashed pen.
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    gdi::Arc(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    RequiredState(Graphics_All);
    gdi::Chord(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    RequiredState(Graphics_All);
    gdi::Pie(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

// The brush shows through wherever the scaled source has the given colour, and the other pixels
// are copied. A missing or empty bitmap draws nothing and notifies nobody.
void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
    if (!bitmap || bitmap->Empty()) return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    // The source, stretched to the destination's size, then its pixels of the colour replaced by the brush.
    int w = dest.Width(), h = dest.Height();
    // Absolute sizes, because a destination with its edges swapped has a negative width or height
    // and a bitmap cannot.
    Bitmap copy(std::abs(w), std::abs(h), 32);
    auto tmp = DC::ForWindow(&copy, {0, 0}, std::nullopt);
    HDC src = bitmap->Canvas()->Handle();
    StretchBlt(tmp.get(), 0, 0, std::abs(w), std::abs(h), src, source.Left, source.Top, source.Width(), source.Height(),
               SRCCOPY);
    Bitmap mask(copy.Width(), copy.Height(), 1);
    // Pixels hold RGB values, so a system colour has to be resolved before it can match any of
    // them.
    COLORREF key = ColorToRGB(color);
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x) mask.SetRawPixel(x, y, copy.GetPixel(x, y) == key ? 1 : 0);
    // Where the mask is 1 the first operation applies and paints the brush; where it is 0 the
    // second copies the pixel. This is why the brush had to be selected above.
    MaskBlt(dc_, dest.Left, dest.Top, std::abs(w), std::abs(h), tmp.get(), 0, 0, &mask, 0, 0,
            MAKEROP4(PATCOPY, SRCCOPY));
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    if (!canvas) return;
    Changing();
    // Nothing is written or filled here, but selecting the font and brush sets the DC's text and
    // background colours, which StretchBlt uses when it converts between monochrome and colour.
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    HDC src = canvas->Handle();
    StretchBlt(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top, source.Width(),
               source.Height(), copyMode_);
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState(csHandleValid);
    // The graphic keeps its own size: one of 16 by 16 at (5, 5) gets the rectangle (5, 5, 21, 21).
    graphic->Draw(*this, {x, y, x + graphic->Width(), y + graphic->Height()});
    Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState(csHandleValid);
    graphic->Draw(*this, rect);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    gdi::DrawFocusRect(dc_, rect);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Changing();
    RequiredState(Graphics_All);
    gdi::Ellipse(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::FillRect(const TRect& rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    gdi::FillRect(dc_, rect, brush_.Handle());
    Changed();
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    // With fsSurface the fill spreads over pixels of the given colour; otherwise it spreads until
    // it meets that colour as a border.
    ExtFloodFill(dc_, x, y, ColorToRGB(color), style == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
    Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    // The frame is drawn with the brush, so the pen's width and style have no effect on it.
    gdi::FrameRect(dc_, rect, brush_.Handle());
    Changed();
}

void TCanvas::LineTo(int x, int y) {
    Changing();
    // The line starts at the DC's current position, and the brush supplies the background for the
    // gaps of a dashed pen.
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    gdi::LineTo(dc_, x, y);
    Changed();
}

// Nothing visible changes, so no change events are fired.
void TCanvas::MoveTo(int x, int y) {
    RequiredState(csHandleValid);
    MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    Changing();
    RequiredState(Graphics_All);
    gdi::Polygon(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    gdi::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Changing();
    RequiredState(Graphics_All);
    gdi::Rectangle(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    Changing();
    RequiredState(Graphics_All);
    gdi::RoundRect(dc_, x1, y1, x2, y2, x3, y3);
    Changed();
}

TSize TCanvas::TextExtent(std::string_view text) {
    // Measuring needs a DC with the font selected, so this may create the handle and throws if
    // there is none to be had.
    RequiredState(csHandleValid | csFontValid);
    TSize size;
    GetTextExtentPoint32(dc_, text, &size);
    return size;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    ExtTextOut(dc_, x, y, static_cast<UINT>(textFlags_), nullptr, text);
    // Moves the pen to the end of the text so that the next output can continue there: text 40
    // wide at x 10 leaves it at 50.
    MoveTo(x + TextWidth(text), y);
    Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    UINT options = ETO_CLIPPED | static_cast<UINT>(textFlags_);
    // Unless the brush is clear, the whole rectangle is filled with the background colour, not
    // just the area behind the characters. Unlike TextOut, this leaves the pen position alone.
    if (brush_.Style() != bsClear) options |= ETO_OPAQUE;
    ExtTextOut(dc_, x, y, options, &rect, text);
    Changed();
}

} // namespace vcl
