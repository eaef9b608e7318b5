/*
 * Asks the CUPS scheduler about printers, their jobs and single jobs, with libcups reached only
 * through a table of function pointers filled at run time. printer() and job() build an address
 * with uri(), send it with ask() and pass the outcome through settle(), which drops a connection
 * that gave no usable answer; jobs() uses the library's own job listing instead. One connection,
 * m_http, is opened on demand and shared by all queries. A missing library shows up as a null
 * connection, which is tested before any other function of the table is used.
 */
#include "platform/cupsjobs.h"

#include <cups/cups.h>

#include <QLibrary>

#include <sys/socket.h>

#include <initializer_list>
#include <memory>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

// libcups is loaded when the print system is first asked, not when the
// program starts: it brings some twenty libraries with it (TLS, Kerberos,
// Avahi), which would otherwise be loaded and relocated on every start.
#define KV_CUPS_FUNCTIONS(X)                                                                       \
    X(cupsDoRequest)                                                                               \
    X(cupsEncryption)                                                                              \
    X(cupsFreeJobs)                                                                                \
    X(cupsGetJobs2)                                                                                \
    X(cupsLastError)                                                                               \
    X(cupsServer)                                                                                  \
    X(cupsUser)                                                                                    \
    X(httpAssembleURI)                                                                             \
    X(httpClose)                                                                                   \
    X(httpConnect2)                                                                                \
    X(httpSetTimeout)                                                                              \
    X(ippAddString)                                                                                \
    X(ippAddStrings)                                                                               \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippGetBoolean)                                                                               \
    X(ippGetCount)                                                                                 \
    X(ippGetInteger)                                                                               \
    X(ippGetStatusCode)                                                                            \
    X(ippGetString)                                                                                \
    X(ippNewRequest)                                                                               \
    X(ippPort)

// One pointer per name in the list above, typed by decltype from the CUPS headers, so a pointer
// cannot differ from the function's declaration. The same list fills the table in cups(), so a new
// function needs only a new line there.
struct CupsApi {
#define KV_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    KV_CUPS_FUNCTIONS(KV_CUPS_POINTER)
#undef KV_CUPS_POINTER
    bool loaded = false; // every function was found
};

