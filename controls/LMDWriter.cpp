// The writer's text helpers and the writer registry (see LMDWriter.h).
#include "controls/LMDWriter.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Gives concrete writers their text output and keeps the list of writer classes a program can
// choose from. The text helpers all end in Write, the one place that touches the stream.
// Registration and look-up share a single list whose order matters, because the first entry is the
// fallback default.
TLMDWriter::TLMDWriter(rtl::TStream* Stream) : stream_(Stream) {}

void TLMDWriter::Write(std::string_view S) {
    if (stream_ && !S.empty()) stream_->WriteBuffer(S.data(), static_cast<int64_t>(S.size()));
}

void TLMDWriter::Writeln() {
    Write(mode_ == wmWindows ? "\r\n" : "\n");
}

void TLMDWriter::Writeln(std::string_view S) {
    Write(S);
    Writeln();
}

std::string TLMDWriter::GetIndent() const {
    // RevIndent can take the count below 0, and a negative count cast to size_t would ask for an
    // enormous string.
    return indent_ > 0 ? std::string(static_cast<size_t>(indent_), ' ') : std::string();
}

namespace {

std::vector<TLMDWriterEntry>& Writer_Registry() {
    // Built on first call, so registering from another file's static initializer works in whatever
    // order those run.
    static std::vector<TLMDWriterEntry> registry;
    return registry;
}

} // namespace

void RegisterWriter(TLMDWriterClass WriterClass, std::initializer_list<std::string_view>, bool Default) {
    auto& registry = Writer_Registry();
    if (Default) {
        // Clearing one entry is enough, as at most one holds the flag: after A and then B register
        // as default, only B has it.
        auto it = std::find_if(registry.begin(), registry.end(), [](const TLMDWriterEntry& e) { return e.Default; });
        if (it != registry.end()) it->Default = false;
    }
    registry.push_back({Default, WriterClass});
}

void UnregisterWriter(TLMDWriterClass WriterClass) {
    auto& registry = Writer_Registry();
    auto it = std::find_if(registry.begin(), registry.end(),
                           [&](const TLMDWriterEntry& e) { return e.WriterClass == WriterClass; });
    // Removing the default hands its flag to no other entry; DefaultWriterClass then falls back to
    // the first one left.
    if (it != registry.end()) registry.erase(it);
}

const std::vector<TLMDWriterEntry>& Writers() {
    return Writer_Registry();
}

TLMDWriterClass DefaultWriterClass() {
    const auto& registry = Writer_Registry();
    for (const TLMDWriterEntry& e : registry)
        if (e.Default) return e.WriterClass;
    if (registry.empty()) throw rtl::Exception(msg::SLMDNoWriter);
    return registry.front().WriterClass;
}
