// The button painter of the grid library (see ToolCtrlsEh.h): the faces of drop-down, ellipsis, up/down, plus,
// minus and check-box buttons in their flat, hot, pressed and disabled looks, the process-wide cache of pre-drawn
// buttons, and the geometry helpers of check boxes and images in cells.
//
// A flat button is drawn as the classic face with its 3D rim pushed outside a clip one pixel inside the button, then
// framed: a hot (active) flat button gets a thin raised edge (sunken when pressed), a cold one a frame in the colour
// of what surrounds it. The cache keeps one bitmap per size and state and is never trimmed: a grid shows only a few
// distinct button sizes.
// Not here: the edit-button objects (they come with the cell editor).
#include "grid/ToolCtrlsEh.h"

#include "platform/gdi/Draw.h"
#include "platform/gdi/Resources.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

using namespace vcl;
using gdi::TRect;

namespace {

int Buttons_CheckSheetSize(bool Width) {
    gdi::HBITMAP sheet = gdi::LoadBitmap(gdi::OBM_CHECKBOXES);
    if (!sheet) return gdi::kCheckGlyphSize;
    const int size = Width ? sheet->Width() / 4 : sheet->Height() / 3;
    gdi::DeleteObject(sheet);
    return size;
}

// Saves the DC's clip region, narrows it to a device rectangle and puts the old one back.
class Buttons_ClipGuard {
public:
    explicit Buttons_ClipGuard(gdi::HDC DC) : dc_(DC) {}
    ~Buttons_ClipGuard() { Restore(); }
    Buttons_ClipGuard(const Buttons_ClipGuard&) = delete;
    Buttons_ClipGuard& operator=(const Buttons_ClipGuard&) = delete;

    void Clip(const TRect& Device) {
        Restore();
        saved_ = gdi::CreateRectRgn(0, 0, 0, 0);
        hadClip_ = gdi::GetClipRgn(dc_, saved_) == 1;
        gdi::HRGN rgn = gdi::CreateRectRgnIndirect(Device);
        gdi::ExtSelectClipRgn(dc_, rgn, gdi::RGN_AND);
        gdi::DeleteObject(rgn);
    }
    void Restore() {
        if (!saved_) return;
        gdi::SelectClipRgn(dc_, hadClip_ ? saved_ : nullptr);
        gdi::DeleteObject(saved_);
        saved_ = nullptr;
    }

private:
    gdi::HDC dc_;
    gdi::HRGN saved_ = nullptr;
    bool hadClip_ = false;
};

TRect Buttons_ToDevice(gdi::HDC DC, TRect R) {
    gdi::TPoint p[2] = {R.TopLeft(), R.BottomRight()};
    gdi::LPtoDP(DC, p, 2);
    return {p[0].X, p[0].Y, p[1].X, p[1].Y};
}

TRect Buttons_Shrunk(TRect R, int By) {
    gdi::InflateRect(R, -By, -By);
    return R;
}

void Buttons_FillColor(gdi::HDC DC, const TRect& R, gdi::TColor Color) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::ColorToRGB(Color));
    gdi::FillRect(DC, R, brush);
    gdi::DeleteObject(brush);
}

void Buttons_FrameColor(gdi::HDC DC, const TRect& R, gdi::TColor Color) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::ColorToRGB(Color));
    gdi::FrameRect(DC, R, brush);
    gdi::DeleteObject(brush);
}

// The rim of the ellipsis, plus and minus faces; R becomes the inside.
void Buttons_FaceRim(gdi::HDC DC, TRect& R, bool Flat, bool Pressed) {
    if (Flat) {
        gdi::FillRect(DC, R, gdi::GetSysColorBrush(gdi::COLOR_BTNFACE));
        gdi::InflateRect(R, -1, -1);
    } else {
        TRect edge = R;
        gdi::DrawEdge(DC, &edge, Pressed ? gdi::EDGE_SUNKEN : gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_MIDDLE);
        gdi::InflateRect(R, -2, -2);
    }
}

