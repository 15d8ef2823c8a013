// String lists and streams (see Classes.h).
#include "platform/rtl/Classes.h"

#include "platform/rtl/Files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rtl {

// ---- TStrings ------------------------------------------------------------------------------------------------------

void TStrings::ListError(int index) const {
    throw EStringListError(Format(msg::SListIndexError, index));
}

// This class stores no objects, so a list that doesn't override the pair answers nullptr for a
// valid index and PutObject drops what it is given. Both still check the index, so a wrong one
// raises here just as it does in a list that keeps objects.
void* TStrings::GetObject(int index) const {
    if (index < 0 || index >= Count()) ListError(index);
    return nullptr;
}

void TStrings::PutObject(int index, void*) {
    if (index < 0 || index >= Count()) ListError(index);
}

// Relies on Insert accepting an index equal to Count, which means appending.
int TStrings::Add(const std::string& s) {
    int at = Count();
    Insert(at, s);
    return at;
}

int TStrings::AddObject(const std::string& s, void* object) {
    int at = Add(s);
    // The index comes from Add and not from Count, because a sorted list puts the line where it
    // belongs and, under dupIgnore, may return the index of a line already there; that line then
    // takes the new object.
    PutObject(at, object);
    return at;
}

int TStrings::IndexOf(std::string_view s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (SameText(Get(i), s)) return i;
    return -1;
}

void TStrings::AddStrings(const TStrings& other) {
    BeginUpdate();
    // The count is read once before the loop, so a list added to itself ends: lines a, b become a,
    // b, a, b. Adding goes through Add, so a sorted target keeps its order and its rule for
    // duplicates.
    for (int i = 0, n = other.Count(); i < n; ++i) AddObject(other.Get(i), other.GetObject(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings& other) {
    // Without this test Clear would drop the very lines that are about to be copied.
    if (&other == this) return;
    BeginUpdate();
    Clear();
    // AddStrings opens a nested update: the count goes 1, 2, 1 and back to 0 at the EndUpdate
    // below, so a string list reports the whole replacement with one OnChange.
    AddStrings(other);
    EndUpdate();
}

void TStrings::Exchange(int a, int b) {
    // Both lines and both objects are read before the first write, so a wrong index raises while
    // the list is still unchanged.
    std::string ta = Get(a), tb = Get(b);
    void* oa = GetObject(a);
    void* ob = GetObject(b);
    Put(a, tb);
    PutObject(a, ob);
    Put(b, ta);
    PutObject(b, oa);
}

// The target index counts in the list as it stands after the deletion, so the line ends up at
// exactly that index: in A, B, C, moving 0 to 2 leaves B, C, inserts A at 2 and gives B, C, A.
// Insert makes a line without an object, hence the object is carried over separately.
void TStrings::Move(int from, int to) {
    if (from == to) return;
    std::string t = Get(from);
    void* o = GetObject(from);
    Delete(from);
    Insert(to, t);
    PutObject(to, o);
}

// Compares the texts exactly, case included, unlike IndexOf; objects play no part.
bool TStrings::Equals(const TStrings& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) out.push_back(Get(i));
    return out;
}

void TStrings::SetVector(const std::vector<std::string>& lines) {
    BeginUpdate();
    Clear();
    for (const auto& l : lines) Add(l);
    EndUpdate();
}

// The last line gets its CR LF too, which lets SetTextStr tell an empty list (no bytes) from a
// list of one empty line (one CR LF). A line that itself contains CR or LF comes back as several.
std::string TStrings::GetTextStr() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

// A line end closes the line before it and opens none after it. "a\r\nb\n\nc" gives a, b, an empty
// line and c, while "a\r\n" gives the single line a.
void TStrings::SetTextStr(std::string_view text) {
    BeginUpdate();
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(i)));
            break;
        }
        Add(std::string(text.substr(i, end - i)));
        i = end + 1;
        // The LF of a CR LF pair belongs to the end just handled; left in place it would be read
        // as an extra empty line.
        if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
    EndUpdate();
}

std::string TStrings::CommaText() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        if (i) out += ',';
        std::string s = Get(i);
        // These are the cases SetCommaText could not read back unquoted: it ends a bare item at a
        // comma or at any byte up to the blank, and an empty item would leave nothing to see.
        // Quotes inside are doubled, so a"b is written as "a""b".
        bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos ||
                     std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
        out += quote ? "\"" + StringReplace(s, "\"", "\"\"", rfReplaceAll) + "\"" : s;
    }
    return out;
}

