// TLMDWave: one wave sound as the bytes of a RIFF WAVE file in memory, a settings object that streams it in form
// descriptions (the binary property "Data": a 4-byte byte count and the bytes), reads and writes it plainly or
// compressed, reports the facts of its format chunk, and plays it through the platform's sound service
// (platform/rtl/Sound.h).
//
// Only data that begin with a readable RIFF WAVE header whose first chunk is the format chunk are taken: other data
// read into a wave are dropped and the wave keeps the sound it had (no error is reported).
//
// Stream forms: plain (the RIFF image, nothing else), extended (a 4-byte count and the image) and compressed (the
// plain form as a compressed stream, LMDStreamUtils.h). stWriteWave and stReadWave use the compressed form when asked
// to and the extended one otherwise.
#pragma once

#include "controls/LMDObject.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A stream that ends inside the wave header.
class EErrorCheckingWave : public rtl::Exception {
    using rtl::Exception::Exception;
};

struct TLMDWaveInfo {
    int32_t RiffSize = 0;
    int32_t SampleRate = 0;
    uint8_t ChannelMode = 0; // 1 mono, 2 stereo, 0 any other channel count
    uint8_t Format = 0;      // 1 for PCM, else 0
    uint16_t Bits = 0;
};

// How PlaySoundExt plays: waiting for the end, without waiting, or looping until stopped.
enum TLMDSndPlayMode : uint8_t { sndWait = 0, sndNoWait = 1, sndLoop = 2 };

class TLMDWave : public TLMDObject {
    VCL_CLASS(TLMDWave, TLMDObject)
public:
    TLMDWave();
    explicit TLMDWave(const std::string& FileName);
    // Stops playback when there is data.
    ~TLMDWave() override;

    // nullptr empties the wave; another wave's bytes are copied.
    void Assign(vcl::TPersistent* Source) override;

    bool GetEmpty() const;
    int64_t GetSize() const;
    // The RIFF image (empty when there is none).
    std::string_view Data() const;
    bool HasDataStream() const { return data_ != nullptr; }
    // The facts of the format chunk; all zero for an empty wave.
    TLMDWaveInfo GetInfo() const;
    int GetChannelMode() const { return GetInfo().ChannelMode; }
    int GetFormat() const { return GetInfo().Format; }
    int GetSampleRate() const { return GetInfo().SampleRate; }
    int GetBits() const { return GetInfo().Bits; }

    // Takes Data (rewound) as the wave's data, nullptr for none; stops playback first when there was data.
    void NewWave(std::unique_ptr<rtl::TMemoryStream> Data);
    void FreeWave() { NewWave(nullptr); }

    // Reads Count bytes (rtl::EReadError when fewer are there, before anything changes) and takes them when they
    // are a wave; a stream that holds nothing at all empties the wave.
    void ReadStream(int64_t Count, rtl::TStream& Stream);
    // The bytes, with a 4-byte count in front when WithCount; a wave without a data stream gets an empty one.
    void WriteStream(rtl::TStream& Stream, bool WithCount);

    void LoadFromFile(const std::string& FileName);
    // Reads from the stream's position to its end.
    void LoadFromStream(rtl::TStream& Stream);
    void LoadFromStreamEx(rtl::TStream& Stream);
    void LoadCompressedFromStream(rtl::TStream& Stream);
    void SaveToFile(const std::string& FileName);
    void SaveToStream(rtl::TStream& Stream) { WriteStream(Stream, false); }
    void SaveToStreamEx(rtl::TStream& Stream) { WriteStream(Stream, true); }
    void SaveCompressedToStream(rtl::TStream& Stream);

    // Plays without waiting; false for an empty wave, on a machine without wave output, or when the service fails.
    bool Play();
    bool PlaySoundExt(TLMDSndPlayMode Mode);
    // Stops the sound that plays.
    void Stop();

protected:
    // "Data": the extended form, written whenever there is a data stream (also an empty one).
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    std::unique_ptr<rtl::TMemoryStream> data_;
};

// True when the machine can play wave sounds.
bool LMDMMWavePossible();
// Checks the header from the stream's position: "RIFF", the size, "WAVE", then the format chunk "fmt " and its
// fields. False for no stream, an empty one or other tags; EErrorCheckingWave when the stream ends inside the
// header. The stream is set back to position 0 in every case.
bool LMDGetWaveStreamInfo(rtl::TStream* Stream, TLMDWaveInfo& Info);
// False when the file does not exist.
bool LMDGetWaveFileInfo(const std::string& FileName, TLMDWaveInfo& Info);

void stWriteWave(rtl::TStream& Stream, TLMDWave& Wave, bool Compressed);
void stReadWave(rtl::TStream& Stream, TLMDWave& Wave, bool Compressed);