// Marks of a face in the button-text colour; disabled marks are embossed (highlight one pixel right and down, then
// shadow in place).
template <class Marks> void Buttons_PaintMarks(bool Enabled, Marks&& marks) {
    if (Enabled) {
        marks(gdi::GetSysColorBrush(gdi::COLOR_BTNTEXT), 0);
    } else {
        marks(gdi::GetSysColorBrush(gdi::COLOR_BTNHIGHLIGHT), 1);
        marks(gdi::GetSysColorBrush(gdi::COLOR_BTNSHADOW), 0);
    }
}

void Buttons_EllipsisFace(gdi::HDC DC, TRect R, bool Enabled, bool Flat, bool Pressed) {
    Buttons_FaceRim(DC, R, Flat, Pressed);
    const int w = R.Width();
    const int gap = w < 12 ? 1 : 2;
    const int dot = w < 8 ? 1 : 2;
    const int p = Pressed ? 1 : 0;
    const int x = R.Left + w / 2 - dot / 2 + p;
    const int y = R.Top + R.Height() / 2 - dot / 2 + p;
    Buttons_PaintMarks(Enabled, [&](gdi::HBRUSH brush, int shift) {
        for (int i = -1; i <= 1; ++i) {
            const int left = x + i * (gap + dot) + shift;
            gdi::FillRect(DC, {left, y + shift, left + dot, y + shift + dot}, brush);
        }
    });
}

void Buttons_PlusMinusFace(gdi::HDC DC, TRect R, bool Enabled, bool Flat, bool Pressed, bool Plus) {
    Buttons_FaceRim(DC, R, Flat, Pressed);
    if (!Flat) gdi::FillRect(DC, R, gdi::GetSysColorBrush(gdi::COLOR_BTNFACE));
    const int m = std::min(R.Width(), R.Height());
    int length = std::max(1, m * 4 / 7);
    const int thick = std::max(1, length / 3);
    if (Flat) --length;
    if ((length & 1) != (m & 1)) ++length;
    // The vertical bar must sit exactly in the middle of the horizontal one.
    if (Plus && (length & 1) != (thick & 1)) length += m < 12 ? 1 : -1;
    const int p = Pressed ? 1 : 0;
    const int x = R.Left + (R.Width() - length) / 2 + p;
    const int y = R.Top + (R.Height() - thick) / 2 + p;
    const int o = length / 2 - thick / 2;
    Buttons_PaintMarks(Enabled, [&](gdi::HBRUSH brush, int s) {
        gdi::FillRect(DC, {x + s, y + s, x + s + length, y + s + thick}, brush);
        if (Plus) gdi::FillRect(DC, {x + o + s, y - o + s, x + o + s + thick, y - o + s + length}, brush);
    });
}

gdi::UINT Buttons_ScrollModifiers(bool Pressed, bool Flat, bool Enabled) {
    return (Pressed ? gdi::DFCS_PUSHED : 0u) | (Flat ? gdi::DFCS_FLAT : 0u) | (Enabled ? 0u : gdi::DFCS_INACTIVE);
}

// One button face (or one half of an up/down button) filling R.
void Buttons_DrawOne(gdi::HDC DC, TDrawButtonControlStyleEh Style, TRect R, bool Enabled, bool Flat, bool Active,
                     bool Pressed, int UpDownPart) {
    Buttons_ClipGuard clip(DC);
    if (Flat && Active) clip.Clip(Buttons_Shrunk(Buttons_ToDevice(DC, R), 1));
    // A flat face is drawn larger, so that its 3D rim falls outside the clip (or the cached bitmap).
    TRect face = R;
    if (Flat) gdi::InflateRect(face, Active ? 1 : 2, Active ? 1 : 2);
    switch (Style) {
    case bcsDropDownEh:
        gdi::DrawFrameControl(DC, &face, gdi::DFC_SCROLL,
                              gdi::DFCS_SCROLLCOMBOBOX | Buttons_ScrollModifiers(Pressed, Flat, Enabled));
        break;
    case bcsUpDownEh:
        gdi::DrawFrameControl(DC, &face, gdi::DFC_SCROLL,
                              (UpDownPart == 0 ? gdi::DFCS_SCROLLUP : gdi::DFCS_SCROLLDOWN) |
                                  Buttons_ScrollModifiers(Pressed, Flat, Enabled));
        break;
    case bcsEllipsisEh: Buttons_EllipsisFace(DC, face, Enabled, Flat, Pressed); break;
    case bcsPlusEh:
    case bcsMinusEh: Buttons_PlusMinusFace(DC, face, Enabled, Flat, Pressed, Style == bcsPlusEh); break;
    case bcsCheckboxEh: break;
    }
    if (Flat && Active) {
        clip.Restore();
        gdi::DrawEdge(DC, &R, Pressed ? gdi::BDR_SUNKENOUTER : gdi::BDR_RAISEDINNER, gdi::BF_RECT);
    }
}

