// String lists and streams of the runtime.
// TStrings reads text with CR, LF or CR LF line ends and writes CR LF: the settings files and ticket files of the
// program are CR LF files whatever system wrote them. Streams raise the framework's stream errors.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class TStream;

// ---- string lists --------------------------------------------------------------------------------------------------

class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s) = 0;
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void* GetObject(int index) const;
    virtual void PutObject(int index, void* object);
    virtual int Add(const std::string& s);         // index of the new line
    virtual int IndexOf(std::string_view s) const; // case-blind, -1 when absent
    virtual void BeginUpdate() { ++updateCount_; }
    virtual void EndUpdate() { --updateCount_; }

    std::string operator[](int index) const { return Get(index); }
    std::string Strings(int index) const { return Get(index); }
    int AddObject(const std::string& s, void* object);
    void Append(const std::string& s) { Add(s); }
    void AddStrings(const TStrings& other);
    void Assign(const TStrings& other);
    void Exchange(int a, int b);
    void Move(int from, int to);
    bool Equals(const TStrings& other) const;
    // Every line; a list whose lines live elsewhere (a memo's text) reads them in one pass.
    virtual std::vector<std::string> ToVector() const;
    // Replaces every line; a list whose lines live elsewhere (a list box's) makes room for them all first.
    virtual void SetVector(const std::vector<std::string>& lines);

    // Lines joined with CR LF after each line; setting splits at CR, LF or CR LF (a last line without an end counts).
    std::string Text() const { return GetTextStr(); }
    void SetText(std::string_view text) { SetTextStr(text); }
    // Comma text: items separated by commas, quoted with "" when they hold blanks, commas or quotes.
    std::string CommaText() const;
    void SetCommaText(std::string_view text);
    // "Name=Value" lines.
    std::string Names(int index) const;
    std::string Values(std::string_view name) const;
    void SetValue(std::string_view name, std::string_view value);
    int IndexOfName(std::string_view name) const;

    // A missing or unreadable file raises EFOpenError "Cannot open file <name>"; an empty file gives no lines.
    void LoadFromFile(std::string_view fileName);
    // Writes every line followed by CR LF; EFCreateError when the file cannot be created, EWriteError on a failed write
    // (which leaves the file as it was).
    void SaveToFile(std::string_view fileName) const;
    // The bytes from the stream's position to its end, read as Text; and the lines written as Text (CR LF after
    // each) at the stream's position.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;

protected:
    [[noreturn]] void ListError(int index) const;
    // The line itself where the list keeps it as a string (nullptr otherwise): the "Name=Value" look-ups read the
    // lines in place instead of copying each one.
    virtual const std::string* LineRef(int) const { return nullptr; }
    // Text and SetText, line by line here; a list that holds its lines as one text replaces them in one step.
    virtual std::string GetTextStr() const;
    virtual void SetTextStr(std::string_view text);
    int updateCount_ = 0;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines);
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    int Add(const std::string& s) override;
    int IndexOf(std::string_view s) const override;
    void EndUpdate() override;

    // Sorts as text without regard to case (the framework's list sort); equal texts keep no particular order.
    virtual void Sort();
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);
    // In a sorted list, the index where S is or would go; true when found.
    bool Find(std::string_view s, int& index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates = TDuplicates::dupIgnore;
    bool CaseSensitive = false;
    std::function<void()> OnChange;
    std::function<void()> OnChanging;

protected:
    const std::string* LineRef(int index) const override {
        return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)].Text : nullptr;
    }

private:
    struct Item {
        std::string Text;
        void* Object = nullptr;
    };
    void Changed();
    void Changing();
    int Compare(std::string_view a, std::string_view b) const;
    std::vector<Item> items_;
    bool sorted_ = false;
};

// ---- streams -------------------------------------------------------------------------------------------------------

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    // Read and Write move at most Count bytes and return how many moved.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size);

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t p) { Seek(p, TSeekOrigin::soBeginning); }
    int64_t Size();
    // All or nothing: EReadError "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    void WriteString(std::string_view s) { WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }
    int64_t CopyFrom(TStream& source, int64_t count); // count 0 copies the whole source from its start
};

// File open modes of the framework (share modes are accepted and ignored).
enum : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFFFF,
};

class TFileStream : public TStream {
public:
    // fmCreate creates or empties the file (EFCreateError "Cannot create file %s"); the open modes need an existing
    // file (EFOpenError "Cannot open file %s").
    TFileStream(std::string_view fileName, unsigned mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    const std::string& FileName() const { return fileName_; }

private:
    int fd_ = -1;
    std::string fileName_;
};

class TMemoryStream : public TStream {
public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    void Clear();
    void LoadFromStream(TStream& source);
    void LoadFromFile(std::string_view fileName);
    void SaveToStream(TStream& target);
    // Replaces the file's content by the stream's bytes as every whole-file save does (WriteWholeFile): they go to a
    // scratch file that takes the file's place, its mode and a link to it kept, only once complete, so a full disk or
    // a failing write leaves the earlier file. The library's SaveToFile functions write their bytes here first.
    void SaveToFile(std::string_view fileName);
    const char* Memory() const { return data_.data(); }
    char* Memory() { return data_.data(); }
    const std::string& Bytes() const { return data_; }

private:
    std::string data_;
    int64_t position_ = 0;
};

// A memory stream over a text: the convenient way to hand bytes to a reader.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(std::string_view data = {});
    std::string DataString() const { return Bytes(); }
};

// Buffered sequential output to a file: the writers of large ticket files use it. Write errors are kept and raised
// by Flush/Close as EWriteError, so a short write is never taken for success.
class TBufferedFileWriter {
public:
    // Errors name FileName.
    explicit TBufferedFileWriter(std::string_view fileName, size_t bufferSize = 1 << 20); // EFCreateError
    // Writes to the open file Fd, which it closes (a scratch file written through the descriptor it was made with,
    // rtl::StartScratchFile); errors name ShownName.
    TBufferedFileWriter(int fd, std::string_view shownName, size_t bufferSize = 1 << 20);
    ~TBufferedFileWriter();
    TBufferedFileWriter(const TBufferedFileWriter&) = delete;
    TBufferedFileWriter& operator=(const TBufferedFileWriter&) = delete;

    void Write(std::string_view bytes) {
        if (bytes.size() <= buffer_.size() - used_ && (used_ != 0 || bytes.size() < buffer_.size() / 4)) {
            std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        } else {
            WriteSlow(bytes);
        }
    }
    void Flush();
    // Appends Bytes of the open file From, read from Offset, letting the system copy them between its files where it
    // can (so they do not pass through this process). EReadError when From ends or fails first, EWriteError when
    // the write fails.
    void AppendFrom(int from, int64_t offset, int64_t bytes);
    void Close(); // flushes and closes; raises when anything failed
    int64_t BytesWritten() const { return written_ + static_cast<int64_t>(used_); }

private:
    void WriteSlow(std::string_view bytes);
    void WriteOut(std::string_view bytes); // straight to the file
    int fd_ = -1;
    std::string fileName_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    int64_t written_ = 0;
};

} // namespace rtl
