// The multimedia button and its face controller: which face shows in each state (with the fallbacks), the mouse
// going through transparent pixels, sharing one face table through a controller, and the stored face layouts.
#include "GraphicButtonsTestSupport.h"

#include "controls/LMDImageList.h"
#include "controls/LMDMMButton.h"
#include "controls/LMDMMButtonFaceController.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <functional>

namespace buttons_test {
namespace {

// The faces are as wide and high as the button in kMMForm, so a point given to At, MoveTo or
// ClickAt is also the pixel position within the face.
constexpr int kCell = 20;
const gdi::TColor kUpColour = gdi::clBlue;
const gdi::TColor kDownColour = gdi::clRed;
const gdi::TColor kHotColour = gdi::clLime;

// An image list of one item of three 20 x 20 faces: blue (up), red (down), lime (hot); the left quarter of every
// face is white, the button's transparent colour.
TLMDImageList* MakeFaces(TComponent* Owner) {
    auto* list = new TLMDImageList(Owner);
    list->SetName("Faces");
    auto* item = new TLMDImageListItem(kCell, kCell);
    // The order here fixes the image indexes the cases use: {0, 0} is the blue face, {0, 1} the
    // red one and {0, 2} the lime one, all in list item 0.
    for (gdi::TColor colour : {kUpColour, kDownColour, kHotColour}) {
        TBitmap picture(kCell, kCell, pf24bit);
        picture.Canvas()->Brush()->SetColor(colour);
        picture.Canvas()->FillRect(gdi::Bounds(0, 0, kCell, kCell));
        picture.Canvas()->Brush()->SetColor(gdi::clWhite);
        // The white strip is 20 / 4 = 5 pixels wide, columns 0 to 4. That is why the cases use x =
        // 2 for a transparent point and x = 15 or 16 for a coloured one.
        picture.Canvas()->FillRect(gdi::Bounds(0, 0, kCell / 4, kCell));
        item->Add(&picture, nullptr);
    }
    list->Add(item);
    return list;
}

// The form's clBtnFace is the colour expected wherever the button is transparent. The button gets
// no faces from this text; ShowButton sets them afterwards.
constexpr std::string_view kMMForm = R"(object F: TButtonsForm
  Width = 200
  Height = 100
  Color = clBtnFace
  object M: TLMDCustomMMButton
    Left = 10
    Top = 10
    Width = 20
    Height = 20
    OnClick = Clicked
  end
end
)";

// Shows the form with one button and gives that button its faces. ShowButton sets m and faces anew
// on every call. A test that frees either object must not use its pointer again before the next
// call.
class MMButtonTest : public ButtonsTest {
public:
    MMButtonTest() { RegisterClasses<TLMDCustomMMButton, TLMDMMButtonFaceController, TLMDImageList>(); }
    TLMDCustomMMButton* m = nullptr;
    TLMDImageList* faces = nullptr;
    void ShowButton(bool HotFace = false) {
        Show(kMMForm);
        m = Find<TLMDCustomMMButton>("M");
        faces = MakeFaces(form());
        m->SetButtonFaceImageList(faces);
        // Only the faces a case names are valid; every other state falls back.
        for (int s = 0; s < kLMDButtonStateCount; ++s) m->SetButtonFaceIndex(static_cast<TLMDButtonState>(s), {0, 99});
        m->SetButtonFaceIndex(bsUp, {0, 0});
        m->SetButtonFaceIndex(bsDown, {0, 1});
        m->SetButtonFaceIndex(bsMouseOver, HotFace ? TLMDButtonFaceIndex{0, 2} : TLMDButtonFaceIndex{0, 99});
        m->SetAllowMouseOver(true);
        // A case may leave the pointer over the button, so it is moved off before the next one
        // looks; otherwise a case could start in the hot state.
        MoveAway();
        app.pump();
    }
    // The colour the button shows at a point.
    gdi::COLORREF At(gdi::TPoint P) {
        const gdi::TRect r = InSurface(m);
        return surface().GetPixel(r.Left + P.X, r.Top + P.Y);
    }
};

TEST_F(MMButtonTest, EachStateShowsItsFaceOrTheFallback) {
    struct Case {
        const char* name;
        bool hotFace;
        std::function<void(MMButtonTest&)> act;
        gdi::TColor shown;
    };
    const Case cases[] = {
        {"up", false, nullptr, kUpColour},
        {"hot without a hot face shows the up face", false,
         [](MMButtonTest& t) {
             t.MoveTo(t.m, {15, 10});
         },
         kUpColour},
        {"hot with a hot face", true,
         [](MMButtonTest& t) {
             t.MoveTo(t.m, {15, 10});
         },
         kHotColour},
        {"pressed", false,
         [](MMButtonTest& t) {
             t.PressAt(t.m, {15, 10});
         },
         kDownColour},
        {"disabled shows the up face", false, [](MMButtonTest& t) { t.m->SetEnabled(false); }, kUpColour},
        {"option-set shows the down face", false,
         [](MMButtonTest& t) {
             t.m->SetGroupIndex(1);
             t.m->SetPressed(true);
         },
         kDownColour},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The form is built again for each case, so a button that was disabled, pressed or put in
        // a group does not affect the next case.
        ShowButton(k.hotFace);
        // The "up" case has no action, and calling an empty std::function would throw.
        if (k.act) k.act(*this);
        app.pump();
        EXPECT_EQ(At({15, 10}), gdi::ColorToRGB(k.shown));
        EXPECT_EQ(At({2, 10}), gdi::ColorToRGB(gdi::clBtnFace)) << "white face pixels show what lies behind";
    }
}

TEST_F(MMButtonTest, WithoutAnUpFaceNothingIsDrawn) {
    ShowButton();
    // The list holds only item 0, so {5, 5} names no picture. The up face is what the other states
    // fall back to, so nothing is left to draw and the face rectangle is empty.
    m->SetButtonFaceIndex(bsUp, {5, 5});
    app.pump();
    EXPECT_TRUE(m->FaceRect().Right == 0 && m->FaceRect().Bottom == 0);
}

TEST_F(MMButtonTest, TheMouseGoesThroughTransparentPixels) {
    ShowButton();
    ClickAt(m, {2, 10});
    EXPECT_EQ(Log(), Lines{}) << "a click on a white pixel is no click";
    EXPECT_EQ(m->ButtonState(), bsUp);
    ClickAt(m, {15, 10});
    EXPECT_EQ(Log(), Lines{"click M"});
}

TEST_F(MMButtonTest, HoveringWithoutAHotFaceStaysHotOverTheFaceItShows) {
    // The hit test asks the face that is drawn, so a hot button over its fallback face does not flicker back.
    ShowButton();
    MoveTo(m, {15, 10});
    EXPECT_EQ(m->ButtonState(), bsMouseOver);
    // The first move makes the button hot; this one stays on coloured pixels and checks that the
    // hit test made in the hot state still finds the face. Index {0, 99} has no picture, so the
    // test has to look at the up face instead.
    MoveTo(m, {16, 11});
    EXPECT_EQ(m->ButtonState(), bsMouseOver);
    MoveTo(m, {2, 11});
    EXPECT_EQ(m->ButtonState(), bsUp) << "over a transparent pixel it is left";
}

TEST_F(MMButtonTest, AControllerSharesItsFacesAndTellsEveryButtonOfAChange) {
    ShowButton();
    auto* controller = new TLMDMMButtonFaceController(form());
    controller->SetButtonFaceImageList(faces);
    controller->SetButtonFaceIndex(bsUp, {0, 2});
    // This button never gets a list or an index of its own, so the face index it reports below can
    // only come from the controller.
    auto* other = new TLMDCustomMMButton(form());
    other->SetParent(form());
    other->SetBounds(40, 10, 20, 20);
    m->SetButtonFaceController(controller);
    other->SetButtonFaceController(controller);
    EXPECT_EQ(m->ButtonFaceImageList(), faces);
    EXPECT_EQ(m->GetButtonFaceIndex(bsUp), (TLMDButtonFaceIndex{0, 2}));
    EXPECT_FALSE(m->ButtonFaceImageListStored()) << "the controller's list is not stored with the button";

    controller->SetButtonFaceIndex(bsUp, {0, 1});
    EXPECT_EQ(m->GetButtonFaceIndex(bsUp), (TLMDButtonFaceIndex{0, 1}));
    EXPECT_EQ(other->GetButtonFaceIndex(bsUp), (TLMDButtonFaceIndex{0, 1}));
    app.pump();
    // The button is still up, but the controller's up face is now image 1, the red picture, so red
    // is the right colour here.
    EXPECT_EQ(At({15, 10}), gdi::ColorToRGB(kDownColour));

    int changes = 0;
    // The handler is set only now, so the earlier index changes are not counted and the freed list
    // must account for exactly one call. It refers to a local counter, and the controller is freed
    // before that counter goes out of scope.
    controller->OnChange = [&](TObject*) { ++changes; };
    Free(faces);
    EXPECT_EQ(controller->ButtonFaceImageList(), nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m->ButtonFaceImageList(), nullptr) << "the buttons copy the change";

    Free(controller);
    EXPECT_EQ(m->ButtonFaceController(), nullptr);
    Free(other);
}

TEST_F(MMButtonTest, AButtonHandingItsListToAControllerLeavesNoLinkBehind) {
    // The button's own list must not keep calling the button once a controller serves it, nor after it is freed:
    // the last step changes the old list after the button is gone (the sanitizer build reads freed memory if a
    // link was left there).
    ShowButton();
    // The list is made without an owner and renamed before it joins the form, because the form
    // already owns a component named "Faces" and names must be unique within one owner.
    auto* theirs = MakeFaces(nullptr);
    theirs->SetName("TheirFaces");
    form()->InsertComponent(theirs);
    auto* controller = new TLMDMMButtonFaceController(form());
    controller->SetButtonFaceImageList(theirs);
    // The controller's own link is already in this count. With n for the count, the steps below
    // give n while the button is served through the controller, n + 1 once it holds the list
    // itself, n when it is attached again, n after the controller is freed and the button takes
    // over the link, and n - 1 when the button is freed too.
    const int theirClients = theirs->ClientCount();
    EXPECT_EQ(faces->ClientCount(), 1);

    m->SetButtonFaceController(controller);
    EXPECT_EQ(faces->ClientCount(), 0) << "the own list is let go";
    EXPECT_EQ(theirs->ClientCount(), theirClients) << "the controller's list is served through the controller";

    m->SetButtonFaceController(nullptr);
    EXPECT_EQ(m->ButtonFaceImageList(), theirs) << "the controller's list stays, as the button's own";
    EXPECT_EQ(theirs->ClientCount(), theirClients + 1);
    EXPECT_EQ(faces->ClientCount(), 0);

    m->SetButtonFaceController(controller);
    Free(controller);
    EXPECT_EQ(theirs->ClientCount(), theirClients) << "after the controller goes, one link in the list it served";

    Free(m);
    EXPECT_EQ(faces->ClientCount(), 0);
    EXPECT_EQ(theirs->ClientCount(), theirClients - 1)
        << "the freed button and the freed controller are gone from every list";
    faces->Change();
    theirs->Change();
}

TEST_F(MMButtonTest, SynchronizeFillsTheDerivedStatesFromUpAndDown) {
    TLMDMMButtonFaceController controller(nullptr);
    // The two pairs differ from each other and neither is zero, so a state left with some other
    // value fails the check below.
    controller.SetButtonFaceIndex(bsUp, {1, 1});
    controller.SetButtonFaceIndex(bsDown, {2, 2});
    controller.Synchronize(false);
    TLMDButtonFaceIndices all;
    controller.GetButtonFaceIndices(all);
    for (int s = 0; s < kLMDButtonStateCount; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(all[s] == (TLMDButtonFaceIndex{1, 1}) || all[s] == (TLMDButtonFaceIndex{2, 2}));
    }
}

// An image list reporting the transparent colour a case gives it.
class TColourReportingList : public TLMDImageList {
    VCL_CLASS(TColourReportingList, TLMDImageList)
public:
    using TLMDImageList::TLMDImageList;
    gdi::TColor reported = gdi::clWhite;
    // Both indexes are ignored, so the answer does not depend on which face is asked about and the
    // list needs no pictures.
    gdi::TColor TransparentColor(int, int) override { return reported; }
};

// The flag is the 2 in the top byte: 0x2FFFFFF less 0x2000000 leaves 0xFFFFFF. Cutting the top
// byte off every colour would pass the first three cases but would spoil the system colours, which
// need that byte.
TEST_F(MMButtonTest, TheTransparentColourLosesThePaletteFlagOnlyFromAPaletteColour) {
    struct Case {
        gdi::TColor reported, kept;
    } cases[] = {
        {0x2FFFFFF, 0xFFFFFF},            // palette-relative white
        {0x2000000, 0},                   // palette-relative black
        {0xC0C0C0, 0xC0C0C0},             // a plain colour
        {gdi::clBtnFace, gdi::clBtnFace}, // a system colour is negative and stays itself
        {gdi::clWindow, gdi::clWindow},
    };
    Show(kMMForm);
    m = Find<TLMDCustomMMButton>("M");
    TColourReportingList list(nullptr);
    TLMDMMButtonFaceController controller(nullptr);
    controller.SetButtonFaceImageList(&list);
    m->SetButtonFaceImageList(&list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        list.reported = c.reported;
        // Writing the reported field tells nobody, so both objects are made to read the colour
        // again before they are compared.
        controller.SetTransCol();
        m->SetTransCol();
        EXPECT_EQ(controller.TransparentColor(), c.kept);
        EXPECT_EQ(m->TransparentColor(), c.kept);
    }
    // The list is a local and the button belongs to the form, which outlives it. Both links are
    // undone here so that neither object is left holding a list that is gone.
    controller.SetButtonFaceImageList(nullptr);
    m->SetButtonFaceImageList(nullptr);
}

// Returns the written table as upper-case hex, two digits per byte in stream order. Numbers are
// stored low byte first, so an index of 5 reads as 05000000.
std::string MMFaces_Hex(const TLMDButtonFaceIndices& Faces) {
    rtl::TMemoryStream s;
    LMDMMWriteFaceIndices(s, Faces);
    std::string hex;
    const auto* p = reinterpret_cast<const uint8_t*>(s.Memory());
    for (int64_t i = 0; i < s.Size(); ++i) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[p[i] >> 4];
        hex += digits[p[i] & 15];
    }
    return hex;
}