void Buttons_CheckBoxFace(gdi::HDC DC, TRect R, vcl::TCheckBoxState State, bool Enabled, bool Flat, bool Active,
                          bool Pressed) {
    const int side = std::min(R.Width(), R.Height());
    TRect box = gdi::Bounds(R.Left + (R.Width() - side) / 2, R.Top + (R.Height() - side) / 2, side, side);
    gdi::UINT flags = gdi::DFCS_BUTTONCHECK;
    if (State == cbChecked) flags |= gdi::DFCS_CHECKED;
    if (State == cbGrayed) flags |= gdi::DFCS_CHECKED | gdi::DFCS_BUTTON3STATE;
    if (!Enabled) flags |= gdi::DFCS_INACTIVE;
    if (Pressed) flags |= gdi::DFCS_PUSHED;
    if (!Flat) {
        gdi::DrawFrameControl(DC, &box, gdi::DFC_BUTTON, flags);
        return;
    }
    {
        Buttons_ClipGuard clip(DC);
        clip.Clip(Buttons_Shrunk(Buttons_ToDevice(DC, box), 1));
        TRect grown = box;
        gdi::InflateRect(grown, 1, 1);
        gdi::DrawFrameControl(DC, &grown, gdi::DFC_BUTTON, flags);
    }
    gdi::FrameRect(DC, box, gdi::GetSysColorBrush(Active ? gdi::COLOR_BTNFACE : gdi::COLOR_BTNSHADOW));
}

// ---- the cache -----------------------------------------------------------------------------------------------------

// The button key: size and every state that changes the pixels (fields a style does not use stay 0).
struct Buttons_Key {
    int Width = 0;
    int Height = 0;
    uint8_t Style = 0;
    bool Flat = false;
    bool Pressed = false;
    bool Active = false;
    bool Enabled = false;
    uint8_t UpDownPart = 0;
    uint8_t CheckState = 0;
    auto operator<=>(const Buttons_Key&) const = default;
};

std::map<Buttons_Key, std::unique_ptr<TBitmap>>& Buttons_Cache() {
    static std::map<Buttons_Key, std::unique_ptr<TBitmap>> cache;
    return cache;
}

TBitmap* Buttons_CachedBitmap(Buttons_Key Key) {
    Key.Width = std::max(0, Key.Width);
    Key.Height = std::max(0, Key.Height);
    auto& cache = Buttons_Cache();
    if (auto it = cache.find(Key); it != cache.end()) return it->second.get();
    auto bitmap = std::make_unique<TBitmap>(Key.Width, Key.Height);
    if (Key.Width > 0 && Key.Height > 0) {
        gdi::HDC dc = bitmap->Canvas()->Handle();
        const TRect whole{0, 0, Key.Width, Key.Height};
        const auto style = static_cast<TDrawButtonControlStyleEh>(Key.Style);
        if (style == bcsCheckboxEh)
            Buttons_CheckBoxFace(dc, whole, static_cast<TCheckBoxState>(Key.CheckState), Key.Enabled, Key.Flat,
                                 Key.Active, Key.Pressed);
        else
            Buttons_DrawOne(dc, style, whole, Key.Enabled, Key.Flat, Key.Active, Key.Pressed, Key.UpDownPart);
    }
    TBitmap* result = bitmap.get();
    cache.emplace(Key, std::move(bitmap));
    return result;
}

void Buttons_CopyCached(gdi::HDC DC, const TRect& R, const Buttons_Key& Key) {
    TBitmap* bitmap = Buttons_CachedBitmap(Key);
    if (R.Width() <= 0 || R.Height() <= 0) return;
    gdi::StretchBlt(DC, R.Left, R.Top, R.Width(), R.Height(), bitmap->Canvas()->Handle(), 0, 0, R.Width(), R.Height(),
                    gdi::SRCCOPY);
}

