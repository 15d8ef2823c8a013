// Ticket text files: the one format every list of tickets is kept in, its reader, its writer, the import of a file
// into its ticket table and the sort of the numbers within each line. The ticket window's pages, the generators, the
// winnings check, the bonus numbers and the filtering run all read and write tickets through this unit; the page
// windows themselves are elsewhere (U_Ticket).
//
// The format, one ticket a line, no header:
//   every number as two decimal digits ("07", "41") followed by one blank, then two more blanks, then CR LF;
// so a line of n numbers is exactly 3n + 4 bytes ("01 07 12 25 33 41   \r\n" is 22 bytes) and every line of one file
// holds the same n, from 2 to 15. Readers take the line length from the first line feed among the first 51 bytes
// and read the file as fixed-length records, never splitting it into lines: files of all combinations hold tens of
// millions of lines. An empty file holds no tickets. The numbers of a line stay in the order their writer put them.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Progress.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class TQuery;
class TTableRecordWriter;
} // namespace db

// The bounds of a ticket line: the first line feed must lie within the first 51 bytes, and 3 * 15 + 4 = 49.
inline constexpr int MinTicketNumbers = 2;
inline constexpr int MaxTicketNumbers = 15;
inline constexpr int TicketLineLength(int numbers) {
    return 3 * numbers + 4;
}

// The ticket files and tables of the ticket window's pages (in the game folder), in page order.
inline constexpr const char* CustomTicketsFile = "Custom_Tickets.Txt";
inline constexpr const char* WheelsTicketsFile = "Wheels_Tickets.Txt";
inline constexpr const char* RandomTicketsFile = "Random_Tickets.Txt";
inline constexpr const char* FiltersTicketsFile = "Filters_Tickets.Txt";
inline constexpr const char* CheckWinningsFile = "Check_Winnings.Txt";
inline constexpr const char* CustomTicketsTable = "CustomTickets";
inline constexpr const char* WheelsTicketsTable = "WheelsTickets";
inline constexpr const char* RandomTicketsTable = "RandomTickets";
inline constexpr const char* FiltersTicketsTable = "FiltersTickets";
inline constexpr const char* CheckWinningsTable = "CheckWinnings";

// ---- reading -------------------------------------------------------------------------------------------------------

// A ticket text file read in order, record by record, in fixed memory. Opening reads the first line and refuses a
// file whose first line does not hold 2 to 15 numbers, or whose size is not whole lines; a last line that lacks its
// CR LF (a file made by hand) is read as a ticket, and so is one that also lacks its trailing blanks, even when it is
// the file's only line. Reading checks every record against the first line's layout and refuses the first that
// breaks it, before the caller sees it.
// Refusals are rtl::EUserMessage (title "Error!") naming the file and the line.
// The file is read with plain sequential reads, not mapped: on virtual machines the page-table work of a mapping
// costs several times what the copy from the page cache does.
class ReplacingFileWriter;

class TicketFileReader {
public:
    // rtl::EFOpenError when the file cannot be opened; rtl::EUserMessage when it is no ticket file.
    explicit TicketFileReader(const std::string& fileName);
    ~TicketFileReader();
    TicketFileReader(const TicketFileReader&) = delete;
    TicketFileReader& operator=(const TicketFileReader&) = delete;

    const std::string& FileName() const { return fileName_; }
    // Numbers a line and bytes a line; both 0 for an empty file.
    int Numbers() const { return numbers_; }
    int LineLength() const { return lineLength_; }
    int64_t Count() const { return count_; }