TEST_F(MMButtonTest, TheFaceTableIsStoredImageIndexesFirstThenListIndexesBackwards) {
    TLMDButtonFaceIndices faces{};
    // Each state takes two 4-byte numbers, so 72 bytes hold nine states, and 72 bytes make 144
    // digits. The last number therefore starts at digit 144 - 8 = 136.
    EXPECT_EQ(MMFaces_Hex(faces), std::string(144, '0')) << "72 zero bytes for a new table";
    faces[bsUp] = {2, 5};
    const std::string hex = MMFaces_Hex(faces);
    EXPECT_EQ(hex.substr(0, 8), "05000000") << "begins with bsUp's image index";
    EXPECT_EQ(hex.substr(136), "02000000") << "ends with bsUp's list index";

    // Every state gets a different image index, so two states swapped between writing and reading
    // would show.
    for (int s = 0; s < kLMDButtonStateCount; ++s) faces[s] = {1, 10 + s};
    rtl::TMemoryStream stream;
    LMDMMWriteFaceIndices(stream, faces);
    stream.SetPosition(0);
    TLMDButtonFaceIndices back{};
    LMDMMReadFaceIndices(stream, back);
    EXPECT_EQ(back, faces);

    rtl::TMemoryStream shortStream;
    // Three bytes are not even one whole index. The table still holds the values read above, so
    // the comparison after the throw shows that the reader stored nothing before it failed.
    shortStream.WriteBuffer("\x01\x02\x03", 3);
    shortStream.SetPosition(0);
    EXPECT_THROW(LMDMMReadFaceIndices(shortStream, back), rtl::Exception);
    EXPECT_EQ(back, faces) << "a short stream changes nothing";
}