// One face (or half) from the cache or drawn in place.
void Buttons_Face(gdi::HDC DC, TDrawButtonControlStyleEh Style, const TRect& R, bool Enabled, bool Flat, bool Active,
                  bool Pressed, int UpDownPart) {
    if (!UseButtonsBitmapCache) {
        Buttons_DrawOne(DC, Style, R, Enabled, Flat, Active, Pressed, UpDownPart);
        return;
    }
    Buttons_Key key{R.Width(), R.Height(), static_cast<uint8_t>(Style),      Flat, Pressed,
                    Active,    Enabled,    static_cast<uint8_t>(UpDownPart), 0};
    Buttons_CopyCached(DC, R, key);
}

void Buttons_PaintCheckBox(gdi::HDC DC, TRect R, gdi::TColor ParentColor, int DownButton, bool Flat, bool Active,
                           bool Enabled, TCheckBoxState State) {
    // The largest square, centred (an odd difference leaves the extra pixel at the far side).
    const int w = R.Width(), h = R.Height();
    if (h > w) {
        const int d = h - w;
        R.Top += d / 2;
        R.Bottom -= d / 2 + d % 2;
    } else if (w > h) {
        const int d = w - h;
        R.Left += d / 2;
        R.Right -= d / 2 + d % 2;
    }
    if (Flat) gdi::InflateRect(R, -1, -1);
    if (UseButtonsBitmapCache) {
        Buttons_Key key{R.Width(), R.Height(), static_cast<uint8_t>(bcsCheckboxEh), Flat, DownButton != 0, Active,
                        Enabled,   0,          static_cast<uint8_t>(State)};
        Buttons_CopyCached(DC, R, key);
    } else {
        Buttons_CheckBoxFace(DC, R, State, Enabled, Flat, Active, DownButton != 0);
    }
    if (!Flat) return;
    gdi::InflateRect(R, 1, 1);
    if (Active)
        gdi::DrawEdge(DC, &R, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
    else
        Buttons_FrameColor(DC, R, ParentColor);
}

} // namespace

bool UseButtonsBitmapCache = true;
int DefaultCheckBoxWidth = Buttons_CheckSheetSize(true);
int DefaultCheckBoxHeight = Buttons_CheckSheetSize(false);
int FlatButtonWidth = 0;

void ToolCtrlsEhUnitStart() {
    FlatButtonWidth = GetDefaultFlatButtonWidth();
}

TDrawButtonControlStyleEh EditButtonDrawStyle(TEditButtonStyleEh Style) {
    static constexpr std::array<TDrawButtonControlStyleEh, 6> kMap{bcsDropDownEh, bcsEllipsisEh, bcsUpDownEh,
                                                                   bcsUpDownEh,   bcsPlusEh,     bcsMinusEh};
    return kMap[static_cast<size_t>(Style)];
}

void PaintButtonControlEh(gdi::HDC DC, TRect ARect, gdi::TColor ParentColor, TDrawButtonControlStyleEh Style,
                          int DownButton, bool Flat, bool Active, bool Enabled, TCheckBoxState State) {
    if (Style == bcsCheckboxEh) {
        Buttons_PaintCheckBox(DC, ARect, ParentColor, DownButton, Flat, Active, Enabled, State);
        return;
    }
    TRect r = ARect;
    const bool flatInactive = Flat && !Active;
    Buttons_ClipGuard clip(DC);
    if (flatInactive) {
        gdi::InflateRect(r, -1, -1);
        if (!UseButtonsBitmapCache) clip.Clip(Buttons_Shrunk(Buttons_ToDevice(DC, ARect), 1));
    }
    if (Style == bcsUpDownEh) {
        r = ARect;
        const int half = r.Height() / 2;
        TRect upper{r.Left, r.Top, r.Right, r.Top + half};
        TRect lower{r.Left, r.Bottom - half, r.Right, r.Bottom};
        if (flatInactive) {
            gdi::InflateRect(upper, -1, -1);
            gdi::InflateRect(lower, -1, -1);
        }
        Buttons_Face(DC, Style, upper, Enabled, Flat, Active, DownButton == 1, 0);
        Buttons_Face(DC, Style, lower, Enabled, Flat, Active, DownButton == 2, 1);
        const bool odd = r.Height() % 2 != 0;
        if (odd || flatInactive) {
            const int middle = (r.Top + r.Bottom) / 2;
            TRect line{r.Left, middle, r.Right, middle + (odd ? 1 : 0)};
            if (flatInactive) gdi::InflateRect(line, 0, 1);
            Buttons_FillColor(DC, line, ParentColor);
        }
    } else {
        Buttons_Face(DC, Style, r, Enabled, Flat, Active, DownButton != 0, 0);
    }
    if (flatInactive) {
        clip.Restore();
        Buttons_FrameColor(DC, ARect, ParentColor);
    }
}

