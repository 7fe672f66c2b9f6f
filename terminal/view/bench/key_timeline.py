#!/usr/bin/env python3
"""Where a typed key's time goes, from the scheduler's events of a typing run.

Reads `perf script -F comm,pid,tid,cpu,time,event,trace` of a `perf sched record` taken
while key_latency typed into one or more terminals (view_bench.sh's typing run;
key_timeline.sh records it), and prints for each terminal the median of each step of a key,
in microseconds:

  key      key_latency's press (its wake of the X server after a quiet spell) until the
           server wakes the terminal;
  write    the terminal woken until it wakes the far end with the key (the far end: a task
           that is neither the server nor the terminal, such as cat or the kernel worker
           of a pseudo-terminal);
  queued   of that, the woken thread's wait for a processor: short where it runs on the
           server's processor, which is about to wait; on another one, an idle processor
           is woken first, which under a hypervisor can take far longer. The line ends
           with the share of keys whose thread ran on the server's processor;
  echo     the write until the terminal wakes the server with the echo's drawing, in three
           parts (over the keys where the far end woke a thread of the terminal):
  far        the write until the far end wakes a thread of the terminal with the echo;
  reader     that thread woken until it wakes another thread of the terminal (a reader
             thread handing the bytes to the window's thread); 0 where it draws itself
             or where the window's thread was awake already;
  window     that until the drawing;
  shown    the drawing until the server wakes key_latency with the change;
  total    the press until key_latency is woken;
  cpu      the terminal's running time (all its threads) from its wake to its drawing:
           the work on the key's way, against the time it waits for the far end.

The terminal is the process of the thread that the server wakes with the key: other
processes of the same name (tests run beside the bench, say) are not counted. A key is
counted only when every step was seen: a task that is already running is not woken, so a
step whose wake did not happen leaves its key out ("left out" gives how many).

  key_timeline.py SCRIPT_OUTPUT TERMINAL...
"""
import re
import statistics
import sys

LINE = re.compile(r'^\s*(.+?)\s+(\d+)/(\d+)\s+\[(\d+)\]\s+([\d.]+):\s+(\S+):\s*(.*)$')
WAKE = re.compile(r'comm=(.+?) pid=(\d+) ')
SWITCH = re.compile(r'prev_pid=(\d+) .*==> next_comm=.+? next_pid=(\d+) ')
QUIET = 0.010  # seconds without a wake by key_latency before a press


def read_events(path):
    """The wakes and switches in order, and the process of each thread seen."""
    events, process = [], {}
    with open(path, errors='replace') as lines:
        for line in lines:
            found = LINE.match(line)
            if found is None:
                continue
            comm, pid, tid, cpu, time, event, rest = found.groups()
            process[int(tid)] = int(pid)
            if event in ('sched:sched_waking', 'sched:sched_wakeup'):
                target = WAKE.search(rest)
                if target:
                    events.append(('wake', float(time), comm, int(pid), int(tid),
                                   target.group(1), int(target.group(2)), int(cpu)))
            elif event == 'sched:sched_switch':
                switch = SWITCH.search(rest)
                if switch:
                    events.append(('switch', float(time), int(switch.group(1)),
                                   int(switch.group(2)), int(cpu)))
    return events, process


def running_spans(events, process, pid):
    """The spans during which a thread of the process ran: (start, end) pairs."""
    spans, started = [], {}
    for event in events:
        if event[0] != 'switch':
            continue
        _, time, prev_tid, next_tid, _ = event
        if prev_tid in started:
            spans.append((started.pop(prev_tid), time))
        if process.get(next_tid) == pid:
            started[next_tid] = time
    return spans


def cpu_within(spans, start, end):
    return sum(max(0.0, min(b, end) - max(a, start)) for a, b in spans)


def keys_of(events, process, terminal):
    """Each key's times (press, terminal woken, running, write, drawing, shown), process, and
    whether the woken thread ran on the processor of the server that woke it."""
    keys, key, last_press_wake = [], None, -1.0
    for event in events:
        if event[0] == 'switch':
            _, time, _, next_tid, cpu = event
            if (key is not None and 'woken' in key and 'running' not in key
                    and next_tid == key['woken_tid']):
                key['running'] = time
                key['beside_server'] = cpu == key['server_cpu']
            continue
        _, time, waker, waker_pid, waker_tid, target, target_tid, cpu = event
        if waker == 'key_latency' and target == 'Xvfb':
            if time - last_press_wake > QUIET:
                key = {'press': time}
                keys.append(key)
            last_press_wake = time
            continue
        if key is None:
            continue
        if 'woken' not in key:
            if waker == 'Xvfb' and target == terminal:
                key['woken'] = time
                key['woken_tid'] = target_tid
                key['server_cpu'] = cpu
                key['pid'] = process.get(target_tid)
        elif 'write' not in key:
            if waker_pid == key['pid'] and target not in ('Xvfb', terminal):
                key['write'] = time
        elif 'drawn' not in key:
            if waker_pid == key['pid'] and target == 'Xvfb':
                key['drawn'] = time
            elif 'reached' not in key:
                # Timers fire in the idle task (pid 0); the server and key_latency bring
                # the key's release, not the echo.
                if (process.get(target_tid) == key['pid'] and waker_pid not in (key['pid'], 0)
                        and waker not in ('Xvfb', 'key_latency')):
                    key['reached'] = time
                    key['reader'] = target_tid
            elif 'handed' not in key:
                if waker_tid == key['reader'] and process.get(target_tid) == key['pid']:
                    key['handed'] = time
        elif 'shown' not in key:
            if waker == 'Xvfb' and target == 'key_latency':
                key['shown'] = time
    return keys


def report(events, process, terminal):
    # The presses that reached this terminal (the others went to another terminal).
    keys = [k for k in keys_of(events, process, terminal) if 'woken' in k]
    whole = [k for k in keys if 'shown' in k]
    if not whole:
        print(f'{terminal}: no key seen whole ({len(keys)} keys)')
        return
    reached = [k for k in whole if 'reached' in k]
    spans = {}
    for k in whole:
        if k['pid'] not in spans:
            spans[k['pid']] = running_spans(events, process, k['pid'])
    steps = {
        'key': [k['woken'] - k['press'] for k in whole],
        'write': [k['write'] - k['woken'] for k in whole],
        'queued': [k['running'] - k['woken'] for k in whole if 'running' in k],
        'echo': [k['drawn'] - k['write'] for k in whole],
        'far': [k['reached'] - k['write'] for k in reached],
        'reader': [k.get('handed', k['reached']) - k['reached'] for k in reached],
        'window': [k['drawn'] - k.get('handed', k['reached']) for k in reached],
        'shown': [k['shown'] - k['drawn'] for k in whole],
        'total': [k['shown'] - k['press'] for k in whole],
        'cpu': [cpu_within(spans[k['pid']], k['woken'], k['drawn']) for k in whole],
    }
    figures = '  '.join(f'{name} {statistics.median(values) * 1e6:.0f}'
                        for name, values in steps.items() if values)
    beside = sum(1 for k in whole if k.get('beside_server'))
    print(f'{terminal}: {figures}  (us, median of {len(whole)} keys, of {len(reached)} for '
          f'far, reader and window; left out {len(keys) - len(whole)}; '
          f'{100 * beside // len(whole)}% ran beside the server)')


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    events, process = read_events(sys.argv[1])
    for terminal in sys.argv[2:]:
        report(events, process, terminal)


if __name__ == '__main__':
    main()
