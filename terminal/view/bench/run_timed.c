/* Runs a command and writes to FILE, once the command and every process it started have
 * ended, "WALL CPU": the seconds from the start until the command ended, and the CPU seconds
 * (user and system) of the command and all its descendants.
 *
 * Every terminal is counted the same way, the command it runs included, whether or not the
 * terminal waits for that command before it ends: the tool is a child subreaper, so a
 * process whose parent ended without waiting for it is handed to the tool, which waits for
 * it; the time of every process waited for, by its parent or by the tool, adds up in the
 * tool's children's usage. Processes still running 10 seconds after the command ended are
 * left out (and named on the standard error).
 *
 *   run_timed FILE COMMAND [ARGUMENT...]
 *
 * Exit code: the command's, or 127 when it could not be run. */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static double Seconds(struct timeval time) {
    return (double)time.tv_sec + (double)time.tv_usec / 1e6;
}

static void IgnoreAlarm(int signal) {
    (void)signal;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: run_timed FILE COMMAND [ARGUMENT...]\n");
        return 2;
    }
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        perror("run_timed: prctl");
        return 127;
    }
    const double start = Now();
    const pid_t command = fork();
    if (command < 0) {
        perror("run_timed: fork");
        return 127;
    }
    if (command == 0) {
        execvp(argv[2], argv + 2);
        perror("run_timed: exec");
        _exit(127);
    }
    int status = 0;
    while (waitpid(command, &status, 0) < 0 && errno == EINTR) {
    }
    const double wall = Now() - start;
    /* What the command left behind: waited for until none is left or the time is up (the
     * alarm interrupts the wait). */
    struct sigaction timeUp = {0};
    timeUp.sa_handler = IgnoreAlarm;
    sigaction(SIGALRM, &timeUp, NULL);
    alarm(10);
    while (wait(NULL) > 0) {
    }
    if (errno == EINTR) {
        fprintf(stderr, "run_timed: %s left processes running\n", argv[2]);
    }
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    FILE* file = fopen(argv[1], "w");
    if (file == NULL) {
        perror(argv[1]);
        return 127;
    }
    fprintf(file, "%.3f %.3f\n", wall, Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
    fclose(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
