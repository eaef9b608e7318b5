#pragma once
// A stand-in for the program's message boxes: records every box and answers
// questions from a queue. A question with no answer queued fails the test.

#include "platform/messages.h"

#include <QList>
#include <QQueue>
#include <QTest>

namespace kv::test {

class FakeMessages : public platform::Messages {
public:
    enum class Kind { Question, Warning, Information, Plain };
    struct Call {
        Kind kind;
        QString caption;
        QString text;
        platform::DefaultButton defaultButton = platform::DefaultButton::Yes; // questions only
    };

    QList<Call> calls;
    QQueue<bool> answers; // next answers to questions: true = Yes

    bool question(const QString& caption, const QString& text,
                  platform::DefaultButton defaultButton = platform::DefaultButton::Yes) override {
        calls.append({Kind::Question, caption, text, defaultButton});
        if (answers.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__,
                         __LINE__);
            return false;
        }
        return answers.dequeue();
    }
    void warning(const QString& caption, const QString& text) override {
        calls.append({Kind::Warning, caption, text});
    }
    void information(const QString& caption, const QString& text) override {
        calls.append({Kind::Information, caption, text});
    }
    void plain(const QString& text) override { calls.append({Kind::Plain, QString(), text}); }
};

} // namespace kv::test
