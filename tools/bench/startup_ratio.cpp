// startup_ratio: the time from a program's start to the first map of its main
// window, against a bare Qt window of the same size, as a ratio measured in
// one run. Runs both programs alternately, each --runs times after one
// warm-up start, on the X display of $DISPLAY (tools/bench/startup-ratio
// starts a private Xvfb), and reports the medians of the wall time and of
// the CPU time the process had used when its window was mapped. Each
// program is killed once its window is mapped.
//
//     startup_ratio [--runs N] --bare BARE_WINDOW -- PROGRAM [ARGS...]

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimeoutMs = 20000;

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
};

// CPU time of a process so far: the run time of each of its threads (all
// of a Qt program's start-up threads live on), in nanoseconds, from
// /proc/PID/task/*/schedstat; the clock ticks of /proc/PID/stat are 10 ms
// apart, too coarse for a start of some 100 ms.
double cpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    unsigned long long ns = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long run = 0;
        if (schedstat >> run)
            ns += run;
    }
    closedir(dir);
    return double(ns) / 1e6;
}

void stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::optional<Sample> runOnce(xcb_connection_t* x, const std::vector<std::string>& command) {
    while (xcb_generic_event_t* old = xcb_poll_for_event(x))
        std::free(old);
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool mapped =
                (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped) {
                Sample sample;
                sample.wallMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                sample.cpuMs = cpuMs(pid);
                stop(pid);
                return sample;
            }
        }
        if (xcb_connection_has_error(x))
            break;
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited > kTimeoutMs)
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before mapping a window\n", argv[0]);
            return std::nullopt;
        }
        poll(&fd, 1, 50);
    }
    std::fprintf(stderr, "%s mapped no window within %d ms\n", argv[0], kTimeoutMs);
    stop(pid);
    return std::nullopt;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void usage() {
    std::fprintf(stderr,
                 "usage: startup_ratio [--runs N] --bare BARE_WINDOW -- PROGRAM [ARGS...]\n");
}

} // namespace

int main(int argc, char** argv) {
    int runs = 21;
    std::vector<std::string> bare;
    std::vector<std::string> program;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--bare" && i + 1 < argc) {
            bare = {argv[++i]};
        } else if (arg == "--") {
            program.assign(argv + i + 1, argv + argc);
            break;
        } else {
            usage();
            return 2;
        }
    }
    if (bare.empty() || program.empty()) {
        usage();
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startup_ratio: no X display (run it under xvfb-run -a)\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    // Every window mapped as a child of the root (no window manager runs)
    // is reported here.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> bareWall, bareCpu, programWall, programCpu;
    for (int i = 0; i <= runs; ++i) {
        // A start right after another one's end is slower (the X server and
        // the session bus are still tidying up after the killed client):
        // the two programs take turns at going first, so neither pays it
        // always.
        std::optional<Sample> b;
        std::optional<Sample> p;
        if (i % 2 == 0) {
            b = runOnce(x, bare);
            p = runOnce(x, program);
        } else {
            p = runOnce(x, program);
            b = runOnce(x, bare);
        }
        if (!b || !p) {
            xcb_disconnect(x);
            return 1;
        }
        if (i == 0) // warm-up: caches, fonts
            continue;
        bareWall.push_back(b->wallMs);
        bareCpu.push_back(b->cpuMs);
        programWall.push_back(p->wallMs);
        programCpu.push_back(p->cpuMs);
    }
    xcb_disconnect(x);

    const double bw = median(bareWall), bc = median(bareCpu);
    const double pw = median(programWall), pc = median(programCpu);
    std::printf("start to first map, median of %d runs\n", runs);
    std::printf("  bare Qt window: %7.1f ms wall, %5.1f ms CPU\n", bw, bc);
    std::printf("  %-14s: %7.1f ms wall, %5.1f ms CPU\n",
                program.front().substr(program.front().rfind('/') + 1).c_str(), pw, pc);
    std::printf("  ratio: %.2f wall, %.2f CPU\n", pw / bw, bc > 0 ? pc / bc : 0.0);
    return 0;
}