TEST_F(MMButtonTest, AControllerAndAButtonKeepTheirFacesThroughADescription) {
    Show(kMMForm);
    m = Find<TLMDCustomMMButton>("M");
    m->SetButtonFaceIndex(bsDown, {3, 7});
    // The local string already hides the method of the same name inside its own initializer, so
    // the call needs this->.
    const std::string form = WriteComponentDescription(this->form());
    EXPECT_NE(form.find("ButtonFaceIndicesNew2"), std::string::npos);
    // The form is built again from its own text, so the button must be looked up anew; m still
    // points to the one from the first form.
    Show(form);
    EXPECT_EQ(Find<TLMDCustomMMButton>("M")->GetButtonFaceIndex(bsDown), (TLMDButtonFaceIndex{3, 7}));

    TLMDMMButtonFaceController controller(nullptr);
    controller.SetName("Faces2");
    controller.SetButtonFaceIndex(bsUp, {2, 5});
    const std::string text = WriteComponentDescription(&controller);
    // The colour is stored low byte first: white, 0x00FFFFFF, becomes the bytes FF FF FF 00.
    EXPECT_NE(text.find("ButtonFaceTransColNew = {\n    FFFFFF00}"), std::string::npos) << text;
    TLMDMMButtonFaceController again(nullptr);
    ReadComponentDescription(&again, text);
    EXPECT_EQ(again.GetButtonFaceIndex(bsUp), (TLMDButtonFaceIndex{2, 5}));
    EXPECT_EQ(again.TransparentColor(), 0xFFFFFF);
}

} // namespace
} // namespace buttons_test
