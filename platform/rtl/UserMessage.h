// How the program's logic talks to the user. Logic never opens a window: it shows a user message through the
// installed sink (the forms install message boxes, tests a script) or raises EUserMessage, which the command's
// caller shows before the command stops silently.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <deque>
#include <string>
#include <vector>

namespace rtl {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct UserMessage {
    std::string Title;
    std::string Text;
    MessageButtons Buttons = MessageButtons::Ok;
    MessageIcon Icon = MessageIcon::None;
    bool operator==(const UserMessage&) const = default;
};

// A user error: the command stops after the message is shown. Message holds the text, for logs.
class EUserMessage : public Exception {
public:
    explicit EUserMessage(UserMessage m) : Exception(m.Text), Msg(std::move(m)) {}
    EUserMessage(std::string title, std::string text) : EUserMessage(UserMessage{std::move(title), std::move(text)}) {}
    UserMessage Msg;
};

class UserMessageSink {
public:
    virtual ~UserMessageSink() = default;
    virtual MessageAnswer Show(const UserMessage& message) = 0;
};

// Shows the message through the installed sink and returns the user's answer. Without a sink the message goes to
// standard error and the answer is the cautious one: No for a Yes/No question, Cancel where there is a Cancel.
MessageAnswer ShowUserMessage(const UserMessage& message);
inline MessageAnswer ShowUserMessage(std::string title, std::string text, MessageButtons buttons = MessageButtons::Ok,
                                     MessageIcon icon = MessageIcon::None) {
    return ShowUserMessage(UserMessage{std::move(title), std::move(text), buttons, icon});
}
// Returns the previous sink. The sink is not owned.
UserMessageSink* SetUserMessageSink(UserMessageSink* sink);
MessageAnswer CautiousAnswer(MessageButtons buttons);

// A sink for tests: records every message and answers from a queue (the cautious answer when the queue is empty).
// Installs itself while it lives.
class ScriptedMessages : public UserMessageSink {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    MessageAnswer Show(const UserMessage& message) override;
    void Answer(MessageAnswer a) { answers_.push_back(a); }
    std::vector<UserMessage> Shown;

private:
    std::deque<MessageAnswer> answers_;
    UserMessageSink* previous_;
};

} // namespace rtl
