#!/usr/bin/python3
"""Runs the benchmarks of bench/ and prints one table of medians and ratios.

Start-up: picturelist_firstframe, baseline_qt and empty_qt are run in turn (A B C A B C ...),
first on the offscreen platform, then on one Xvfb server started for the run. Each program
prints the CLOCK_MONOTONIC time of its first painted frame and its peak resident memory
(VmHWM) at that moment; the driver reads the same clock just before it starts the process,
so the difference is the start-up time from the parent's spawn to the first frame, without
the tear-down after it. The time to exit is shown beside it for reference.

Painting: bench_paint (Qt Test QBENCHMARK) once with wall time (median of several runs) and
once under -callgrind, whose instruction counts do not depend on the machine's load.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

PROGRAMS = ("picturelist_firstframe", "baseline_qt", "empty_qt")
MIB = 1024.0

# Targets: start-up at most 1.10 x the ordinary Qt program, peak memory at most 3 MiB above it,
# one entry at most 20 us, the whole drop-down at most 500 us.
STARTUP_RATIO_LIMIT = 1.10
MEMORY_EXTRA_LIMIT_MIB = 3.0
ENTRY_LIMIT_US = 20.0
DROP_DOWN_LIMIT_US = 500.0


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build-bench", help="the Release build directory")
    parser.add_argument("--runs", type=int, default=15, help="runs of each start-up program per platform")
    parser.add_argument("--medians", type=int, default=21, help="Qt Test -median for the painting")
    parser.add_argument("--no-callgrind", action="store_true", help="skip the instruction counts")
    args = parser.parse_args()
    if args.runs < 1 or args.medians < 1:
        parser.error("--runs and --medians must be positive")
    return args


def base_environment(runtime_dir):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
        env.pop(name, None)
    # Keeps Qt from warning about it on every start; the same for all three programs.
    env["XDG_RUNTIME_DIR"] = runtime_dir
    return env


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                server.kill()
                sys.exit("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


def run_once(path, env):
    started = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    done = subprocess.run([path], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    ended = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    fields = {}
    for line in done.stdout.decode(errors="replace").splitlines():
        if line.startswith("first-frame "):
            fields = dict(item.split("=", 1) for item in line.split()[1:])
    if done.returncode != 0 or not fields:
        sys.exit("%s failed (exit status %d):\n%s" % (path, done.returncode, done.stderr.decode(errors="replace")))
    return {
        "first_frame_ms": (int(fields["monotonic_ns"]) - started) / 1e6,
        "exit_ms": (ended - started) / 1e6,
        "peak_mib": int(fields["vmhwm_kib"]) / MIB,
    }


def measure_startup(bench_dir, env, runs):
    paths = [os.path.join(bench_dir, name) for name in PROGRAMS]
    # One discarded round: the first start after a build pays for cold caches (fontconfig, disk).
    for path in paths:
        run_once(path, env)
    samples = {name: [] for name in PROGRAMS}
    for _ in range(runs):
        for name, path in zip(PROGRAMS, paths):
            samples[name].append(run_once(path, env))
    return {name: {key: statistics.median(s[key] for s in runs_of) for key in runs_of[0]}
            for name, runs_of in samples.items()}


def count_startup_instructions(bench_dir, env):
    """Instructions of each whole start-up program run (start to exit) under callgrind."""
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


def ratio(a, b):
    return "-" if a is None or b is None or b == 0 else "{:.2f}".format(a / b)


def main():
    args = parse_args()
    bench_dir = os.path.join(os.path.abspath(args.build), "bench")
    for name in (*PROGRAMS, "bench_paint"):
        if not os.access(os.path.join(bench_dir, name), os.X_OK):
            sys.exit("missing %s in %s: build the 'benchmarks' target first" % (name, bench_dir))
    if shutil.which("Xvfb") is None or (not args.no_callgrind and shutil.which("valgrind") is None):
        sys.exit("Xvfb and valgrind are needed: run scripts/install-deps.sh")

    with tempfile.TemporaryDirectory(prefix="picturelist-bench-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        report(args, bench_dir, base_environment(runtime_dir))


def report(args, bench_dir, env):
    rows = []
    verdicts = []

    def row(label, values, target="", verdict=""):
        pl, base, empty, digits = values
        rows.append((label, fmt(pl, digits), fmt(base, digits), fmt(empty, digits), ratio(pl, base),
                     ratio(pl, empty), target, verdict))

    def judge(ok):
        verdicts.append(ok)
        return "ok" if ok else "MISSED"

    startup = {}
    offscreen = dict(env, QT_QPA_PLATFORM="offscreen")
    startup["offscreen"] = measure_startup(bench_dir, offscreen, args.runs)
    server, display = start_xvfb()
    try:
        startup["Xvfb"] = measure_startup(bench_dir, dict(env, DISPLAY=display, QT_QPA_PLATFORM="xcb"), args.runs)
    finally:
        server.terminate()
        server.wait()

    for platform, medians in startup.items():
        pl, base, empty = (medians[name] for name in PROGRAMS)
        limit = STARTUP_RATIO_LIMIT * base["first_frame_ms"]
        row("start-up to first frame, %s (ms)" % platform,
            (pl["first_frame_ms"], base["first_frame_ms"], empty["first_frame_ms"], 1),
            "<= 1.10 x baseline", judge(pl["first_frame_ms"] <= limit))
        row("  start to exit, %s (ms, for reference)" % platform,
            (pl["exit_ms"], base["exit_ms"], empty["exit_ms"], 1))
    if not args.no_callgrind:
        counts = count_startup_instructions(bench_dir, offscreen)
        row("  start to exit, offscreen (instructions, callgrind)", (*(counts[name] for name in PROGRAMS), 0))
    for platform, medians in startup.items():
        pl, base, empty = (medians[name] for name in PROGRAMS)
        extra = pl["peak_mib"] - base["peak_mib"]
        row("peak memory at first frame, %s (MiB)" % platform,
            (pl["peak_mib"], base["peak_mib"], empty["peak_mib"], 1),
            "<= baseline + 3 MiB", "%s (%+.1f MiB)" % (judge(extra <= MEMORY_EXTRA_LIMIT_MIB), extra))

    paint_env = dict(offscreen, QT_LOGGING_RULES="*.warning=false")
    times = run_paint_bench(bench_dir, paint_env, ["-median", str(args.medians)])
    counts = {} if args.no_callgrind else run_paint_bench(bench_dir, paint_env, ["-callgrind"])
    cases = (("one entry, not selected", "entry:not selected", "plainEntry:not selected", ENTRY_LIMIT_US),
             ("one entry, selected", "entry:selected", "plainEntry:selected", ENTRY_LIMIT_US),
             ("whole drop-down, 8 rows", "dropDown", "plainDropDown", DROP_DOWN_LIMIT_US))
    for label, ours, plain, limit in cases:
        pl = microseconds(*times[ours])
        base = microseconds(*times[plain])
        row("%s (us)" % label, (pl, base, None, 1), "<= %g us" % limit, judge(pl <= limit))
    for label, ours, plain, _ in cases:
        if counts:
            row("%s (instructions, callgrind)" % label, (counts[ours][1], counts[plain][1], None, 0))

    header = ("measure (median)", "picturelist", "baseline_qt", "empty_qt", "/baseline", "/empty", "target",
              "result")
    widths = [max(len(r[i]) for r in [header, *rows]) for i in range(len(header))]
    print("\nStart-up: %d runs of each program per platform, alternating; painting: Qt Test median of %d, "
          "offscreen.\n%s, %d cores, load average at the end %.2f.\n"
          % (args.runs, args.medians, cpu_model(), os.cpu_count(), os.getloadavg()[0]))
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths)))
              + " |")
    print("\nbaseline_qt for painting: a plain QComboBox of the same icon entries, painted by Qt's own delegate.")
    print("All targets met." if all(verdicts) else "Some targets were MISSED.")


if __name__ == "__main__":
    main()
