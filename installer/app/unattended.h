#pragma once
// KVinstal without a window: "--bezobsluzne --obec N --okrsek N [--adresar
// DIR] [--nastaveni FILE]", or for a collection point "--bezobsluzne --pm
// --stanice NN --heslo-ze-souboru FILE --instaluje NAME [--castecna] ...".
// The administrator's password is read from FILE ("-": standard input), never
// from the command line, where every user of the machine could see it.
// Messages go to stderr in Czech; questions take their default answer.

#include "platform/messages.h"

#include <QStringList>
#include <QTextStream>

namespace kv {

// The message boxes of the unattended run: every box becomes lines on
// `stream`; a question is answered with its default button, and says so.
class StreamMessages : public platform::Messages {
public:
    explicit StreamMessages(QTextStream& stream) : m_out(stream) {}
    bool question(const QString& caption, const QString& text,
                  platform::DefaultButton defaultButton = platform::DefaultButton::Yes) override;
    void warning(const QString& caption, const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    void plain(const QString& text) override;

private:
    void write(const QString& prefix, const QString& text);
    QTextStream& m_out;
};

// Exit status: 0 installed, 1 not installed, 2 wrong command line.
int runUnattended(const QStringList& arguments);

} // namespace kv
