// Ticket text files: reader, writer, import and sort (see TicketFiles.h).
#include "tickets/TicketFiles.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/Generalunit.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const TicketTable_Layout =
    "every line of a ticket file holds the same count of numbers (2 to 15), each written as "
    "two digits and a blank, followed by two blanks and the line end";

bool TicketTable_IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the first Size bytes of a record of N numbers follow the layout (Size up to the whole record, 3n + 4).
bool TicketTable_MatchesLayout(const char* r, int n, int size) {
    const int numberBytes = std::min(size, 3 * n);
    for (int i = 0; i < numberBytes; i += 3) {
        if (!TicketTable_IsDigit(r[i]) || (i + 1 < numberBytes && !TicketTable_IsDigit(r[i + 1]))) return false;
        if (i + 2 < numberBytes && r[i + 2] != ' ') return false;
    }
    static constexpr char kTail[] = "  \r\n";
    for (int i = 3 * n; i < size; ++i)
        if (r[i] != kTail[i - 3 * n]) return false;
    return true;
}

[[noreturn]] void TicketTable_RefuseFile(const std::string& text) {
    throw rtl::EUserMessage(rtl::UserMessage{"Error!", text, rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
}

// A copy of Source over Target failed, for the reason Why: a copy's failure is never taken for success.
[[noreturn]] void TicketTable_RefuseCopy(const std::string& source, const std::string& target, const std::string& why) {
    throw rtl::Exception(rtl::Format("The file \"%s\" could not be copied to \"%s\". %s", rtl::ShownName(source),
                                     rtl::ShownName(target), why));
}

} // namespace

// ---- reading -------------------------------------------------------------------------------------------------------

namespace {

// The bytes searched for the first line end (3 * 15 + 4 = 49 fit, 16 numbers would need 52).
constexpr int TicketTable_FirstLineSpan = 51;

// About a megabyte of whole records a read.
constexpr int64_t TicketTable_ChunkBytes = 1 << 20;

// Reads exactly Count bytes at Offset; false when the file ends or fails first.
bool TicketTable_ReadAt(int fd, char* to, int64_t count, int64_t offset) {
    while (count > 0) {
        const ssize_t got = ::pread(fd, to, static_cast<size_t>(count), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        count -= got;
        offset += got;
    }
    return true;
}

} // namespace

TicketFileReader::TicketFileReader(const std::string& fileName) : fileName_(fileName) {
    const std::string shown = rtl::ShownName(fileName);
    std::string why;
    fd_ = rtl::OpenRegularFile(fileName, &why);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        if (fd_ >= 0) ::close(fd_);
        throw rtl::EFOpenError(rtl::Format(rtl::msg::SFOpenErrorEx, shown, why));
    }
    size_ = st.st_size;
    if (size_ == 0) return;
    try {
        int length = FirstLineLength(fileName);
        // The line end is looked for up to the first NUL byte only: a NUL there is no text of numbers, whatever
        // follows it.
        if (length == 0) {
            const size_t nul = rtl::ReadFileHead(fileName, TicketTable_FirstLineSpan).find('\0');
            if (nul != std::string::npos)
                TicketTable_RefuseFile(
                    rtl::Format("\"%s\" is no ticket file: byte %d of its first line is a NUL byte, where a "
                                "ticket file holds only digits, blanks and line ends (%s).",
                                shown, static_cast<int>(nul) + 1, TicketTable_Layout));
        }
        // Lines that end in a carriage return alone hold no line feed at all: said so, not taken for lines too long.
        // A carriage return only at the file's end may be a single ticket whose line feed was left off (below), and
        // one followed by CR LF ends a line too long whose line feed lies past the span searched.
        if (length == 0) {
            const std::string head = rtl::ReadFileHead(fileName, TicketTable_FirstLineSpan + 2);
            const size_t cr = head.find('\r');
            if (cr < static_cast<size_t>(TicketTable_FirstLineSpan) && cr + 1 < head.size() && head[cr + 1] != '\n' &&
                !(cr + 2 < head.size() && head[cr + 1] == '\r' && head[cr + 2] == '\n'))
                TicketTable_RefuseFile(rtl::Format("\"%s\" is no ticket file: its lines end in CR alone, without the "
                                                   "line feed that follows it in a ticket file (%s).",
                                                   shown, TicketTable_Layout));
        }
        // A file shorter than the span searched for the line end, without one, may be a single ticket whose line end
        // was left off: it is read as one when its bytes hold a line of 2 to 15 numbers.
        if (length == 0 && size_ <= TicketTable_FirstLineSpan) {
            char only[TicketTable_FirstLineSpan];
            if (!TicketTable_ReadAt(fd_, only, size_, 0)) throw rtl::EReadError(rtl::msg::SReadError);
            const int size = static_cast<int>(size_);
            for (int n = (size + 1) / 3; n >= (size + 1) / 3 - 1 && length == 0; --n)
                if (n >= MinTicketNumbers && n <= MaxTicketNumbers && size >= 3 * n - 1 && size < TicketLineLength(n) &&
                    TicketTable_MatchesLayout(only, n, size))
                    length = TicketLineLength(n);
            if (length == 0)
                TicketTable_RefuseFile(
                    rtl::Format("\"%s\" is no ticket file: it holds no line end, and its bytes are no line of "
                                "2 to 15 numbers (%s).",
                                shown, TicketTable_Layout));
        }
        if (length == 0)
            TicketTable_RefuseFile(
                rtl::Format("\"%s\" is no ticket file: no line ends within its first 51 bytes, so its lines "
                            "are longer than 15 numbers (%s).",
                            shown, TicketTable_Layout));
        const int n = (length - 4) / 3;
        if (length != TicketLineLength(n) || n < MinTicketNumbers || n > MaxTicketNumbers) {
            // Lines that end in a line feed alone, or in two carriage returns before it, are said to, not taken for
            // lines of a length no count of numbers gives.
            char line[TicketTable_FirstLineSpan];
            const bool read = TicketTable_ReadAt(fd_, line, length, 0);
            if (read && length >= 2 && line[length - 2] != '\r')
                TicketTable_RefuseFile(rtl::Format("\"%s\" is no ticket file: its lines end in LF alone, without the "
                                                   "carriage return that goes before it in a ticket file (%s).",
                                                   shown, TicketTable_Layout));
            if (read && length >= 3 && line[length - 3] == '\r' && line[length - 2] == '\r')
                TicketTable_RefuseFile(rtl::Format("\"%s\" is no ticket file: its lines end in CR CR LF, a carriage "
                                                   "return more than the line end of a ticket file has (%s).",
                                                   shown, TicketTable_Layout));
            TicketTable_RefuseFile(
                rtl::Format("\"%s\" is no ticket file: its first line is %d bytes long (%s, so a line is 10 "
                            "to 49 bytes long: 3 bytes a number and 4 more).",
                            shown, length, TicketTable_Layout));
        }
        numbers_ = n;
        lineLength_ = length;
        count_ = size_ / length;
        // The count of numbers comes from the first line's length alone: a line of other texts is no line of them.
        char first[TicketLineLength(MaxTicketNumbers)];
        if (size_ >= length && !TicketTable_ReadAt(fd_, first, length, 0)) throw rtl::EReadError(rtl::msg::SReadError);
        if (size_ >= length && !IsTicketRecord(first, n))
            TicketTable_RefuseFile(rtl::Format("\"%s\" is no ticket file: its first line is no line of numbers (%s).",
                                               shown, TicketTable_Layout));
        // A last line without its line end: at least its numbers, and what follows them in their layout.
        const int rest = static_cast<int>(size_ % length);
        if (rest > 0) {
            char last[TicketLineLength(MaxTicketNumbers)];
            if (!TicketTable_ReadAt(fd_, last, rest, size_ - rest)) throw rtl::EReadError(rtl::msg::SReadError);
            if (rest < 3 * n - 1 || !TicketTable_MatchesLayout(last, n, rest)) RefuseLine(FirstBrokenLine());
            ++count_;
        }
        const int64_t chunk = std::clamp<int64_t>(TicketTable_ChunkBytes / length, 1, count_);
        buffer_.resize(static_cast<size_t>(chunk * length));
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

TicketFileReader::~TicketFileReader() {
    ::close(fd_);
}

void TicketFileReader::Rewind() {
    nextRecord_ = 0;
}

int64_t TicketFileReader::ReadChunk() {
    if (nextRecord_ >= count_) return 0;
    const int64_t records = std::min<int64_t>(count_ - nextRecord_, static_cast<int64_t>(buffer_.size()) / lineLength_);
    if (records <= 0) return 0;
    ReadRecords(nextRecord_, records, buffer_.data());
    nextRecord_ += records;
    return records;
}

void TicketFileReader::ReadRecords(int64_t first, int64_t count, char* to) const {
    const int64_t offset = first * lineLength_;
    const int64_t bytes = std::clamp<int64_t>(size_ - offset, 0, count * lineLength_);
    if (!TicketTable_ReadAt(fd_, to, bytes, offset)) throw rtl::EReadError(rtl::msg::SReadError);
    // The last line without its end gets its blanks and CR LF, so that every record is whole.
    static constexpr char kTail[] = "  \r\n";
    for (int64_t i = bytes, end = count * lineLength_; i < end; ++i) {
        const int at = static_cast<int>(i % lineLength_) - 3 * numbers_;
        to[i] = at < 0 ? ' ' : kTail[at];
    }
}

void TicketFileReader::CopyTo(ReplacingFileWriter& out) const {
    if (count_ == 0) return;
    const int64_t whole = size_ - size_ % lineLength_;
    out.AppendFrom(fd_, 0, whole);
    if (whole == size_) return;
    char last[TicketLineLength(MaxTicketNumbers)];
    ReadRecords(count_ - 1, 1, last);
    out.Write(std::string_view(last, static_cast<size_t>(lineLength_)));
}

bool TicketFileReader::ShareWith(ReplacingFileWriter& out) const {
    return count_ > 0 && size_ % lineLength_ == 0 && out.ShareFile(fd_);
}

namespace {

// The layout of records of N numbers over eight-byte words: in each word the fixed bytes (blanks, the line's end) must
// be as Expected holds them, and the digit bytes '0' to '9'. Masks are made from bytes, so they read the same
// whatever the byte order. Records and words line up again after Period bytes (the records' length and 8 both divide
// it), so a run of records is checked a period at a time without a word per record cut at a record's edge.
struct TicketFiles_LayoutWords {
    std::vector<uint64_t> Fixed, Expected, Digits;
    int Period = 0;  // bytes
    int Records = 0; // a period holds
};

TicketFiles_LayoutWords TicketFiles_LayoutOf(int n) {
    const int length = TicketLineLength(n);
    std::string expected(static_cast<size_t>(length), ' ');
    std::string digit(static_cast<size_t>(length), '\0');
    for (int i = 0; i < n; ++i) digit[static_cast<size_t>(3 * i)] = digit[static_cast<size_t>(3 * i + 1)] = '\xFF';
    expected[static_cast<size_t>(length - 2)] = '\r';
    expected[static_cast<size_t>(length - 1)] = '\n';
    TicketFiles_LayoutWords words;
    words.Period = length * 8 / std::gcd(length, 8);
    words.Records = words.Period / length;
    for (int at = 0; at < words.Period; at += 8) {
        char fixed[8], value[8], digits[8];
        for (int b = 0; b < 8; ++b) {
            const auto i = static_cast<size_t>((at + b) % length);
            digits[b] = digit[i];
            fixed[b] = static_cast<char>(~digit[i]);
            value[b] = digit[i] ? '\0' : expected[i];
        }
        uint64_t word;
        std::memcpy(&word, fixed, 8);
        words.Fixed.push_back(word);
        std::memcpy(&word, value, 8);
        words.Expected.push_back(word);
        std::memcpy(&word, digits, 8);
        words.Digits.push_back(word);
    }
    return words;
}

// Whether the Period bytes at R have the layout.
bool TicketFiles_PeriodHasLayout(const TicketFiles_LayoutWords& layout, const char* r) {
    constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0u, low = 0x0F0F0F0F0F0F0F0Fu, zeros = 0x3030303030303030u,
                       six = 0x0606060606060606u, ten = 0x1010101010101010u;
    uint64_t bad = 0;
    const size_t words = layout.Fixed.size();
    for (size_t k = 0; k < words; ++k, r += 8) {
        uint64_t w;
        std::memcpy(&w, r, 8);
        const uint64_t digits = layout.Digits[k];
        bad |= (w ^ layout.Expected[k]) & layout.Fixed[k];
        const uint64_t d = w & digits;
        // A digit byte is 0x30 to 0x39: its high half 3, its low half with 6 added still below 0x10.
        bad |= (d & high) ^ (zeros & digits);
        bad |= ((d & low) + (six & digits)) & ten;
    }
    return bad == 0;
}

} // namespace

int64_t TicketFileReader::CountTicketRecords(const char* records, int64_t count, int n) {
    const int length = TicketLineLength(n);
    int64_t good = 0;
    const char* r = records;
    if (count >= 8) {
        const TicketFiles_LayoutWords layout = TicketFiles_LayoutOf(n);
        for (; good + layout.Records <= count && TicketFiles_PeriodHasLayout(layout, r); r += layout.Period)
            good += layout.Records;
    }
    // The records after the last whole period, or from the period that breaks: one by one.
    for (; good < count && IsTicketRecord(r, n); r += length) ++good;
    return good;
}

int64_t TicketFileReader::FirstBrokenLine() const {
    // Lines of another length before the last shift every record after them: the first of those is named, not the
    // last line, where the shift shows at the end of the file.
    std::vector<char> chunk(buffer_.empty() ? TicketTable_ChunkBytes / lineLength_ * lineLength_ : buffer_.size());
    const int64_t perChunk = static_cast<int64_t>(chunk.size()) / lineLength_;
    const int64_t whole = size_ / lineLength_;
    for (int64_t first = 0; first < whole; first += perChunk) {
        const int64_t records = std::min(perChunk, whole - first);
        if (!TicketTable_ReadAt(fd_, chunk.data(), records * lineLength_, first * lineLength_))
            throw rtl::EReadError(rtl::msg::SReadError);
        for (int64_t i = 0; i < records; ++i)
            if (!IsTicketRecord(chunk.data() + i * lineLength_, numbers_)) return first + i + 1;
    }
    return whole + 1;
}

void TicketFileReader::RefuseLine(int64_t line) const {
    TicketTable_RefuseFile(rtl::Format("Line %d of \"%s\" is not laid out like its first line of %d numbers: %s.", line,
                                       rtl::ShownName(fileName_), numbers_, TicketTable_Layout));
}

// ---- writing -------------------------------------------------------------------------------------------------------

void AppendTicketLine(std::string& out, std::span<const int> numbers) {
    for (int v : numbers) {
        if (v < 0 || v > 99) throw rtl::Exception(rtl::Format("The number %d does not fit a ticket line.", v));
        const char text[3] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10), ' '};
        out.append(text, 3);
    }
    out += "  \r\n";
}

std::string TicketLineText(std::span<const int> numbers) {
    std::string line;
    AppendTicketLine(line, numbers);
    return line;
}

std::string DiskSizeText(int64_t bytes) {
    constexpr double kKB = 1024.0, kMB = 1024.0 * 1024.0;
    if (bytes < 1024) return rtl::FormatFloat("#,##0", static_cast<double>(bytes)) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < 1024 * 1024) return rtl::FormatFloat("#,##0.0", static_cast<double>(bytes) / kKB) + " KB";
    return rtl::FormatFloat("#,##0.0", static_cast<double>(bytes) / kMB) + " MB";
}