// The table is filled on the first call and kept for the life of the process, so a failed load is
// not tried again. Callers must see `loaded` true, or hold a connection, before they use a
// pointer.
const CupsApi& cups() {
    static const CupsApi api = [] {
        CupsApi a;
        // The 2 is the major version of the library file. The QLibrary object goes away at the end
        // of this function, but its destructor does not unload the library, so the pointers stay
        // valid.
        QLibrary library(u"cups"_s, 2);
        if (!library.load())
            return a;
        // One missing function leaves `loaded` false, and the library then counts as absent even
        // though other pointers were found.
        bool all = true;
#define KV_CUPS_RESOLVE(name)                                                                      \
    a.name = reinterpret_cast<decltype(a.name)>(library.resolve(#name));                           \
    all = all && a.name != nullptr;
        KV_CUPS_FUNCTIONS(KV_CUPS_RESOLVE)
#undef KV_CUPS_RESOLVE
        a.loaded = all;
        return a;
    }();
    return api;
}

} // namespace

namespace {

// The units differ because the calls do: httpConnect2 takes whole milliseconds, httpSetTimeout
// takes seconds as a double.
constexpr int ConnectMsecs = 1000;
constexpr double AnswerSecs = 2.0;

// Gives up on an answer at the first time-out instead of waiting again.
int giveUp(http_t*, void*) { return 0; }

// The first value only. An attribute the scheduler left out arrives as null and gives an empty
// string.
QString text(ipp_attribute_t* attribute) {
    if (!attribute)
        return {};
    return QString::fromUtf8(cups().ippGetString(attribute, 0, nullptr));
}

// Every value of an attribute that may hold several, such as the state reasons, in the order
// received.
QStringList texts(ipp_attribute_t* attribute) {
    QStringList list;
    if (!attribute)
        return list;
    for (int i = 0; i < cups().ippGetCount(attribute); ++i)
        list.append(QString::fromUtf8(cups().ippGetString(attribute, i, nullptr)));
    return list;
}

// The address of a printer or job on this machine's scheduler.
QByteArray uri(const QByteArray& resource) {
    // The empty address is never sent: without the library there is no connection either, and
    // ask() returns before it looks at the address.
    if (!cups().loaded)
        return {};
    char buffer[HTTP_MAX_URI];
    // HTTP_URI_CODING_ALL percent-encodes what a URI may not hold as it stands: a queue name with
    // "á" carries %C3%A1, its two UTF-8 bytes.
    cups().httpAssembleURI(HTTP_URI_CODING_ALL, buffer, sizeof buffer, "ipp", nullptr, "localhost",
                           cups().ippPort(), resource.constData());
    return QByteArray(buffer);
}

// Owns the reply. The answer starts as Unreachable, so every path that does not set it reports
// just that. The deleter goes through the table, but unique_ptr does not call it for a null reply.
struct Response {
    std::unique_ptr<ipp_t, void (*)(ipp_t*)> ipp{nullptr, [](ipp_t* p) { cups().ippDelete(p); }};
    PrintSystem::Answer answer = PrintSystem::Answer::Unreachable;
};

// Asks the scheduler for the attributes `wanted` of the printer or job at
// `uri`; `target` says which ("printer-uri", "job-uri").
Response ask(http_t* http, ipp_op_t operation, const char* target, const QByteArray& uri,
             std::initializer_list<const char*> wanted) {
    Response response;
    if (!http)
        return response;
    ipp_t* request = cups().ippNewRequest(operation);
    // The target comes first among the attributes added here, as IPP wants it right after the
    // character set and language, which ippNewRequest has already put in.
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, target, nullptr, uri.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        cups().cupsUser());
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         int(wanted.size()), nullptr, wanted.begin());
    // cupsDoRequest frees the request whether it succeeds or not, so it must not be used or
    // deleted afterwards.
    response.ipp.reset(cups().cupsDoRequest(http, request, "/"));
    // Without a reply there is no status to read from it, so the library's last error stands in.
    const ipp_status_t status =
        response.ipp ? cups().ippGetStatusCode(response.ipp.get()) : cups().cupsLastError();
    // "Not found" is a real answer from the scheduler, so it is kept apart from silence. Success
    // covers the whole range of IPP success codes, including those that report ignored attributes.
    // Any other error status leaves the answer at Unreachable.
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        response.answer = PrintSystem::Answer::Unknown;
    else if (response.ipp && status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        response.answer = PrintSystem::Answer::Ok;
    return response;
}

} // namespace

CupsPrintSystem::CupsPrintSystem() = default;

CupsPrintSystem::~CupsPrintSystem() { disconnect(); }

// Drops the instance part of a CUPS destination: "Laser/draft" gives "Laser". An empty result
// means the name cannot be a queue, and the callers answer Unknown without contacting the
// scheduler.
QString CupsPrintSystem::queueOf(const QString& destination) {
    const QString name = destination.section(u'/', 0, 0);
    if (name.isEmpty() || name.size() > 127)
        return {};
    // Refuses controls, the space, DEL, quotes, the backslash and '#'. A '/' needs no test, since
    // the name was cut at the first one.
    for (const QChar c : name)
        if (c.unicode() <= u' ' || c.unicode() == 127 || c == u'\\' || c == u'\'' || c == u'"' ||
            c == u'#')
            return {};
    return name;
}

// Opens the connection on first use and returns the same one afterwards. Null means no library or
// no scheduler; after a failed attempt the next call tries again, waiting at most ConnectMsecs for
// the connection.
http_t* CupsPrintSystem::connection() {
    if (!m_http && cups().loaded) {
        m_http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                     cups().cupsEncryption(), 1, ConnectMsecs, nullptr);
        // Set before any request goes out, so that a silent scheduler cannot hold the caller
        // without limit.
        if (m_http)
            cups().httpSetTimeout(m_http, AnswerSecs, giveUp, nullptr);
    }
    return m_http;
}

// May be called with no connection open. The pointer is cleared so that connection() opens a new
// one instead of using a closed one.
void CupsPrintSystem::disconnect() {
    if (m_http)
        cups().httpClose(m_http);
    m_http = nullptr;
}

PrintSystem::Answer CupsPrintSystem::settle(Answer answer) {
    // A connection that failed once is opened anew next time.
    if (answer == Answer::Unreachable)
        disconnect();
    return answer;
}

