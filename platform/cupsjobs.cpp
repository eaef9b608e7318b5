#include "platform/cupsjobs.h"

#include <cups/cups.h>

#include <sys/socket.h>

#include <initializer_list>
#include <memory>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

constexpr int ConnectMsecs = 1000;
constexpr double AnswerSecs = 2.0;

// Gives up on an answer at the first time-out instead of waiting again.
int giveUp(http_t*, void*) { return 0; }

QString text(ipp_attribute_t* attribute) {
    if (!attribute)
        return {};
    return QString::fromUtf8(ippGetString(attribute, 0, nullptr));
}

QStringList texts(ipp_attribute_t* attribute) {
    QStringList list;
    if (!attribute)
        return list;
    for (int i = 0; i < ippGetCount(attribute); ++i)
        list.append(QString::fromUtf8(ippGetString(attribute, i, nullptr)));
    return list;
}

// The address of a printer or job on this machine's scheduler.
QByteArray uri(const QByteArray& resource) {
    char buffer[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_ALL, buffer, sizeof buffer, "ipp", nullptr, "localhost",
                    ippPort(), resource.constData());
    return QByteArray(buffer);
}

struct Response {
    std::unique_ptr<ipp_t, void (*)(ipp_t*)> ipp{nullptr, ippDelete};
    PrintSystem::Answer answer = PrintSystem::Answer::Unreachable;
};

// Asks the scheduler for the attributes `wanted` of the printer or job at
// `uri`; `target` says which ("printer-uri", "job-uri").
Response ask(http_t* http, ipp_op_t operation, const char* target, const QByteArray& uri,
             std::initializer_list<const char*> wanted) {
    Response response;
    if (!http)
        return response;
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, target, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(wanted.size()), nullptr, wanted.begin());
    response.ipp.reset(cupsDoRequest(http, request, "/"));
    const ipp_status_t status =
        response.ipp ? ippGetStatusCode(response.ipp.get()) : cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        response.answer = PrintSystem::Answer::Unknown;
    else if (response.ipp && status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        response.answer = PrintSystem::Answer::Ok;
    return response;
}

} // namespace

CupsPrintSystem::CupsPrintSystem() = default;

CupsPrintSystem::~CupsPrintSystem() { disconnect(); }

QString CupsPrintSystem::queueOf(const QString& destination) {
    const QString name = destination.section(u'/', 0, 0);
    if (name.isEmpty() || name.size() > 127)
        return {};
    for (const QChar c : name)
        if (c.unicode() <= u' ' || c.unicode() == 127 || c == u'\\' || c == u'\'' || c == u'"' ||
            c == u'#')
            return {};
    return name;
}

http_t* CupsPrintSystem::connection() {
    if (!m_http) {
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              ConnectMsecs, nullptr);
        if (m_http)
            httpSetTimeout(m_http, AnswerSecs, giveUp, nullptr);
    }
    return m_http;
}

void CupsPrintSystem::disconnect() {
    if (m_http)
        httpClose(m_http);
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
    ipp_t* ipp = response.ipp.get();
    if (ipp_attribute_t* state = ippFindAttribute(ipp, "printer-state", IPP_TAG_ENUM))
        result.value.state = PrinterState(ippGetInteger(state, 0));
    if (ipp_attribute_t* accepting =
            ippFindAttribute(ipp, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        result.value.acceptingJobs = ippGetBoolean(accepting, 0) != 0;
    result.value.reasons = texts(ippFindAttribute(ipp, "printer-state-reasons", IPP_TAG_KEYWORD));
    result.value.message = text(ippFindAttribute(ipp, "printer-state-message", IPP_TAG_ZERO));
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
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0) {
        result.answer = settle(cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? Answer::Unknown
                                                                             : Answer::Unreachable);
        return result;
    }
    result.answer = Answer::Ok;
    for (int i = 0; i < count; ++i)
        result.value.append({jobs[i].id, QString::fromUtf8(jobs[i].title),
                             QDateTime::fromSecsSinceEpoch(jobs[i].creation_time)});
    cupsFreeJobs(count, jobs);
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
    ipp_attribute_t* state = ippFindAttribute(ipp, "job-state", IPP_TAG_ENUM);
    const int value = state ? ippGetInteger(state, 0) : 0;
    if (value < int(JobState::Pending) || value > int(JobState::Completed)) {
        result.answer = Answer::Unreachable;
        return result;
    }
    result.value.state = JobState(value);
    result.value.reasons = texts(ippFindAttribute(ipp, "job-state-reasons", IPP_TAG_KEYWORD));
    result.value.printerMessage =
        text(ippFindAttribute(ipp, "job-printer-state-message", IPP_TAG_ZERO));
    return result;
}

} // namespace kv::platform