    // Calls F(index, record) for every ticket from the first: the record is LineLength() bytes in the layout (a last
    // line without its end is completed). A line that breaks the layout raises rtl::EUserMessage after F has seen
    // every line before it; rtl::EReadError when the file cannot be read to its end.
    template <class F> void ForEachRecord(F&& f) {
        ForEachRecord(f, [](std::string_view) {});
    }
    // The same, and once F has seen every record of a chunk read from the file, Chunk(records) with those records
    // as they stand in a row (a copy of the file taken this way is the file, its last line completed).
    template <class F, class C> void ForEachRecord(F&& f, C&& chunk) {
        Rewind();
        int64_t index = 0;
        for (int64_t got; (got = ReadChunk()) > 0;) {
            const char* r = buffer_.data();
            const int64_t good = CountTicketRecords(r, got, numbers_);
            for (int64_t end = index + good; index < end; ++index, r += lineLength_) f(index, r);
            if (good < got) RefuseLine(index + 1);
            chunk(std::string_view(buffer_.data(), static_cast<size_t>(got * lineLength_)));
        }
    }
    // The same with the numbers of each ticket: F(index, numbers), numbers a span of Numbers() values.
    template <class F> void ForEach(F&& f) {
        int values[MaxTicketNumbers];
        const size_t n = static_cast<size_t>(numbers_);
        ForEachRecord([&](int64_t index, const char* r) {
            ReadTicketNumbers(r, numbers_, values);
            f(index, std::span<const int>(values, n));
        });
    }

    // Reads records First to First + Count - 1 into To (Count * LineLength() bytes), a last line without its end
    // completed, without checking them. Reads at the given place and changes nothing of the reader, so several
    // threads may call it at once. rtl::EReadError when the file cannot be read.
    void ReadRecords(int64_t first, int64_t count, char* to) const;
    // Writes the whole file to Out as the records stand (a last line without its end completed), unchecked, letting
    // the system copy the bytes where it can. Changes nothing of the reader, so it may run beside ReadRecords.
    void CopyTo(ReplacingFileWriter& out) const;
    // The same without a copy where the file can stand as it is (all its lines whole): Out's target becomes a second
    // name of this very file (ReplacingFileWriter::ShareFile). False when it cannot; Out is then as it was.
    bool ShareWith(ReplacingFileWriter& out) const;
    // Raises the refusal of line Line (counted from 1) as breaking the layout.
    [[noreturn]] void RefuseLine(int64_t line) const;
    // The first line (counted from 1) that breaks the first line's layout, reading the whole lines; the line after
    // them when none does.
    int64_t FirstBrokenLine() const;

    // Whether a record of N numbers has the layout; the N numbers of a record that has it.
    static bool IsTicketRecord(const char* r, int n) {
        unsigned bad = 0;
        for (int i = 0; i < 3 * n; i += 3)
            bad |= (static_cast<unsigned char>(r[i] - '0') > 9) | (static_cast<unsigned char>(r[i + 1] - '0') > 9) |
                   (r[i + 2] != ' ');
        const char* t = r + 3 * n;
        bad |= (t[0] != ' ') | (t[1] != ' ') | (t[2] != '\r') | (t[3] != '\n');
        return bad == 0;
    }
    // IsTicketRecord for a run of records, eight bytes at a time: the count of Count records of N numbers, LineLength
    // bytes each from Records, that have the layout before the first that does not.
    static int64_t CountTicketRecords(const char* records, int64_t count, int n);
    static void ReadTicketNumbers(const char* r, int n, int* out) {
        for (int j = 0; j < n; ++j, r += 3) out[j] = (r[0] - '0') * 10 + (r[1] - '0');
    }

private:
    void Rewind();
    // Reads the next records into the buffer and returns how many; 0 after the last.
    int64_t ReadChunk();

    std::string fileName_;
    int fd_ = -1;
    int64_t size_ = 0;
    int numbers_ = 0;
    int lineLength_ = 0;
    int64_t count_ = 0;
    int64_t nextRecord_ = 0;
    std::vector<char> buffer_;
};

// ---- writing -------------------------------------------------------------------------------------------------------

// Appends one ticket line: each number (0 to 99) as two digits and a blank, then two blanks and CR LF. A number
// outside 0 to 99 raises rtl::Exception: it would break the layout of the file.
void AppendTicketLine(std::string& out, std::span<const int> numbers);
std::string TicketLineText(std::span<const int> numbers);

// A size as the room messages give it: "512 bytes" below a kilobyte, "12.5 KB" below a megabyte, "1,024.0 MB" above.
std::string DiskSizeText(int64_t bytes);
// Refuses (rtl::EUserMessage, title "Error!") when the file system that holds Path has less than Bytes free.
void CheckDiskRoom(const std::string& path, int64_t bytes);

