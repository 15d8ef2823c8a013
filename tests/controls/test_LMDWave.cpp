// Wave sounds: the header facts, what is taken and what is refused, the stream forms, the "Data" property, playing
// through a fake sound service, and the wave list's items.
#include "ControlsTestSupport.h"
#include "controls/LMDWave.h"
#include "controls/LMDWaveList.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Sound.h"
#include "platform/vcl/Streaming.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using controls_test::Le32;

// RIFF files store numbers with the low byte first: 44100, which is 0xAC44, becomes the bytes 44
// AC.
std::string Le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A RIFF WAVE image: the 44-byte header of the format and Samples bytes of sound.
std::string WaveImage(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t samples = 8) {
    // The size of one sample across the channels: 2 * 16 / 8 = 4 bytes for 16-bit stereo. The size
    // written after "RIFF" leaves out that tag and itself, 8 bytes together, so it is 36 plus the
    // sound: 44 for the default 8 bytes.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return "RIFF" + Le32(static_cast<uint32_t>(36 + samples)) + "WAVE" + "fmt " + Le32(16) + Le16(tag) +
           Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits) + "data" +
           Le32(static_cast<uint32_t>(samples)) + std::string(samples, '\x10');
}

const std::string kStereo = WaveImage(1, 2, 44100, 16);
const std::string kMono = WaveImage(1, 1, 8000, 8, 3);

// Records what is played, installed while it lives.
class FakeSound : public rtl::SoundServices {
public:
    // SetSoundServices returns the service it replaces, and the destructor puts that one back.
    // Declare the fake before the waves of a test, so that a wave freed at the end still finds it
    // installed.
    FakeSound() : previous_(rtl::SetSoundServices(this)) {}
    ~FakeSound() override { rtl::SetSoundServices(previous_); }
    bool WaveOutputAvailable() override { return Available; }
    bool PlayWave(std::string_view image, rtl::TSoundPlayMode mode) override {
        // The view points into data that the caller owns, so the bytes are copied for checks made
        // after the wave has changed or gone.
        Played.emplace_back(image);
        Modes.push_back(mode);
        return Answer;
    }
    void StopWave() override { ++Stops; }
    bool Available = true, Answer = true;
    std::vector<std::string> Played;
    std::vector<rtl::TSoundPlayMode> Modes;
    int Stops = 0;

private:
    rtl::SoundServices* previous_;
};

// The image goes through the ordinary loading, so one that is refused would give an empty wave and
// not a null pointer.
std::unique_ptr<TLMDWave> WaveOf(const std::string& image) {
    auto wave = std::make_unique<TLMDWave>();
    rtl::TStringStream stream(image);
    wave->LoadFromStream(stream);
    return wave;
}

// ---- header facts --------------------------------------------------------------------------------------------------

