# Sourced by the benches that run the real Ondrel: the checks of its program folder, its own
# settings, registry and runtime folders under a work folder, the sessions it opens there, and
# the stopping of a process with everything it started.
#
# The program folder holds Ondrel, its libLinkdesk.so and the tests' protocol plug-in
# ("Telnet.so"), whose connections run the program named by ONDREL_TEST_PIPE_PROGRAM.

# Fails, naming the bench $1, unless the folder $2 holds Ondrel with Telnet.so.
ondrel_check_folder() {
    [ -x "$2/Ondrel" ] && [ -f "$2/Telnet.so" ] ||
        { echo "$1: no Ondrel with Telnet.so in $2" >&2; exit 1; }
}

# Makes Ondrel's settings folder ($1/config, given to it with /F), registry and runtime folders
# under the work folder $1 and exports the environment that points it there. No connect dialog
# at start-up, and no question whether Ondrel should open telnet links (asked before the
# session connects, and at every start while it stays unanswered): the window opens with its
# session at once.
ondrel_setup() {
    mkdir -p "$1/config/Sessions" "$1/runtime" "$1/home"
    chmod 700 "$1/runtime"
    printf '%s\r\n' 'S:"Version"=7B2F2717-85C8-4729-8394-3B7697039CEB' \
        'D:"Show Connect Dialog"=00000000' 'D:"Check Shell Telnet Command"=00000000' \
        >"$1/config/global.ini"
    ONDREL_REGISTRY_ROOT="$1/registry" XDG_RUNTIME_DIR="$1/runtime" XDG_CONFIG_HOME="$1/home"
    export ONDREL_REGISTRY_ROOT XDG_RUNTIME_DIR XDG_CONFIG_HOME
}

# Writes the session $2 into the settings folder of the work folder $1: a session of the
# plug-in, with the further option lines that follow (as 'D:"Rows"=00000018'). A session is
# named on the command line (/S NAME): the Default session opens a window without connecting.
ondrel_session() {
    file="$1/config/Sessions/$2.ini"
    shift 2
    printf '%s\r\n' 'S:"Protocol Name"=Telnet' 'D:"Is Session"=00000001' "$@" >"$file"
}

# A number as a session file stores it (eight hexadecimal digits).
ondrel_dword() { printf '%08X' "$1"; }

# A process and everything it started (the sessions' local programs), by process id.
tree() {
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do tree "$child"; done
    echo "$1"
}
# Stops the processes given and all they started, and reaps those the calling shell started.
stop() {
    pids=
    for pid in "$@"; do pids="$pids $(tree "$pid")"; done
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in "$@"; do wait "$pid" 2>/dev/null || true; done
    sleep 0.3
}
