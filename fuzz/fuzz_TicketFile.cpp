// Ticket files come from the user (a loaded ".Tck" file): whatever the bytes, the reader either refuses the file
// with a user message or gives whole tickets of two-digit numbers, as many as the file's whole lines, and never reads
// outside what it was given. The bytes live in an anonymous in-memory file, reached through its /proc path.
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = ::memfd_create("ticket", 0);
    if (fd < 0) std::abort();
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    try {
        TicketFileReader reader(name);
        const int n = reader.Numbers();
        if (size > 0 && (n < MinTicketNumbers || n > MaxTicketNumbers)) std::abort();
        int64_t seen = 0;
        reader.ForEach([&](int64_t index, std::span<const int> numbers) {
            if (index != seen++ || static_cast<int>(numbers.size()) != n) std::abort();
            for (int v : numbers)
                if (v < 0 || v > 99) std::abort();
        });
        if (seen != reader.Count() || (n > 0 && seen != (static_cast<int64_t>(size) + 5) / (3 * n + 4))) std::abort();
    } catch (const rtl::EUserMessage&) {
    }
    ::close(fd);
    return 0;
}