void CheckDiskRoom(const std::string& path, int64_t bytes) {
    const int64_t free = rtl::DiskFree(rtl::ExtractFilePath(path));
    if (bytes > free)
        TicketTable_RefuseFile(
            rtl::Format("There is not enough room on the disk for \"%s\": it needs %s, and %s are free.",
                        rtl::ShownName(path), DiskSizeText(bytes), DiskSizeText(std::max<int64_t>(free, 0))));
}

ReplacingFileWriter::ReplacingFileWriter(const std::string& target, int64_t expectedBytes, std::string_view kind)
    : target_(rtl::FollowLinks(rtl::ResolvePath(target))), kind_(kind) {
    if (expectedBytes > 0) CheckDiskRoom(target_, expectedBytes);
    const int fd = rtl::StartScratchFile(target_, kind_, scratch_);
    if (fd < 0)
        throw rtl::EFCreateError(
            rtl::Format(rtl::msg::SFCreateErrorEx, rtl::ShownName(target_), rtl::ScratchFileFailure(errno)));
    // Small outputs get a small buffer: fresh memory is not free.
    const int64_t buffer =
        expectedBytes > 0 ? std::min<int64_t>(expectedBytes, TicketTable_ChunkBytes) : TicketTable_ChunkBytes;
    out_ = std::make_unique<rtl::TBufferedFileWriter>(fd, target_, static_cast<size_t>(buffer));
}

