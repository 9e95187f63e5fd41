#pragma once
// The plain message box: modal, centred on the screen, the application title as caption, no
// icon, one button "OK". Tests swap in a recorder.

#include <QString>
#include <vector>

namespace ui {

// Shows one message and returns when the user has dismissed it.
void showMessage(const QString& text);

// While alive, messages are recorded here instead of shown.
class MessageRecorder {
public:
    struct Message {
        QString caption;
        QString text;
    };
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<Message>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }
    void record(const QString& caption, const QString& text);

private:
    std::vector<Message> messages_;
    MessageRecorder* previous_;
};

}  // namespace ui
