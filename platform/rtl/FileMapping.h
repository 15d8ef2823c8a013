// Read-only view of a whole file, in place of the system's file mapping: large ticket files are read as
// fixed-length records straight from the mapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

class TFileMapping {
public:
    // EFOpenError "Cannot open file %s" when the file cannot be opened or mapped. An empty file maps to no bytes.
    explicit TFileMapping(std::string_view fileName);
    ~TFileMapping();
    TFileMapping(const TFileMapping&) = delete;
    TFileMapping& operator=(const TFileMapping&) = delete;

    const char* Data() const { return data_; }
    int64_t Size() const { return size_; }
    std::string_view View() const { return {data_, static_cast<size_t>(size_)}; }

private:
    const char* data_ = nullptr;
    int64_t size_ = 0;
};

} // namespace rtl