// Output that replaces a file only once it is complete: the bytes go to a scratch file beside the target (of kind
// Kind, rtl::ScratchFileName), and Commit renames it over the target. Until then, and whatever fails, the target
// keeps its old contents; a scratch file that was not committed is removed.
class ReplacingFileWriter {
public:
    // With ExpectedBytes > 0 checks the disk's room first (CheckDiskRoom). EFCreateError when the scratch file cannot
    // be made.
    explicit ReplacingFileWriter(const std::string& target, int64_t expectedBytes = 0, std::string_view kind = "new");
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    void Write(std::string_view bytes) { out_->Write(bytes); }
    // Appends Bytes of the open file From, from Offset (rtl::TBufferedFileWriter::AppendFrom).
    void AppendFrom(int from, int64_t offset, int64_t bytes) { out_->AppendFrom(from, offset, bytes); }
    // Makes the scratch file a second name of the open file From instead of a copy of it, so the target gets From's
    // contents without a byte written: only for files of the game folder, which are replaced whole (by a rename)
    // and never rewritten in place, so each name keeps what it held. Nothing may have been written, and nothing may
    // be written after. False, with the writer as it was, when nothing was to be shared or the file system cannot.
    bool ShareFile(int from);
    // The file written gets that modification time (nanoseconds since the epoch) when it is committed: a copy that
    // stands for a second name of another file is as old as that file, as the second name would be. A scratch file
    // that shares another file keeps that file's time.
    void SetModifiedAt(int64_t nanoseconds) { modifiedAt_ = nanoseconds; }
    int64_t BytesWritten() const { return out_ ? out_->BytesWritten() : 0; }
    // EWriteError when a write failed, EFCreateError when the rename failed; the target is then unchanged.
    void Commit();

private:
    std::string target_;
    std::string kind_;
    std::string scratch_;
    std::unique_ptr<rtl::TBufferedFileWriter> out_; // none once the scratch shares another file
    int64_t modifiedAt_ = -1;                       // none: the time of the last write
    bool committed_ = false;
};

// Reads the whole file as a ticket file: rtl::EFOpenError when it cannot be opened (or is no regular file),
// rtl::EUserMessage naming the first line that breaks the layout. A file the user chose is checked so before it
// replaces a page's tickets.
void CheckTicketFile(const std::string& fileName);

// Copies Source over Target (replacing it, never leaving it half written); rtl::Exception naming both when the copy
// fails, so a failed copy is never taken for success.
void CopyTicketFile(const std::string& source, const std::string& target);
// The same for two files of the game folder, without copying a byte where the file system gives a file a second
// name: Target becomes another name of Source's file (ReplacingFileWriter::ShareFile), else (no second name, or a
// Target with other permissions than Source's, which it keeps) a copy with Source's modification time. The game
// folder's files are replaced whole by a rename and never written in place, so each name keeps what it held when the
// other one is replaced. Target's new contents are as old as Source's either way: a caller that needs a file newer than
// what was made from it before (a ticket table) copies instead.
void ShareTicketFile(const std::string& source, const std::string& target);

// ---- the ticket tables ---------------------------------------------------------------------------------------------

// Re-creates the ticket table TableName from the ticket text file through Query (a live query on the ticket
// database): builds a new table with the fields PK1 .. PKn, char(4), beside the old one (db::ScratchTableName), appends
// one row a ticket in file order, each field holding the number's two digits, and then puts it in the old one's place
// in one step; Query is left open on the new table. So a import that is killed or fails (a full disk) leaves the
// previous table whole, and no table ever ends inside a record. An empty or missing file gives an empty table of
// PickCount fields.
// A file that exists but cannot be opened (or is no regular file: a named pipe, a folder) raises rtl::Exception
// "Can't open file：<name>" with the reason, and one whose first line or size shows that it is no ticket file raises
// rtl::EUserMessage, both before the table is touched; a line found broken further on raises rtl::EUserMessage too and
// leaves the table empty, never half filled. Progress counts the tickets.
void ImportTicketFile(rtl::ProgressSink* gauge, const std::string& fileName, db::TQuery& query,
                      const std::string& tableName, int pickCount);

