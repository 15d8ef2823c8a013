// Fixed-record ticket table files (see FixedRecordTable.h).
#include "platform/db/FixedRecordTable.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace db {

namespace {

constexpr char FixedRecordTable_Magic[4] = {'M', 'V', 'F', 'R'};
constexpr uint32_t FixedRecordTable_Version = 1;
// Four magic bytes followed by three 32-bit integers: version, field count and record size. The
// field entries start right after these 16 bytes.
constexpr int FixedRecordTable_HeaderFixed = 16;
// One entry per field: 32 name bytes, then a 32-bit type code and a 32-bit size, so a table with
// two fields has a header of 16 + 2 * 40 = 96 bytes.
constexpr int FixedRecordTable_FieldEntry = 40;
constexpr int FixedRecordTable_NameBytes = 32;
constexpr size_t FixedRecordTable_WriteBuffer = 1 << 20;
constexpr size_t FixedRecordTable_ReadBlock = 64 << 10;

// These codes are stored in the header and decoded again in ReadHeader, so both places must change
// together. Any type other than date or integer becomes 1, which is why CreateFixedRecordTable
// rejects unsupported types before encoding.
uint32_t FixedRecordTable_TypeCode(TFieldType t) {
    return t == ftDate ? 2 : t == ftInteger ? 3 : 1;
}

[[noreturn]] void FixedRecordTable_Fail(const std::string& table, const std::string& path, const std::string& what) {
    throw EDBEngineError("Table '" + table + "' (" + rtl::ShownName(path) + "): " + what);
}

// The file is no whole ticket table: EDBTableDamaged, so that the table is rebuilt from its ticket file.
[[noreturn]] void FixedRecordTable_FailDamaged(const std::string& table, const std::string& path,
                                               const std::string& what) {
    throw EDBTableDamaged("Table '" + table + "' (" + rtl::ShownName(path) + "): " + what);
}

// Reads errno for the message, so call it before anything else can change errno.
[[noreturn]] void FixedRecordTable_FailErrno(const std::string& table, const std::string& path,
                                             const std::string& what) {
    FixedRecordTable_Fail(table, path, what + ": " + std::strerror(errno));
}

// pwrite may store fewer bytes than asked or be interrupted by a signal, so the loop carries on
// from where the last call stopped. On false, part of the data may already be in the file.
bool FixedRecordTable_WriteAll(int fd, const char* data, size_t size, int64_t offset) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Reaching the end of the file before size bytes have arrived counts as failure, so true means the
// whole range was filled.
bool FixedRecordTable_ReadAll(int fd, char* data, size_t size, int64_t offset) {
    while (size > 0) {
        ssize_t n = ::pread(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

std::string FixedRecordTable_EncodeHeader(const std::vector<SqlFieldDef>& fields) {
    std::vector<FieldDesc> descs;
    // Only strings carry a size; other types get 0. ReadHeader applies the same rule, so the
    // record size it recomputes matches the one stored here.
    for (const SqlFieldDef& f : fields) descs.push_back({f.Name, f.DataType, f.DataType == ftString ? f.Size : 0});
    RecordLayout layout(descs);
    std::string h(static_cast<size_t>(FixedRecordTable_HeaderFixed +
                                      FixedRecordTable_FieldEntry * static_cast<int>(fields.size())),
                  '\0');
    std::memcpy(h.data(), FixedRecordTable_Magic, 4);
    WriteInt32(h.data() + 4, static_cast<int32_t>(FixedRecordTable_Version));
    WriteInt32(h.data() + 8, static_cast<int32_t>(fields.size()));
    WriteInt32(h.data() + 12, layout.RecordSize());
    for (size_t i = 0; i < fields.size(); ++i) {
        char* e = h.data() + FixedRecordTable_HeaderFixed + FixedRecordTable_FieldEntry * static_cast<int>(i);
        // At most 31 name bytes are copied into the zero-filled entry, so the stored name always
        // ends in a zero byte. Longer names are cut.
        std::memcpy(e, fields[i].Name.data(), std::min<size_t>(fields[i].Name.size(), FixedRecordTable_NameBytes - 1));
        WriteInt32(e + FixedRecordTable_NameBytes, static_cast<int32_t>(FixedRecordTable_TypeCode(fields[i].DataType)));
        WriteInt32(e + FixedRecordTable_NameBytes + 4, descs[i].Size);
    }
    return h;
}

// Serves records by position from two places: positions below flushed_ are in the file, read
// through a one-block cache, and positions from flushed_ up to Count() - 1 wait in the append
// buffer. Appends are gathered in memory, whereas inserting or deleting in the middle first
// flushes and then shifts records inside the file. Positions passed in are not range-checked here,
// so callers must keep them valid.
class FixedRecordTable_FixedRecordStore : public RecordStore {
public:
    FixedRecordTable_FixedRecordStore(const std::string& path, const std::string& tableName, bool live) : path_(path) {
        tableName_ = tableName;
        fd_ = ::open(path.c_str(), (live ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        // A live open that is refused for lack of write permission or a read-only file system
        // falls back to reading. writable_ then stays false, and CanModify reports that to the
        // caller.
        if (fd_ < 0 && live && (errno == EACCES || errno == EROFS))
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        else
            writable_ = live;
        if (fd_ < 0) FixedRecordTable_FailErrno(tableName_, path_, "cannot open");
        try {
            // The destructor does not run when a constructor throws, so the descriptor has to be
            // closed here.
            ReadHeader();
        } catch (...) {
            ::close(fd_);
            throw;
        }
        // Needs recordSize_ from ReadHeader. With 100-byte records a block holds 65536 / 100 = 655
        // records; a record larger than the block size still gets a block of one.
        blockRecords_ = std::max<int64_t>(1, static_cast<int64_t>(FixedRecordTable_ReadBlock) / recordSize_);
    }

    ~FixedRecordTable_FixedRecordStore() override {
        try {
            Flush();
        } catch (...) {
            // Close flushes first and reports; this only guards against a store dropped without a Close.
        }
        ::close(fd_);
    }

    int64_t Count() override { return flushed_ + pending_; }

    const char* Read(int64_t pos) override {
        // The returned pointer leads into the append buffer or the block cache, so it is good only
        // until a later call on the store changes or refills that memory.
        if (pos >= flushed_) return buffer_.data() + (pos - flushed_) * recordSize_;
        if (pos < blockFirst_ || pos >= blockFirst_ + blockCount_) {
            // Blocks start at multiples of blockRecords_. With 655 records per block, 1600 records
            // in the file and pos 1500, the block starts at 1500 - 190 = 1310 and holds min(655,
            // 290) = 290 records.
            blockFirst_ = pos - pos % blockRecords_;
            blockCount_ = std::min(blockRecords_, flushed_ - blockFirst_);
            block_.resize(static_cast<size_t>(blockCount_ * recordSize_));
            if (!FixedRecordTable_ReadAll(fd_, block_.data(), block_.size(), RecordOffset(blockFirst_))) {
                // The failed read may have left the block half overwritten, so it is marked empty
                // and the next Read fetches it again.
                blockCount_ = 0;
                FixedRecordTable_FailErrno(tableName_, path_, "cannot read");
            }
        }
        return block_.data() + (pos - blockFirst_) * recordSize_;
    }

    bool CanModify() const override { return writable_; }

    void Update(int64_t pos, const char* record) override {
        if (pos >= flushed_) {
            std::memcpy(buffer_.data() + (pos - flushed_) * recordSize_, record, static_cast<size_t>(recordSize_));
            return;
        }
        if (!FixedRecordTable_WriteAll(fd_, record, static_cast<size_t>(recordSize_), RecordOffset(pos)))
            FixedRecordTable_FailErrno(tableName_, path_, "cannot write");
        // Keeps the cached block in step with the file; without this a following Read would return
        // the old record.
        if (pos >= blockFirst_ && pos < blockFirst_ + blockCount_)
            std::memcpy(block_.data() + (pos - blockFirst_) * recordSize_, record, static_cast<size_t>(recordSize_));
    }

    void Insert(int64_t pos, const char* record) override {
        if (pos >= Count()) {
            // The size is rounded down to whole records: 100-byte records give 1048576 / 100 =
            // 10485 of them. At least one record always fits, however large it is.
            if (buffer_.empty()) // the write buffer exists only once something is appended
                buffer_.resize(std::max<size_t>(1, FixedRecordTable_WriteBuffer / static_cast<size_t>(recordSize_)) *
                               static_cast<size_t>(recordSize_));
            if (static_cast<size_t>((pending_ + 1) * recordSize_) > buffer_.size()) Flush();
            std::memcpy(buffer_.data() + pending_ * recordSize_, record, static_cast<size_t>(recordSize_));
            ++pending_;
            if (mapped_) ids_.push_back(nextId_++);
            return;
        }
        // The shift below works on the file alone, so pending records must be written first. Ids
        // must be fixed while each row still has its old position.
        Flush();
        Materialise();
        // Opens a gap of one record. With 10 records and pos 3, records 3 to 9 move to 4 to 10,
        // and the new one is then written at 3.
        MoveRecords(pos, pos + 1, flushed_ - pos);
        if (!FixedRecordTable_WriteAll(fd_, record, static_cast<size_t>(recordSize_), RecordOffset(pos)))
            FixedRecordTable_FailErrno(tableName_, path_, "cannot write");
        ++flushed_;
        ids_.insert(ids_.begin() + pos, nextId_++);
        indexDirty_ = true;
        // Records from pos onward now sit one place further, so the cached block can no longer be
        // used.
        blockCount_ = 0;
    }

    void Delete(int64_t pos) override {
        Flush();
        Materialise();
        // Closes the gap before the file is shortened; truncating first would lose the last
        // record. With 10 records and pos 3, records 4 to 9 move to 3 to 8 and the file is cut to
        // 9. Deleting the last record moves nothing.
        MoveRecords(pos + 1, pos, flushed_ - pos - 1);
        --flushed_;
        if (::ftruncate(fd_, RecordOffset(flushed_)) != 0)
            FixedRecordTable_FailErrno(tableName_, path_, "cannot write");
        ids_.erase(ids_.begin() + pos);
        indexDirty_ = true;
        blockCount_ = 0;
    }

    uint64_t IdAt(int64_t pos) override {
        return mapped_ ? ids_[static_cast<size_t>(pos)] : static_cast<uint64_t>(pos);
    }

    int64_t PositionOf(uint64_t id) override {
        // Without a map the id is the position, so any id below Count() is valid. An unknown id
        // gives -1, here and in the mapped case.
        if (!mapped_) return id < static_cast<uint64_t>(Count()) ? static_cast<int64_t>(id) : -1;
        // The reverse index is rebuilt on lookup instead of on every change, so a run of inserts
        // or deletes costs one rebuild.
        if (indexDirty_) {
            index_.clear();
            for (size_t i = 0; i < ids_.size(); ++i) index_[ids_[i]] = static_cast<int64_t>(i);
            indexDirty_ = false;
        }
        auto it = index_.find(id);
        return it == index_.end() ? -1 : it->second;
    }

    void Flush() override {
        if (pending_ == 0) return;
        size_t bytes = static_cast<size_t>(pending_ * recordSize_);
        if (!FixedRecordTable_WriteAll(fd_, buffer_.data(), bytes, RecordOffset(flushed_)))
            FixedRecordTable_FailErrno(tableName_, path_, "cannot write");
        // The counters move only after the whole write has succeeded. After a failure the records
        // are still pending, and another Flush writes them to the same offset.
        flushed_ += pending_;
        pending_ = 0;
        indexDirty_ = true;
    }

    void Reload() override {
        // ReadHeader sets flushed_ from the file size, so pending records must be in the file by
        // then. Ids start again as plain positions, so an id obtained before a Reload may
        // afterwards name another row.
        Flush();
        ReadHeader();
        mapped_ = false;
        ids_.clear();
        indexDirty_ = true;
        blockCount_ = 0;
    }

private:
    int64_t RecordOffset(int64_t pos) const { return headerSize_ + pos * recordSize_; }

    void ReadHeader() {
        struct stat st;
        if (::fstat(fd_, &st) != 0) FixedRecordTable_FailErrno(tableName_, path_, "cannot open");
        char fixed[FixedRecordTable_HeaderFixed];
        if (st.st_size < FixedRecordTable_HeaderFixed ||
            !FixedRecordTable_ReadAll(fd_, fixed, FixedRecordTable_HeaderFixed, 0) ||
            std::memcmp(fixed, FixedRecordTable_Magic, 4) != 0)
            FixedRecordTable_FailDamaged(tableName_, path_, "not a ticket table file");
        if (static_cast<uint32_t>(ReadInt32(fixed + 4)) != FixedRecordTable_Version)
            FixedRecordTable_FailDamaged(tableName_, path_, "a ticket table file of an unknown version");
        int32_t count = ReadInt32(fixed + 8), size = ReadInt32(fixed + 12);
        // Limits the count before it is used to size a buffer: 1024 fields need at most 40960
        // bytes of entries.
        if (count < 1 || count > 1024 || size < 1)
            FixedRecordTable_FailDamaged(tableName_, path_, "the ticket table file is damaged");
        headerSize_ = FixedRecordTable_HeaderFixed + FixedRecordTable_FieldEntry * static_cast<int64_t>(count);
        std::string entries(static_cast<size_t>(FixedRecordTable_FieldEntry * count), '\0');
        if (st.st_size < headerSize_ ||
            !FixedRecordTable_ReadAll(fd_, entries.data(), entries.size(), FixedRecordTable_HeaderFixed))
            FixedRecordTable_FailDamaged(tableName_, path_,
                                         "the ticket table file is damaged (its header is cut short)");
        std::vector<FieldDesc> fields;
        for (int i = 0; i < count; ++i) {
            const char* e = entries.data() + FixedRecordTable_FieldEntry * i;
            FieldDesc f;
            f.Name.assign(e, strnlen(e, FixedRecordTable_NameBytes - 1));
            int32_t type = ReadInt32(e + FixedRecordTable_NameBytes),
                    fsize = ReadInt32(e + FixedRecordTable_NameBytes + 4);
            // An unknown code is treated as a string for the moment and rejected by the check that
            // follows.
            f.DataType = type == 2 ? ftDate : type == 3 ? ftInteger : ftString;
            f.Size = f.DataType == ftString ? fsize : 0;
            if (f.Name.empty() || type < 1 || type > 3 || (f.DataType == ftString && (fsize < 1 || fsize > 255)))
                FixedRecordTable_FailDamaged(tableName_, path_,
                                             "the ticket table file is damaged (a field definition is wrong)");
            fields.push_back(f);
        }
        layout_ = RecordLayout(std::move(fields));
        recordSize_ = layout_.RecordSize();
        // The record size is worked out again from the fields and must equal the stored one, since
        // every record offset depends on it.
        if (recordSize_ != size)
            FixedRecordTable_FailDamaged(tableName_, path_, "the ticket table file is damaged (record size)");
        int64_t body = st.st_size - headerSize_;
        if (body % recordSize_ != 0)
            FixedRecordTable_FailDamaged(tableName_, path_,
                                         "the ticket table file is damaged (it ends inside a record)");
        // The header holds no record count; it follows from the file length alone. Appending to or
        // truncating the file is therefore all it takes to change the count.
        flushed_ = body / recordSize_;
    }

    // Moves Count records from From to To (overlapping ranges allowed), through a bounded buffer.
    void MoveRecords(int64_t from, int64_t to, int64_t count) {
        // Uses one block of memory however many records move. With 655 records per block, shifting
        // 1500 records from 0 up by one copies 845 to 1499, then 190 to 844, then 0 to 189. The
        // callers adjust flushed_ and the file length themselves.
        std::vector<char> chunk(static_cast<size_t>(blockRecords_ * recordSize_));
        int64_t done = 0;
        while (done < count) {
            int64_t n = std::min(blockRecords_, count - done);
            // Moving toward the end copies the last records first so nothing is overwritten before it is read.
            int64_t start = to > from ? count - done - n : done;
            size_t bytes = static_cast<size_t>(n * recordSize_);
            if (!FixedRecordTable_ReadAll(fd_, chunk.data(), bytes, RecordOffset(from + start)))
                FixedRecordTable_FailErrno(tableName_, path_, "cannot read");
            if (!FixedRecordTable_WriteAll(fd_, chunk.data(), bytes, RecordOffset(to + start)))
                FixedRecordTable_FailErrno(tableName_, path_, "cannot write");
            done += n;
        }
    }

    // Switches from ids that equal positions to an explicit list, so rows keep their ids when they
    // shift. With four rows, deleting position 1 leaves ids 0, 2, 3, and the next new row gets 4;
    // an id is not reused until Reload.
    void Materialise() {
        if (mapped_) return;
        ids_.resize(static_cast<size_t>(Count()));
        std::iota(ids_.begin(), ids_.end(), uint64_t{0});
        nextId_ = static_cast<uint64_t>(Count());
        mapped_ = true;
        indexDirty_ = true;
    }

    std::string path_;
    int fd_ = -1;
    bool writable_ = false;
    int64_t headerSize_ = 0;
    int recordSize_ = 1;
    int64_t flushed_ = 0; // records in the file
    int64_t pending_ = 0; // appended records still in the buffer
    std::vector<char> buffer_;
    std::vector<char> block_;
    // The cached block covers blockCount_ records starting at blockFirst_; a blockCount_ of 0
    // means nothing is cached.
    int64_t blockRecords_ = 1, blockFirst_ = 0, blockCount_ = 0;
    // Row ids for bookmarks: the position itself until a row is inserted or deleted in the middle.
    bool mapped_ = false;
    // Id of the row at each position, filled only while mapped_ is true.
    std::vector<uint64_t> ids_;
    uint64_t nextId_ = 0;
    std::unordered_map<uint64_t, int64_t> index_;
    bool indexDirty_ = true;
};

} // namespace

void CreateFixedRecordTable(const std::string& path, const std::string& tableName,
                            const std::vector<SqlFieldDef>& fields) {
    // Checked before the file is created, so an unsupported field type leaves nothing on disk.
    for (const SqlFieldDef& f : fields)
        if (f.DataType != ftString && f.DataType != ftDate && f.DataType != ftInteger)
            throw EDBEngineError("Ticket table '" + tableName + "': field '" + f.Name +
                                 "' must be of type char(n), date or integer");
    std::string header = FixedRecordTable_EncodeHeader(fields);
    // O_EXCL makes creation fail if the path already exists, so an existing table is never
    // overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) FixedRecordTable_FailErrno(tableName, path, "cannot create");
    bool ok = FixedRecordTable_WriteAll(fd, header.data(), header.size(), 0);
    // close and unlink may change errno, so the value from the failed write is kept for the
    // message. The partial file is removed, as it would otherwise make the next attempt fail at
    // O_EXCL.
    int saved = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        errno = saved;
        FixedRecordTable_FailErrno(tableName, path, "cannot create");
    }
}

void EmptyFixedRecordTable(const std::string& path, const std::string& tableName) {
    // Opening checks the header, so only a real ticket table is cut back.
    FixedRecordTable_FixedRecordStore store(path, tableName, true);
    // Truncates through a descriptor of its own, opened for writing only, so a table the store
    // could open just for reading fails here. The file is cut to the length of its header, which
    // keeps the field definitions and leaves zero records.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 ||
        ::ftruncate(fd, FixedRecordTable_HeaderFixed +
                            FixedRecordTable_FieldEntry * static_cast<int64_t>(store.Layout().Fields().size())) != 0) {
        if (fd >= 0) ::close(fd);
        FixedRecordTable_FailErrno(tableName, path, "cannot write");
    }
    ::close(fd);
}

std::unique_ptr<RecordStore> OpenFixedRecordStore(const std::string& path, const std::string& tableName, bool live) {
    return std::make_unique<FixedRecordTable_FixedRecordStore>(path, tableName, live);
}

} // namespace db
