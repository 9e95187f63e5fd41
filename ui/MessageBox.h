#pragma once
// The plain message box: modal, centred on the screen, the application title as caption, no
// icon, one button "OK". Tests swap in a recorder.

#include <QString>
#include <vector>

namespace ui {

// Shows one message and returns when the user has dismissed it.
void showMessage(const QString& text);

// The button that dismissed a message.
enum class MessageAnswer { Ok, SkipAll, Cancel };
// Like showMessage, with the buttons "OK" and "Abbrechen" (also Esc and the close box).
MessageAnswer showMessageOkCancel(const QString& text);
// Like showMessageOkCancel, with "Alle überspringen" between the two.
MessageAnswer showMessageOkSkipAllCancel(const QString& text);
// A question with the buttons `accept` (its answer Ok, the default) and "Abbrechen" (also Esc
// and the close box).
MessageAnswer askAcceptOrCancel(const QString& text, const QString& accept);
// The same with a check box below the text, `checked` its state before and after.
MessageAnswer askAcceptOrCancel(const QString& text, const QString& accept, const QString& checkBox, bool& checked);

// While alive, messages are recorded here instead of shown.
class MessageRecorder {
public:
    struct Message {
        QString caption;
        QString text;
        bool offersCancel = false;   // shown with "OK" and "Abbrechen"
        bool offersSkipAll = false;  // and "Alle überspringen"
        QString acceptButton = QStringLiteral("OK");  // the first button's caption
        QString checkBox;                              // a check box's caption, if it had one
    };
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<Message>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }
    void record(const QString& caption, const QString& text);
    // The answers the following messages with "Abbrechen" get, in turn; "OK" once they run out.
    void setAnswers(std::vector<MessageAnswer> answers) { answers_ = std::move(answers); }
    MessageAnswer recordOkCancel(const QString& caption, const QString& text, bool offersSkipAll = false,
                                 const QString& accept = QStringLiteral("OK"));
    // The states the check boxes of the following questions are left in, in turn; as they were
    // once they run out.
    void setChecks(std::vector<bool> checks) { checks_ = std::move(checks); }
    MessageAnswer recordWithCheckBox(const QString& caption, const QString& text, const QString& accept,
                                     const QString& checkBox, bool& checked);

private:
    std::vector<Message> messages_;
    std::vector<MessageAnswer> answers_;
    std::vector<bool> checks_;
    MessageRecorder* previous_;
};

}  // namespace ui