// A bare item ends at a blank as well as at a comma, so "a b,c" gives three items: a, b and c. Two
// commas in a row give an empty item between them. Inside quotes, blanks and commas are kept and a
// doubled quote stands for one.
void TStrings::SetCommaText(std::string_view text) {
    BeginUpdate();
    Clear();
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    };
    skip();
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    // A single quote closes the item. When the text ends before one is found, the
                    // item is what was read so far.
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ') item += text[i++];
        }
        Add(item);
        skip();
        // One comma at most is consumed here; a second one stays for the next round, which reads
        // an empty item in front of it.
        if (i < text.size() && text[i] == ',') {
            ++i;
            skip();
        }
    }
    EndUpdate();
}

namespace {
// Line i of the list, read in place where the list keeps it, else copied into scratch.
std::string_view Classes_Line(const TStrings& list, const std::string* kept, int i, std::string& scratch) {
    // The view returned points into the list or into scratch, so it holds only until the list
    // changes or scratch is filled again.
    if (kept) return *kept;
    scratch = list.Get(i);
    return scratch;
}
} // namespace

std::string TStrings::Names(int index) const {
    std::string scratch;
    // For an index out of range a string list's LineRef gives nullptr, so the line is fetched
    // through Get, which raises the list index error.
    const std::string_view s = Classes_Line(*this, LineRef(index), index, scratch);
    auto eq = s.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(s.substr(0, eq));
}