void ClearButtonsBitmapCache() {
    Buttons_Cache().clear();
}

int ButtonsBitmapCacheCount() {
    return static_cast<int>(Buttons_Cache().size());
}

TRect AdjustCheckBoxRect(TRect ClientRect, TAlignment Alignment, TTextLayout Layout) {
    const int width = ClientRect.Width(), height = ClientRect.Height();
    const int w = std::min(DefaultCheckBoxWidth, width);
    const int h = std::min(DefaultCheckBoxHeight, height);
    TRect r = ClientRect;
    if (DefaultCheckBoxWidth < width) {
        if (Alignment == taRightJustify)
            r.Left = r.Right - w;
        else if (Alignment == taCenter)
            r.Left = r.Left + width / 2 - w / 2;
    }
    r.Right = r.Left + w;
    if (DefaultCheckBoxHeight < height) {
        if (Layout == tlCenter)
            r.Top = r.Top + height / 2 - h / 2;
        else if (Layout == tlBottom)
            r.Top = r.Bottom - h;
    }
    r.Bottom = r.Top + h;
    return r;
}

void DrawImage(gdi::HDC DC, TRect ARect, TCustomImageList* Images, int ImageIndex, bool Selected) {
    if (!Images || ImageIndex < 0 || ImageIndex >= Images->Count()) return;
    const int x = (ARect.Left + ARect.Right - Images->Width()) / 2;
    const int y = (ARect.Top + ARect.Bottom - Images->Height()) / 2;
    const TRect image = gdi::Bounds(x, y, Images->Width(), Images->Height());
    const bool inside = image.Left >= ARect.Left && image.Top >= ARect.Top && image.Right <= ARect.Right &&
                        image.Bottom <= ARect.Bottom;
    Buttons_ClipGuard clip(DC);
    if (!inside) clip.Clip(Buttons_ToDevice(DC, ARect));
    // The canvas lent the caller's DC puts its own colours and modes into it: the caller's come back after, for the
    // canvas that owns the DC goes on drawing with them.
    const int saved = gdi::SaveDC(DC);
    TCanvas canvas;
    canvas.SetHandle(DC);
    const TDrawingStyle style = Selected ? dsSelected : dsNormal;
    try {
        Images->Draw(&canvas, x, y, ImageIndex, style, Images->ImageType());
    } catch (...) {
        canvas.SetHandle(nullptr);
        gdi::RestoreDC(DC, saved);
        throw;
    }
    canvas.SetHandle(nullptr);
    gdi::RestoreDC(DC, saved);
}

int GetDefaultFlatButtonWidth() {
    gdi::TEXTMETRIC tm;
    gdi::HDC dc = wm::GetDC(nullptr);
    gdi::GetTextMetrics(dc, &tm);
    wm::ReleaseDC(nullptr, dc);
    int width = (tm.tmHeight * 2 + 1) / 3;
    if (width % 2 == 0) --width;
    return std::min(width, gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
}

bool IsDoubleClickMessage(gdi::TPoint OldPos, gdi::TPoint NewPos, long Interval) {
    return Interval <= static_cast<long>(wm::GetDoubleClickTime()) &&
           std::abs(NewPos.X - OldPos.X) <= gdi::GetSystemMetrics(gdi::SM_CXDOUBLECLK) &&
           std::abs(NewPos.Y - OldPos.Y) <= gdi::GetSystemMetrics(gdi::SM_CYDOUBLECLK);
}