bool ReplacingFileWriter::ShareFile(int from) {
    if (!out_ || out_->BytesWritten() != 0) return false;
    // A second scratch file, made as a second name of From; the empty one made first goes.
    const std::string shared = rtl::StartSharedScratchFile(from, target_, kind_);
    if (shared.empty()) return false;
    out_.reset();
    rtl::DiscardScratchFile(scratch_);
    scratch_ = shared;
    return true;
}

ReplacingFileWriter::~ReplacingFileWriter() {
    if (committed_) return;
    out_.reset();
    rtl::DiscardScratchFile(scratch_);
}

void ReplacingFileWriter::Commit() {
    if (out_) {
        out_->Close();
        // Where the file system keeps no such time, the file is only newer than asked.
        if (modifiedAt_ >= 0) {
            const timespec times[2] = {{0, UTIME_OMIT}, {modifiedAt_ / 1000000000, modifiedAt_ % 1000000000}};
            ::utimensat(AT_FDCWD, scratch_.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
    }
    if (!rtl::ReplaceByScratchFile(scratch_, target_))
        throw rtl::EFCreateError(
            rtl::Format(rtl::msg::SFCreateErrorEx, rtl::ShownName(target_), rtl::SysErrorMessage(errno)));
    committed_ = true;
}

void CheckTicketFile(const std::string& fileName) {
    TicketFileReader reader(fileName);
    reader.ForEachRecord([](int64_t, const char*) {});
}

void CopyTicketFile(const std::string& source, const std::string& target) {
    std::string why;
    if (!rtl::CopyFile(source, target, false, &why)) TicketTable_RefuseCopy(source, target, why);
}

void ShareTicketFile(const std::string& source, const std::string& target) {
    std::string why;
    const int from = rtl::OpenRegularFile(source, &why);
    if (from < 0) TicketTable_RefuseCopy(source, target, why);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{from};
    try {
        struct stat st {};
        if (::fstat(from, &st) != 0) throw rtl::EReadError(rtl::SysErrorMessage(errno));
        // The scratch file is of the kind a copy makes: a copy is what the target gets where no second name can be.
        ReplacingFileWriter out(target, 0, "copy");
        // A file the user gave other permissions than Source's keeps them, as a copy over it does: one file under two
        // names has one mode, so such a target gets a copy.
        struct stat old {};
        const bool sameMode =
            ::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || (old.st_mode & 07777) == (st.st_mode & 07777);
        if (!sameMode || !out.ShareFile(from)) {
            out.AppendFrom(from, 0, st.st_size);
            // As old as the second name would be: the page's table closed after Source's last write stays newer
            // than the page's file, and is not taken for a stale one and built again.
            out.SetModifiedAt(static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
        }
        out.Commit();
    } catch (const rtl::Exception& e) {
        TicketTable_RefuseCopy(source, target, e.Message);
    }
}

// ---- the ticket tables ---------------------------------------------------------------------------------------------

namespace {

void TicketTable_SetStatement(db::TQuery& query, const std::string& sql) {
    query.Close();
    query.SQL().Clear();
    query.SQL().Add(sql);
}

void TicketTable_RunStatement(db::TQuery& query, const std::string& sql) {
    TicketTable_SetStatement(query, sql);
    query.ExecSQL();
}

} // namespace

namespace {

// Whether anything at all stands under the name: a file, a folder, a pipe.
bool TicketTable_NameIsTaken(const std::string& name) {
    struct stat st {};
    return ::stat(rtl::ResolvePath(name).c_str(), &st) == 0;
}

void TicketTable_DropTableIfThere(db::TQuery& query, const std::string& table) {
    try {
        TicketTable_RunStatement(query, "drop table " + table);
    } catch (const rtl::Exception&) {
        // Not there: nothing to drop.
    }
}

} // namespace

// ---- building a table ----------------------------------------------------------------------------------------------

TicketTableBuild::TicketTableBuild(db::TQuery& query, const std::string& tableName, int numbers)
    : query_(query), ddl_(std::make_unique<db::TQuery>()), table_(tableName), scratch_(db::ScratchTableName(tableName)),
      numbers_(numbers) {
    ddl_->DatabaseName = query.DatabaseName;
    ddl_->SessionName = query.SessionName;
    db::TDatabase& database = ddl_->OpenDatabase();
    TicketTable_DropTableIfThere(*ddl_, scratch_);
    std::string fields;
    for (int i = 1; i <= numbers; ++i) fields += rtl::Format(i > 1 ? ",PK%d char(4)" : "PK%d char(4)", i);
    TicketTable_RunStatement(*ddl_, "Create table " + scratch_ + " (" + fields + ")");
    made_ = true;
    Translated([&] {
        writer_ = std::make_unique<db::TTableRecordWriter>(database, scratch_);
        // A checked record holds two digits a number: they are the field's text as they stand, copied into the
        // table's records without a dataset between (the page's grid sees the new table once, when the query opens
        // on it).
        const std::vector<db::FieldDesc>& fields = writer_->Fields();
        if (fields.size() < static_cast<size_t>(numbers))
            throw rtl::Exception("The ticket table cannot hold a ticket of " + rtl::IntToStr(numbers) + " numbers.");
        for (int i = 0; i < numbers; ++i) {
            const db::FieldDesc& f = fields[static_cast<size_t>(i)];
            if (f.DataType != db::ftString || f.Width < 2)
                throw rtl::Exception("The ticket table cannot hold a ticket of " + rtl::IntToStr(numbers) +
                                     " numbers.");
            offsets_[static_cast<size_t>(i)] = f.Offset;
        }
        row_.assign(static_cast<size_t>(writer_->RecordSize()), '\0');
    });
}

TicketTableBuild::~TicketTableBuild() {
    if (replaced_ || !made_) return;
    try {
        writer_.reset();
    } catch (...) {
        // The table goes anyway.
    }
    TicketTable_DropTableIfThere(*ddl_, scratch_);
}

template <class F> void TicketTableBuild::Translated(F&& f) {
    try {
        f();
    } catch (const db::EDBEngineError& e) {
        if (e.Message.find(scratch_) == std::string::npos) throw;
        // The user knows the page's table, not the scratch table it was being built as.
        throw db::EDBEngineError(rtl::StringReplace(e.Message, scratch_, table_, rtl::rfReplaceAll));
    }
}

void TicketTableBuild::Append(const char* record) {
    // Field i (char(2) or wider) gets the two digits of number i, padded with NUL bytes as a field's text is stored.
    for (int i = 0; i < numbers_; ++i) std::memcpy(row_.data() + offsets_[static_cast<size_t>(i)], record + 3 * i, 2);
    Translated([&] { writer_->Append(row_.data()); });
}

void TicketTableBuild::Append(const char* records, int64_t count) {
    const int length = TicketLineLength(numbers_);
    for (int64_t i = 0; i < count; ++i, records += length) Append(records);
}

void TicketTableBuild::Close() {
    Translated([&] { writer_->Close(); }); // the last rows reach the file; a full disk raises here at the latest
}

void TicketTableBuild::Clear() {
    Translated([&] { TicketTable_RunStatement(*ddl_, "delete from " + scratch_); });
}

void TicketTableBuild::Replace() {
    query_.Close();
    Translated([&] { ddl_->OpenDatabase().ReplaceTable(scratch_, table_); });
    replaced_ = true;
    TicketTable_SetStatement(query_, "Select * from " + table_);
    query_.Open();
}

namespace {

// ImportTicketFile; with Whole a line found broken leaves the old table as it was instead of an empty one.
void TicketTable_Import(rtl::ProgressSink* gauge, const std::string& fileName, db::TQuery& query,
                        const std::string& tableName, int pickCount, bool whole) {
    // A page whose file is gone has no tickets: its table is made empty, as for an empty file.
    std::unique_ptr<TicketFileReader> reader;
    if (TicketTable_NameIsTaken(fileName)) {
        try {
            reader = std::make_unique<TicketFileReader>(fileName);
        } catch (const rtl::EFOpenError& e) {
            throw rtl::Exception("Can't open file：" + rtl::ShownName(fileName) + " (" + e.Message + ")");
        }
    }
    rtl::ProgressReporter progress(gauge, reader ? reader->Count() : 0);
    progress.SetPosition(0);

    // The new table is built beside the old one, which stays whole until the new one is complete. A line found broken
    // half-way leaves the table empty rather than half filled.
    query.Close();
    TicketTableBuild table(query, tableName, reader && reader->Numbers() > 0 ? reader->Numbers() : pickCount);
    std::exception_ptr refused;
    if (reader) {
        try {
            reader->ForEachRecord([&](int64_t, const char* r) {
                table.Append(r);
                progress.Step();
            });
        } catch (const rtl::EUserMessage&) {
            refused = std::current_exception();
        }
    }
    table.Close();
    if (refused && whole) std::rethrow_exception(refused);
    if (refused) table.Clear();
    table.Replace();
    progress.Finish();
    if (refused) std::rethrow_exception(refused);
}

// ReplaceTicketPage, the new table put in place by Build.
void TicketTable_ReplacePage(const std::string& file, db::TQuery& query, const std::string& tableName,
                             const std::function<void()>& write, const std::function<void()>& build) {
    // The file as it stands stays under a second name (or as a copy) until the new table stands too: the new file is
    // written and the table built from it, and only then does the old file go. A run killed between leaves a table
    // older than its file, which is built again from the file when the page opens it. A file that cannot be kept
    // refuses the command while the page is still open on its tickets.
    rtl::KeptFile kept(file);
    const bool wasOpen = query.Active();
    query.Close();
    try {
        write();
        build();
    } catch (...) {
        kept.Restore();
        if (wasOpen) {
            try {
                TicketTable_SetStatement(query, "select * from " + tableName);
                query.Open();
            } catch (const std::exception&) {
                // The table cannot be shown again: the failure that stopped the replacement is the one to tell.
            }
        }
        throw;
    }
    kept.Release();
}

} // namespace

void ImportTicketFile(rtl::ProgressSink* gauge, const std::string& fileName, db::TQuery& query,
                      const std::string& tableName, int pickCount) {
    TicketTable_Import(gauge, fileName, query, tableName, pickCount, false);
}

void ReplaceTicketPage(const std::string& file, db::TQuery& query, const std::string& tableName, int pickCount,
                       rtl::ProgressSink* gauge, const std::function<void()>& write) {
    TicketTable_ReplacePage(file, query, tableName, write,
                            [&] { TicketTable_Import(gauge, file, query, tableName, pickCount, true); });
}

void ReplaceTicketPage(const std::string& file, TicketTableBuild& table, const std::function<void()>& write) {
    TicketTable_ReplacePage(file, table.Query(), table.TableName(), write, [&] { table.Replace(); });
}

namespace {

// The modification time of a file in nanoseconds; -1 when there is none.
int64_t TicketTable_ModifiedAt(const std::string& name) {
    struct stat st {};
    if (::stat(rtl::ResolvePath(name).c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Whether the open table Query is the copy of its ticket file: the same count of tickets and of numbers, the same
// first ticket, and a table made after the file was last written (a run killed between replacing the file and
// replacing the table leaves a table older than its file). A file that is no ticket file proves nothing against the
// table, which is then kept.
bool TicketTable_MatchesFile(db::TQuery& query, const std::string& tablePath, const std::string& ticketFile) {
    if (!TicketTable_NameIsTaken(ticketFile)) return query.RecordCount() == 0;
    std::unique_ptr<TicketFileReader> reader;
    try {
        reader = std::make_unique<TicketFileReader>(ticketFile);
    } catch (const rtl::Exception&) {
        return true;
    }
    if (reader->Count() != query.RecordCount()) return false;
    if (reader->Count() == 0) return true;
    if (reader->Numbers() != query.FieldCount()) return false;
    if (TicketTable_ModifiedAt(ticketFile) > TicketTable_ModifiedAt(tablePath)) return false;
    const std::string first = rtl::ReadFileHead(ticketFile, static_cast<size_t>(reader->LineLength()));
    query.First();
    for (int i = 0; i < query.FieldCount(); ++i)
        if (first.compare(static_cast<size_t>(3 * i), 2, query.Fields(i)->AsString()) != 0) return false;
    return true;
}

} // namespace

bool OpenTicketTable(db::TQuery& query, const std::string& tableName, const std::string& ticketFile, int pickCount,
                     rtl::ProgressSink* gauge) {
    query.Close();
    const std::string folder = query.OpenDatabase().Directory();
    const std::string tablePath = folder + tableName + ".db";
    if (!rtl::FileExists(tablePath)) return false;
    TicketTable_SetStatement(query, "select * from " + tableName);
    try {
        query.Open();
        // The table is a copy of the file, the master: a copy that disagrees (a stale one) is made again.
        if (TicketTable_MatchesFile(query, tablePath, ticketFile)) return true;
        query.Close();
        ImportTicketFile(gauge, ticketFile, query, tableName, pickCount);
        return true;
    } catch (const db::EDBTableDamaged& e) {
        rtl::ShowUserMessage(
            "Tickets rebuilt",
            rtl::Format("The ticket table \"%s\" was damaged and is built again from its tickets in \"%s\".\n(%s)",
                        tableName, rtl::ShownName(rtl::ExtractFileName(ticketFile)), e.Message),
            rtl::MessageButtons::Ok, rtl::MessageIcon::Information);
    }
    ImportTicketFile(gauge, ticketFile, query, tableName, pickCount);
    return true;
}

namespace {

// Replaces the file with the text once it is written whole.
void TicketTable_ReplaceFileWith(const std::string& fileName, std::string_view text) {
    ReplacingFileWriter out(fileName, static_cast<int64_t>(text.size()));
    out.Write(text);
    out.Commit();
}

} // namespace

// ---- sorting -------------------------------------------------------------------------------------------------------

void SortTicketFile(const std::string& fileName) {
    std::string text;
    {
        TicketFileReader reader(fileName);
        text.reserve(static_cast<size_t>(reader.Count() * reader.LineLength()));
        reader.ForEach([&](int64_t, std::span<const int> numbers) {
            std::array<int, MaxTicketNumbers> sorted{};
            const auto end = std::copy(numbers.begin(), numbers.end(), sorted.begin());
            std::sort(sorted.begin(), end);
            AppendTicketLine(text, std::span<const int>(sorted.begin(), end));
        });
    }
    TicketTable_ReplaceFileWith(fileName, text);
}

void WriteTicketFile(const std::string& fileName, std::span<const std::vector<int>> tickets) {
    std::string text;
    for (const auto& ticket : tickets) AppendTicketLine(text, ticket);
    TicketTable_ReplaceFileWith(fileName, text);
}
