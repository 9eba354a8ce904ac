#!/usr/bin/python3
"""Runs the benchmarks of bench/ and prints one table of medians and ratios.

Start-up is measured as a user meets it: the whole run is inside a D-Bus session of its own
(dbus-run-session), as every desktop session has one, and the X server has a window manager
(openbox). picturelist_firstframe, baseline_qt, ordinary_qt and empty_qt are run in rounds, each
program once per round and each round in a shuffled order, on the offscreen platform, on one Xvfb
server with openbox and, when weston and Qt's Wayland plugin are installed, on one headless weston
started for the run. Each program prints the CLOCK_MONOTONIC time of its first painted frame, its
peak resident memory (VmHWM), its private memory (RssAnon) and its page faults at that moment; the driver reads the same clock just before it starts the process, so the difference
is the start-up time from the spawn to the first frame. On Xvfb, first_damage starts each program
and also reports when its first pixels reached the X server (the first damage to one of its
windows). Ratios are medians of the ratios of the runs of one round; beside each ratio to the
ordinary window is its noise, the half-width of a bootstrap 95 % interval over the rounds.

Painting: bench_paint (Qt Test QBENCHMARK) once with wall time (median of several runs) and
once under -callgrind, whose instruction counts do not depend on the machine's load.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from picturelist_testing.screens import Screen

PROGRAMS = ("picturelist_firstframe", "baseline_qt", "ordinary_qt", "empty_qt")
OTHERS = PROGRAMS[1:]
MIB = 1024.0
# A start-up that has not ended by then has hung in its tear-down (see run_once).
HANG_SECONDS = 15

# Targets: on X11 the first frame, as the program reports it and as the server receives it, no
# later than the ordinary Qt program's beyond the noise of the measurement, and its private
# memory no more than the ordinary program's; no more instructions than it; offscreen peak memory
# at most 1 MiB above it; one entry at most 20 us, the whole drop-down at most 500 us.
X11_ORDINARY_RATIO_LIMIT = 1.00
MEMORY_EXTRA_LIMIT_MIB = 1.0
# Resamples of the rounds for the noise of a ratio, with a fixed seed.
BOOTSTRAP_SAMPLES = 2000
ENTRY_LIMIT_US = 20.0
DROP_DOWN_LIMIT_US = 500.0


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build-bench", help="the Release build directory")
    parser.add_argument("--runs", type=int, default=30, help="runs of each start-up program per platform")
    parser.add_argument("--medians", type=int, default=21, help="Qt Test -median for the painting")
    parser.add_argument("--no-callgrind", action="store_true", help="skip the instruction counts")
    parser.add_argument("--no-session-bus", action="store_true",
                        help="run without a D-Bus session bus, as a program started outside a desktop session")
    args = parser.parse_args()
    if args.runs < 1 or args.medians < 1:
        parser.error("--runs and --medians must be positive")
    return args


def base_environment(runtime_dir, no_session_bus):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                 "PICTURELIST_BENCH_SESSION", *(["DBUS_SESSION_BUS_ADDRESS"] if no_session_bus else [])):
        env.pop(name, None)
    # Keeps Qt from warning about it on every start; the same for all three programs.
    env["XDG_RUNTIME_DIR"] = runtime_dir
    return env


def start_weston(runtime_dir):
    """A headless weston drawing in software, or None when weston or Qt's Wayland plugin is missing."""
    # Qt's Wayland platform plugin: one for each buffer integration up to Qt 6.8, one for all later.
    folder = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/"
    plugins = [folder + name for name in ("libqwayland-generic.so", "libqwayland.so")]
    if shutil.which("weston") is None or not any(os.path.exists(plugin) for plugin in plugins):
        return None, None
    socket = "picturelist-bench"
    server = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--idle-time=0", "--socket=" + socket],
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists(os.path.join(runtime_dir, socket)):
        if server.poll() is not None or time.monotonic() > deadline:
            server.kill()
            sys.exit("weston did not start")
        time.sleep(0.05)
    return server, socket


def fields_of(output, prefix):
    for line in output.splitlines():
        if line.startswith(prefix + " "):
            return dict(item.split("=", 1) for item in line.split()[1:])
    return {}