// A page's tickets replaced as one: Write makes the page's ticket file File anew (a copy of a chosen file, tickets
// generated), then the table TableName is built from the new file through Query as ImportTicketFile builds it (but a
// line found broken leaves the old table too). File and table change together or not at all: when Write or the
// table fails (a full disk), File gets back what it held before (rtl::KeptFile), the table stays as it was, Query is
// opened on it again when it was open, and the failure is raised. Query is left open on the new table otherwise.
// Where File can be kept neither under a second name nor as a copy, nothing is done and rtl::KeptFile's refusal is
// raised.
void ReplaceTicketPage(const std::string& file, db::TQuery& query, const std::string& tableName, int pickCount,
                       rtl::ProgressSink* gauge, const std::function<void()>& write);

// A page's ticket table made anew beside the old one (db::ScratchTableName) from ticket records handed over in file
// order, with the fields PK1 .. PKn, char(4), as ImportTicketFile makes it: the table of a file of those records,
// without reading the file again (the filtering run builds it from its kept tickets while it writes them). The old
// table stays whole until Replace puts the new one in its place in one step; a build that ends without Replace drops
// the new table. Errors of the database name the page's table, not the new one's scratch name.
class TicketTableBuild {
public:
    // The empty table of N numbers a ticket, made through a query of its own on Query's database: Query stays as it
    // is until Replace.
    TicketTableBuild(db::TQuery& query, const std::string& tableName, int numbers);
    ~TicketTableBuild();
    TicketTableBuild(const TicketTableBuild&) = delete;
    TicketTableBuild& operator=(const TicketTableBuild&) = delete;

    db::TQuery& Query() const { return query_; }
    const std::string& TableName() const { return table_; }
    // A record of N numbers in the layout (checked already) as the next row; Count such records as they stand in a
    // row.
    void Append(const char* record);
    void Append(const char* records, int64_t count);
    // Every row on disk: a full disk raises here at the latest.
    void Close();
    // Drops the rows appended so far (after Close): the new table stays, empty.
    void Clear();
    // Puts the new table in the old one's place in one step and opens Query on it.
    void Replace();

private:
    template <class F> void Translated(F&& f);

    db::TQuery& query_;
    std::unique_ptr<db::TQuery> ddl_; // runs the statements on the new table
    std::string table_, scratch_;
    int numbers_ = 0;
    std::unique_ptr<db::TTableRecordWriter> writer_;
    std::array<int, MaxTicketNumbers> offsets_{};
    std::vector<char> row_;
    bool made_ = false, replaced_ = false;
};

// The same with a table built already: Write makes File anew, then Table takes the old table's place; both or
// neither, as above. Table must be closed (TicketTableBuild::Close) after the last write of File's new contents, so
// that the page's table is never older than its file.
void ReplaceTicketPage(const std::string& file, TicketTableBuild& table, const std::function<void()>& write);

// Opens a page's ticket table through Query ("select * from " + TableName) when its file exists in the query's
// database (false when it does not). A table file that is damaged (one left by a run killed while it wrote, or cut
// by a full disk) is built again from the page's ticket text file TicketFile, the master copy, after a note to the
// user (title "Tickets rebuilt"): the page never stays without its table. A sound table that disagrees with its file
// (another count of tickets or numbers, another first ticket, or older than the file, as a run killed between
// replacing the file and the table leaves it) is built again from the file without a word.
bool OpenTicketTable(db::TQuery& query, const std::string& tableName, const std::string& ticketFile, int pickCount,
                     rtl::ProgressSink* gauge = nullptr);

// ---- sorting -------------------------------------------------------------------------------------------------------

// Rewrites the ticket text file so that the numbers of each line stand in ascending order; the lines keep their
// order. An empty file stays empty; a file that is no ticket file is refused (rtl::EUserMessage) and left alone.
void SortTicketFile(const std::string& fileName);

// Writes the tickets as a ticket text file, one line each in the given order, replacing the file only once it is
// complete (the disk's room is checked first). A number outside 0 to 99 raises rtl::Exception before the file
// changes.
void WriteTicketFile(const std::string& fileName, std::span<const std::vector<int>> tickets);