TEST(LMDWaveInfo, TheFormatChunkGivesTheFacts) {
    // ChannelMode and Format are the wave's own codes, not the header's numbers. Six channels and
    // the float tag 3 have no code and come out as 0, while the sample rate and the bits are
    // passed on as they stand. RiffSize is the size field: 36 + 8 = 44 for stereo, 36 + 3 = 39 for
    // mono.
    struct Case {
        const char* name;
        std::string image;
        TLMDWaveInfo info;
    } cases[] = {
        {"16-bit stereo PCM", kStereo, {44, 44100, 2, 1, 16}},
        {"8-bit mono PCM", kMono, {39, 8000, 1, 1, 8}},
        {"six channels of floats", WaveImage(3, 6, 48000, 32), {44, 48000, 0, 0, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rtl::TStringStream stream(c.image);
        stream.SetPosition(3);
        stream.SetPosition(0);
        TLMDWaveInfo info;
        ASSERT_TRUE(LMDGetWaveStreamInfo(&stream, info));
        EXPECT_EQ(info.RiffSize, c.info.RiffSize);
        EXPECT_EQ(info.SampleRate, c.info.SampleRate);
        EXPECT_EQ(info.ChannelMode, c.info.ChannelMode);
        EXPECT_EQ(info.Format, c.info.Format);
        EXPECT_EQ(info.Bits, c.info.Bits);
        // Asking for the facts puts the stream back where it was, so the caller can go on to load
        // from the same stream.
        EXPECT_EQ(stream.Position(), 0);
        auto wave = WaveOf(c.image);
        EXPECT_EQ(wave->GetSampleRate(), c.info.SampleRate);
        EXPECT_EQ(wave->GetChannelMode(), c.info.ChannelMode);
        EXPECT_EQ(wave->GetFormat(), c.info.Format);
        EXPECT_EQ(wave->GetBits(), c.info.Bits);
    }
}

TEST(LMDWaveInfo, ForeignDataAnswerFalseAndACutHeaderRaises) {
    std::string rifx = kStereo;
    rifx[3] = 'X';
    // Byte 12 is where the first chunk's tag stands. The format chunk has to come there; a file
    // that opens with another chunk counts as foreign even though it is a RIFF WAVE.
    std::string listFirst = kStereo;
    listFirst.replace(12, 4, "LIST");
    // Foreign data are refused at the first tag that differs, however short they are after it.
    const std::string foreigns[] = {rifx,
                                    listFirst,
                                    "plain text, no sound at all, none",
                                    "abcdef",
                                    "RIFX",
                                    kStereo.substr(0, 8) + "AVI ",
                                    kStereo.substr(0, 12) + "LIST"};
    for (const std::string& foreign : foreigns) {
        SCOPED_TRACE(foreign.substr(0, 4) + ", " + std::to_string(foreign.size()) + " bytes");
        rtl::TStringStream stream(foreign);
        TLMDWaveInfo info;
        EXPECT_FALSE(LMDGetWaveStreamInfo(&stream, info));
        EXPECT_EQ(stream.Position(), 0);
    }
    TLMDWaveInfo info;
    // No stream and a stream without bytes answer false like foreign data. It takes a header that
    // begins properly and then breaks off to raise.
    EXPECT_FALSE(LMDGetWaveStreamInfo(nullptr, info));
    rtl::TStringStream empty("");
    EXPECT_FALSE(LMDGetWaveStreamInfo(&empty, info));
    // A header that ends before its tags or facts do.
    for (size_t length : {size_t{3}, size_t{6}, size_t{12}, size_t{18}, size_t{30}}) {
        SCOPED_TRACE(length);
        // The cuts fall inside the "RIFF" tag (3), inside the size after it (6), before the "fmt "
        // tag (12), inside that chunk's size (18) and among the facts (30). The position must
        // return to 0 even though the call raises.
        rtl::TStringStream cut(kStereo.substr(0, length));
        EXPECT_THROW(LMDGetWaveStreamInfo(&cut, info), EErrorCheckingWave);
        EXPECT_EQ(cut.Position(), 0);
    }

    testing_support::TempDir dir;
    EXPECT_FALSE(LMDGetWaveFileInfo(dir / "missing.wav", info));
    rtl::WriteWholeFile(dir / "mono.wav", kMono);
    ASSERT_TRUE(LMDGetWaveFileInfo(dir / "mono.wav", info));
    EXPECT_EQ(info.SampleRate, 8000);
}

// ---- reading and writing -------------------------------------------------------------------------------------------

TEST(LMDWaveData, DataThatIsNoWaveAreDroppedAndTheWaveKeepsItsSound) {
    std::string rifx = kStereo;
    rifx[3] = 'X';
    // The 20-byte cut makes LMDGetWaveStreamInfo raise, but LoadFromStream lets no error out: it
    // keeps the old sound and sends no change notice. A caller can tell a refusal only by looking
    // at the data.
    for (const std::string& bad : {rifx, kStereo.substr(0, 20), std::string("MThd music")}) {
        auto wave = WaveOf(kMono);
        int notices = 0;
        wave->OnChange = [&](vcl::TObject*) { ++notices; };
        rtl::TStringStream stream(bad);
        wave->LoadFromStream(stream);
        EXPECT_EQ(wave->Data(), kMono);
        EXPECT_EQ(notices, 0);
    }
    // A stream with nothing at all empties the wave.
    auto wave = WaveOf(kMono);
    rtl::TStringStream nothing("");
    wave->LoadFromStream(nothing);
    EXPECT_TRUE(wave->GetEmpty());
}

TEST(LMDWaveData, TheStreamFormsRoundTrip) {
    struct Form {
        const char* name;
        void (TLMDWave::*save)(rtl::TStream&);
        void (TLMDWave::*load)(rtl::TStream&);
        size_t extra;
    } forms[] = {
        {"plain", &TLMDWave::SaveToStream, &TLMDWave::LoadFromStream, 0},
        {"extended", &TLMDWave::SaveToStreamEx, &TLMDWave::LoadFromStreamEx, 4},
        {"compressed", &TLMDWave::SaveCompressedToStream, &TLMDWave::LoadCompressedFromStream, 0},
    };
    // 70000 bytes of sound are more than a 16-bit count can hold, so the long image would show up
    // a size that was cut to 16 bits on the way.
    const std::string long_ = WaveImage(1, 2, 22050, 16, 70000);
    for (const Form& f : forms) {
        for (const std::string& image : {kStereo, long_}) {
            SCOPED_TRACE(std::string(f.name) + " of " + std::to_string(image.size()));
            auto wave = WaveOf(image);
            rtl::TMemoryStream stream;
            // Two foreign bytes stand before the wave. Saving must append at the current position
            // and loading must start from it; a method that went back to 0 would read "xx" as its
            // beginning.
            stream.WriteString("xx");
            ((*wave).*f.save)(stream);
            // The extended form puts a count of 4 bytes before the image, so the stream holds 2 +
            // 4 + the image.
            if (f.extra) {
                EXPECT_EQ(stream.Bytes().substr(2, 4), Le32(static_cast<uint32_t>(image.size())));
                EXPECT_EQ(stream.Size(), static_cast<int64_t>(2 + 4 + image.size()));
            }
            stream.SetPosition(2);
            TLMDWave back;
            (back.*f.load)(stream);
            EXPECT_EQ(back.Data(), image);
        }
    }
}

TEST(LMDWaveData, AnEmptyWaveIsFourZeroBytesAndReadsBackEmpty) {
    TLMDWave wave;
    rtl::TMemoryStream stream;
    wave.SaveToStreamEx(stream);
    // The four bytes are the count 0 with no image after it, so reading them back asks for no
    // data.
    EXPECT_EQ(stream.Bytes(), std::string(4, '\0'));
    EXPECT_TRUE(wave.HasDataStream()) << "writing gives it an empty data stream";
    stream.SetPosition(0);
    TLMDWave back;
    back.LoadFromStreamEx(stream);
    EXPECT_TRUE(back.GetEmpty());
    EXPECT_EQ(back.GetSize(), 0);
}

TEST(LMDWaveData, CountsTheStreamCannotHoldAreReadErrorsBeforeAnythingChanges) {
    // The first count is far larger than the stream, and the second is negative when taken as a
    // signed number. The third is a single byte, since the literal ends at its zero, so the count
    // itself is incomplete. The count has to be checked against the stream before the old sound is
    // let go.
    for (const std::string& bytes : {Le32(0x7FFFFFF0) + kMono, Le32(0xFFFFFFF0u) + kMono, std::string("\x05\x00")}) {
        auto wave = WaveOf(kStereo);
        rtl::TStringStream stream(bytes);
        EXPECT_THROW(wave->LoadFromStreamEx(stream), rtl::EReadError);
        EXPECT_EQ(wave->Data(), kStereo);
    }
}

TEST(LMDWaveData, FilesHoldThePlainImage) {
    testing_support::TempDir dir;
    auto wave = WaveOf(kStereo);
    wave->SaveToFile(dir / "ding.wav");
    EXPECT_EQ(rtl::ReadWholeFile(dir / "ding.wav"), kStereo);
    TLMDWave back(dir / "ding.wav");
    EXPECT_EQ(back.Data(), kStereo);

    TLMDWave copy;
    copy.Assign(&back);
    EXPECT_EQ(copy.Data(), kStereo);
    // Assigning null is a way to empty a wave, not an error.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.GetEmpty());
}

class TWaveHolder : public vcl::TComponent {
    VCL_CLASS(TWaveHolder, vcl::TComponent)
public:
    explicit TWaveHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p) { p.Prop("Sound", &TWaveHolder::Sound, &TWaveHolder::SetSound); }
    TLMDWave* Sound() const { return sound_.get(); }
    // The setter copies the sound into the wave the holder already has. The caller keeps
    // ownership, which lets the test below pass a temporary.
    void SetSound(TLMDWave* Value) { sound_->Assign(Value); }

private:
    // The wave is made with the holder, so Sound gives a wave even before one is set, and SetSound
    // can call Assign without a check.
    vcl::TObjectPtr<TLMDWave> sound_{new TLMDWave};
};

TEST(LMDWaveData, DescriptionsHoldTheExtendedFormUnderData) {
    // The reader makes the component from the class name in the text, so the class has to be
    // registered before the description is read back.
    vcl::RegisterClass(vcl::ClassOf<TWaveHolder>());
    TWaveHolder holder(nullptr);
    // What counts is whether the wave has a data stream, not whether it holds sound. Writing an
    // empty wave with SaveToStreamEx would give it one, so nothing is saved before this check.
    EXPECT_EQ(vcl::WriteComponentDescription(&holder).find("Sound.Data"), std::string::npos)
        << "a wave without data stream writes nothing";
    holder.SetSound(WaveOf(kMono).get());
    const std::string text = vcl::WriteComponentDescription(&holder);
    EXPECT_NE(text.find("Sound.Data = {"), std::string::npos) << text;
    std::unique_ptr<vcl::TComponent> back(vcl::ReadComponentDescription(nullptr, text, "test"));
    EXPECT_EQ(static_cast<TWaveHolder*>(back.get())->Sound()->Data(), kMono);
}

// ---- playing -------------------------------------------------------------------------------------------------------

TEST(LMDWavePlay, TheSoundServicePlaysTheImageInTheAskedMode) {
    FakeSound sound;
    auto wave = WaveOf(kStereo);
    // Play without arguments returns at once: it arrives at the service as NoWait.
    EXPECT_TRUE(wave->Play());
    EXPECT_TRUE(wave->PlaySoundExt(sndWait));
    EXPECT_TRUE(wave->PlaySoundExt(sndLoop));
    EXPECT_EQ(sound.Played, (std::vector<std::string>{kStereo, kStereo, kStereo}));
    EXPECT_EQ(sound.Modes, (std::vector<rtl::TSoundPlayMode>{rtl::TSoundPlayMode::NoWait, rtl::TSoundPlayMode::Wait,
                                                             rtl::TSoundPlayMode::Loop}));
    sound.Answer = false;
    EXPECT_FALSE(wave->Play());
    wave->Stop();
    EXPECT_EQ(sound.Stops, 1);
    // Replacing or freeing the data stops what plays.
    wave->FreeWave();
    // FreeWave asks the service to stop, although the last Play was refused.
    EXPECT_EQ(sound.Stops, 2);
    // Exactly one stop is added: freeing a wave that holds data stops the sound even if that wave
    // was not played, while loading into a new wave stops nothing.
    WaveOf(kMono).reset();
    EXPECT_EQ(sound.Stops, 3);
}

TEST(LMDWavePlay, NothingPlaysForAnEmptyWaveOrWithoutWaveOutput) {
    FakeSound sound;
    TLMDWave empty;
    // The service is available at this point, so it is the missing sound that makes Play fail. In
    // the second half the sound is there and the output is not; neither case may get as far as
    // PlayWave.
    EXPECT_FALSE(empty.Play());
    sound.Available = false;
    EXPECT_FALSE(LMDMMWavePossible());
    auto wave = WaveOf(kMono);
    EXPECT_FALSE(wave->PlaySoundExt(sndLoop));
    EXPECT_TRUE(sound.Played.empty());
}

// ---- the wave list -------------------------------------------------------------------------------------------------

TEST(LMDWaveList, ItemsWriteTheirWaveOnlyWhenTheyHaveOne) {
    TLMDWaveListItem item(nullptr);
    rtl::TMemoryStream empty;
    item.WriteData(empty);
    // An item begins with one byte of flags. 0 says that no wave follows, so an empty item is that
    // byte alone.
    EXPECT_EQ(empty.Bytes(), std::string(1, '\0'));
    empty.SetPosition(0);
    TLMDWaveListItem read(nullptr);
    read.SetWave(WaveOf(kMono).get());
    // The item already holds a sound when it reads the 0 byte, so reading has to drop the old wave
    // and not merely skip the missing one.
    read.ReadData(empty);
    EXPECT_TRUE(read.GetEmpty());

    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        // The temporary wave is gone at the end of this statement, so the item needs a copy of it.
        item.SetWave(WaveOf(kStereo).get());
        item.SetCompressed(compressed);
        rtl::TMemoryStream stream;
        item.WriteData(stream);
        // 0x08 marks that a wave follows and 0x01 that it is compressed, which together give 0x09.
        // Uncompressed, the rest is the extended form: the count of 4 bytes and the image.
        EXPECT_EQ(static_cast<uint8_t>(stream.Bytes()[0]), compressed ? 0x09 : 0x08);
        if (!compressed) {
            EXPECT_EQ(stream.Bytes().substr(1), Le32(static_cast<uint32_t>(kStereo.size())) + kStereo);
        }
        stream.SetPosition(0);
        TLMDWaveListItem back(nullptr);
        // The new item is not told whether the wave is compressed; it takes that from the flag
        // byte.
        back.ReadData(stream);
        EXPECT_EQ(back.Wave()->Data(), kStereo);
    }
}

TEST(LMDWaveList, OneItemIsReadFromAWaveListFile) {
    testing_support::TempDir dir;
    TLMDWaveList list(nullptr);
    // Add answers with the new item's index, which GetArrayItem takes directly. Index 0 becomes
    // mono and 1 stereo, the order the later checks rely on.
    for (const std::string* image : {&kMono, &kStereo}) list.GetArrayItem(list.Add())->SetWave(WaveOf(*image).get());
    list.GetItem(1)->SetDescription("stereo");
    list.SaveToFile(dir / "sounds.wvl");
    TLMDWave wave;
    // The sound at index 1 is fetched from the file without a list object. Asking for the second
    // item shows that the one before it is passed over correctly.
    ASSERT_TRUE(LMDWVLGetItem(dir / "sounds.wvl", 1, &wave));
    EXPECT_EQ(wave.Data(), kStereo);
    EXPECT_EQ(list.GetArrayNameItem("stereo"), list.GetArrayItem(1));

    TLMDWaveList copy(nullptr);
    // Assign takes the waves and the descriptions across, item by item and in the same order.
    copy.Assign(&list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetArrayItem(0)->Wave()->Data(), kMono);
    EXPECT_EQ(copy.GetItem(1)->Description(), "stereo");
}

} // namespace