def run_once(path, env, first_damage=None, attempt=1):
    """One start-up. With first_damage, the program is started by it (on an X server) and
    ended once its first pixels have reached the server."""
    command = [path] if first_damage is None else [first_damage, path]
    if first_damage is not None:
        env = dict(env, FIRST_FRAME_KEEP_RUNNING="1")
    started = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    try:
        done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=HANG_SECONDS)
        status, stdout, stderr = done.returncode, done.stdout, done.stderr
        hung = False
    except subprocess.TimeoutExpired as expired:
        # Qt's Wayland platform (6.4 and 6.8 alike) now and then hangs for good in its tear-down
        # when a program quits at its first frame; the program has reported that frame by then.
        status, stdout, stderr = 0, expired.stdout or b"", expired.stderr or b""
        hung = True
    ended = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    output = stdout.decode(errors="replace")
    frame = fields_of(output, "first-frame")
    if first_damage is not None and status == 0 and not frame and attempt < 3:
        # The frame can reach the server before the program reports it; first_damage leaves the
        # program time to report it, and a start-up that has not by then is run again.
        print("%s: ended after its first damage before it reported its frame; run again" % os.path.basename(path),
              file=sys.stderr)
        return run_once(path, env, first_damage, attempt + 1)
    if status != 0 or not frame:
        sys.exit("%s failed (exit status %d):\n%s" % (path, status, stderr.decode(errors="replace")))
    sample = {"peak_mib": int(frame["vmhwm_kib"]) / MIB, "private_mib": int(frame["rssanon_kib"]) / MIB,
              "page_faults": float(frame["page_faults"])}
    if first_damage is None:
        sample["exit_ms"] = None if hung else (ended - started) / 1e6
    else:
        started = int(fields_of(output, "spawn")["monotonic_ns"])
        sample["first_damage_ms"] = (int(fields_of(output, "first-damage")["monotonic_ns"]) - started) / 1e6
    sample["first_frame_ms"] = (int(frame["monotonic_ns"]) - started) / 1e6
    return sample


def ratio_noise(pairs):
    """Half the width of a bootstrap 95 % interval of the median of the ratios, the rounds
    resampled: how far the median ratio moves from one run of the benchmark to the next."""
    ratios = [ours / theirs for ours, theirs in pairs]
    pick = random.Random(2)
    medians = sorted(statistics.median(pick.choices(ratios, k=len(ratios))) for _ in range(BOOTSTRAP_SAMPLES))
    return (medians[int(0.975 * (BOOTSTRAP_SAMPLES - 1))] - medians[int(0.025 * (BOOTSTRAP_SAMPLES - 1))]) / 2


def measure_startup(bench_dir, env, runs, first_damage=None):
    """Medians of each measure, the medians of picturelist's ratio to each other program within a
    round (the runs of one round share the machine's load of that moment), and the noise of the
    ratios to the ordinary window."""
    paths = [os.path.join(bench_dir, name) for name in PROGRAMS]
    # One discarded round: the first start after a build pays for cold caches (fontconfig, disk).
    for path in paths:
        run_once(path, env, first_damage)
    samples = {name: [] for name in PROGRAMS}
    # Each round in its own order: a program that always ran first, or always after the same
    # one, would carry whatever that place in the round does to the machine.
    shuffle = random.Random(1)
    for _ in range(runs):
        for name, path in shuffle.sample(list(zip(PROGRAMS, paths)), len(PROGRAMS)):
            samples[name].append(run_once(path, env, first_damage))
    keys = samples[PROGRAMS[0]][0].keys()
    # A run that hung at exit has no exit time: it is left out of that row, and counted.
    medians = {name: {key: statistics.median(s[key] for s in runs_of if s[key] is not None) for key in keys}
               for name, runs_of in samples.items()}
    ratios = {other: {key: statistics.median(ours[key] / theirs[key]
                                             for ours, theirs in zip(samples[PROGRAMS[0]], samples[other])
                                             if ours[key] is not None and theirs[key] is not None)
                      for key in keys}
              for other in OTHERS}
    ordinary = samples["ordinary_qt"]
    noise = {key: ratio_noise([(ours[key], theirs[key]) for ours, theirs in zip(samples[PROGRAMS[0]], ordinary)
                               if ours[key] is not None and theirs[key] is not None])
             for key in keys}
    hangs = {name: sum(1 for s in runs_of if s.get("exit_ms", 0) is None) for name, runs_of in samples.items()}
    if any(hangs.values()):
        print("hung in Qt's tear-down and ended after %d s: %s" % (
            HANG_SECONDS, ", ".join("%s %d of %d" % (name, n, runs) for name, n in hangs.items())), file=sys.stderr)
    return medians, ratios, noise


def count_startup_instructions(bench_dir, env):
    """Instructions of each whole start-up program run (start to exit) under callgrind, every
    thread."""
    counts = {}
    with tempfile.TemporaryDirectory() as scratch:
        for name in PROGRAMS:
            done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(scratch, name),
                                   os.path.join(bench_dir, name)],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
            refs = [line for line in done.stderr.decode(errors="replace").splitlines() if "refs:" in line]
            if done.returncode != 0 or not refs:
                sys.exit("%s failed under callgrind:\n%s" % (name, done.stderr.decode(errors="replace")[-4000:]))
            counts[name] = float(refs[-1].split("refs:")[1].replace(",", ""))
    return counts