PrintSystem::Result<PrinterStatus> CupsPrintSystem::printer(const QString& printer) {
    Result<PrinterStatus> result;
    const QString queue = queueOf(printer);
    if (queue.isEmpty()) {
        result.answer = Answer::Unknown;
        return result;
    }
    const Response response = ask(connection(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri",
                                  uri("/printers/" + queue.toUtf8()),
                                  {"printer-state", "printer-state-reasons",
                                   "printer-state-message", "printer-is-accepting-jobs"});
    result.answer = settle(response.answer);
    if (result.answer != Answer::Ok)
        return result;
    // The attributes found below belong to `response`; text and numbers are copied out of them
    // before it is destroyed at the end of the function.
    ipp_t* ipp = response.ipp.get();
    // An attribute missing from the reply leaves the default of its field in PrinterStatus.
    if (ipp_attribute_t* state = cups().ippFindAttribute(ipp, "printer-state", IPP_TAG_ENUM))
        result.value.state = PrinterState(cups().ippGetInteger(state, 0));
    if (ipp_attribute_t* accepting =
            cups().ippFindAttribute(ipp, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        result.value.acceptingJobs = cups().ippGetBoolean(accepting, 0) != 0;
    result.value.reasons =
        texts(cups().ippFindAttribute(ipp, "printer-state-reasons", IPP_TAG_KEYWORD));
    // IPP_TAG_ZERO accepts any value type, as a message may come as plain text or as text with a
    // language.
    result.value.message =
        text(cups().ippFindAttribute(ipp, "printer-state-message", IPP_TAG_ZERO));
    return result;
}

PrintSystem::Result<QList<PrintJobEntry>> CupsPrintSystem::jobs(const QString& printer) {
    Result<QList<PrintJobEntry>> result;
    const QString queue = queueOf(printer);
    if (queue.isEmpty()) {
        result.answer = Answer::Unknown;
        return result;
    }
    http_t* http = connection();
    if (!http)
        return result;
    cups_job_t* jobs = nullptr;
    // The 1 limits the list to the current user's jobs, and CUPS_WHICHJOBS_ALL includes finished
    // ones. A count of 0 is a valid empty list; only a negative count is a failure.
    const int count =
        cups().cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0) {
        // cupsLastError is read before settle(), which may close the connection.
        result.answer =
            settle(cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? Answer::Unknown
                                                                        : Answer::Unreachable);
        return result;
    }
    result.answer = Answer::Ok;
    for (int i = 0; i < count; ++i)
        result.value.append({jobs[i].id, QString::fromUtf8(jobs[i].title),
                             QDateTime::fromSecsSinceEpoch(jobs[i].creation_time)});
    // Frees the array and its strings, so the titles have to be copied in the loop above first.
    cups().cupsFreeJobs(count, jobs);
    return result;
}

PrintSystem::Result<PrintJobStatus> CupsPrintSystem::job(int id) {
    Result<PrintJobStatus> result;
    const Response response = ask(connection(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri",
                                  uri("/jobs/" + QByteArray::number(id)),
                                  {"job-state", "job-state-reasons", "job-printer-state-message"});
    result.answer = settle(response.answer);
    if (result.answer != Answer::Ok)
        return result;
    ipp_t* ipp = response.ipp.get();
    ipp_attribute_t* state = cups().ippFindAttribute(ipp, "job-state", IPP_TAG_ENUM);
    // A missing state becomes 0, which is no IPP job state: those run from 3 (pending) to 9
    // (completed). The range check below then rejects it together with any other unknown value,
    // before the cast to JobState.
    const int value = state ? cups().ippGetInteger(state, 0) : 0;
    if (value < int(JobState::Pending) || value > int(JobState::Completed)) {
        // Set after settle(), so the connection stays open: the scheduler replied, only without a
        // usable state.
        result.answer = Answer::Unreachable;
        return result;
    }
    result.value.state = JobState(value);
    result.value.reasons =
        texts(cups().ippFindAttribute(ipp, "job-state-reasons", IPP_TAG_KEYWORD));
    // This is the printer's own message as the job reports it, so one request gives both the job's
    // state and the printer's words.
    result.value.printerMessage =
        text(cups().ippFindAttribute(ipp, "job-printer-state-message", IPP_TAG_ZERO));
    return result;
}

} // namespace kv::platform
