// User messages (see UserMessage.h).
#include "platform/rtl/UserMessage.h"

#include <cstdio>

namespace rtl {

namespace {
// The one slot that holds the installed sink, null until one is set. It is returned by reference
// so that ShowUserMessage and SetUserMessageSink read and write the same pointer.
UserMessageSink*& UserMessage_Sink() {
    static UserMessageSink* sink = nullptr;
    return sink;
}
} // namespace

MessageAnswer CautiousAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel: return MessageAnswer::Cancel;
    }
    // Reached only with a value outside the enumeration, since the switch covers each button set.
    return MessageAnswer::Cancel;
}

MessageAnswer ShowUserMessage(const UserMessage& message) {
    if (UserMessage_Sink()) return UserMessage_Sink()->Show(message);
    std::fprintf(stderr, "[%s] %s\n", message.Title.c_str(), message.Text.c_str());
    return CautiousAnswer(message.Buttons);
}

UserMessageSink* SetUserMessageSink(UserMessageSink* sink) {
    UserMessageSink* old = UserMessage_Sink();
    UserMessage_Sink() = sink;
    return old;
}

// The destructor puts back the sink found here, so nested instances must end in reverse order of
// creation.
ScriptedMessages::ScriptedMessages() : previous_(SetUserMessageSink(this)) {}
ScriptedMessages::~ScriptedMessages() {
    SetUserMessageSink(previous_);
}

MessageAnswer ScriptedMessages::Show(const UserMessage& message) {
    Shown.push_back(message);
    // Each message uses up one queued answer, whatever buttons it offers.
    if (answers_.empty()) return CautiousAnswer(message.Buttons);
    MessageAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

} // namespace rtl
