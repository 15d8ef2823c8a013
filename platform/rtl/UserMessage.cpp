// User messages (see UserMessage.h).
#include "platform/rtl/UserMessage.h"

#include <cstdio>

namespace rtl {

namespace {
UserMessageSink*& Sink() {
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
    return MessageAnswer::Cancel;
}

MessageAnswer ShowUserMessage(const UserMessage& message) {
    if (Sink()) return Sink()->Show(message);
    std::fprintf(stderr, "[%s] %s\n", message.Title.c_str(), message.Text.c_str());
    return CautiousAnswer(message.Buttons);
}

UserMessageSink* SetUserMessageSink(UserMessageSink* sink) {
    UserMessageSink* old = Sink();
    Sink() = sink;
    return old;
}

ScriptedMessages::ScriptedMessages() : previous_(SetUserMessageSink(this)) {}
ScriptedMessages::~ScriptedMessages() { SetUserMessageSink(previous_); }

MessageAnswer ScriptedMessages::Show(const UserMessage& message) {
    Shown.push_back(message);
    if (answers_.empty()) return CautiousAnswer(message.Buttons);
    MessageAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

} // namespace rtl