def run_paint_bench(bench_dir, env, extra):
    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "paint.xml")
        done = subprocess.run([os.path.join(bench_dir, "bench_paint"), *extra, "-o", report + ",xml"],
                              env=env, cwd=scratch, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=1800)
        if done.returncode != 0:
            sys.exit("bench_paint failed:\n" + done.stdout.decode(errors="replace")[-4000:])
        results = {}
        for function in ElementTree.parse(report).getroot().iter("TestFunction"):
            for result in function.iter("BenchmarkResult"):
                key = function.get("name") + (":" + result.get("tag") if result.get("tag") else "")
                results[key] = (result.get("metric"), float(result.get("value")))
        return results


def microseconds(metric, value):
    if metric != "WalltimeMilliseconds":
        sys.exit("unexpected benchmark metric " + metric)
    return value * 1000.0


def cpu_model():
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown processor"


def fmt(value, digits=1):
    return "-" if value is None else "{:,.{}f}".format(value, digits)


def main():
    args = parse_args()
    if os.environ.get("PICTURELIST_BENCH_SESSION") is None and not args.no_session_bus:
        # A session bus of the run's own, as on a desktop, and gone with the run.
        if shutil.which("dbus-run-session") is None:
            sys.exit("dbus-run-session is needed (Debian: dbus): run scripts/install-deps.sh")
        os.environ["PICTURELIST_BENCH_SESSION"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                       *sys.argv[1:]])
    bench_dir = os.path.join(os.path.abspath(args.build), "bench")
    for name in (*PROGRAMS, "bench_paint", "first_damage"):
        if not os.access(os.path.join(bench_dir, name), os.X_OK):
            sys.exit("missing %s in %s: build the 'benchmarks' target first (first_damage needs the X11 and "
                     "Xdamage headers: run scripts/install-deps.sh)" % (name, bench_dir))
    if shutil.which("Xvfb") is None or (not args.no_callgrind and shutil.which("valgrind") is None):
        sys.exit("Xvfb and valgrind are needed: run scripts/install-deps.sh")

    with tempfile.TemporaryDirectory(prefix="picturelist-bench-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        report(args, bench_dir, runtime_dir)


def report(args, bench_dir, runtime_dir):
    env = base_environment(runtime_dir, args.no_session_bus)
    load_before = os.getloadavg()[0]
    rows = []
    verdicts = []

    def row(label, values, ratios=None, digits=1, noise=None, target="", verdict=""):
        """values: one per program (None: not measured); ratios: picturelist over each other
        program, computed from the values when not given; noise: of the ratio to ordinary_qt."""
        if ratios is None:
            ratios = [None if values[0] is None or value is None or value == 0 else values[0] / value
                      for value in values[1:]]
        rows.append((label, *(fmt(value, digits) for value in values),
                     *("-" if r is None else "{:.2f}".format(r) for r in ratios),
                     "" if noise is None else "±{:.2f}".format(noise), target, verdict))

    def judge(ok):
        verdicts.append(ok)
        return "ok" if ok else "MISSED"

    def startup_rows(platform, measured, key, label, unit, digits=1, targets=False):
        medians, ratios, noise = measured
        values = [medians[name][key] for name in PROGRAMS]
        picked = [ratios[other][key] for other in OTHERS]
        target, verdict = "", ""
        if targets:
            # Met when the ratio is at the limit or within its noise of it.
            ordinary = picked[OTHERS.index("ordinary_qt")]
            target = "<= %.2f x ordinary" % X11_ORDINARY_RATIO_LIMIT
            verdict = judge(ordinary - noise[key] <= X11_ORDINARY_RATIO_LIMIT)
        row("%s, %s (%s)" % (label, platform, unit), values, picked, digits, noise[key], target, verdict)

    offscreen = dict(env, QT_QPA_PLATFORM="offscreen")
    startup = {"offscreen": measure_startup(bench_dir, offscreen, args.runs)}
    instructions = {}
    if not args.no_callgrind:
        instructions["offscreen"] = count_startup_instructions(bench_dir, offscreen)
    with Screen(1280, 1024, window_manager=True) as screen:
        desktop = dict(env, DISPLAY=screen.display, QT_QPA_PLATFORM="xcb")
        startup["Xvfb"] = measure_startup(bench_dir, desktop, args.runs, os.path.join(bench_dir, "first_damage"))
        if not args.no_callgrind:
            instructions["Xvfb"] = count_startup_instructions(bench_dir, desktop)
    weston, socket = start_weston(runtime_dir)
    if weston is not None:
        try:
            startup["weston"] = measure_startup(
                bench_dir, dict(env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland"), args.runs)
        finally:
            weston.terminate()
            weston.wait()

    startup_rows("offscreen", startup["offscreen"], "first_frame_ms", "first frame", "ms")
    startup_rows("offscreen", startup["offscreen"], "exit_ms", "  start to exit", "ms")
    startup_rows("Xvfb", startup["Xvfb"], "first_damage_ms", "first pixels at the X server", "ms", targets=True)
    startup_rows("Xvfb", startup["Xvfb"], "first_frame_ms", "  first frame in the program", "ms", targets=True)
    if "weston" in startup:
        startup_rows("weston", startup["weston"], "first_frame_ms", "first frame", "ms")
        startup_rows("weston", startup["weston"], "exit_ms", "  start to exit", "ms")
    for platform, counts in instructions.items():
        values = [counts[name] for name in PROGRAMS]
        row("start to exit, %s (instructions, callgrind)" % platform, values, digits=0,
            target="<= ordinary", verdict=judge(values[0] <= counts["ordinary_qt"]))
    for platform, measured in startup.items():
        startup_rows(platform, measured, "page_faults", "page faults to first frame", "count", digits=0)
    for platform, (medians, _, _) in startup.items():
        values = [medians[name]["peak_mib"] for name in PROGRAMS]
        if platform == "offscreen":
            extra = values[0] - medians["ordinary_qt"]["peak_mib"]
            row("peak memory at first frame, %s (MiB)" % platform, values, target="<= ordinary + 1 MiB",
                verdict="%s (%+.1f MiB)" % (judge(extra <= MEMORY_EXTRA_LIMIT_MIB), extra))
        else:
            row("peak memory at first frame, %s (MiB)" % platform, values)
        # Private memory (RssAnon): what no file backs and no other process shares. The rest of
        # the peak is pages of libraries and fonts, which the page cache shares with every other
        # program that maps them, and the window's surface, shared with the X server.
        values = [medians[name]["private_mib"] for name in PROGRAMS]
        if platform == "Xvfb":
            row("  private memory at first frame, %s (MiB)" % platform, values, target="<= ordinary",
                verdict=judge(values[0] <= medians["ordinary_qt"]["private_mib"]))
        else:
            row("  private memory at first frame, %s (MiB)" % platform, values)

    paint_env = dict(offscreen, QT_LOGGING_RULES="*.warning=false")
    times = run_paint_bench(bench_dir, paint_env, ["-median", str(args.medians)])
    counts = {} if args.no_callgrind else run_paint_bench(bench_dir, paint_env, ["-callgrind"])
    cases = (("one entry, not selected", "entry:not selected", "plainEntry:not selected", ENTRY_LIMIT_US),
             ("one entry, selected", "entry:selected", "plainEntry:selected", ENTRY_LIMIT_US),
             ("whole drop-down, 8 rows", "dropDown", "plainDropDown", DROP_DOWN_LIMIT_US))
    for label, ours, plain, limit in cases:
        pl = microseconds(*times[ours])
        base = microseconds(*times[plain])
        row("%s (us)" % label, (pl, base, None, None), target="<= %g us" % limit, verdict=judge(pl <= limit))
    for label, ours, plain, _ in cases:
        if counts:
            row("%s (instructions, callgrind)" % label, (counts[ours][1], counts[plain][1], None, None), digits=0)

    header = ("measure (median)", "picturelist", "baseline_qt", "ordinary_qt", "empty_qt", "/baseline", "/ordinary",
              "/empty", "noise", "target", "result")
    widths = [max(len(r[i]) for r in [header, *rows]) for i in range(len(header))]
    print("\nStart-up: %d runs of each program per platform, in shuffled rounds, %s; Xvfb "
          "with openbox; painting: Qt Test median of %d, offscreen.\n%s, %d cores, load average %.2f at the start, "
          "%.2f at the end.\n" % (args.runs, "without a session bus" if args.no_session_bus
                                  else "in a D-Bus session of its own", args.medians, cpu_model(), os.cpu_count(),
                                  load_before, os.getloadavg()[0]))
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths)))
              + " |")
    print("\nStart-up ratios: median over the rounds of picturelist's time over the other program's in the same "
          "round;\nnoise: half-width of a bootstrap 95 % interval of the ratio to ordinary_qt over the rounds.\n"
          "baseline_qt for painting: a plain QComboBox of the same icon entries, painted by Qt's own delegate.")
    if "weston" not in startup:
        print("No weston measurement: install weston and qt6-wayland (scripts/install-deps.sh).")
    print("All targets met." if all(verdicts) else "Some targets were MISSED.")


if __name__ == "__main__":
    main()
