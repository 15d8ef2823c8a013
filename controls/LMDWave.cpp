// Wave sounds (see LMDWave.h).
#include "controls/LMDWave.h"

#include "controls/LMDStreamUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Sound.h"
#include "platform/vcl/Streaming.h"

#include <cstring>

namespace {

// Holds a wave sound as bytes in memory, and loads, checks, saves and plays it. The loaders all
// end in ReadStream, which copies the bytes out, has LMDGetWaveStreamInfo check their header and
// only then hands them to NewWave. The savers all end in WriteStream. Playing goes through the one
// sound service, so stopping is not tied to a particular wave.
int64_t Wave_Remaining(rtl::TStream& stream) {
    return stream.Size() - stream.Position();
}

// Reads exactly Count bytes of the header, or raises EErrorCheckingWave.
void Wave_ReadHeader(rtl::TStream& stream, void* buffer, int64_t count) {
    if (stream.Read(buffer, count) != count) throw EErrorCheckingWave("Error checking wave data");
}

// The bytes are put together lowest first, whatever the machine's own order: 0x44, 0xAC, 0, 0
// gives 68 + 172 * 256 = 44100. Widening before the shift keeps the top byte out of a sign bit.
uint32_t Wave_U32(const uint8_t* b) {
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}
uint16_t Wave_U16(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

// A memory stream holding the bytes, rewound.
std::unique_ptr<rtl::TMemoryStream> Wave_StreamOf(std::string_view bytes) {
    auto stream = std::make_unique<rtl::TMemoryStream>();
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

} // namespace

bool LMDMMWavePossible() {
    return rtl::Sound().WaveOutputAvailable();
}

bool LMDGetWaveStreamInfo(rtl::TStream* Stream, TLMDWaveInfo& Info) {
    // The whole size is tested, not what remains: a stream with bytes that stands at its end
    // passes here and raises at the first tag. Info is left untouched by this return.
    if (!Stream || Stream->Size() == 0) return false;
    Info = TLMDWaveInfo{};
    bool ok = false;
    try {
        uint8_t b[16];
        // Each tag is compared as soon as it is read: foreign data shorter than a header are refused, not cut.
        auto tagIs = [&](const char* tag) {
            Wave_ReadHeader(*Stream, b, 4);
            return std::memcmp(b, tag, 4) == 0;
        };
        if (tagIs("RIFF")) {
            Wave_ReadHeader(*Stream, b, 4);
            Info.RiffSize = static_cast<int32_t>(Wave_U32(b));
            // The format chunk must come first; its size is not looked at.
            if (tagIs("WAVE") && tagIs("fmt ")) {
                // This read only steps over the chunk size; the next one overwrites the buffer
                // with the 16 bytes of format fields.
                Wave_ReadHeader(*Stream, b, 4);
                Wave_ReadHeader(*Stream, b, 16);
                // Offsets within the format fields: tag at 0, channels at 2, sample rate at 4,
                // bits per sample at 14. Bytes 8 to 13 are not used.
                const uint16_t tag = Wave_U16(b), channels = Wave_U16(b + 2);
                Info.Format = tag == 1 ? 1 : 0;
                Info.ChannelMode = channels == 1 ? 1 : channels == 2 ? 2 : 0;
                Info.SampleRate = static_cast<int32_t>(Wave_U32(b + 4));
                Info.Bits = Wave_U16(b + 14);
                ok = true;
            }
        }
    } catch (...) {
        Stream->SetPosition(0);
        throw;
    }
    Stream->SetPosition(0);
    return ok;
}

// Info keeps its old values when the file is missing. A file that ends inside the header raises
// EErrorCheckingWave, as with a stream.
bool LMDGetWaveFileInfo(const std::string& FileName, TLMDWaveInfo& Info) {
    if (!rtl::FileExists(FileName)) return false;
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    return LMDGetWaveStreamInfo(&stream, Info);
}

// ---- TLMDWave ------------------------------------------------------------------------------------------------------

TLMDWave::TLMDWave() = default;

TLMDWave::TLMDWave(const std::string& FileName) {
    LoadFromFile(FileName);
}

TLMDWave::~TLMDWave() {
    // A wave without data leaves the service alone, so destroying it does not cut off a sound that
    // another wave started.
    if (data_) Stop();
}

bool TLMDWave::GetEmpty() const {
    return !data_ || data_->Bytes().empty();
}

int64_t TLMDWave::GetSize() const {
    return data_ ? static_cast<int64_t>(data_->Bytes().size()) : 0;
}

std::string_view TLMDWave::Data() const {
    return data_ ? std::string_view(data_->Bytes()) : std::string_view();
}

TLMDWaveInfo TLMDWave::GetInfo() const {
    TLMDWaveInfo info;
    if (GetEmpty()) return info;
    // A copy to read from: asking must not move the wave's own stream.
    auto copy = Wave_StreamOf(data_->Bytes());
    // A refused header may already have filled in RiffSize, so the record is cleared again.
    if (!LMDGetWaveStreamInfo(copy.get(), info)) info = TLMDWaveInfo{};
    return info;
}

void TLMDWave::NewWave(std::unique_ptr<rtl::TMemoryStream> Data) {
    // Playback stops before the old bytes are freed, because PlayWave was given a view into them.
    // The new data are not checked here; ReadStream does that before it calls.
    if (data_) Stop();
    data_ = std::move(Data);
    if (data_) data_->SetPosition(0);
    Change();
}

void TLMDWave::Assign(vcl::TPersistent* Source) {
    if (!Source) {
        FreeWave();
        return;
    }
    auto* source = dynamic_cast<TLMDWave*>(Source);
    if (!source) {
        TLMDObject::Assign(Source);
        return;
    }
    // Leaving before Stop lets a wave assigned to itself play on.
    if (source == this) return;
    Stop();
    // Even an empty source leaves this wave with a data stream, an empty one, so HasDataStream is
    // true afterwards.
    data_ = Wave_StreamOf(source->Data());
    if (source->data_) source->data_->SetPosition(0);
    Change();
}

void TLMDWave::ReadStream(int64_t Count, rtl::TStream& Stream) {
    if (Stream.Size() == 0) {
        NewWave(nullptr);
        return;
    }
    // Count may come straight from a stream, so it is checked before it sizes the buffer. With 100
    // bytes left, 101 and -1 both raise and the wave keeps its sound.
    if (Count < 0 || Count > Wave_Remaining(Stream)) throw rtl::EReadError(rtl::msg::SReadError);
    std::string bytes(static_cast<size_t>(Count), '\0');
    // The bytes are consumed even if they are refused below, so the caller's stream stands just
    // after them either way. A count of 0 from a stream that is not empty consumes nothing and
    // keeps the present sound.
    Stream.ReadBuffer(bytes.data(), Count);
    auto data = Wave_StreamOf(bytes);
    TLMDWaveInfo info;
    bool accepted = false;
    // Only a header cut short is swallowed; other exceptions go on to the caller, with the wave
    // unchanged.
    try {
        accepted = LMDGetWaveStreamInfo(data.get(), info);
    } catch (const EErrorCheckingWave&) {
        // Unreadable data are dropped like foreign ones.
    }
    if (accepted) NewWave(std::move(data));
}

void TLMDWave::WriteStream(rtl::TStream& Stream, bool WithCount) {
    if (!data_) data_ = std::make_unique<rtl::TMemoryStream>();
    const std::string& bytes = data_->Bytes();
    // The count covers the image alone, not its own 4 bytes: a wave of 1000 bytes takes 1004 in
    // the stream.
    if (WithCount) stWriteInteger(Stream, static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) Stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TLMDWave::LoadFromFile(const std::string& FileName) {
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    ReadStream(stream.Size(), stream);
}

void TLMDWave::LoadFromStream(rtl::TStream& Stream) {
    ReadStream(Wave_Remaining(Stream), Stream);
}

void TLMDWave::LoadFromStreamEx(rtl::TStream& Stream) {
    const int32_t count = stReadInteger(Stream);
    ReadStream(count, Stream);
}

void TLMDWave::LoadCompressedFromStream(rtl::TStream& Stream) {
    rtl::TMemoryStream plain;
    LoadCompressedStream(Stream, plain);
    // LoadFromStream takes what lies between the position and the end, so the unpacked bytes must
    // be rewound first.
    plain.SetPosition(0);
    LoadFromStream(plain);
}

void TLMDWave::SaveToFile(const std::string& FileName) {
    // The image is gathered in memory first, so the file is not touched until the bytes are
    // complete.
    rtl::TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(FileName);
}

void TLMDWave::SaveCompressedToStream(rtl::TStream& Stream) {
    rtl::TMemoryStream plain;
    SaveToStream(plain);
    plain.SetPosition(0);
    SaveCompressedStream(plain, Stream, plain.Size());
}

void TLMDWave::DefineProperties(vcl::TFiler& Filer) {
    TLMDObject::DefineProperties(Filer);
    // Reading goes through ReadStream's check, so a description with foreign data leaves the wave
    // as it was.
    Filer.DefineBinaryProperty(
        "Data", [this](rtl::TStream& s) { LoadFromStreamEx(s); }, [this](rtl::TStream& s) { SaveToStreamEx(s); },
        data_ != nullptr);
}

bool TLMDWave::Play() {
    return PlaySoundExt(sndNoWait);
}

bool TLMDWave::PlaySoundExt(TLMDSndPlayMode Mode) {
    if (GetEmpty() || !LMDMMWavePossible()) return false;
    // A mode other than sndWait and sndLoop plays without waiting.
    const rtl::TSoundPlayMode mode = Mode == sndWait   ? rtl::TSoundPlayMode::Wait
                                     : Mode == sndLoop ? rtl::TSoundPlayMode::Loop
                                                       : rtl::TSoundPlayMode::NoWait;
    return rtl::Sound().PlayWave(Data(), mode);
}

void TLMDWave::Stop() {
    rtl::Sound().StopWave();
}

// The stream does not record which form was written: stReadWave must be given the same Compressed
// value.
void stWriteWave(rtl::TStream& Stream, TLMDWave& Wave, bool Compressed) {
    if (Compressed)
        Wave.SaveCompressedToStream(Stream);
    else
        Wave.SaveToStreamEx(Stream);
}

void stReadWave(rtl::TStream& Stream, TLMDWave& Wave, bool Compressed) {
    if (Compressed)
        Wave.LoadCompressedFromStream(Stream);
    else
        Wave.LoadFromStreamEx(Stream);
}