// Finds the first line whose part before the first '=' matches, ignoring case. Lines without '='
// are passed over, even when the whole line equals the name.
int TStrings::IndexOfName(std::string_view name) const {
    std::string scratch;
    for (int i = 0; i < Count(); ++i) {
        const std::string_view s = Classes_Line(*this, LineRef(i), i, scratch);
        auto eq = s.find('=');
        if (eq != std::string_view::npos && SameText(s.substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStrings::Values(std::string_view name) const {
    int i = IndexOfName(name);
    if (i < 0) return {};
    std::string scratch;
    const std::string_view s = Classes_Line(*this, LineRef(i), i, scratch);
    // IndexOfName has made sure there is an '='. The value is all that follows the first one, so
    // "a=b=c" gives "b=c" for a.
    return std::string(s.substr(s.find('=') + 1));
}

// An empty value removes the line instead of storing "Name=", and does nothing when the name is
// absent. Replacing goes through Put, which a sorted string list refuses with an exception.
void TStrings::SetValue(std::string_view name, std::string_view value) {
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = std::string(name) + "=" + std::string(value);
    if (i >= 0)
        Put(i, line);
    else
        Add(line);
}

void TStrings::LoadFromFile(std::string_view fileName) {
    // The file is read whole before SetText clears the list, so a read that raises leaves the old
    // lines in place.
    SetText(ReadWholeFile(fileName));
}

void TStrings::SaveToFile(std::string_view fileName) const {
    WriteWholeFile(fileName, Text());
}

void TStrings::LoadFromStream(TStream& stream) {
    const int64_t size = stream.Size() - stream.Position();
    // A memory stream may stand beyond its end, which makes the difference negative; it then
    // counts as no bytes and the list ends up empty.
    std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    SetText(bytes);
}

void TStrings::SaveToStream(TStream& stream) const {
    stream.WriteString(Text());
}

// ---- TStringList ---------------------------------------------------------------------------------------------------

TStringList::TStringList(std::initializer_list<std::string> lines) {
    // Fills the items directly and not through Add, so the lines keep the order given and
    // duplicates stay.
    for (const auto& l : lines) items_.push_back({l, nullptr});
}

// Copies lines and objects only. The copy starts unsorted, with default Duplicates and
// CaseSensitive and without handlers, whatever the source has.
TStringList::TStringList(const TStringList& other) : TStrings(), items_(other.items_) {}

TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other) {
        Changing();
        items_ = other.items_;
        Changed();
    }
    return *this;
}

void TStringList::Changing() {
    if (updateCount_ == 0 && OnChanging) OnChanging();
}

void TStringList::Changed() {
    if (updateCount_ == 0 && OnChange) OnChange();
}

// The base call comes first because Changed looks at the count: OnChange fires when the outermost
// update ends and stays silent for inner ones. It fires even if nothing was altered in between.
void TStringList::EndUpdate() {
    TStrings::EndUpdate();
    Changed();
}

std::string TStringList::Get(int index) const {
    if (index < 0 || index >= Count()) ListError(index);
    return items_[static_cast<size_t>(index)].Text;
}

void TStringList::Put(int index, const std::string& s) {
    // A sorted list takes new lines through Add alone, since a caller's choice of place could
    // break the order that Find depends on.
    if (sorted_) throw EStringListError(msg::SSortedListError);
    if (index < 0 || index >= Count()) ListError(index);
    Changing();
    items_[static_cast<size_t>(index)].Text = s;
    Changed();
}

void TStringList::Insert(int index, const std::string& s) {
    if (sorted_) throw EStringListError(msg::SSortedListError);
    // An index equal to Count is allowed and appends; the inherited Add uses it.
    if (index < 0 || index > Count()) ListError(index);
    Changing();
    items_.insert(items_.begin() + index, Item{s, nullptr});
    Changed();
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) ListError(index);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list fires neither handler.
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

void* TStringList::GetObject(int index) const {
    if (index < 0 || index >= Count()) ListError(index);
    return items_[static_cast<size_t>(index)].Object;
}

void TStringList::PutObject(int index, void* object) {
    if (index < 0 || index >= Count()) ListError(index);
    items_[static_cast<size_t>(index)].Object = object;
}

// The one ordering that Sort, Find and IndexOf share. CaseSensitive must therefore be settled
// before the list is sorted: changing it afterwards can leave the lines out of order for the
// binary search.
int TStringList::Compare(std::string_view a, std::string_view b) const {
    return CaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

int TStringList::Add(const std::string& s) {
    if (!sorted_) return TStrings::Add(s);
    int at;
    // Find sets the place even when the text is absent. With dupAccept that place is the first of
    // the equal lines, so the new one goes in front of them.
    if (Find(s, at)) {
        if (Duplicates == TDuplicates::dupIgnore) return at;
        if (Duplicates == TDuplicates::dupError) throw EStringListError(msg::SDuplicateString);
    }
    Changing();
    items_.insert(items_.begin() + at, Item{s, nullptr});
    Changed();
    return at;
}

int TStringList::IndexOf(std::string_view s) const {
    if (sorted_) {
        int at;
        return Find(s, at) ? at : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (Compare(items_[static_cast<size_t>(i)].Text, s) == 0) return i;
    return -1;
}

// Binary search; the lines must already be in the order Compare gives. When nothing matches, lo
// ends at the first line greater than the text: looking for b in a, c gives index 1 and false.
bool TStringList::Find(std::string_view s, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = Compare(items_[static_cast<size_t>(mid)].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Without duplicates any match will do, and lo = mid with hi = mid - 1 ends the
                // loop. With dupAccept the search goes on to the left to reach the first match:
                // for b in a, b, b, c it hits index 1, then looks at index 0, sets lo to 1 and
                // stops there.
                if (Duplicates != TDuplicates::dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort() {
    CustomSort([](const TStringList& l, int a, int b) {
        return l.Compare(l.items_[static_cast<size_t>(a)].Text, l.items_[static_cast<size_t>(b)].Text);
    });
}

// The comparison receives positions in the list, so the lines must stay put while sorting: an
// array of indices is sorted and the items are moved afterwards. For c, a, b the order becomes 1,
// 2, 0. The sort is stable, so lines that compare equal keep their earlier order. The comparison
// must be consistent, as std::stable_sort requires.
void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
    if (Count() < 2) return;
    Changing();
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
    items_ = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool value) {
    if (value == sorted_) return;
    // The flag is set after the lines are in order, because Add and IndexOf trust it and search by
    // halves. Duplicates already in the list stay, and switching the flag off leaves the order as
    // it is.
    if (value) Sort();
    sorted_ = value;
}

// ---- TStream -------------------------------------------------------------------------------------------------------

void TStream::SetSize(int64_t) {
    throw EStreamError("Stream size cannot be changed");
}

// Measures by seeking to the end and back, so it needs a stream that can seek; the position is the
// same afterwards.
int64_t TStream::Size() {
    int64_t here = Seek(0, TSeekOrigin::soCurrent);
    int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(here, TSeekOrigin::soBeginning);
    return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    // A short count from Read means the end or a failure, and both raise here. The bytes that did
    // arrive have been taken from the stream by then.
    if (count != 0 && Read(buffer, count) != count) throw EReadError(msg::SReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError(msg::SWriteError);
}

// With a count other than 0 the copy starts at the source's current position. Data goes in pieces
// of at most 1 MiB and one byte: 3,000,000 bytes move as two pieces of 1,048,577 and one of
// 902,846. If the source ends early, the pieces before that are already written.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    std::vector<char> buf(static_cast<size_t>(std::min<int64_t>(count, 1 << 20)) + 1);
    int64_t left = count;
    while (left > 0) {
        int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buf.size()));
        source.ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        left -= n;
    }
    return count;
}

// ---- TFileStream ---------------------------------------------------------------------------------------------------

TFileStream::TFileStream(std::string_view fileName, unsigned mode) : fileName_(fileName) {
    std::string path = ResolvePath(fileName);
    // Must be tested before the low bits are looked at: 0xFFFF & 3 is 3, which the line for the
    // open modes would take as reading only.
    if (mode == fmCreate) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) throw EFCreateError(Format(msg::SFCreateErrorEx, ShownName(fileName_), SysErrorMessage(errno)));
        return;
    }
    // The low two bits hold the access and the share bits are dropped: fmOpenReadWrite with
    // fmShareDenyWrite is 0x22, and 0x22 & 3 is 2.
    int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd_ < 0) throw EFOpenError(Format(msg::SFOpenError, ShownName(fileName_)));
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

// Keeps reading until the count is met, since the system may hand over less at a time, and starts
// again after an interrupting signal. The end of the file and an error both just stop the loop;
// ReadBuffer turns the shortfall into an exception.
int64_t TFileStream::Read(void* buffer, int64_t count) {
    int64_t got = 0;
    while (got < count) {
        ssize_t n = ::read(fd_, static_cast<char*>(buffer) + got, static_cast<size_t>(count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    return got;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0) throw EStreamError("Stream seek error");
    return r;
}

void TFileStream::SetSize(int64_t size) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EWriteError(msg::SWriteError);
    // Truncating doesn't move the file offset. Left beyond the new end, it would make the next
    // write leave a gap of zero bytes.
    if (Position() > size) Seek(size, TSeekOrigin::soBeginning);
}

// ---- TMemoryStream -------------------------------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // Gives what is left, at most count: with 10 bytes, position 8 and count 5 it is 2. A position
    // beyond the end makes the difference negative and reads nothing. The count must not be
    // negative, since std::clamp needs its bounds in order.
    int64_t n = std::clamp<int64_t>(static_cast<int64_t>(data_.size()) - position_, 0, count);
    if (n > 0) std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // Writing overwrites in place and grows the data only past its end. After a seek beyond the
    // end the gap is filled with zero bytes: 4 bytes, position 6 and 2 written give 8 bytes, with
    // bytes 4 and 5 zero.
    if (position_ + count > static_cast<int64_t>(data_.size())) data_.resize(static_cast<size_t>(position_ + count));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == TSeekOrigin::soBeginning ? 0
                   : origin == TSeekOrigin::soCurrent ? position_
                                                      : static_cast<int64_t>(data_.size());
    // A target before the start becomes 0 instead of raising as a file stream does. One beyond the
    // end is kept, and the data grows only when something is written there.
    position_ = std::max<int64_t>(0, base + offset);
    return position_;
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    position_ = std::min(position_, static_cast<int64_t>(data_.size()));
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

// Takes the whole source, wherever it stood, and leaves this stream at its start, ready to be
// read. The source must be another stream, because the bytes here are overwritten before it is
// read.
void TMemoryStream::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    int64_t n = source.Size();
    data_.assign(static_cast<size_t>(n), '\0');
    source.ReadBuffer(data_.data(), n);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(std::string_view fileName) {
    TFileStream f(fileName, fmOpenRead);
    LoadFromStream(f);
}

void TMemoryStream::SaveToStream(TStream& target) {
    // Writes all the bytes regardless of this stream's position, which stays where it was.
    target.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TMemoryStream::SaveToFile(std::string_view fileName) {
    WriteWholeFile(fileName, data_);
}

TStringStream::TStringStream(std::string_view data) {
    Write(data.data(), static_cast<int64_t>(data.size()));
    // Writing left the position at the end, where a reader would find nothing.
    SetPosition(0);
}

// ---- TBufferedFileWriter -------------------------------------------------------------------------------------------

TBufferedFileWriter::TBufferedFileWriter(std::string_view fileName, size_t bufferSize)
    : fileName_(fileName), buffer_(std::max<size_t>(bufferSize, 4096)) {
    fd_ = ::open(ResolvePath(fileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError(Format(msg::SFCreateErrorEx, ShownName(fileName_), SysErrorMessage(errno)));
}

TBufferedFileWriter::TBufferedFileWriter(int fd, std::string_view shownName, size_t bufferSize)
    : fd_(fd), fileName_(shownName), buffer_(std::max<size_t>(bufferSize, 4096)) {}

TBufferedFileWriter::~TBufferedFileWriter() {
    if (fd_ >= 0) {
        try {
            // A destructor must not let an exception out, so a failure here is dropped. Callers
            // who need to know that the last bytes were written have to call Close, after which
            // fd_ is -1 and nothing is left to do here.
            Flush();
        } catch (...) {
        }
        ::close(fd_);
    }
}

void TBufferedFileWriter::WriteOut(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so it is reported as a full disk rather than with
        // a stale code.
        if (n <= 0)
            throw EWriteError(
                Format(msg::SFWriteErrorEx, ShownName(fileName_), SysErrorMessage(n < 0 ? errno : ENOSPC)));
        done += static_cast<size_t>(n);
    }
    written_ += static_cast<int64_t>(bytes.size());
}

void TBufferedFileWriter::Flush() {
    WriteOut(std::string_view(buffer_.data(), used_));
    // WriteOut has just added the same number to written_, so BytesWritten gives the same total
    // before and after a flush.
    used_ = 0;
}

void TBufferedFileWriter::WriteSlow(std::string_view bytes) {
    // A piece of a quarter of the buffer or more goes out as it stands once what is buffered is out: copying it into
    // the buffer first would only cost time (the filtering run writes hundreds of megabytes this way).
    if (bytes.size() >= buffer_.size() / 4) {
        Flush();
        WriteOut(bytes);
        return;
    }
    // Fills the buffer to the brim and flushes only when more is to come. With a buffer of 4096
    // holding 4000 bytes, a piece of 200 puts in 96, flushes, and leaves 104 buffered.
    while (!bytes.empty()) {
        if (used_ == buffer_.size()) Flush();
        size_t n = std::min(bytes.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void TBufferedFileWriter::AppendFrom(int from, int64_t offset, int64_t bytes) {
    // What is buffered belongs in front of the appended bytes, and the buffer has to be empty for
    // the copy through memory further down.
    Flush();
    bool kernelCopy = true;
    while (bytes > 0) {
        if (kernelCopy) {
            loff_t at = offset;
            // The source is read at the given offset without moving its own position, while the
            // null pointer makes the output go to fd_'s current position and advance it, so later
            // writes follow on. Fewer bytes than asked may be copied; the loop asks for the rest.
            const ssize_t n = ::copy_file_range(from, &at, fd_, nullptr, static_cast<size_t>(bytes), 0);
            if (n > 0) {
                offset += n;
                bytes -= n;
                written_ += n;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                          errno == EBADF || errno == EPERM)) {
                // files this system cannot copy between: through this process's memory instead
                kernelCopy = false;
                continue;
            }
            // Nothing copied while bytes are still wanted means the source has ended.
            if (n == 0) throw EReadError(msg::SReadError);
            throw EWriteError(Format(msg::SFWriteErrorEx, ShownName(fileName_), SysErrorMessage(errno)));
        }
        const size_t want = static_cast<size_t>(std::min<int64_t>(bytes, static_cast<int64_t>(buffer_.size())));
        // Continues from offset, which already counts whatever the system copied before the change
        // of method. Like the call above, pread leaves the source's own position alone.
        const ssize_t got = ::pread(from, buffer_.data(), want, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw EReadError(msg::SReadError);
        // The bytes were read straight into the buffer; marking them as used lets Flush write and
        // count them.
        used_ = static_cast<size_t>(got);
        Flush();
        offset += got;
        bytes -= got;
    }
}

void TBufferedFileWriter::Close() {
    if (fd_ < 0) return;
    Flush();
    int fd = fd_;
    // Forgotten before closing, so that neither a second Close nor the destructor closes the
    // descriptor again, by when its number might belong to another file. If Flush raises, fd_ is
    // still set and the destructor closes it.
    fd_ = -1;
    // Some file systems report a failed write only at this point, so the result counts as a write
    // error.
    if (::close(fd) != 0) throw EWriteError(Format(msg::SFWriteErrorEx, ShownName(fileName_), SysErrorMessage(errno)));
}

} // namespace rtl
