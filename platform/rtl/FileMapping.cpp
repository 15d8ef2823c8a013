// Read-only file mapping over mmap (see FileMapping.h).
#include "platform/rtl/FileMapping.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

// Maps a whole regular file read-only in the constructor and unmaps it in the destructor; the
// descriptor is closed in between, since a mapping outlives it.
TFileMapping::TFileMapping(std::string_view fileName) {
    std::string path = ResolvePath(fileName);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EFOpenError(Format(msg::SFOpenError, ShownName(fileName)));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EFOpenError(Format(msg::SFOpenError, ShownName(fileName)));
    }
    size_ = st.st_size;
    // mmap refuses a length of 0 with EINVAL, so an empty file gets no mapping.
    if (size_ > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            throw EFOpenError(Format(msg::SFOpenError, ShownName(fileName)));
        }
        ::madvise(p, static_cast<size_t>(size_), MADV_SEQUENTIAL);
        data_ = static_cast<const char*>(p);
    } else {
        // Keeps Data() non-null for an empty file.
        data_ = "";
    }
    ::close(fd);
}

TFileMapping::~TFileMapping() {
    // A size of 0 means data_ points at the literal, which was never mapped.
    if (size_ > 0) ::munmap(const_cast<char*>(data_), static_cast<size_t>(size_));
}

} // namespace rtl
